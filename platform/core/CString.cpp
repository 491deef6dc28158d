// CString.cpp: members of the string classes and their printf-style
// formatting engine.
#include "platform/core/CString.h"

#include "platform/core/Conversions.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// ---------------------------------------------------------------------------
// Character traits of the two widths

size_t TextLength(const char* text) { return std::strlen(text); }
size_t TextLength(const wchar_t* text) { return std::wcslen(text); }
// The bounded forms stop after max characters, so a text with no terminator can be measured as
// long as max stays within it.
size_t TextLength(const char* text, size_t max) { return strnlen(text, max); }
size_t TextLength(const wchar_t* text, size_t max) { return wcsnlen(text, max); }
int TextCompare(const char* a, const char* b) { return std::strcmp(a, b); }
int TextCompare(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b); }
int TextCompareNoCase(const char* a, const char* b) { return _stricmp(a, b); }
int TextCompareNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
// isspace is defined only for unsigned char values and EOF, so a char above 0x7F must not arrive
// as a negative int.
bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
bool IsSpace(wchar_t ch) { return std::iswspace(ch) != 0; }
// The case helpers take a length instead of relying on a terminator, so characters after an
// embedded zero are converted too.
void ToUpper(char* text, DWORD length) { CharUpperBuffA(text, length); }
void ToUpper(wchar_t* text, DWORD length) { CharUpperBuffW(text, length); }
void ToLower(char* text, DWORD length) { CharLowerBuffA(text, length); }
void ToLower(wchar_t* text, DWORD length) { CharLowerBuffW(text, length); }

// Overloads cannot differ by return type alone, so the unnamed last pointer selects the target
// width; its value is never read.
std::wstring Convert(const char* text, size_t length, wchar_t*) { return AfxAnsiToWide(text, static_cast<int>(length)); }
std::string Convert(const wchar_t* text, size_t length, char*) { return AfxWideToAnsi(text, static_cast<int>(length)); }
std::wstring Convert(const wchar_t* text, size_t length, wchar_t*) { return std::wstring(text, length); }
std::string Convert(const char* text, size_t length, char*) { return std::string(text, length); }

// Text of the other width, in the width Ch.
template <class Ch, class Src> std::basic_string<Ch> ToWidth(const Src* text, size_t length)
{
    return Convert(text, length, static_cast<Ch*>(nullptr));
}

// ---------------------------------------------------------------------------
// Formatting engine

// Short is "h" (narrow for s and c), Wide is "l"/"w" on s and c.
enum class Size { Default, Char, Short, Long64, Wide };

// A width or precision of -1 means "not given". That differs from precision 0, which "%.0f" or a
// bare "%.f" asks for.
struct FormatItem {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char conv = 0;
};

// Hands out the arguments: typed ones from Format, or raw ones from a
// va_list read with the type the conversion asks for.
class ArgReader {
public:
    // A non-null list selects the va_list mode, and args and count are then ignored. The list is
    // held by pointer so that each read advances the one list all items share.
    ArgReader(const CFormatArg* args, size_t count, va_list* list) : m_args(args), m_count(count), m_list(list) {}

    int NextInt()
    {
        // Supplies the value of a '*' width or precision. It takes the next argument in turn, so
        // it has to be called before the item's own value is fetched.
        CFormatArg arg = Next('d', Size::Default, false);
        return static_cast<int>(arg.kind == CFormatArg::kUnsigned ? static_cast<long long>(arg.u) : arg.i);
    }

