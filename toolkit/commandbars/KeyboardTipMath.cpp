// KeyboardTipMath.cpp: naming and placing keyboard tips (no window calls).
#include "toolkit/commandbars/KeyboardTipMath.h"

#include <algorithm>

namespace keytipmath {

// Chooses the keys shown on keyboard tips and the rectangle each tip occupies. DerivedText takes a
// preset or asks AccessCharacter for one letter; MakeTextsUnique then works on the whole set of
// tips, grouping them by first key and lengthening the one-letter ones through SecondKey. It
// therefore has to run after the texts are filled in, and it changes them in place. TipWindowRect
// is independent of the naming and needs only the measured size of the finished text.
wchar_t AccessCharacter(const std::wstring& caption, bool* marked)
{
    if (marked != nullptr)
        *marked = false;
    // Stopping one short of the end keeps caption[i + 1] valid; a lone "&" at the very end marks
    // nothing.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] == L'&') {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        if (marked != nullptr)
            *marked = true;
        return caption[i + 1];
    }
    return caption.empty() ? 0 : caption[0];
}

std::wstring DerivedText(const std::wstring& upperCaption, const std::wstring& preset)
{
    if (!preset.empty())
        return preset;
    const wchar_t ch = AccessCharacter(upperCaption);
    return ch != 0 ? std::wstring(1, ch) : std::wstring();
}

namespace {

bool IsUsed(const std::wstring& used, wchar_t ch)
{
    return used.find(ch) != std::wstring::npos;
}

// A caption letter that may become a second key: not used yet and typable.
bool IsFree(const std::wstring& used, wchar_t ch, TypableCheck isTypable)
{
    return !IsUsed(used, ch) && (isTypable == nullptr || isTypable(ch));
}

// The second key of a one-letter tip: a free letter after a space, else a
// free letter after the caption's first one, else the group's next digit.
wchar_t SecondKey(const std::wstring& caption, const std::wstring& used, int* counter, TypableCheck isTypable)
{
    for (size_t i = 1; i < caption.size(); ++i)
        if (caption[i - 1] == L' ' && IsFree(used, caption[i], isTypable))
            return caption[i];
    // Skips the first key itself: in "&OPEN" the search starts at P, index 2, and in "OPEN" also
    // at P, index 1.
    const size_t first = !caption.empty() && caption[0] == L'&' ? 2 : 1;
    for (size_t i = first; i < caption.size(); ++i)
        if (IsFree(used, caption[i], isTypable))
            return caption[i];
    // 1, 2, ... 9, then the first digit of 10, 11, ...
    const std::wstring digits = std::to_wstring((*counter)++);
    return digits[0];
}

}  // namespace

void MakeTextsUnique(std::vector<TipName>& tips, TypableCheck isTypable)
{
    for (size_t i = 0; i < tips.size(); ++i) {
        if (tips[i].text.empty())
            continue;
        const wchar_t key = tips[i].text[0];
        std::vector<size_t> group{i};
        for (size_t j = i + 1; j < tips.size(); ++j)
            if (!tips[j].text.empty() && tips[j].text[0] == key)
                group.push_back(j);
        // A later member of a group already handled comes here again, but its one-letter tips have
        // all been lengthened by then, so nothing changes twice.
        if (group.size() < 2)
            continue;
        // Starting with "&" and a space keeps the caption's marker and its word gaps from becoming
        // keys.
        std::wstring used = L"& ";
        for (size_t k = 1; k < group.size(); ++k)
            if (tips[group[k]].text.size() == 2)
                used += tips[group[k]].text[1];
        int counter = 1;
        for (size_t member : group) {
            TipName& tip = tips[member];
            if (tip.text.size() != 1)
                continue;
            // Earlier members choose first. For "SAVE" and "SAVE AS", both showing S, the first
            // becomes SA; the second finds A taken, both after the space and at index 1, and
            // becomes SV.
            const wchar_t second = SecondKey(tip.caption, used, &counter, isTypable);
            tip.text += second;
            used += second;
        }
    }
}

Rect TipWindowRect(int x, int y, int textWidth, int textHeight, unsigned alignment, bool rightToLeft)
{
    // The minimum size keeps short texts readable as a box: text 10 by 12 gives a window 16 by 15.
    const int height = std::max(textHeight + 2, 15);
    const int width = std::max(textWidth + 6, 16);
    int dy = 0;
    if (alignment & kAlignCentreY)
        dy = height / 2;
    else if (alignment & kAlignBottom)
        dy = height;
    // Centring wins over the right-alignment bit and over right-to-left, which otherwise both put
    // the tip's right edge at x. A 16 by 15 tip centred both ways on (100, 50) spans 92 to 108 and
    // 43 to 58.
    int dx = 0;
    if (alignment & kAlignCentreX)
        dx = width / 2;
    else if ((alignment & kAlignRight) || rightToLeft)
        dx = width;
    return Rect{x - dx, y - dy, x - dx + width, y - dy + height};
}

}  // namespace keytipmath
