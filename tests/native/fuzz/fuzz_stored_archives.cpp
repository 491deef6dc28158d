// Fuzz target: the stored wide XML archives (camera list, external device
// list, plan file) read whole, the way their stores read them: the count
// check over the bytes, then the archive library over the text decoded by
// the stores' decoding buffer. Any bytes end in a list or in a refusal,
// never in an end of the process; a refusal leaves the lists empty (the
// plan keeps its complete records). The first byte picks the store.
#include "app/ArchiveTextBuffer.h"
#include "app/XmlArchiveCheck.h"
#include "external/ThirdPartyDevice.h"
#include "media/NetCameraStore.h"
#include "scenes/PlanCommand.h"

#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!ArchiveCountsAreSane(bytes))
        return 0;
    std::stringbuf file(bytes, std::ios::in);
    ArchiveTextBuffer text(&file, 1 << 20);
    std::wistream stream(&text);
    switch (data[0] % 3) {
    case 0: {
        NetCameraList cameras;
        if (!ReadNetCameraArchive(stream, cameras) && !cameras.empty())
            __builtin_trap();
        break;
    }
    case 1: {
        ThirdPartyDeviceList devices;
        if (!ReadThirdPartyArchive(stream, devices) && !devices.empty())
            __builtin_trap();
        break;
    }
    default: {
        PlanCommandList records;
        ReadPlanArchive(stream, records);
        break;
    }
    }
    return 0;
}