    CFormatArg Next(char conv, Size size, bool wideText)
    {
        // Typed arguments carry their own kind, so the conversion letter does not matter here.
        // When they run out, a default CFormatArg is handed out instead of reading past the array.
        if (!m_list)
            return m_next < m_count ? m_args[m_next++] : CFormatArg();
        va_list& ap = *m_list;
        CFormatArg arg;
        // The type named in va_arg must match what the caller passed, or every later argument is
        // read from the wrong place. Varargs promote char and short to int and float to double, so
        // only the 64-bit size needs a different read; FormatOne cuts the value to the smaller
        // sizes afterwards.
        switch (conv) {
        case 'd': case 'i': case 'c': case 'C':
            arg.kind = CFormatArg::kSigned;
            arg.i = size == Size::Long64 ? va_arg(ap, long long) : va_arg(ap, int);
            break;
        case 'u': case 'o': case 'x': case 'X':
            arg.kind = CFormatArg::kUnsigned;
            arg.u = size == Size::Long64 ? va_arg(ap, unsigned long long) : va_arg(ap, unsigned int);
            break;
        case 's': case 'S':
            arg.kind = wideText ? CFormatArg::kWideText : CFormatArg::kNarrowText;
            // TextField later reads this pointer as arg.s or arg.ws according to the kind set
            // above, so it counts on those members sharing storage with p.
            arg.p = va_arg(ap, const void*);
            break;
        // %n also takes its pointer off the list, which keeps the following arguments in step.
        case 'p': case 'n':
            arg.kind = CFormatArg::kPointer;
            arg.p = va_arg(ap, const void*);
            break;
        default:
            arg.kind = CFormatArg::kFloat;
            arg.d = va_arg(ap, double);
            break;
        }
        return arg;
    }

private:
    const CFormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
    va_list* m_list;
};

long long AsSigned(const CFormatArg& arg)
{
    // Typed arguments may not fit the conversion, so they are converted by kind: 3.7 given to %d
    // prints 3, while unsigned values keep their bits.
    switch (arg.kind) {
    case CFormatArg::kSigned: return arg.i;
    case CFormatArg::kFloat: return static_cast<long long>(arg.d);
    default: return static_cast<long long>(arg.u);
    }
}

unsigned long long AsUnsigned(const CFormatArg& arg)
{
    switch (arg.kind) {
    case CFormatArg::kFloat: return static_cast<unsigned long long>(arg.d);
    // A signed argument is read through u with its sign bits intact: -1 becomes 64 one-bits, which
    // FormatOne then cuts to the size of the conversion.
    default: return arg.u;
    }
}

double AsDouble(const CFormatArg& arg)
{
    switch (arg.kind) {
    case CFormatArg::kFloat: return arg.d;
    case CFormatArg::kSigned: return static_cast<double>(arg.i);
    case CFormatArg::kUnsigned: return static_cast<double>(arg.u);
    // Texts and pointers have no numeric meaning for a floating-point conversion and print as
    // zero.
    default: return 0.0;
    }
}

// printf into a narrow string (numbers only, so the text is plain ASCII).
template <class T> std::string PrintNumber(const std::string& item, T value)
{
    // The first call only measures. Zero is a valid result, since "%.0lld" prints nothing for the
    // value 0; a negative one reports an error. Both give an empty text.
    int needed = std::snprintf(nullptr, 0, item.c_str(), value);
    if (needed <= 0)
        return {};
    std::string out(needed, '\0');
    // The size passed is one more than the string's length, because snprintf also writes a
    // terminator; it lands on the zero the string keeps after its last character.
    std::snprintf(out.data(), needed + 1, item.c_str(), value);
    return out;
}

std::string NumberFormat(const FormatItem& item, const char* modifier, char conv)
{
    // Rebuilds a specification for snprintf from the parsed parts, with the caller's modifier in
    // place of the original size prefix. For example, "%-8.3d" comes back as "%-8.3lld". The
    // modifier has to match the type of the value given to PrintNumber.
    std::string out = "%" + item.flags;
    if (item.width >= 0)
        out += std::to_string(item.width);
    if (item.precision >= 0)
        out += "." + std::to_string(item.precision);
    return out + modifier + conv;
}

template <class Ch> void Pad(std::basic_string<Ch>& out, const std::basic_string<Ch>& field, const FormatItem& item)
{
    // Used for text, characters and pointers; numbers get their width from snprintf. Padding is
    // always spaces, so a '0' flag has no effect here, and a field longer than the width is kept
    // whole: "ab" in width 5 gets three spaces.
    size_t width = item.width > 0 ? static_cast<size_t>(item.width) : 0;
    bool left = item.flags.find('-') != std::string::npos;
    if (!left && field.size() < width)
        out.append(width - field.size(), Ch(' '));
    out += field;
    if (left && field.size() < width)
        out.append(width - field.size(), Ch(' '));
}

