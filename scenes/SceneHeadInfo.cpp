// SceneHeadInfo.cpp: the scene header's name conversions and record packing.
#include "scenes/SceneHeadInfo.h"

#include <cstring>

// Converts scene names between wide text and a fixed ANSI field, and moves records in and out of
// byte buffers. SetName stores what this function cuts to size, and GetName converts it back; the
// record methods check their int arguments before handing over to the packing functions. The cut
// converts one character at a time and stops at the first that fails or would exceed the limit:
// two double-byte characters with a limit of 3 keep one, 2 bytes long.
CStringA AnsiNameCut(const CString& name, UINT codePage, int maxBytes)
{
    std::string out;
    const wchar_t* text = name.GetString();
    const int length = name.GetLength();
    for (int i = 0; i < length;) {
        // A surrogate pair is one character.
        int units = (IS_HIGH_SURROGATE(text[i]) && i + 1 < length && IS_LOW_SURROGATE(text[i + 1])) ? 2 : 1;
        char bytes[16];
        int n = WideCharToMultiByte(codePage, 0, text + i, units, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0 || static_cast<int>(out.size()) + n > maxBytes)
            break;
        out.append(bytes, static_cast<size_t>(n));
        i += units;
    }
    return CStringA(out.c_str());
}

CString CSceneHeadInfo::GetName() const
{
    // The bounded length keeps the read inside the field even when no NUL is in it.
    const size_t length = strnlen(Name, kSceneNameBytes);
    if (length == 0)
        return CString();
    // The first call only measures. As the length is passed explicitly, no terminator is counted
    // or written; the wide string supplies its own.
    int units = MultiByteToWideChar(CP_THREAD_ACP, 0, Name, static_cast<int>(length), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_THREAD_ACP, 0, Name, static_cast<int>(length), wide.data(), units);
    return CString(wide.c_str());
}

void CSceneHeadInfo::SetName(const CString& name)
{
    CStringA ansi = AnsiNameCut(name, CP_THREAD_ACP, kSceneNameBytes - 1);
    // Clearing the whole field first removes the tail of a longer earlier name and leaves the NUL
    // after the new one.
    std::memset(Name, 0, sizeof Name);
    std::memcpy(Name, ansi.GetString(), static_cast<size_t>(ansi.GetLength()));
}

void CSceneHeadInfo::CopyFrom(const CSceneHeadInfo& other)
{
    SceneNo = other.SceneNo;
    ListIcon = other.ListIcon;
    ButtonIcon = other.ButtonIcon;
    Shortcut = other.Shortcut;
    DwellMs = other.DwellMs;
    TimeLeftMs = other.TimeLeftMs;
    std::memcpy(Name, other.Name, sizeof Name);
}

// Negative values are refused because they would turn into huge sizes when cast to size_t. The
// caller's position moves only on a positive result, so after any other it still marks the start
// of the record.
int CSceneHeadInfo::ReadRecord(const uint8_t* bytes, int length, int* position)
{
    if (length < 0 || !position || *position < 0)
        return -1;
    size_t at = static_cast<size_t>(*position);
    int result = UnpackSceneRecord(bytes, static_cast<size_t>(length), &at, *this);
    if (result > 0)
        *position = static_cast<int>(at);
    return result;
}

// Keeps the same position rule as ReadRecord, so successive calls with one position place records
// one after another.
int CSceneHeadInfo::WriteRecord(uint8_t* buffer, int capacity, int* position) const
{
    if (capacity < 0 || !position || *position < 0)
        return -1;
    size_t at = static_cast<size_t>(*position);
    int result = PackSceneRecord(*this, buffer, static_cast<size_t>(capacity), &at);
    if (result > 0)
        *position = static_cast<int>(at);
    return result;
}
