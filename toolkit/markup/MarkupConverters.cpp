// MarkupConverters.cpp: the word tables, the cursor names and the length text.
#include "toolkit/markup/MarkupConverters.h"

#include "toolkit/markup/MarkupValues.h"

#include <cstdint>
#include <cwchar>

namespace markupconverters {

namespace {

// Turns markup text into property values by looking words up in fixed tables. The macro-made
// converters share one path: cast the input to a string, scan a table for the word, and wrap the
// matched number as an enum value. The cursor converter uses the same scan but yields a plain
// integer, and lengths are computed from a number and its unit instead of a table. The converters
// ignore the builder and keep no state between calls, so they can run in any order.
struct Word {
    const wchar_t* text;
    int value;
};

// Scans in table order and returns a pointer into the static table, so the caller has nothing to
// free. Null covers both an input that is not a string and a word the table lacks. N is deduced
// from the array, so adding a row needs no count to be updated.
template <size_t N>
const Word* FindWord(CKitMarkupObject* pValue, const Word (&table)[N]) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    for (const Word& word : table) {
        if (MarkupEqualsNoCase(pString->GetValue(), word.text)) return &word;
    }
    return nullptr;
}

// Tests the pointer and not the number, because 0 is a valid result: "Visible" must give an enum
// value of 0, while an unknown word gives null.
template <size_t N>
CKitMarkupObject* EnumFromWords(CKitMarkupObject* pValue, const Word (&table)[N]) {
    const Word* pWord = FindWord(pValue, table);
    return pWord ? CreateEnumValue(pWord->value) : nullptr;
}

const Word kVisibility[] = {{L"Visible", 0}, {L"Hidden", 1}, {L"Collapsed", 2}};
const Word kHorizontalAlignment[] = {{L"Left", 0}, {L"Center", 1}, {L"Right", 2}, {L"Stretch", 3}};
const Word kVerticalAlignment[] = {{L"Top", 0}, {L"Center", 1}, {L"Bottom", 2}, {L"Stretch", 3}};
const Word kBaselineAlignment[] = {{L"Top", 0},     {L"Center", 1},     {L"Bottom", 2},    {L"Baseline", 3},
                                   {L"TextTop", 4}, {L"TextBottom", 5}, {L"Subscript", 6}, {L"Superscript", 7}};
// Several words share a weight, such as Normal and Regular at 400, so a number cannot be turned
// back into one particular word.
const Word kFontWeight[] = {{L"Thin", 100},     {L"ExtraLight", 200}, {L"Light", 300},     {L"Normal", 400},
                            {L"Regular", 400},  {L"Medium", 500},     {L"SemiBold", 600},  {L"DemiBold", 600},
                            {L"Bold", 700},     {L"ExtraBold", 800},  {L"UltraBold", 800}, {L"Black", 900},
                            {L"Heavy", 900},    {L"ExtraBlack", 950}};
const Word kFontStyle[] = {{L"Normal", 0}, {L"Italic", 1}};
const Word kTextDecorations[] = {{L"", 0}, {L"Underline", 1}, {L"Strikethrough", 2}};
const Word kFontQuality[] = {{L"ClearType", 5}};
const Word kOrientation[] = {{L"Horizontal", 0}, {L"Vertical", 1}};
const Word kTextWrapping[] = {{L"NoWrap", 0}, {L"Wrap", 1}, {L"WrapWithOverflow", 2}};
const Word kTextTrimming[] = {{L"None", 0}, {L"CharacterEllipsis", 1}, {L"WordEllipsis", 2}};
// The order differs from kHorizontalAlignment: Center is 2 and Right is 1 here, against 1 and 2
// there, so the two tables cannot be merged.
const Word kTextAlignment[] = {{L"Left", 0}, {L"Right", 1}, {L"Center", 2}, {L"Justify", 3}};
const Word kStretch[] = {{L"None", 0}, {L"Fill", 1}, {L"Uniform", 2}, {L"UniformToFill", 3}};
const Word kScrollBarVisibility[] = {{L"Disabled", 0}, {L"Auto", 1}, {L"Visible", 2}};
const Word kDock[] = {{L"Left", 0}, {L"Top", 1}, {L"Right", 2}, {L"Bottom", 3}};
const Word kLineCap[] = {{L"Flat", 0}, {L"Square", 1}, {L"Round", 2}, {L"Triangle", 3}};
const Word kLineJoin[] = {{L"Miter", 0}, {L"Bevel", 1}, {L"Round", 2}};
const Word kIsChecked[] = {{L"False", 0}, {L"True", 1}, {L"", 2}};
const Word kTabNavigation[] = {{L"Continue", 0}, {L"Once", 1},      {L"Cycle", 2},
                               {L"None", 3},     {L"Contained", 4}, {L"Local", 5}};
const Word kCursor[] = {{L"None", 0},        {L"Arrow", 32512},   {L"IBeam", 32513},  {L"Wait", 32514},
                        {L"Cross", 32515},   {L"UpArrow", 32516}, {L"SizeNWSE", 32642}, {L"SizeNESW", 32643},
                        {L"SizeWE", 32644},  {L"SizeNS", 32645},  {L"SizeAll", 32646}, {L"No", 32648},
                        {L"Hand", 32649},    {L"AppStarting", 32650}};

// The platform's MulDiv: n * numerator / denominator rounded half away from zero.
int MulDiv(int n, int numerator, int denominator) {
    // The product of two 32-bit integers fits in 64 bits, so only the final quotient needs a range
    // check.
    int64_t product = static_cast<int64_t>(n) * numerator;
    // Half the divisor is added away from zero before the truncating division. For 11 * 96 / 72
    // that is (1056 + 36) / 72 = 15, where plain truncation would give 14. This rounding expects a
    // positive denominator.
    int64_t half = denominator / 2;
    int64_t result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    // An out-of-range result is reported as -1, which a caller cannot tell from a real result of
    // -1.
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

bool EndsWithNoCase(const wchar_t* text, size_t length, const wchar_t* suffix) {
    size_t n = wcslen(suffix);
    // The length test keeps the pointer from moving before the start of the text. The length must
    // be that of the whole string, since the comparison runs to its terminator.
    return length >= n && MarkupEqualsNoCase(text + length - n, suffix);
}

// Multiplies in double and truncates toward zero, saturating at the 32-bit range.
int Scale(int n, double factor) {
    double value = n * factor;
    // The limits are tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace

#define WORD_CONVERTER(Name, Table) \
    CKitMarkupObject* Name(CKitMarkupBuilder*, CKitMarkupObject* pValue) { return EnumFromWords(pValue, Table); }

WORD_CONVERTER(Visibility, kVisibility)
WORD_CONVERTER(HorizontalAlignment, kHorizontalAlignment)
WORD_CONVERTER(VerticalAlignment, kVerticalAlignment)
WORD_CONVERTER(BaselineAlignment, kBaselineAlignment)
WORD_CONVERTER(FontWeight, kFontWeight)
WORD_CONVERTER(FontStyle, kFontStyle)
WORD_CONVERTER(TextDecorations, kTextDecorations)
WORD_CONVERTER(FontQuality, kFontQuality)
WORD_CONVERTER(Orientation, kOrientation)
WORD_CONVERTER(TextWrapping, kTextWrapping)
WORD_CONVERTER(TextTrimming, kTextTrimming)
WORD_CONVERTER(TextAlignment, kTextAlignment)
WORD_CONVERTER(Stretch, kStretch)
WORD_CONVERTER(ScrollBarVisibility, kScrollBarVisibility)
WORD_CONVERTER(Dock, kDock)
WORD_CONVERTER(LineCap, kLineCap)
WORD_CONVERTER(LineJoin, kLineJoin)
WORD_CONVERTER(IsChecked, kIsChecked)
WORD_CONVERTER(TabNavigation, kTabNavigation)

#undef WORD_CONVERTER

CKitMarkupObject* Cursor(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    // "None" maps to 0 and still produces an integer object; null is left for a word that is not
    // in the table.
    const Word* pWord = FindWord(pValue, kCursor);
    return pWord ? new CKitMarkupInt(pWord->value) : nullptr;
}

int ReadLength(const wchar_t* lpszText) {
    if (MarkupEqualsNoCase(lpszText, L"Auto")) return 0x7FFFFFFF;
    int n = ReadLeadingInteger(lpszText);
    if (n == 0) return 0;
    size_t length = wcslen(lpszText);
    // Requires at least one character in front of a two-letter unit.
    if (length > 2) {
        // Points round while the other units truncate: 11pt gives 15 (from 14.67), 1in gives 96,
        // and 1cm gives 37 (from 37.795).
        if (EndsWithNoCase(lpszText, length, L"pt")) return MulDiv(n, 96, 72);
        if (EndsWithNoCase(lpszText, length, L"in")) return Scale(n, 96);
        if (EndsWithNoCase(lpszText, length, L"cm")) return Scale(n, 37.79528);
        if (EndsWithNoCase(lpszText, length, L"mm")) return Scale(n, 3.779528);
    }
    // Text with no recognised unit keeps its number unscaled.
    return n;
}

CKitMarkupObject* Length(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    // Unlike the table converters, this rejects only non-strings: whatever the text says, it
    // becomes an integer.
    return new CKitMarkupInt(ReadLength(pString->GetValue()));
}

}  // namespace markupconverters
