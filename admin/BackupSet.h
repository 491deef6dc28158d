// BackupSet.h: the files of a backup set — the 1084-byte port record, the
// colour-space index, the limits of the scene, layout and port files, and
// the checks a restore makes on them before it sends anything. No Windows
// header: stored layouts.
#pragma once

#include "device/PortRecord.h"
#include "link/CommandRecords.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct tagPortBackup {
    tagBasePort port;          //    0 the port record as the manager holds it
    uint8_t padding[3];        // 1045
    int32_t brightness;        // 1048 0 to 100 (inputs with analogue settings)
    int32_t contrast;          // 1052 0 to 100
    int32_t phase;             // 1056 0 to 32
    int32_t sampling[4];       // 1060 in the device's order
    int32_t colorSpaceIndex;   // 1076
    int32_t cardType;          // 1080 every port
};
#pragma pack(pop)
static_assert(sizeof(tagPortBackup) == 1084, "tagPortBackup is a stored 1084-byte record");

inline constexpr int kBackupWalls = 6;
inline constexpr int kBackupScenes = 128;
inline constexpr int kMaxSceneRecords = 16384;   // a scene file the restore reads
inline constexpr int kMaxPortRecords = 512;      // a port file the restore reads
// Columns and rows each as a wall layout takes them (0 to kMaxSpliceCount),
// so a layout file holds at most this many screens.
inline constexpr int kMaxLayoutScreens = kMaxSpliceCount * kMaxSpliceCount;

// "BackupScene%d.lts", "BackupSpliceModel%d.lts" (wall 0 to 5), and the rest.
std::wstring SceneFileName(int wall);
std::wstring LayoutFileName(int wall);
inline const wchar_t kInPortFile[] = L"BackupInPortInfo.lts";
inline const wchar_t kOutPortFile[] = L"BackupOutPortInfo.lts";
inline const wchar_t kPortNameFile[] = L"BackupPortName.ini";

// Device colour-space code to stored index and back (other values unchanged).
int ColorSpaceIndex(int code);
int ColorSpaceCode(int index);
int ClampValue(int value, int low, int high);
// Whether an input carries brightness, contrast, phase, sampling and colour
// space: card types 0 to 2, or 128 when "GPM3" read (gpm3Read) 0 to 2.
bool HasAnalogueSettings(int cardType, bool gpm3Read, int gpm3);

// Raw bytes of records and back; ParseRecords gives false for a length that
// is not a whole number of records or more than "limit" records.
template <class T>
std::string RecordBytes(const std::vector<T>& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}
template <class T>
bool ParseRecords(const std::string& bytes, size_t limit, std::vector<T>& records)
{
    if (bytes.size() % sizeof(T) != 0 || bytes.size() / sizeof(T) > limit)
        return false;
    records.resize(bytes.size() / sizeof(T));
    if (!records.empty())
        std::memcpy(records.data(), bytes.data(), bytes.size());
    return true;
}

// A wall layout file: the model and columns x rows screens, exactly; false
// for a short or long file or columns or rows outside 0 .. kMaxSpliceCount.
struct WallLayoutFile {
    tagSpliceModel model;
    std::vector<tagSpliceScreen> screens;
};
bool ParseLayoutFile(const std::string& bytes, WallLayoutFile& layout);
std::string LayoutFileBytes(const tagSpliceModel& model, const std::vector<tagSpliceScreen>& screens);

// The stored windows grouped by scene number 0 to 127, in that order and in
// file order within a scene; records of other scene numbers are left out.
std::vector<std::vector<SaveSceneInfo>> ScenesInSendOrder(const std::vector<SaveSceneInfo>& records);