template <class Ch> std::basic_string<Ch> Widen(const std::string& ascii)
{
    // Copies unit by unit without a code page, which is right only because the input is ASCII.
    return std::basic_string<Ch>(ascii.begin(), ascii.end());
}

template <class Ch> std::basic_string<Ch> TextField(const CFormatArg& arg, int precision)
{
    // Without a precision the limit is the largest size_t, so the terminator alone ends the text.
    // With one, at most that many source characters are read, so "%.*s" also works on unterminated
    // text. The limit counts characters before conversion to the other width.
    size_t max = precision >= 0 ? static_cast<size_t>(precision) : static_cast<size_t>(-1);
    if (arg.kind == CFormatArg::kWideText && arg.ws)
        return ToWidth<Ch>(arg.ws, TextLength(arg.ws, max));
    if (arg.kind == CFormatArg::kNarrowText && arg.s)
        return ToWidth<Ch>(arg.s, TextLength(arg.s, max));
    if (arg.kind == CFormatArg::kWideText || arg.kind == CFormatArg::kNarrowText
        || (arg.kind == CFormatArg::kPointer && !arg.p)) {
        // A null text prints as the C runtime prints it, instead of crashing.
        static const char null[] = "(null)";
        // The precision applies here as well: "%.3s" with a null text prints "(nu".
        return ToWidth<Ch>(null, std::min(max, sizeof null - 1));
    }
    // A typed argument that is not text, such as a number given to %s, produces an empty field
    // instead of being used as an address.
    return {};
}

template <class Ch> std::basic_string<Ch> CharField(const CFormatArg& arg, bool wide)
{
    if (wide) {
        // The argument is a character code, and wide tells whether it is a UTF-16 unit or an ANSI
        // byte. ToWidth then converts it if the output has the other width.
        wchar_t ch = static_cast<wchar_t>(AsUnsigned(arg));
        return ToWidth<Ch>(&ch, 1);
    }
    char ch = static_cast<char>(AsUnsigned(arg));
    return ToWidth<Ch>(&ch, 1);
}

template <class Ch> void FormatOne(std::basic_string<Ch>& out, const FormatItem& item, ArgReader& reader)
{
    constexpr bool wideClass = sizeof(Ch) == sizeof(wchar_t);
    // Lower-case s and c mean the width of the format string itself, upper-case S and C the other
    // one. In a wide format %s is wide and %S narrow; "h" and "l"/"w" override this, so %hs is
    // narrow and %ls wide in both classes.
    bool wideText = (item.conv == 's' || item.conv == 'c') ? wideClass : !wideClass;
    if (item.size == Size::Short)
        wideText = false;
    else if (item.size == Size::Wide)
        wideText = true;
    CFormatArg arg = reader.Next(item.conv, item.size, wideText);
    switch (item.conv) {
    case 'd': case 'i': {
        // The value is cut to the requested size and then always printed as long long, so one
        // modifier serves all sizes. For example, 70000 with %hd prints 4464, and 200 with %hhd
        // prints -56.
        long long value = AsSigned(arg);
        if (item.size == Size::Char)
            value = static_cast<signed char>(value);
        else if (item.size == Size::Short)
            value = static_cast<short>(value);
        else if (item.size != Size::Long64)
            value = static_cast<int>(value);
        out += Widen<Ch>(PrintNumber(NumberFormat(item, "ll", item.conv), value));
        break;
    }
    case 'u': case 'o': case 'x': case 'X': {
        // The cut also matters for typed signed arguments: -1 arrives as 64 one-bits and must
        // print as 4294967295 with %u, or ffffffff with %x.
        unsigned long long value = AsUnsigned(arg);
        if (item.size == Size::Char)
            value = static_cast<unsigned char>(value);
        else if (item.size == Size::Short)
            value = static_cast<unsigned short>(value);
        else if (item.size != Size::Long64)
            value = static_cast<unsigned int>(value);
        out += Widen<Ch>(PrintNumber(NumberFormat(item, "ll", item.conv), value));
        break;
    }
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        out += Widen<Ch>(PrintNumber(NumberFormat(item, "", item.conv), AsDouble(arg)));
        break;
    case 'p': {
        // As the Microsoft runtime prints pointers: 16 upper-case hex digits.
        auto value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg.p));
        // In the typed mode an integer may be given to %p; its bits are then printed as if they
        // were an address.
        if (arg.kind == CFormatArg::kSigned || arg.kind == CFormatArg::kUnsigned)
            value = arg.u;
        // The digits come from a fixed format, so of the parsed item only the width and the '-'
        // flag take effect, through Pad.
        Pad(out, Widen<Ch>(PrintNumber(std::string("%016llX"), value)), item);
        break;
    }
    case 's': case 'S':
        Pad(out, TextField<Ch>(arg, item.precision), item);
        break;
    case 'c': case 'C':
        Pad(out, CharField<Ch>(arg, wideText), item);
        break;
    default:
        // %n: the argument is consumed but nothing is written through it.
        break;
    }
}

