// SpliceLayoutStore.cpp: the per-wall layout files in the device's folder.
#include "wall/SpliceLayoutStore.h"

#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "wall/SpliceLayoutFile.h"

namespace {

// WriteLastSpliceModel and both readers share this section, so a renamed section or key makes the
// readers fall back to their defaults: a 1 x 1 grid and zero edges.
constexpr LPCWSTR kSection = L"LastSpliceModel";

// A manager on the file (folders created).
struct LayoutIni {
    explicit LayoutIni(int wall) { conf.SetFilePath(LastSpliceModelPath(wall, L".ini")); }
    CSysConfManager conf;
};

} // namespace

// Walls count from 0 in the code but from 1 in the file names: wall 0 with ".ini" gives
// LastTrySpliceModel1.ini.
CString LastSpliceModelPath(int wall, LPCWSTR extension)
{
    CString path;
    path.Format(L"%s\\LastTrySpliceModel%d%s", static_cast<LPCWSTR>(GetCurrentDeviceFolder()), wall + 1, extension);
    // The per-device folder may already end with a backslash.
    path.Replace(L"\\\\LastTry", L"\\LastTry");
    return path;
}

// The inner block ends the ".ini" manager's life before the ".lts" is encoded and written. Modes
// other than 0 and 1 store neither gaps nor edges in the ".ini"; their screens are kept in the
// ".lts" alone.
BOOL WriteLastSpliceModel(int wall, const tagSpliceModel& layout, const tagSpliceScreen* screens, int count,
                          const SpliceEdges& edges)
{
    {
        LayoutIni ini(wall);
        CSysConfManager& c = ini.conf;
        c.SetInt(kSection, L"LastTryHorzScreenNumber", layout.columns);
        c.SetInt(kSection, L"LastTryVertScreenNumber", layout.rows);
        c.SetInt(kSection, L"LastTryHorzAligningLine", layout.alignLines1);
        c.SetInt(kSection, L"LastTryVertAligningLine", layout.alignLines2);
        c.SetInt(kSection, L"LastTryMode", layout.mode);
        if (layout.mode == 0) {
            c.SetInt(kSection, L"LastSimpleSetting.m_hSpace", layout.hGap);
            c.SetInt(kSection, L"LastSimpleSetting.m_vSpace", layout.vGap);
        } else if (layout.mode == 1) {
            // The number comes from the grid and the text from the edge list. With 3 columns the
            // number is 4; an empty list then gives an empty text, which ParseEdgeText reads back
            // as four zeros.
            c.SetInt(kSection, L"LastComplexSetting.m_horzblend.number", layout.columns + 1);
            c.SetString(kSection, L"LastComplexSetting.m_horzblend.value",
                        FormatEdgeText(edges.columns.data(), static_cast<int>(edges.columns.size())).c_str());
            c.SetInt(kSection, L"LastComplexSetting.m_vertblend.number", layout.rows + 1);
            c.SetString(kSection, L"LastComplexSetting.m_vertblend.value",
                        FormatEdgeText(edges.rows.data(), static_cast<int>(edges.rows.size())).c_str());
        }
    }
    std::vector<uint8_t> bytes = EncodeLts(layout, screens, count);
    CSysConfManager writer;
    writer.SetFilePath(LastSpliceModelPath(wall, L".lts"));
    return writer.WriteFile(nullptr, bytes.data(), static_cast<int>(bytes.size()), FALSE);
}

BOOL ReadLastSpliceModel(int wall, tagSpliceModel& layout, std::vector<tagSpliceScreen>& screens)
{
    int columns = 1, rows = 1;
    {
        LayoutIni ini(wall);
        columns = ini.conf.GetInt(kSection, L"LastTryHorzScreenNumber", 1);
        rows = ini.conf.GetInt(kSection, L"LastTryVertScreenNumber", 1);
    }
    // A grid out of range is refused before its size is even computed.
    int expected = LtsFileSize(columns, rows);
    if (expected < 0)
        return FALSE;
    CString path = LastSpliceModelPath(wall, L".lts");
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // The exact size is checked before the buffer is allocated: a 2 x 2 grid needs 120 + 28 x 4 =
    // 232 bytes, and a file of any other length is refused.
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &attributes) || attributes.nFileSizeHigh != 0 ||
        attributes.nFileSizeLow != static_cast<DWORD>(expected))
        return FALSE;
    std::vector<uint8_t> bytes(static_cast<size_t>(expected));
    int length = expected;
    CSysConfManager reader;
    if (!reader.ReadFile(path, bytes.data(), &length, FALSE) || length != expected)
        return FALSE;
    return DecodeLts(bytes.data(), bytes.size(), columns, rows, layout, screens) ? TRUE : FALSE;
}

// The edge count asked for decides the result. Stored "0@12@-8@" with number 3, read for 4
// columns, gives 0, 12, -8, 0, 0; a stored number above columns + 1 gives zeros throughout.
SpliceEdges ReadLastSpliceEdges(int wall, int columns, int rows)
{
    LayoutIni ini(wall);
    CSysConfManager& c = ini.conf;
    SpliceEdges edges;
    int stored = c.GetInt(kSection, L"LastComplexSetting.m_horzblend.number", 0);
    CString text = c.GetString(kSection, L"LastComplexSetting.m_horzblend.value", L"");
    edges.columns = ParseEdgeText(static_cast<LPCWSTR>(text), stored, columns + 1);
    stored = c.GetInt(kSection, L"LastComplexSetting.m_vertblend.number", 0);
    text = c.GetString(kSection, L"LastComplexSetting.m_vertblend.value", L"");
    edges.rows = ParseEdgeText(static_cast<LPCWSTR>(text), stored, rows + 1);
    return edges;
}
