// SkinMath.h: the plain parts of skin drawing — reading a skin description
// (INI text) into values keyed by section and key, parsing colours, numbers
// and rectangles, and the nine-slice geometry that stretches a picture while
// its borders keep their pixels. No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kitskin {

// Values by the upper-cased "SECTION\KEY" text (so pairs never collide, and
// the section and key match in any letter case).
class IniValues {
public:
    // Parses lines ended by CR (a line feed after it is skipped); the last
    // line is read also without a final CR.
    void Parse(const std::wstring& text);
    void Clear() { m_values.clear(); }
    // Empty when absent.
    std::wstring Get(const std::wstring& section, const std::wstring& key) const;
    size_t Size() const { return m_values.size(); }

private:
    static std::wstring Key(const std::wstring& section, const std::wstring& key);
    std::unordered_map<std::wstring, std::wstring> m_values;
};

// "%i %i %i" and "%i %i %i %i" readings ("0x" hexadecimal and a leading 0
// octal, as the formatted scan reads them); missing numbers are 0.
std::vector<int> ReadNumbers(const std::wstring& value, size_t count);

struct Rect {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// One piece of a nine-slice drawing: source and destination rectangles.
struct Piece {
    Rect source;
    Rect dest;
};

// The pieces that draw source s into destination d with sizing margins m
// (left, top, right and bottom border widths); mirrored puts the columns in
// right-to-left order. Empty pieces are left out.
std::vector<Piece> NineSlice(const Rect& d, const Rect& s, Rect m, bool mirrored);

} // namespace kitskin