template <class Ch>
std::basic_string<Ch> FormatImpl(const Ch* fmt, const CFormatArg* args, size_t count, va_list* list)
{
    std::basic_string<Ch> out;
    if (!fmt)
        return out;
    ArgReader reader(args, count, list);
    const Ch* p = fmt;
    while (*p) {
        if (*p != Ch('%')) {
            out += *p++;
            continue;
        }
        // The start is kept so that an unfinished or unknown conversion can be copied to the
        // output as written.
        const Ch* start = p++;
        FormatItem item;
        // The zero test comes first because strchr also finds the terminator of its search string.
        // The 0x80 test rejects wide characters whose low byte merely looks like a flag, such as
        // U+012D, which the cast turns into '-'.
        while (*p && std::strchr("-+ #0", static_cast<char>(*p)) && *p < 0x80)
            item.flags += static_cast<char>(*p++);
        if (*p == Ch('*')) {
            ++p;
            // Arguments are taken in the order width, precision, value. A negative width means
            // left-justified: -8 becomes the '-' flag and width 8.
            item.width = reader.NextInt();
            if (item.width < 0) {
                item.flags += '-';
                item.width = -item.width;
            }
        } else {
            for (; *p >= Ch('0') && *p <= Ch('9'); ++p)
                item.width = (item.width < 0 ? 0 : item.width) * 10 + (*p - Ch('0'));
        }
        if (*p == Ch('.')) {
            ++p;
            // A point with no digits after it means precision 0, not "no precision".
            item.precision = 0;
            if (*p == Ch('*')) {
                ++p;
                item.precision = reader.NextInt();
                // A negative precision from an argument counts as not given, so the field is not
                // limited.
                if (item.precision < 0)
                    item.precision = -1;
            } else {
                for (; *p >= Ch('0') && *p <= Ch('9'); ++p)
                    item.precision = item.precision * 10 + (*p - Ch('0'));
            }
        }
        if (*p == Ch('h')) {
            ++p;
            item.size = Size::Short;
            if (*p == Ch('h')) {
                ++p;
                item.size = Size::Char;
            }
        } else if (*p == Ch('l')) {
            ++p;
            // A single "l" is taken as wide text for now; once the conversion letter is known, the
            // integer and floating-point cases are set back to Default.
            item.size = Size::Wide;
            if (*p == Ch('l')) {
                ++p;
                item.size = Size::Long64;
            }
        } else if (*p == Ch('w')) {
            ++p;
            item.size = Size::Wide;
        } else if (*p == Ch('L')) {
            // "L" is skipped without a size, because long double has the same format as double on
            // Windows.
            ++p;
        } else if (*p == Ch('j') || *p == Ch('z') || *p == Ch('t')) {
            ++p;
            // j, z and t are read as 64-bit integers, so a va_list caller has to pass arguments of
            // that width.
            item.size = Size::Long64;
        } else if (*p == Ch('I')) {
            ++p;
            // A bare "I" and "I64" both select 64 bits; only "I32" goes back to the default 32-bit
            // read.
            item.size = Size::Long64;
            if (p[0] == Ch('6') && p[1] == Ch('4')) {
                p += 2;
            } else if (p[0] == Ch('3') && p[1] == Ch('2')) {
                p += 2;
                item.size = Size::Default;
            }
        }
        // For s and c, "h" means narrow text; "l"/"w" mean wide. For integers
        // "l" is the 32-bit long of Windows.
        if (*p == 0) {
            // The format ended inside a conversion, so "50%" keeps its percent sign. The loop has
            // to be left here, because the ++p below would step over the terminator.
            out.append(start, p);
            break;
        }
        // A non-ASCII character becomes '?', which is not in the list of conversions, so it cannot
        // be mistaken for one after narrowing.
        item.conv = static_cast<char>(*p < 0x80 ? *p : '?');
        if (item.conv == '%') {
            out += Ch('%');
        } else if (std::strchr("diuoxXeEfFgGaApsScCn", item.conv)) {
            // Without this, "%ld" would carry a size that has no meaning for numbers. Default
            // reads 32 bits, the size of a Windows long.
            if (item.size == Size::Wide && !std::strchr("sScC", item.conv))
                item.size = Size::Default;
            FormatOne(out, item, reader);
        } else {
            out.append(start, p + 1);  // not a conversion: keep the text as written
        }
        ++p;
    }
    return out;
}

}  // namespace

