// SpliceLayoutFile.cpp: the ".lts" layout and the ".ini" edge texts.
#include "wall/SpliceLayoutFile.h"

#include <cstring>
#include <cwchar>

bool IsLayoutGridInRange(int columns, int rows)
{
    return columns >= 1 && rows >= 1 && columns <= kMaxLayoutSide && rows <= kMaxLayoutSide;
}

int LtsFileSize(int columns, int rows)
{
    if (!IsLayoutGridInRange(columns, rows))
        return -1;
    return kLtsRecordSize + kLtsScreenSize * columns * rows;
}

std::vector<uint8_t> EncodeLts(const tagSpliceModel& layout, const tagSpliceScreen* screens, int count)
{
    if (!screens || count < 0)
        count = 0;
    std::vector<uint8_t> bytes(kLtsRecordSize + static_cast<size_t>(kLtsScreenSize) * count);
    std::memcpy(bytes.data(), &layout, kLtsRecordSize);
    if (count > 0)
        std::memcpy(bytes.data() + kLtsRecordSize, screens, static_cast<size_t>(kLtsScreenSize) * count);
    return bytes;
}

bool DecodeLts(const uint8_t* bytes, size_t size, int columns, int rows, tagSpliceModel& layout,
               std::vector<tagSpliceScreen>& screens)
{
    int expected = LtsFileSize(columns, rows);
    if (expected < 0 || !bytes || size != static_cast<size_t>(expected))
        return false;
    tagSpliceModel record;
    std::memcpy(&record, bytes, kLtsRecordSize);
    // The record's own counts become the wall's (its screen count, the
    // aligning grid's points, the splice dialog's edge arrays): a record
    // that claims another grid than the one its screens were counted by, or
    // an aligning grid no writer makes, is a damaged file and goes unused as
    // a whole, as one of the wrong size does.
    if (record.columns != columns || record.rows != rows || record.alignLines1 < 0 || record.alignLines2 < 0 ||
        record.alignLines1 > kMaxLayoutSide || record.alignLines2 > kMaxLayoutSide)
        return false;
    layout = record;
    screens.assign(static_cast<size_t>(columns) * rows, tagSpliceScreen{});
    std::memcpy(screens.data(), bytes + kLtsRecordSize, size - kLtsRecordSize);
    return true;
}

std::wstring FormatEdgeText(const int* values, int count)
{
    std::wstring text;
    for (int i = 0; values && i < count; ++i)
        text += std::to_wstring(values[i]) + L"@";
    return text;
}

std::vector<int> ParseEdgeText(const std::wstring& text, int storedCount, int edgeCount)
{
    std::vector<int> edges(edgeCount > 0 ? edgeCount : 0, 0);
    if (storedCount > edgeCount || edges.empty())
        return edges;
    size_t start = 0;
    for (int i = 0; i < edgeCount; ++i) {
        size_t at = text.find(L'@', start);
        std::wstring field = text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start);
        if (i > 0 && (field.empty() || i >= storedCount))
            break;
        edges[i] = static_cast<int>(std::wcstol(field.c_str(), nullptr, 10));
        if (at == std::wstring::npos)
            break;
        start = at + 1;
    }
    return edges;
}
