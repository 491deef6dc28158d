// PortRecord.h: tagBasePort, the 1045-byte packed record of one port (an
// input source, a part of a split source, an output), which is also the
// stored form the backup files carry per port; and tagOutputGroup, one
// output card's group of four outputs. No Windows header: stored layout.
#pragma once

#include "device/Timing.h"

#include <cstddef>
#include <cstdint>

// A rectangle of four ints, laid out as the platform's RECT.
struct tagPortRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline constexpr int kPortNameLength = 128;      // code units, terminator included
inline constexpr int kIpAddressLength = 200;     // code units, terminator included
inline constexpr int kDisplayAreaCount = 8;
inline constexpr int kLogoParameterCount = 7;

#pragma pack(push, 1)
// Byte-packed, all ints signed 32-bit little-endian; texts are UTF-16 code
// units. A new record is all zero (value-initialise it: tagBasePort r{}).
struct tagBasePort {
    int32_t id;                  //    0 unique within one list
    int32_t portNumber;          //    4 low 16 bits the physical port, high 16 the part
    int32_t kind;                //    8 children that follow, or the 0x4000x split marks
    int32_t switchSetting2;      //   12 second value of "RBKP"; -1 unknown
    int32_t switchSetting1;      //   16 first value of "RBKP" (2 = has settings); -1 unknown
    int32_t switchSetting4;      //   20 fourth value of "RBKP"; -1 unknown
    int32_t switchSetting3;      //   24 third value of "RBKP"; -1 unknown
    char16_t name[kPortNameLength];        //   28 at most 127 characters
    tagTiming timing;            //  284
    int32_t cardType;            //  360 "GCTP", 9 or 22 for 4K inputs
    tagPortRect rect;            //  364
    int32_t signalType;          //  380 "RPM3" port type code; 255 unknown
    int32_t signalHActive;       //  384 "GETR"
    int32_t signalVActive;       //  388
    int32_t signalRefresh;       //  392
    int32_t routedInput;         //  396 matrix outputs: id of the routed input; -1 none
    int32_t assignedFlag;        //  400 wall outputs: used by a wall layout
    int32_t wallIndex;           //  404 wall outputs: the wall using it; -1 none
    int32_t audioVolume;         //  408 matrix ports: volume; 0 unread; -1 no audio
    int32_t videoAttribute;      //  412 matrix ports: second value of "GFNS" 832
    int32_t previewChannel;      //  416 record-card channel showing the port; -1 none
    int32_t previewCard;         //  420
    int32_t displayAreaCount;    //  424 0 to 8
    tagPortRect displayAreas[kDisplayAreaCount];  //  428
    int32_t reserved556[2];      //  556
    char16_t ipAddress[kIpAddressLength];  //  564 IP inputs: stream address, at most 199 characters
    int32_t namingLevel;         //  964 0, 1 or 2
    int32_t partIndex;           //  968 0-based part; 1 or 2 on a dual input's sub-ports
    int32_t subPartIndex;        //  972 0-based sub-part
    int32_t letteredFlag;        //  976 matrix dual inputs: "SWCH" letters A and B
    int32_t reserved980;         //  980 1 in the wall input list read from the device
    int32_t outputFunction;      //  984 wall outputs: "GOFN"
    int32_t cropFlag;            //  988 wall inputs: 1, 0 for status-2 inputs
    int32_t outputType;          //  992 wall outputs: "GRTS" (3: can rotate)
    int32_t rotationMode;        //  996 wall outputs: first "RRTN" value
    int32_t rotation;            // 1000 wall outputs: 0, 90, 180, 270
    int32_t logoSupported;       // 1004 wall inputs: feature 513
    int32_t logoParameters[kLogoParameterCount];  // 1008 "GLGP"
    int32_t outputUsable;        // 1036 wall outputs: 1, or -1
    uint8_t feature816;          // 1040 wall outputs: colour settings supported
    int32_t rawCardType;         // 1041 wall inputs: "GCTP" as answered
};
#pragma pack(pop)

static_assert(sizeof(tagBasePort) == 1045, "tagBasePort is a stored 1045-byte record");

// One output card's four outputs, for the wall view's output groups.
struct tagOutputGroup {
    int32_t index;       // 0-based
    int32_t outputs[4];
    int32_t flag;        // the read-out sets 0

    explicit tagOutputGroup(int32_t groupIndex = 0) : index(groupIndex), outputs{}, flag(0) {}
};
static_assert(sizeof(tagOutputGroup) == 24, "tagOutputGroup is 24 bytes");