// Callers give either args with count or a list; a non-null list takes precedence. The list is
// advanced by the call, so a caller that needs it again passes a copy.
std::wstring AfxFormatString(const wchar_t* fmt, const CFormatArg* args, size_t count, va_list* list)
{
    return FormatImpl(fmt, args, count, list);
}

std::string AfxFormatString(const char* fmt, const CFormatArg* args, size_t count, va_list* list)
{
    return FormatImpl(fmt, args, count, list);
}

// ---------------------------------------------------------------------------
// CStringT members

template <class Ch, class D> typename CStringT<Ch, D>::PCXSTR CStringT<Ch, D>::EmptyText()
{
    // The static array outlives every call, so the members can use this pointer wherever a null
    // text should count as empty.
    static const Ch empty[1] = {};
    return empty;
}

template <class Ch, class D> void CStringT<Ch, D>::Assign(PCXSTR text)
{
    // As in the class library, a MAKEINTRESOURCE value names a string table entry.
    if (text && IS_INTRESOURCE(text)) {
        // The small integer is not an address and must not be read. LoadString sets the text, or
        // empties it when the entry is not found.
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
        return;
    }
    m_text.assign(text ? text : EmptyText());
}

template <class Ch, class D> void CStringT<Ch, D>::AssignOther(PCYSTR text, int length)
{
    if (text && IS_INTRESOURCE(text)) {
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
        return;
    }
    // A negative length asks for the text to be measured up to its terminator. The length counts
    // source characters; the converted text may be longer or shorter.
    if (length < 0)
        length = text ? static_cast<int>(TextLength(text)) : 0;
    m_text = text ? ToWidth<Ch>(text, length) : std::basic_string<Ch>();
}

template <class Ch, class D> int CStringT<Ch, D>::Compare(PCXSTR text) const
{
    // Compares code unit by code unit without regard to language, and stops at the first zero even
    // if the string holds more after it.
    return TextCompare(m_text.c_str(), text ? text : EmptyText());
}

template <class Ch, class D> int CStringT<Ch, D>::CompareNoCase(PCXSTR text) const
{
    return TextCompareNoCase(m_text.c_str(), text ? text : EmptyText());
}

template <class Ch, class D> int CStringT<Ch, D>::Find(Ch ch, int start) const
{
    // A start equal to the length is refused here but accepted by the text form below, where an
    // empty search text still matches at the very end.
    if (start < 0 || start >= GetLength())
        return -1;
    size_t pos = m_text.find(ch, start);
    return pos == std::basic_string<Ch>::npos ? -1 : static_cast<int>(pos);
}

template <class Ch, class D> int CStringT<Ch, D>::Find(PCXSTR text, int start) const
{
    if (!text || start < 0 || start > GetLength())
        return -1;
    size_t pos = m_text.find(text, start);
    return pos == std::basic_string<Ch>::npos ? -1 : static_cast<int>(pos);
}

