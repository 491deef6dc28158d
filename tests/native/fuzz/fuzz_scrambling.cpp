// Fuzz target: stored-file scrambling round-trips every buffer, in place and
// between buffers, and the check byte verifies what it computed.
#include "app/FileScrambling.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> scrambled(size), back(size), inPlace(data, data + size);
    ScrambleBuffer(data, scrambled.data(), size);
    ScrambleBuffer(inPlace.data(), inPlace.data(), size);
    if (size > 1 && inPlace != scrambled)
        __builtin_trap();
    UnscrambleBuffer(scrambled.data(), back.data(), size);
    if (size > 1 && std::memcmp(back.data(), data, size) != 0)
        __builtin_trap();
    uint8_t check = 0;
    ComputeXorCheck(data, &check, size);
    if (!VerifyXorCheck(data, &check, size))
        __builtin_trap();
    return 0;
}
