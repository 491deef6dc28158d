// Fuzz target: any bytes as a scene store file, plain and scrambled: every
// complete record unpacks, packs back to the same bytes, and the file form
// round-trips; a shorter tail is ignored.
#include "scenes/SceneRecord.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t whole = size / kSceneRecordSize * kSceneRecordSize;
    for (bool scrambled : {false, true}) {
        std::vector<SceneRecord> records = UnpackSceneFile(data, size, scrambled);
        if (records.size() != size / kSceneRecordSize)
            __builtin_trap();
        std::vector<const SceneRecord*> pointers;
        for (const SceneRecord& record : records)
            pointers.push_back(&record);
        std::vector<uint8_t> packed = PackSceneFile(pointers, scrambled);
        // Scrambling runs over the whole buffer, so only the plain form
        // gives back the input's complete records byte for byte.
        if (!scrambled && (packed.size() != whole || (whole && std::memcmp(packed.data(), data, whole) != 0)))
            __builtin_trap();
        std::vector<SceneRecord> again = UnpackSceneFile(packed.data(), packed.size(), scrambled);
        if (again.size() != records.size() ||
            (!again.empty() && std::memcmp(again.data(), records.data(), again.size() * sizeof(SceneRecord)) != 0))
            __builtin_trap();
    }
    // A record read at any position stays inside the buffer.
    size_t position = size ? data[0] % (size + 1) : 0;
    SceneRecord record;
    const int read = UnpackSceneRecord(data, size, &position, record);
    if (read != -1 && read != kSceneRecordSize)
        __builtin_trap();
    return 0;
}
