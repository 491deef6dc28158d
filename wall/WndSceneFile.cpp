// WndSceneFile.cpp: window scene records and the ".scr" file around them.
#include "wall/WndSceneFile.h"

#include "app/FileScrambling.h"

#include <cstring>

namespace {

void PutInt(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int32_t GetInt(const uint8_t* at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(value);
}

} // namespace

int PackWndSceneRecord(const tagWndSceneRecord& record, uint8_t* buffer, int capacity, int& offset)
{
    if (!buffer || offset < 0 || capacity < offset + kWndSceneRecordSize)
        return -1;
    uint8_t* at = buffer + offset;
    at[0] = '<';
    const int32_t fields[] = {record.id,  record.source, record.layer, record.locked, static_cast<int32_t>(record.colour),
                              record.left, record.top,   record.right, record.bottom};
    for (int i = 0; i < 9; ++i)
        PutInt(at + 1 + 4 * i, static_cast<uint32_t>(fields[i]));
    for (int i = 0; i < kWndSceneNameUnits; ++i) {
        at[37 + 2 * i] = static_cast<uint8_t>(record.name[i] & 0xFF);
        at[38 + 2 * i] = static_cast<uint8_t>(record.name[i] >> 8);
    }
    at[101] = '>';
    offset += kWndSceneRecordSize;
    return kWndSceneRecordSize;
}

int UnpackWndSceneRecord(const uint8_t* buffer, int length, int& offset, tagWndSceneRecord& record)
{
    if (!buffer || offset < 0 || length < offset + kWndSceneRecordSize)
        return -1;
    const uint8_t* at = buffer + offset;
    if (at[0] != '<')
        return -1;
    int32_t* fields[] = {&record.id,  &record.source, &record.layer, &record.locked, reinterpret_cast<int32_t*>(&record.colour),
                         &record.left, &record.top,   &record.right, &record.bottom};
    for (int i = 0; i < 9; ++i)
        *fields[i] = GetInt(at + 1 + 4 * i);
    for (int i = 0; i < kWndSceneNameUnits; ++i)
        record.name[i] = static_cast<char16_t>(at[37 + 2 * i] | (at[38 + 2 * i] << 8));
    if (at[101] != '>')
        return -1;
    offset += kWndSceneRecordSize;
    return kWndSceneRecordSize;
}

std::vector<uint8_t> BuildWndSceneFile(const std::vector<tagWndSceneRecord>& records)
{
    int blockSize = kWndSceneRecordSize * static_cast<int>(records.size());
    std::vector<uint8_t> file(kWndSceneHeaderSize + 1 + blockSize);
    std::memcpy(file.data(), kWndSceneHeader, kWndSceneHeaderSize);
    int offset = kWndSceneHeaderSize + 1;
    for (const tagWndSceneRecord& record : records)
        PackWndSceneRecord(record, file.data(), static_cast<int>(file.size()), offset);
    uint8_t* block = file.data() + kWndSceneHeaderSize + 1;
    ScrambleBuffer(block, block, static_cast<size_t>(blockSize));
    uint8_t check = 0;
    if (blockSize > 0)
        ComputeXorCheck(block, &check, static_cast<size_t>(blockSize));
    file[kWndSceneHeaderSize] = check;
    return file;
}

WndSceneFileCheck OpenWndSceneFile(std::vector<uint8_t>& bytes)
{
    if (bytes.size() < kWndSceneHeaderSize + 1 || std::memcmp(bytes.data(), kWndSceneHeader, kWndSceneHeaderSize) != 0)
        return WndSceneFileCheck::Illegal;
    uint8_t* block = bytes.data() + kWndSceneHeaderSize + 1;
    size_t blockSize = bytes.size() - kWndSceneHeaderSize - 1;
    if (!VerifyXorCheck(block, &bytes[kWndSceneHeaderSize], blockSize))
        return WndSceneFileCheck::BadCheck;
    UnscrambleBuffer(block, block, blockSize);
    return WndSceneFileCheck::Ok;
}

