// SkinMath.cpp: skin description parsing and nine-slice geometry (see
// SkinMath.h).
#include "toolkit/drawing/SkinMath.h"

#include <cwctype>

namespace kitskin {

namespace {

// Turns skin text into looked-up values and number lists, and cuts a picture into pieces for
// stretching. Parse walks the text line by line, remembers the current section and stores each
// trimmed value under an upper-cased key; Get builds the same key, so letter case does not matter.
// ReadNumbers then turns such a value into integers. NineSlice is independent of the parsing: it
// fits the border margins to the destination and pairs source and destination cells.
std::wstring Trim(const std::wstring& s, bool left, bool right)
{
    size_t begin = 0, end = s.size();
    if (left)
        while (begin < end && std::iswspace(s[begin]))
            ++begin;
    if (right)
        while (end > begin && std::iswspace(s[end - 1]))
            --end;
    return s.substr(begin, end - begin);
}

std::wstring Upper(std::wstring s)
{
    for (wchar_t& ch : s)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return s;
}

// MulDiv's rounding for the non-negative values used here.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in 64 bits so that it cannot overflow, and half the denominator is
    // added to round: 7 * 1 / 2 gives (7 + 1) / 2 = 4.
    long long product = static_cast<long long>(number) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

} // namespace

std::wstring IniValues::Key(const std::wstring& section, const std::wstring& key)
{
    return Upper(section) + L"\\" + Upper(key);
}

void IniValues::Parse(const std::wstring& text)
{
    // Each parse starts afresh, so values of an earlier text do not survive.
    m_values.clear();
    std::wstring section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t cr = text.find(L'\r', pos);
        size_t end = cr == std::wstring::npos ? text.size() : cr;
        std::wstring line = text.substr(pos, end - pos);
        pos = end + 1;
        if (cr != std::wstring::npos && pos < text.size() && text[pos] == L'\n')
            ++pos;
        line = Trim(line, true, false);
        if (line.empty() || line[0] == L';')
            continue;
        // A semicolon ends the line's content wherever it stands, so a value cannot contain one.
        size_t comment = line.find(L';');
        if (comment != std::wstring::npos)
            line.resize(comment);
        if (line.empty())
            continue;
        if (line[0] == L'[') {
            line = Trim(line, false, true);
            // Drops the first and last characters as the brackets. From "[Main] ; note" the
            // comment cut leaves "[Main] ", trimming removes the space, and the section is "Main".
            // A lone "[" gives an empty section, whose entries are skipped.
            section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::wstring();
            continue;
        }
        size_t equals = line.find(L'=');
        if (section.empty() || equals == std::wstring::npos || equals == 0)
            continue;
        // A key repeated within a section overwrites the earlier value, so the last one counts.
        m_values[Key(section, Trim(line.substr(0, equals), false, true))] = Trim(line.substr(equals + 1), true, true);
    }
}

std::wstring IniValues::Get(const std::wstring& section, const std::wstring& key) const
{
    auto it = m_values.find(Key(section, key));
    return it != m_values.end() ? it->second : std::wstring();
}

std::vector<int> ReadNumbers(const std::wstring& value, size_t count)
{
    std::vector<int> numbers(count, 0);
    const wchar_t* p = value.c_str();
    // Stops at the first thing that is not a number and leaves the rest 0: "4 0x10 x 7" with a
    // count of 4 gives 4, 16, 0, 0.
    for (size_t i = 0; i < count; ++i) {
        wchar_t* next = nullptr;
        // As the formatted scan reads "%i": "0x" hexadecimal, a leading 0 octal.
        long n = std::wcstol(p, &next, 0);
        if (next == p)
            break;
        numbers[i] = static_cast<int>(n);
        p = next;
    }
    return numbers;
}

std::vector<Piece> NineSlice(const Rect& d, const Rect& s, Rect m, bool mirrored)
{
    std::vector<Piece> pieces;
    // In a direction that is not stretched the borders need no protection, so its margins are
    // dropped and the direction is drawn as one strip.
    if (d.Width() == s.Width())
        m.left = m.right = 0;
    if (d.Height() == s.Height())
        m.top = m.bottom = 0;
    if (m.left == 0 && m.top == 0 && m.right == 0 && m.bottom == 0) {
        if (!d.Empty() && !s.Empty())
            pieces.push_back({s, d});
        return pieces;
    }
    int top = m.top, bottom = m.bottom;
    int totalV = m.top + m.bottom;
    // When the borders do not fit, or the source has no middle, they share the height in
    // proportion. For margins 6 and 10 and a height of 8, top is 3 and bottom 5, raised to 6 to be
    // even like its margin. The middle row then runs from 3 to 2, is empty and is left out.
    if (!(totalV < d.Height() && s.Height() != totalV)) {
        top = MulDiv(d.Height(), m.top, totalV);
        bottom = d.Height() - top;
        if (bottom > 0 && (bottom % 2) != (m.bottom % 2))
            bottom += 1;
    }
    int left = m.left, right = m.right;
    int totalH = m.left + m.right;
    // The same for the width, but rounded down and without the parity step; right takes the
    // remainder, so both borders fill the width exactly.
    if (!(totalH < d.Width() && s.Width() != totalH)) {
        left = totalH == 0 ? 0 : d.Width() * m.left / totalH;
        right = d.Width() - left;
    }
    const int sx[4] = {s.left, s.left + m.left, s.right - m.right, s.right};
    const int sy[4] = {s.top, s.top + m.top, s.bottom - m.bottom, s.bottom};
    int dx[4] = {d.left, d.left + left, d.right - right, d.right};
    const int dy[4] = {d.top, d.top + top, d.bottom - bottom, d.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect source = {sx[col], sy[row], sx[col + 1], sy[row + 1]};
            Rect dest = {dx[col], dy[row], dx[col + 1], dy[row + 1]};
            // Only the places change; the source cells are not flipped. For a destination 0 to 100
            // with left 10 and right 20, the left column lands at 90 to 100, the middle at 20 to
            // 90 and the right at 0 to 20.
            if (mirrored) {
                // Columns in right-to-left order: left source column at the right.
                const int mx[4] = {d.right - left, d.left + right, d.left, d.right};
                if (col == 0)
                    dest = {mx[0], dy[row], d.right, dy[row + 1]};
                else if (col == 1)
                    dest = {mx[1], dy[row], d.right - left, dy[row + 1]};
                else
                    dest = {d.left, dy[row], d.left + right, dy[row + 1]};
            }
            if (!source.Empty() && !dest.Empty())
                pieces.push_back({source, dest});
        }
    }
    return pieces;
}

} // namespace kitskin
