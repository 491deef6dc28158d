// KeyboardTipMath.h: the keyboard-tip arithmetic with no window calls —
// which keys a tip gets from its owner's caption, how tips that begin with
// the same key are told apart by a second letter or a digit, and where a
// tip's window lies around its anchor.
#pragma once

#include <string>
#include <vector>

namespace keytipmath {

// The access-key character of a caption: the one after its first "&" that is
// not followed by another "&" (*marked = true), else its first character
// (0 for an empty caption).
wchar_t AccessCharacter(const std::wstring& caption, bool* marked = nullptr);

// The text a tip derives from its upper-cased caption: the preset text when
// one is set, else the caption's access-key character.
std::wstring DerivedText(const std::wstring& upperCaption, const std::wstring& preset);

// One shown tip as the naming sees it.
struct TipName {
    std::wstring text;     // the keys the tip shows
    std::wstring caption;  // its (upper-cased) caption
};

// Whether a keyboard types the character (null: every character counts).
using TypableCheck = bool (*)(wchar_t ch);

// Gives every one-letter tip that shares its first key with another tip a
// second key: a free letter after a space in its caption, else a free
// caption letter after its first one, else the group's next digit. Caption
// letters no key types (a Chinese caption's) are passed over, so such a tip
// gets a digit rather than a key nobody can press.
void MakeTextsUnique(std::vector<TipName>& tips, TypableCheck isTypable = nullptr);

// Alignment bits of a tip around its anchor.
enum : unsigned {
    kAlignCentreX = 0x1,
    kAlignRight = 0x2,
    kAlignCentreY = 0x4,
    kAlignBottom = 0x8,
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The window rectangle of a tip whose text measures (textWidth, textHeight),
// anchored at (x, y) in screen coordinates.
Rect TipWindowRect(int x, int y, int textWidth, int textHeight, unsigned alignment, bool rightToLeft);

}  // namespace keytipmath
