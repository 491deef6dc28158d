// SceneRecord.cpp: packing and unpacking the scene header record and file.
#include "scenes/SceneRecord.h"

#include "app/FileScrambling.h"

#include <cstring>

namespace {

int32_t ReadInt(const uint8_t* at)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never
    // shifts into a sign bit. The bytes 2C 01 00 00 give 300 whatever the host's byte order.
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void WriteInt(uint8_t* at, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

int UnpackSceneRecord(const uint8_t* bytes, size_t length, size_t* position, SceneRecord& record)
{
    // The subtraction is reached only once *position <= length holds, so the size_t difference
    // cannot wrap. With 200 bytes and position 156, 44 are left and the call fails.
    if (!bytes || !position || *position > length || length - *position < kSceneRecordSize)
        return -1;
    const uint8_t* at = bytes + *position;
    // The table order is the file layout: field i sits at byte 4 * i. PackSceneRecord lists the
    // same order, and the two must change together.
    int32_t* fields[] = {&record.SceneNo, &record.ListIcon, &record.ButtonIcon, &record.Group,
                         &record.Shortcut, &record.DwellMs, &record.TimeLeftMs};
    for (int i = 0; i < 7; ++i)
        *fields[i] = ReadInt(at + 4 * i);
    // Seven integers fill bytes 0 to 27, so the name starts at 28 and ends at 156. All 128 bytes
    // are copied as they stand, with no terminator added.
    std::memcpy(record.Name, at + 28, kSceneNameBytes);
    *position += kSceneRecordSize;
    return kSceneRecordSize;
}

int PackSceneRecord(const SceneRecord& record, uint8_t* buffer, size_t capacity, size_t* position)
{
    if (!buffer || !position || *position > capacity || capacity - *position < kSceneRecordSize)
        return -1;
    uint8_t* at = buffer + *position;
    const int32_t fields[] = {record.SceneNo,  record.ListIcon, record.ButtonIcon, record.Group,
                              record.Shortcut, record.DwellMs,  record.TimeLeftMs};
    for (int i = 0; i < 7; ++i)
        WriteInt(at + 4 * i, fields[i]);
    std::memcpy(at + 28, record.Name, kSceneNameBytes);
    *position += kSceneRecordSize;
    return kSceneRecordSize;
}

std::vector<uint8_t> PackSceneFile(const std::vector<const SceneRecord*>& records, bool scramble)
{
    std::vector<uint8_t> bytes(records.size() * kSceneRecordSize);
    size_t position = 0;
    // The buffer holds exactly one slot per record, so no pack runs out of room and the result
    // needs no check. The pointers must not be null.
    for (const SceneRecord* record : records)
        PackSceneRecord(*record, bytes.data(), bytes.size(), &position);
    if (scramble)
        ScrambleBuffer(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

std::vector<SceneRecord> UnpackSceneFile(const uint8_t* bytes, size_t length, bool unscramble)
{
    std::vector<uint8_t> plain(bytes, bytes + length);
    // The scrambling ran over the whole file as one buffer, so it is undone before the first
    // record is read.
    if (unscramble)
        UnscrambleBuffer(plain.data(), plain.data(), plain.size());
    std::vector<SceneRecord> records;
    size_t position = 0;
    SceneRecord record;
    // The -1 for a short remainder ends the loop: 400 bytes give two records and 88 are dropped.
    while (UnpackSceneRecord(plain.data(), plain.size(), &position, record) == kSceneRecordSize)
        records.push_back(record);
    return records;
}
