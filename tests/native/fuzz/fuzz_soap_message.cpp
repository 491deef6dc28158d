// Fuzz target: the web service's reading of a request as it arrives - where
// it ends among pipelined ones, and the count of its elements' attributes.
// However the bytes are split into reads, the request's extent and the
// guard's verdict are the same, and no more bytes are claimed than fed.
#include "external/SoapMarkupGuard.h"
#include "external/SoapMessageExtent.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the size of the reads the rest arrives in.
    const size_t step = data[0] % 17 + 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    soapservice::SoapMessageExtent whole;
    soapservice::SoapMarkupGuard wholeGuard;
    const size_t own = whole.Feed(text, length);
    if (own > length)
        __builtin_trap();
    const bool accepted = wholeGuard.Feed(text, own);

    soapservice::SoapMessageExtent pieces;
    soapservice::SoapMarkupGuard piecesGuard;
    size_t ownInPieces = 0;
    bool acceptedInPieces = true;
    for (size_t at = 0; at < length; at += step) {
        const size_t n = length - at < step ? length - at : step;
        const size_t mine = pieces.Feed(text + at, n);
        if (mine > n || (mine < n && !pieces.Ended()))
            __builtin_trap();
        ownInPieces += mine;
        acceptedInPieces = piecesGuard.Feed(text + at, mine);
    }
    if (own != ownInPieces || accepted != acceptedInPieces || whole.Ended() != pieces.Ended())
        __builtin_trap();
    return 0;
}