template <class Ch, class D> int CStringT<Ch, D>::ReverseFind(Ch ch) const
{
    size_t pos = m_text.rfind(ch);
    return pos == std::basic_string<Ch>::npos ? -1 : static_cast<int>(pos);
}

template <class Ch, class D> int CStringT<Ch, D>::FindOneOf(PCXSTR chars) const
{
    if (!chars)
        return -1;
    size_t pos = m_text.find_first_of(chars);
    return pos == std::basic_string<Ch>::npos ? -1 : static_cast<int>(pos);
}

template <class Ch, class D> D CStringT<Ch, D>::Left(int count) const
{
    // Counts outside the string are brought into range, not rejected: a negative one gives an
    // empty text, too large a one the whole string.
    count = std::clamp(count, 0, GetLength());
    return D(m_text.c_str(), count);
}

template <class Ch, class D> D CStringT<Ch, D>::Mid(int first, int count) const
{
    // first is settled before count, so the remaining length cannot be negative and first + count
    // is never computed. With length 5, Mid(3, 10) becomes first 3, count 2.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return D(m_text.c_str() + first, count);
}

template <class Ch, class D> D CStringT<Ch, D>::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return D(m_text.c_str() + GetLength() - count, count);
}

template <class Ch, class D> D CStringT<Ch, D>::Tokenize(PCXSTR tokens, int& start) const
{
    // Skips leading delimiters, returns the text up to the next delimiter and
    // moves "start" past that delimiter; at the end: empty text and -1.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return D();
    }
    if (!tokens || !*tokens) {
        D rest = Mid(start);
        start = -1;  // the whole rest is the one token; a loop must end
        return rest;
    }
    // With "a,,b" and ",", the first call returns "a" and sets start to 2. The second skips the
    // other comma, returns "b" and sets start to 5. The third finds start past the end, returns an
    // empty text and sets start to -1. Runs of delimiters therefore never yield empty tokens.
    size_t first = m_text.find_first_not_of(tokens, start);
    if (first == std::basic_string<Ch>::npos) {
        start = -1;
        return D();
    }
    size_t end = m_text.find_first_of(tokens, first);
    if (end == std::basic_string<Ch>::npos)
        end = m_text.size();
    start = static_cast<int>(end) + 1;
    return D(m_text.c_str() + first, static_cast<int>(end - first));
}

