// SceneRecord.h: the 156-byte scene header record of the scene store files
// and the whole-file form (records back to back, scrambled as one buffer).
// No Windows header: the layout is plain bytes, tested and fuzzed natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kSceneRecordSize = 156;
inline constexpr int kSceneNameBytes = 128;

// The fields of one header, in record order (integers 32-bit little-endian).
struct SceneRecord {
    int32_t SceneNo = 0;
    int32_t ListIcon = 0;
    int32_t ButtonIcon = 0;
    int32_t Group = 0;
    int32_t Shortcut = 0;
    int32_t DwellMs = 0;
    int32_t TimeLeftMs = 0;
    char Name[kSceneNameBytes] = {};
};

// Unpacks the record at *position of bytes[0..length) and advances the
// position by 156; -1 and no change when fewer than 156 bytes are left.
int UnpackSceneRecord(const uint8_t* bytes, size_t length, size_t* position, SceneRecord& record);

// Packs the record at *position of buffer[0..capacity); 156, or -1 and no
// change when there is no room for a whole record.
int PackSceneRecord(const SceneRecord& record, uint8_t* buffer, size_t capacity, size_t* position);

// The file bytes of the records in order, scrambled when asked.
std::vector<uint8_t> PackSceneFile(const std::vector<const SceneRecord*>& records, bool scramble);

// The complete records of a file (a shorter tail is ignored), unscrambled
// first when asked.
std::vector<SceneRecord> UnpackSceneFile(const uint8_t* bytes, size_t length, bool unscramble);
