// Keyboard-tip naming and placing: the key a caption gives, how tips that
// begin with the same key get a second one, and the tip window around its
// anchor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/KeyboardTipMath.h"

using namespace keytipmath;

namespace {

TEST(KeyboardTipMath, AccessCharacterOfACaption)
{
    struct Case {
        const wchar_t* caption;
        wchar_t expected;
        bool marked;
    };
    const Case cases[] = {
        {L"&File", L'F', true},
        {L"Save &As", L'A', true},
        {L"Save", L'S', false},
        {L"A&&B", L'A', false},     // "&&" is a literal ampersand
        {L"A&&B&C", L'C', true},    // the marked key after a literal one
        {L"Tail&", L'T', false},    // a closing "&" marks nothing
        {L"", 0, false},
    };
    for (const Case& c : cases) {
        bool marked = !c.marked;
        EXPECT_EQ(c.expected, AccessCharacter(c.caption, &marked)) << c.caption;
        EXPECT_EQ(c.marked, marked) << c.caption;
    }
    EXPECT_EQ(L"Z", DerivedText(L"&FILE", L"Z"));  // a preset text wins
    EXPECT_EQ(L"A", DerivedText(L"SAVE &AS", L""));
}

// Derives and then makes unique the texts of tips with these (upper-cased)
// captions, as the site does.
std::vector<std::wstring> Name(const std::vector<std::wstring>& captions)
{
    std::vector<TipName> tips;
    for (const std::wstring& caption : captions)
        tips.push_back({DerivedText(caption, L""), caption});
    MakeTextsUnique(tips);
    std::vector<std::wstring> texts;
    for (const TipName& tip : tips)
        texts.push_back(tip.text);
    return texts;
}

TEST(KeyboardTipMath, TipsThatShareAKeyGetASecondOne)
{
    struct Case {
        std::vector<std::wstring> captions;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        // Marked keys; the letter after the leading "&" is skipped.
        {{L"&FILE", L"&FORMAT", L"&EDIT"}, {L"FI", L"FO", L"E"}},
        // The letter after the space is used already for the second and third.
        {{L"SAVE", L"SAVE AS", L"SAVE ALL"}, {L"SA", L"SV", L"SE"}},
        // A free letter after a space comes first.
        {{L"PRINT", L"PRINT PREVIEW"}, {L"PR", L"PP"}},
        // No caption letter is free: the group's digits, in group order.
        {{L"X", L"X", L"X"}, {L"X1", L"X2", L"X3"}},
        // Letters first, digits once they run out.
        {{L"AB", L"AB", L"AB"}, {L"AB", L"A1", L"A2"}},
        // Other groups between members do not break a group.
        {{L"&OPEN", L"&CLOSE", L"&OUTPUT"}, {L"OP", L"C", L"OU"}},
        // "&" and spaces are never second keys.
        {{L"X&&Y", L"X&&Z"}, {L"XY", L"XZ"}},
        {{L"X  Y", L"X"}, {L"XY", L"X1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Name(c.captions)) << testing::PrintToString(c.captions);
}

TEST(KeyboardTipMath, CaptionLettersNoKeyTypesAreNeverSecondKeys)
{
    // Explicit Latin keys on Chinese captions: a shared one-letter key takes
    // digits, not the captions' characters; Latin letters in a caption still
    // count.
    std::vector<TipName> tips = {{L"S", L"场景管理"}, {L"S", L"保存"}, {L"O", L"打开"}, {L"I", L"IP卡设置"},
                                 {L"I", L"输入 裁剪"}};
    MakeTextsUnique(tips, [](wchar_t ch) { return ch < 0x80; });
    std::vector<std::wstring> texts;
    for (const TipName& tip : tips)
        texts.push_back(tip.text);
    EXPECT_EQ((std::vector<std::wstring>{L"S1", L"S2", L"O", L"IP", L"I1"}), texts);
}

TEST(KeyboardTipMath, DigitsCountOnPastNineWithTheirFirstDigit)
{
    std::vector<std::wstring> captions(12, L"Q");
    const std::vector<std::wstring> texts = Name(captions);
    EXPECT_EQ(L"Q9", texts[8]);
    EXPECT_EQ(L"Q1", texts[9]);  // 10
    EXPECT_EQ(L"Q1", texts[10]); // 11
    EXPECT_EQ(L"Q1", texts[11]); // 12
}

TEST(KeyboardTipMath, GivenTextsKeepTheirSecondKeyFreeForThem)
{
    // A later member's two-letter text reserves its second key.
    std::vector<TipName> tips{{L"S", L"SAVE"}, {L"SA", L"SAVE AS"}, {L"H", L"HELP"}, {L"E", L""}};
    MakeTextsUnique(tips);
    EXPECT_EQ(L"SV", tips[0].text);
    EXPECT_EQ(L"SA", tips[1].text);
    EXPECT_EQ(L"H", tips[2].text);  // alone in its group
    EXPECT_EQ(L"E", tips[3].text);
    // Texts that are unique already, or longer than one key, stay.
    std::vector<TipName> given{{L"1", L""}, {L"01", L""}, {L"FX", L"FILE"}, {L"FY", L"FILE"}};
    MakeTextsUnique(given);
    EXPECT_EQ(L"1", given[0].text);
    EXPECT_EQ(L"FX", given[2].text);
    EXPECT_EQ(L"FY", given[3].text);
}

TEST(KeyboardTipMath, TipWindowAroundItsAnchor)
{
    struct Case {
        unsigned alignment;
        bool rightToLeft;
        Rect expected;
    };
    // Text 14 x 13: the window is 20 x 15.
    const Case cases[] = {
        {0, false, {100, 50, 120, 65}},
        {kAlignCentreX, false, {90, 50, 110, 65}},
        {kAlignRight, false, {80, 50, 100, 65}},
        {kAlignCentreX | kAlignCentreY, false, {90, 43, 110, 58}},
        {kAlignBottom, false, {100, 35, 120, 50}},
        {0, true, {80, 50, 100, 65}},               // right-to-left: right edge at x
        {kAlignCentreX, true, {90, 50, 110, 65}},   // centring wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TipWindowRect(100, 50, 14, 13, c.alignment, c.rightToLeft))
            << c.alignment << " " << c.rightToLeft;
    // Small texts get the least size, 16 x 15; larger ones their size + (6, 2).
    EXPECT_EQ((Rect{0, 0, 16, 15}), TipWindowRect(0, 0, 5, 5, 0, false));
    EXPECT_EQ((Rect{0, 0, 36, 22}), TipWindowRect(0, 0, 30, 20, 0, false));
}

}  // namespace
