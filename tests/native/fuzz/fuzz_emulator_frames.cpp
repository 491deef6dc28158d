// Fuzz target: the emulator's request scanner and frame parser on an
// arbitrary byte stream cut into arbitrary reads, as a TCP stream and as
// datagrams; then the reply shaping of every frame found.
#include "tools/emulator/FrameCodec.h"
#include "tools/emulator/Misbehaviour.h"

#include <cstdint>
#include <string_view>

using namespace emulator;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    bool datagrams = data[0] & 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    RequestScanner scanner;
    while (!bytes.empty()) {
        size_t piece = 1 + static_cast<unsigned char>(bytes[0]) % 97;
        if (piece > bytes.size())
            piece = bytes.size();
        for (const ScanEvent& event : scanner.Feed(bytes.substr(0, piece))) {
            if (event.kind != ScanEvent::Frame)
                continue;
            const RequestFrame& frame = event.frame;
            Misbehaviour order;
            order.SplitAt({1, 3}).Truncate(-2).Twice();
            ShapeResponse(frame.bytes, &order, frame.address.text, frame.word);
            for (const std::string& field : frame.fields) {
                ParseLeadingNumber(field);
                ParsePortValue(field);
                int number = 0, wall = 0;
                ParseWallRef(field, number, wall);
            }
        }
        if (datagrams)
            scanner.EndOfDatagram();
        bytes.remove_prefix(piece);
    }
    scanner.EndOfRead(true);
    ParseAsciiFrame(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
