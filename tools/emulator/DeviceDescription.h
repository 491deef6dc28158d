// DeviceDescription.h: builds a device state from a few lines of text (a
// state file, a test's fixture) and holds the built-in presets.
//
// One directive per line; "#" starts a comment; key=value options in any
// order after the positional arguments:
//
//   model 1408                     "RQZT" answer
//   function 0xBA000001            "RDFN" answer
//   code 1 4 0 8                   "RCOD" answer
//   status 0                       "GSTA" answer (256: over-temperature)
//   card-id 0x5A01                 "RDID" of the processor
//   greeting <RQZT{model}>         the rest of the line ({model}: the model code);
//                                  "none" for no greeting
//   udp on|off                     whether "UDPS" is supported
//   network 00-1C-2A-30-40-50 192.168.1.100 255.255.255.0 192.168.1.1
//   chassis 2x5 [code=N] [order=N] [orientation=N]
//                                  rows x columns of slots ("GBMG" chassis code,
//                                  slot numbering order, 1 = vertical chassis)
//   card slot=2 type=input ports=4 [number=N] [id=0x7011] [function=N]
//        [timing=1920x1080@60] [signal=off] [ip=rtsp://...] [model=N]
//        [ready=N] [fwword=N]      ("GRDY" answer, "GVER" value 3)
//                                  types: system input output audio preview 3dsync
//                                  (or the number); input and output cards add
//                                  ports numbered on from the last one
//   input 3 [timing=...] [signal=on|off] [ip=URL] [login=1] [unreachable=1]
//        [status=1|2|0x20000|0x2C0000|0] [matrix=1|2|...] [cardtype=6]
//        [text=a,b] [channels=a,b,...] [gpmd=N] [gpmd.P=N|fail] [mode3=N] [gpm3=N] [backup=a,b,c,d]
//                                  the port read-out's answers: the card status
//                                  lists (wall, matrix), "GCTP", "GPTX", "GPTN", "GPMD"
//                                  (part P apart), "RPM3", "GPM3", "RBKP"; input
//                                  options also go on an input card's line
//   output 2 [timing=...] [status=1|2|0] [matrix=...] [cardtype=N] [function=N]
//        [rates=N] [rotation=code,degrees]   "GOFN", "GRTS", "RRTN"
//   wall A 2x2 screen=1920x1080 outputs=1,2,3,4   screens row by row
//        [refresh=60] [gap=h,v] [subtitles=N]      layout timing, screen gaps,
//                                  subtitle layers
//   window A id=1 source=3 rect=0,0,1919,1079 [layer=1]   right and bottom inclusive
//   route 5 3                      output 5 shows input 3
//   feature 256 2 [at=3X]          "GFNS" answer, processor-wide or per address
//   camera 192.168.1.64 [streams=rtsp://...,rtsp://...]   a network camera
//   scene A 3 [name=Text]          the wall's windows so far become stored
//                                  scene 3 of wall A ("scene N 3": the routing
//                                  so far, matrix scene 3)
#pragma once

#include "tools/emulator/DeviceState.h"

#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// Applies the directives to the state, in order. False, with "line N: why"
// in the error, at the first line that cannot be read (the lines before it
// stay applied).
bool DescribeDevice(std::string_view text, DeviceState& state, std::string* error = nullptr);

// The built-in presets by name; false when there is none of that name.
//   "wall2x2": a 3U chassis of 5 rows x 2 columns of slots (slot 1 top
//              left, numbered down each column) with a system card, two
//              HDMI input cards (inputs 1-8), an IP input card (inputs
//              9-10) and two output cards (outputs 1-8) driving a 2 x 2
//              wall of 1920 x 1080 screens on wall A (three windows), a
//              1 x 2 wall B (one window) and a 2 x 1 wall C; scene 1 of
//              walls A and B, a routing of three outputs stored as matrix
//              scene 1; the features the controller probes at start-up;
//              every output reports itself usable ("GOFN" 2).
//   "wall2x2-blank": the same chassis with one output card and wall A
//              only, nothing on it: what the in-process tests start from.
//   "sixwalls64": 64 inputs, 64 outputs, six walls (two of 4 x 4, four of
//              2 x 4 screens) with a window each or more, a scene, a routing;
//              every output usable.
//   "sixwalls64x64": the same walls with 64 windows on every wall (an
//              8 x 8 grid, each window on its own layer), its scene likewise;
//              each screen on an output card of its own (64 cards in a 9 x 9
//              chassis, the first output of each fitted), so that no card
//              carries more than the 8 weighted layers it can show.
//   "bare":    identity only: no cards, ports or walls.
bool PresetDevice(std::string_view name, DeviceState& state);
std::vector<std::string> PresetNames();
// The text of a preset (empty when unknown), to start a description from.
std::string PresetText(std::string_view name);

} // namespace emulator