template <class Ch, class D> D& CStringT<Ch, D>::MakeUpper()
{
    if (!m_text.empty())
        ToUpper(m_text.data(), static_cast<DWORD>(m_text.size()));
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::MakeLower()
{
    if (!m_text.empty())
        ToLower(m_text.data(), static_cast<DWORD>(m_text.size()));
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return Self();
}

template <class Ch, class D> int CStringT<Ch, D>::Replace(Ch oldChar, Ch newChar)
{
    int count = 0;
    for (Ch& ch : m_text) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

template <class Ch, class D> int CStringT<Ch, D>::Replace(PCXSTR oldText, PCXSTR newText)
{
    // An empty search text would match at every position, and the loop below would not end.
    if (!oldText || !*oldText)
        return 0;
    // Both texts are copied first because either may point into m_text, which the loop changes.
    std::basic_string<Ch> from(oldText), to(newText ? newText : EmptyText());
    int count = 0;
    // The search resumes after the inserted text, so replacements are not scanned again: "a" to
    // "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t pos = m_text.find(from); pos != std::basic_string<Ch>::npos; pos = m_text.find(from, pos + to.size())) {
        m_text.replace(pos, from.size(), to);
        ++count;
    }
    return count;
}

template <class Ch, class D> int CStringT<Ch, D>::Remove(Ch ch)
{
    size_t before = m_text.size();
    // std::remove moves the kept characters to the front and returns their new end; erase then
    // drops the leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

template <class Ch, class D> int CStringT<Ch, D>::Insert(int index, PCXSTR text)
{
    // An index outside the string inserts at the nearer end. A null text changes nothing, and the
    // current length is still returned.
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_text.insert(index, text);
    return GetLength();
}

template <class Ch, class D> int CStringT<Ch, D>::Delete(int index, int count)
{
    // Moving a negative index to 0 does not shorten count: Delete(-2, 3) removes the first three
    // characters.
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_text.erase(index, std::min(count, GetLength() - index));
    return GetLength();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimLeft()
{
    // The blanks are counted first and erased in one go, so the rest of the text moves only once.
    size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n]))
        ++n;
    m_text.erase(0, n);
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimLeft(Ch target)
{
    // When every character is the target, the search gives npos, which min turns into the full
    // length, and the string ends up empty.
    m_text.erase(0, std::min(m_text.find_first_not_of(target), m_text.size()));
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimLeft(PCXSTR targets)
{
    if (targets && *targets)
        m_text.erase(0, std::min(m_text.find_first_not_of(targets), m_text.size()));
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimRight()
{
    size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1]))
        --n;
    m_text.resize(n);
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimRight(Ch target)
{
    size_t last = m_text.find_last_not_of(target);
    // npos means that no other character was found, so nothing is kept; otherwise the text ends
    // just after the last one.
    m_text.resize(last == std::basic_string<Ch>::npos ? 0 : last + 1);
    return Self();
}

template <class Ch, class D> D& CStringT<Ch, D>::TrimRight(PCXSTR targets)
{
    if (targets && *targets) {
        size_t last = m_text.find_last_not_of(targets);
        m_text.resize(last == std::basic_string<Ch>::npos ? 0 : last + 1);
    }
    return Self();
}

template <class Ch, class D> typename CStringT<Ch, D>::PXSTR CStringT<Ch, D>::GetBuffer(int minLength)
{
    // The buffer grows but never shrinks. Until ReleaseBuffer is called the length includes the
    // zeros added here, and the pointer holds only until the string is next changed.
    if (minLength > GetLength())
        m_text.resize(minLength);
    return m_text.data();
}

template <class Ch, class D> typename CStringT<Ch, D>::PXSTR CStringT<Ch, D>::GetBufferSetLength(int length)
{
    m_text.resize(length > 0 ? length : 0);
    return m_text.data();
}

template <class Ch, class D> void CStringT<Ch, D>::ReleaseBuffer(int newLength)
{
    // The buffer always ends with a zero (std::basic_string keeps one past
    // its size), so measuring never reads beyond it.
    if (newLength < 0)
        newLength = static_cast<int>(TextLength(m_text.c_str(), m_text.size()));
    // A length above the buffer's size is cut to it. After GetBuffer(260) on an empty string and a
    // write of "abc", a negative newLength measures 3 and drops the other 257 characters.
    m_text.resize(std::min(static_cast<size_t>(newLength), m_text.size()));
}

template <class Ch, class D> void CStringT<Ch, D>::FormatV(PCXSTR fmt, va_list args)
{
    va_list copy;
    // Reading consumes a va_list, so the work is done on a copy and the caller's list stays
    // usable. The result is complete before it is assigned, so arguments may point into this
    // string's own text.
    va_copy(copy, args);
    m_text = AfxFormatString(fmt, nullptr, 0, &copy);
    va_end(copy);
}

template <class Ch, class D> void CStringT<Ch, D>::AppendFormatV(PCXSTR fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The new text is formatted in full before it is appended, so the string may also appear among
    // its own arguments.
    m_text += AfxFormatString(fmt, nullptr, 0, &copy);
    va_end(copy);
}

template <class Ch, class D> BOOL CStringT<Ch, D>::LoadString(UINT id)
{
    LPCWSTR text = nullptr;
    int length = AfxGetStringResource(id, &text);
    // An empty entry is treated like an absent one: the old text is cleared and FALSE returned, so
    // callers cannot tell the two apart.
    if (length <= 0) {
        m_text.clear();
        return FALSE;
    }
    m_text = ToWidth<Ch>(text, length);
    return TRUE;
}

// The member templates are defined in this source file, so other files can link only to the two
// forms instantiated here. These lines must stay after the definitions above.
template class CStringT<wchar_t, CString>;
template class CStringT<char, CStringA>;
