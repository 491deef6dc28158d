// WndSceneFile.h: the window scene file (".scr") — the header
// "00FFFFFFFF00", a check byte and the scrambled block of 102-byte window
// records — one record's packing, and the most a wall's file may hold. No
// Windows header.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kWndSceneRecordSize = 102;
inline constexpr int kWndSceneHeaderSize = 12;
inline constexpr int kWndSceneNameUnits = 32;  // the part of a window name a record keeps
inline constexpr char kWndSceneHeader[] = "00FFFFFFFF00";

// One window as the file keeps it.
struct tagWndSceneRecord {
    int32_t id = 0;
    int32_t source = 0;
    int32_t layer = 0;
    int32_t locked = 0;
    uint32_t colour = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // wall pixels, right and bottom exclusive
    char16_t name[kWndSceneNameUnits] = {};
};

// Packs the record at buffer[offset]: 102 and offset advanced, or -1 when
// capacity < offset + 102.
int PackWndSceneRecord(const tagWndSceneRecord& record, uint8_t* buffer, int capacity, int& offset);
// Unpacks the record at buffer[offset]: 102 and offset advanced; -1 when
// fewer than 102 bytes remain or the first byte is not "<"; -1 too when the
// last byte is not ">", with the fields already copied into "record".
int UnpackWndSceneRecord(const uint8_t* buffer, int length, int& offset, tagWndSceneRecord& record);

// The whole file: header, check byte, scrambled records.
std::vector<uint8_t> BuildWndSceneFile(const std::vector<tagWndSceneRecord>& records);

// The most windows one wall of the processor shows, and so the most records
// a scene file may hold: a longer file is not a scene of a wall (and would
// keep the link busy for minutes opening its windows).
inline constexpr int kMaxWallWindows = 256;
// The largest legal file: header, check byte and kMaxWallWindows records.
inline constexpr long long kMaxWndSceneFileSize = kWndSceneHeaderSize + 1LL + kMaxWallWindows * kWndSceneRecordSize;

enum class WndSceneFileCheck {
    Ok,         // the records from offset 13 on are unscrambled in place
    Illegal,    // shorter than 13 bytes, or not the header
    BadCheck,   // the check byte does not match
};
WndSceneFileCheck OpenWndSceneFile(std::vector<uint8_t>& bytes);
