// main.cpp: OrvantaEmulator.exe, the emulated processor as a console
// program: it answers on TCP and UDP port 62452 of an address and/or on a
// serial line until it is stopped (Ctrl+C, or the process is ended), and
// prints every frame it receives with its reply.
//
//   OrvantaEmulator.exe --listen 127.0.0.2 [--port 62452] [--no-udp]
//                       [--serial COM7 [--baud 115200]]
//                       [--preset wall2x2 | --state FILE] [--quiet]
//                       [--segments N [--segment-pause MS]] [--noise TEXT]
// --segments cuts every reply into N sends MS apart (default 50), as a
// network or a serial-to-Ethernet converter may deliver it; --noise sends
// TEXT (no "<" in it) in front of every reply.
#include "tools/emulator/DeviceDescription.h"
#include "tools/emulator/ProcessorEmulator.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Set by the console handler and waited for by main. It is created before the handler is
// registered, so the handler finds a valid event.
HANDLE g_stop = nullptr;

// Windows calls this on a thread of its own, so it only signals and leaves the shutdown to main.
// TRUE marks the event as handled; otherwise the default handler would end the process on Ctrl+C
// before device.Stop() ran.
BOOL WINAPI OnConsoleEvent(DWORD)
{
    SetEvent(g_stop);
    return TRUE;
}

// Control characters and bytes above 0x7E shown as \xNN.
std::string Printable(const std::string& bytes)
{
    std::string text;
    // Read as unsigned char, so bytes from 0x80 up compare as large values and print as two hex
    // digits. A line feed comes out as \x0A.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

// Returns the exit code 2 for a wrong command line, so main can return the call directly; failures
// to read the state file or open a line end with 1.
int Usage(const char* why)
{
    std::fprintf(stderr,
                 "%s\nusage: OrvantaEmulator --listen ADDRESS [--port N] [--no-udp] [--serial COMn [--baud N]]\n"
                 "                       [--preset NAME | --state FILE] [--quiet]\n"
                 "                       [--segments N [--segment-pause MS]] [--noise TEXT]\npresets:",
                 why);
    for (const std::string& name : emulator::PresetNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string listen, serial, preset = "wall2x2", stateFile;
    // Wider than a port number, so that a value such as 70000 reaches the range check instead of
    // being cut to 16 bits.
    unsigned long port = emulator::kDevicePort, baud = 115200;
    bool quiet = false, udp = true;
    emulator::ReplyPacing pacing;
    pacing.pauseMs = 50;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // After the last argument it gives an empty string, which the number options turn into 0.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--listen")
            listen = value();
        else if (arg == "--port")
            port = std::strtoul(value().c_str(), nullptr, 10);
        else if (arg == "--serial")
            serial = value();
        else if (arg == "--baud")
            baud = std::strtoul(value().c_str(), nullptr, 10);
        else if (arg == "--preset")
            preset = value();
        else if (arg == "--state")
            stateFile = value();
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--no-udp")
            udp = false;
        else if (arg == "--segments")
            pacing.segments = std::atoi(value().c_str());
        else if (arg == "--segment-pause")
            pacing.pauseMs = std::atoi(value().c_str());
        else if (arg == "--noise")
            pacing.noise = value();
        else
            return Usage(("unknown argument " + arg).c_str());
    }
    // An option given without its value leaves its string empty and so counts as not given here.
    if (listen.empty() && serial.empty())
        return Usage("nothing to answer on: give --listen and/or --serial");
    // strtoul yields 0 for text that is no number, so this catches "--port abc" as well as a
    // missing value.
    if (port == 0 || port > 65535)
        return Usage("bad port");
    // atoi gives 0 for a missing or non-numeric count, which is refused here; a pause of 0 is
    // allowed.
    if (pacing.segments < 1 || pacing.pauseMs < 0)
        return Usage("bad --segments or --segment-pause");
    if (pacing.noise.find('<') != std::string::npos)
        return Usage("--noise must not hold a \"<\": that starts a frame");

    emulator::DeviceState state;
    // With both options given the state file wins, and the preset name is not even checked.
    if (!stateFile.empty()) {
        // Binary mode keeps line ends as they are in the file.
        std::ifstream in(stateFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // When the file cannot be opened the first test ends the condition, DescribeDevice is not
        // called and "error" stays empty; the message below therefore picks its own text by the
        // stream's state.
        if (!in || !emulator::DescribeDevice(text.str(), state, &error)) {
            std::fprintf(stderr, "%s: %s\n", stateFile.c_str(), in ? error.c_str() : "cannot read the file");
            return 1;
        }
    } else if (!emulator::PresetDevice(preset, state)) {
        return Usage(("no preset " + preset).c_str());
    }

    // The pacing and the observer are set before any line is opened, so they already apply to the
    // first frame.
    emulator::ProcessorEmulator device(state);
    device.SetReplyPacing(pacing);
    if (!quiet) {
        device.SetObserver([](const emulator::LoggedFrame& frame) {
            const char* kind = frame.kind == emulator::LoggedFrame::Noise    ? " noise"
                               : frame.kind == emulator::LoggedFrame::Broken ? " broken"
                                                                             : "";
            std::printf("%s#%d%s%s %s -> %s\n", emulator::TransportName(frame.transport), frame.connection, kind,
                        frame.interleaved ? " INTERLEAVED" : "", Printable(frame.bytes).c_str(),
                        frame.reply.empty() ? "(no reply)" : Printable(frame.reply).c_str());
            // Each frame is flushed at once; with stdout sent to a pipe or file the lines would
            // otherwise wait in the buffer.
            std::fflush(stdout);
        });
    }
    auto mode = udp ? emulator::ProcessorEmulator::ListenMode::TcpAndUdp : emulator::ProcessorEmulator::ListenMode::Tcp;
    // The range check above guarantees that the cast to 16 bits keeps the port's value.
    if (!listen.empty() && !device.Listen(listen, mode, static_cast<unsigned short>(port))) {
        std::fprintf(stderr, "%s\n", device.LastError().c_str());
        return 1;
    }
    if (!serial.empty() && !device.OpenSerial(serial, baud)) {
        std::fprintf(stderr, "%s\n", device.LastError().c_str());
        return 1;
    }
    if (!listen.empty())
        std::printf("emulated processor listening on %s:%lu (%s)\n", listen.c_str(), port, udp ? "TCP and UDP" : "TCP");
    if (!serial.empty())
        std::printf("emulated processor on %s at %lu baud\n", serial.c_str(), baud);
    // Both lines are opened by now, so a program that reads this output can take the text as the
    // sign that it may connect.
    std::fflush(stdout);

    // Manual reset and not signalled at first: once set it stays set, so a stop that comes before
    // the wait below is not lost.
    g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    // The main thread only waits from here on; frames are answered without its help.
    WaitForSingleObject(g_stop, INFINITE);
    device.Stop();
    return 0;
}
