// LanguageTable.cpp: CLanguageTable — one read of a language file, decoded
// and split into sections and keys the way the profile functions do.
#include "app/LanguageTable.h"

#include "platform/core/ScopedHandle.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The blanks the profile functions drop: the ASCII ones, and ^Z (an old
// end-of-file mark); a wide space (U+3000) stays part of the text.
bool IsBlank(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A;
}

std::wstring Lower(std::wstring name)
{
    if (!name.empty())
        ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

// A name or a value ends at a NUL character, as a C string does.
std::wstring UpToNul(const wchar_t* from, const wchar_t* to)
{
    const wchar_t* nul = std::find(from, to, L'\0');
    return std::wstring(from, nul);
}

// The bytes of one character starting with "lead": in UTF-8 by its lead
// byte, in a code page by whether the byte leads a double-byte character.
size_t CharacterBytes(unsigned char lead, UINT codePage)
{
    if (codePage == CP_UTF8)
        return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return ::IsDBCSLeadByteEx(codePage, lead) ? 2 : 1;
}

// How many of "count" bytes, at most "limit", hold whole characters (one
// character at least, even when it alone is longer than the limit).
size_t WholeCharacters(const char* bytes, size_t count, size_t limit, UINT codePage)
{
    if (count <= limit)
        return count;
    size_t taken = 0;
    for (;;) {
        const size_t step = CharacterBytes(static_cast<unsigned char>(bytes[taken]), codePage);
        if (taken + step > limit)
            break;
        taken += step;
    }
    return taken > 0 ? taken : std::min(CharacterBytes(static_cast<unsigned char>(bytes[0]), codePage), count);
}

std::wstring Decode(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return WidenInPieces(bytes.data() + 3, size - 3, CP_UTF8);
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        const bool bigEndian = data[0] == 0xFE;
        std::wstring text((size - 2) / 2, L'\0');
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char first = data[2 + 2 * i], second = data[3 + 2 * i];
            text[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        }
        return text;
    }
    return WidenInPieces(bytes.data(), size, CP_ACP);
}

// The profile functions hand a value in matching quotes without them; a
// lookup reads at most 65535 characters.
CString ValueText(std::wstring value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    constexpr size_t kLongestValue = 65535;
    if (value.size() > kLongestValue)
        value.resize(kLongestValue);
    return CString(value.c_str(), static_cast<int>(value.size()));
}

} // namespace

std::wstring WidenInPieces(const char* bytes, size_t count, unsigned codePage, size_t pieceBytes)
{
    std::wstring text;
    for (size_t at = 0; at < count;) {
        const size_t take = WholeCharacters(bytes + at, count - at, std::max<size_t>(pieceBytes, 1), codePage);
        const int length = ::MultiByteToWideChar(codePage, 0, bytes + at, static_cast<int>(take), nullptr, 0);
        if (length > 0) {
            const size_t end = text.size();
            text.resize(end + static_cast<size_t>(length));
            ::MultiByteToWideChar(codePage, 0, bytes + at, static_cast<int>(take), text.data() + end, length);
        }
        at += take;
    }
    return text;
}

bool CLanguageTable::Load(const CString& path)
{
    m_sections.clear();
    CScopedHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0)
        return false;
    // The whole file, however large: only memory that cannot be had bounds
    // it, and then the table stays empty and the caller reads otherwise.
    try {
        std::string bytes;
        if (static_cast<unsigned long long>(size.QuadPart) > bytes.max_size())
            return false;
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < bytes.size()) {
            constexpr size_t kReadPiece = 64 * 1024 * 1024;  // ReadFile counts in a DWORD
            const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - done, kReadPiece));
            DWORD read = 0;
            if (!::ReadFile(file.Get(), bytes.data() + done, piece, &read, nullptr))
                return false;
            if (read == 0)
                break;  // shorter now than when it was measured
            done += read;
        }
        bytes.resize(done);
        Parse(bytes);
    } catch (const std::bad_alloc&) {
        m_sections.clear();
        return false;
    }
    return true;
}

void CLanguageTable::Parse(const std::string& bytes)
{
    m_sections.clear();
    const std::wstring text = Decode(bytes);
    const wchar_t* const end = text.data() + text.size();
    // Keys before the first section belong to a section without a name.
    std::unordered_map<std::wstring, CString>* section = &m_sections[std::wstring()];
    bool sectionSeenBefore = false;  // a later section of a name already read: its keys do not count
    for (const wchar_t* next = text.data(); next < end;) {
        const wchar_t* start = next;
        while (next < end && *next != L'\n' && *next != L'\r')
            ++next;
        const wchar_t* stop = next;
        while (next < end && (*next == L'\n' || *next == L'\r'))
            ++next;
        while (start < stop && IsBlank(*start))
            ++start;
        while (stop > start && IsBlank(stop[-1]))
            --stop;
        if (start == stop)
            continue;
        if (*start == L'[') {
            const wchar_t* close = stop;
            while (close > start && close[-1] != L']')
                --close;
            if (close > start) {  // the name runs to the line's last "]"
                std::wstring name = Normalize(start + 1, static_cast<size_t>(close - 1 - (start + 1)));
                sectionSeenBefore = m_sections.count(name) != 0;
                section = &m_sections[name];
                continue;
            }
        }
        if (sectionSeenBefore)
            continue;
        const wchar_t* equals = std::find(start, stop, L'=');
        if (equals == stop) {
            // A key without a value: found, and answered as a missing one.
            section->emplace(Lower(UpToNul(start, stop)), CString());
            continue;
        }
        const wchar_t* nameEnd = equals;
        while (nameEnd > start && IsBlank(nameEnd[-1]))
            --nameEnd;
        const wchar_t* value = equals + 1;
        while (value < stop && IsBlank(*value))
            ++value;
        section->emplace(Lower(UpToNul(start, nameEnd)), ValueText(UpToNul(value, stop)));
    }
}

std::wstring CLanguageTable::Normalize(const wchar_t* name, size_t length)
{
    const wchar_t* start = name;
    const wchar_t* stop = std::find(name, name + length, L'\0');
    while (start < stop && IsBlank(*start))
        ++start;
    while (stop > start && IsBlank(stop[-1]))
        --stop;
    return Lower(std::wstring(start, stop));
}

CString CLanguageTable::Find(const CString& section, const CString& key) const
{
    auto keys = m_sections.find(Normalize(section.GetString(), static_cast<size_t>(section.GetLength())));
    if (keys == m_sections.end())
        return CString();
    auto found = keys->second.find(Normalize(key.GetString(), static_cast<size_t>(key.GetLength())));
    return found != keys->second.end() ? found->second : CString();
}
