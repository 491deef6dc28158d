// Fuzz target: the count check of the wide XML archives reads any bytes
// without fault, and a lower cap never accepts what a higher cap refuses.
#include "app/XmlArchiveCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long long cap = data[0];
    std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
    bool low = ArchiveCountsAreSane(xml, cap);
    bool high = ArchiveCountsAreSane(xml, cap + 1000);
    bool standard = ArchiveCountsAreSane(xml);
    if ((low && !high) || (high && !standard))
        __builtin_trap();
    return 0;
}
