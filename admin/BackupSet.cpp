// BackupSet.cpp: names, value mappings and checks of the backup files.
#include "admin/BackupSet.h"

#include <cstring>

// Names the set's files and converts and checks their contents for both the backup and the
// restore. A layout file is the raw model followed by its raw screens, so its length must agree
// with the columns and rows it states. The functions keep no state and touch neither the disk nor
// the device.
std::wstring SceneFileName(int wall)
{
    return L"BackupScene" + std::to_wstring(wall) + L".lts";
}

std::wstring LayoutFileName(int wall)
{
    return L"BackupSpliceModel" + std::to_wstring(wall) + L".lts";
}

namespace {

// The position in this table is the index stored in the port files, so reordering it would make
// existing sets restore other codes. Code 18 is stored as 4.
const int kColorSpaceCodes[] = {255, 240, 2, 3, 18, 19, 0};

} // namespace

int ColorSpaceIndex(int code)
{
    for (int i = 0; i < 7; ++i)
        if (kColorSpaceCodes[i] == code)
            return i;
    return code;
}

int ColorSpaceCode(int index)
{
    return index >= 0 && index < 7 ? kColorSpaceCodes[index] : index;
}

int ClampValue(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

bool HasAnalogueSettings(int cardType, bool gpm3Read, int gpm3)
{
    if (cardType >= 0 && cardType <= 2)
        return true;
    return cardType == 128 && gpm3Read && gpm3 >= 0 && gpm3 <= 2;
}

bool ParseLayoutFile(const std::string& bytes, WallLayoutFile& layout)
{
    if (bytes.size() < sizeof(tagSpliceModel))
        return false;
    std::memcpy(&layout.model, bytes.data(), sizeof(tagSpliceModel));
    if (layout.model.columns < 0 || layout.model.columns > kMaxSpliceCount || layout.model.rows < 0
        || layout.model.rows > kMaxSpliceCount)
        return false;
    long long screens = static_cast<long long>(layout.model.columns) * layout.model.rows;
    // The length must match exactly: 3 columns and 2 rows need the model plus six screens. The
    // range check above keeps this product small.
    if (bytes.size() != sizeof(tagSpliceModel) + static_cast<size_t>(screens) * sizeof(tagSpliceScreen))
        return false;
    layout.screens.resize(static_cast<size_t>(screens));
    if (screens > 0)
        std::memcpy(layout.screens.data(), bytes.data() + sizeof(tagSpliceModel),
                    layout.screens.size() * sizeof(tagSpliceScreen));
    return true;
}

std::string LayoutFileBytes(const tagSpliceModel& model, const std::vector<tagSpliceScreen>& screens)
{
    std::string bytes(reinterpret_cast<const char*>(&model), sizeof model);
    return bytes + RecordBytes(screens);
}

std::vector<std::vector<SaveSceneInfo>> ScenesInSendOrder(const std::vector<SaveSceneInfo>& records)
{
    std::vector<std::vector<SaveSceneInfo>> scenes(kBackupScenes);
    // The number comes from a file and is used as an index, so it is tested before the access.
    for (const SaveSceneInfo& record : records)
        if (record.scene >= 0 && record.scene < kBackupScenes)
            scenes[static_cast<size_t>(record.scene)].push_back(record);
    return scenes;
}
