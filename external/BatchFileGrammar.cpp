// BatchFileGrammar.cpp: reading the lines of a batch command file.
#include "external/BatchFileGrammar.h"

#include <climits>
#include <cwctype>

namespace batchfile {

namespace {

// Turns the text of a batch file into a list of entries and a loop count, and later turns those
// entries back into pauses and passes. ReadLine sorts each line and stores a delay as lower-case
// "delay" plus its argument, which IsDelayEntry and DelayMilliseconds take apart again. Commands
// are upper-cased, so a command such as "<DELAY>" is not mistaken for a pause.
std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// A position as a signed index: -1 when not found, so "after" compares as
// the text search of the class library did.
long long Find(const std::wstring& text, const wchar_t* what)
{
    size_t at = text.find(what);
    return at == std::wstring::npos ? -1 : static_cast<long long>(at);
}

} // namespace

int ReadDecimal(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // The cap is one above INT_MAX so that a minus sign can still reach INT_MIN exactly; it
        // also keeps the next multiplication by ten within long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

std::wstring ArgumentText(const std::wstring& line)
{
    long long open = Find(line, L"(");
    long long close = Find(line, L")");
    // With no ")" close is -1, never above open, so the result is empty; "loop 3)" has open at -1
    // and gives "loop 3".
    if (close <= open)
        return std::wstring();
    return line.substr(static_cast<size_t>(open + 1), static_cast<size_t>(close - open - 1));
}

void ReadLine(const std::wstring& rawLine, std::vector<std::wstring>& commands, int& loopCount)
{
    std::wstring line = rawLine.substr(0, rawLine.find(L"//"));
    long long start = Find(line, L"<");
    if (start >= 0) {
        long long end = Find(line, L">");
        std::wstring command;
        if (end > start)
            command = Upper(line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)));
        commands.push_back(command);
        return;
    }
    line = Lower(line);
    if (line.find(L"loop") != std::wstring::npos)
        loopCount = ReadDecimal(ArgumentText(line));
    else if (line.find(L"delay") != std::wstring::npos)
        commands.push_back(L"delay" + ArgumentText(line));
}

bool IsDelayEntry(const std::wstring& entry)
{
    return entry.find(L"delay") != std::wstring::npos;
}

int DelayMilliseconds(const std::wstring& entry)
{
    std::wstring rest = entry;
    for (size_t at; (at = rest.find(L"delay")) != std::wstring::npos;)
        rest.erase(at, 5);
    int pause = ReadDecimal(rest);
    return pause < 0 ? 0 : pause;
}

int PassCount(int loopCount)
{
    if (loopCount == -1)
        return kEndless;
    if (loopCount < -1)
        return 0;
    // INT_MAX is returned as it stands because adding one would overflow.
    return loopCount == INT_MAX ? INT_MAX : loopCount + 1;
}

} // namespace batchfile
