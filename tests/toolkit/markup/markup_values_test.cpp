// Markup values: conversion of attribute text into each value class, the
// readers of numbers, lists and colours, the word tables, shared instances.
#include "markup_test_support.h"

#include "toolkit/markup/MarkupConverters.h"

#include <cmath>

namespace {

// Converts text as the builder would for a value of the type; null when it does not convert.
CKitMarkupObject* Convert(CKitMarkupType* pType, const wchar_t* text) {
    // The prototype exists only to reach the type's virtual ConvertFrom. The caller owns the
    // returned reference and must release it.
    CKitMarkupString value(text);
    CKitMarkupObject* pPrototype = pType->CreateObject();
    CKitMarkupObject* pResult = pPrototype->ConvertFrom(nullptr, &value);
    pPrototype->Release();
    return pResult;
}

}  // namespace

TEST_F(MarkupTest, ConversionTable) {
    struct Case {
        const wchar_t* text;
        CKitMarkupType* type;
        bool converts;
        // A double holds every 32-bit integer exactly, so one column serves all three types, even
        // 0xFF0000FF.
        double expected;  // integer, colour or double value
    };
    // Colours are stored as alpha, blue, green, red from the top byte down: #80FF0000 becomes
    // 0x800000FF, and six digits get alpha FF. Integers stop at the first character that is no
    // digit and give 0 for none, whereas doubles allow only spaces after the number.
    const Case cases[] = {
        {L"12abc", CKitMarkupInt::type, true, 12},
        {L"abc", CKitMarkupInt::type, true, 0},
        {L"  -42", CKitMarkupInt::type, true, -42},
        {L"#80FF0000", CKitMarkupColor::type, true, 0x800000FF},
        {L"#FF0000", CKitMarkupColor::type, true, 0xFF0000FF},
        {L"red", CKitMarkupColor::type, true, 0xFF0000FF},
        {L"RED", CKitMarkupColor::type, true, 0xFF0000FF},
        {L"Gray", CKitMarkupColor::type, true, 0xFF808080},
        {L"Green", CKitMarkupColor::type, true, 0xFF008000},
        {L"Transparent", CKitMarkupColor::type, true, 0x00FFFFFF},
        {L"grey", CKitMarkupColor::type, false, 0},
        {L"darkgrey", CKitMarkupColor::type, false, 0},
        {L"#F00", CKitMarkupColor::type, false, 0},
        {L"#GG0000", CKitMarkupColor::type, false, 0},
        {L"1red", CKitMarkupColor::type, false, 0},
        {L"-.5", CKitMarkupDouble::type, true, -0.5},
        {L"3   ", CKitMarkupDouble::type, true, 3},
        {L"1..2", CKitMarkupDouble::type, false, 0},
        {L"3 4", CKitMarkupDouble::type, false, 0},
        {L"1e5", CKitMarkupDouble::type, false, 0},
        {L"-", CKitMarkupDouble::type, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        CKitMarkupObject* pResult = Convert(c.type, c.text);
        // Stops the test on a mismatch in either direction, so the casts below only see rows that
        // did convert.
        ASSERT_EQ(pResult != nullptr, c.converts);
        if (!pResult) continue;
        if (c.type == CKitMarkupInt::type) {
            EXPECT_EQ(static_cast<CKitMarkupInt*>(pResult)->GetValue(), c.expected);
        }
        if (c.type == CKitMarkupColor::type) {
            // The expected value goes back to 32 bits, so the alpha bit is compared as unsigned.
            EXPECT_EQ(static_cast<CKitMarkupColor*>(pResult)->GetValue(), static_cast<uint32_t>(c.expected));
        }
        if (c.type == CKitMarkupDouble::type) {
            EXPECT_EQ(static_cast<CKitMarkupDouble*>(pResult)->GetValue(), c.expected);
        }
        pResult->Release();
    }
}

TEST_F(MarkupTest, BooleansAreTheSharedValues) {
    CKitMarkupBool* pTrue = CreateTrueValue();
    for (const wchar_t* text : {L"True", L"TRUE", L"true"}) {
        CKitMarkupObject* pResult = Convert(CKitMarkupBool::type, text);
        // Pointers are compared, not values: each spelling of true must give the one shared
        // object. Every conversion still hands out a reference of its own, released on the next
        // line.
        EXPECT_EQ(pResult, pTrue) << Narrow(text);
        if (pResult) pResult->Release();
    }
    CKitMarkupObject* pFalse = Convert(CKitMarkupBool::type, L"false");
    EXPECT_FALSE(*static_cast<CKitMarkupBool*>(pFalse));
    pFalse->Release();
    // Numbers are not accepted as booleans, although the shared true value hashes to 1.
    EXPECT_EQ(Convert(CKitMarkupBool::type, L"1"), nullptr);
    EXPECT_EQ(pTrue->GetHashCode(), 1u);
    pTrue->Release();
}

TEST_F(MarkupTest, NegativeZeroKeepsItsSign) {
    const wchar_t* text = L"-0";
    // Starting from 1 makes the sign check fail if the reader leaves the value untouched.
    double value = 1;
    ASSERT_TRUE(ReadNumber(text, 0, true, value));
    // -0.0 == 0.0 holds, so an ordinary comparison could not detect a lost sign.
    EXPECT_TRUE(std::signbit(value));
}

TEST_F(MarkupTest, NumberReaderStopsAtSeparator) {
    const wchar_t* text = L" 1.5 , 2";
    double a = 0, b = 0;
    // The reader moves the pointer along: this call takes 1.5, skips the space and passes the
    // comma, and the next call carries on at " 2".
    ASSERT_TRUE(ReadNumber(text, L',', false, a));
    ASSERT_TRUE(ReadNumber(text, L',', true, b));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2);
    const wchar_t* empty = L",2";
    // A separator with no number before it is a failure, not a zero.
    EXPECT_FALSE(ReadNumber(empty, L',', false, a));
    const wchar_t* none = nullptr;
    // A null text is refused as well.
    EXPECT_FALSE(ReadNumber(none, 0, false, a));
}

TEST_F(MarkupTest, FloatLists) {
    std::vector<float> values;
    ASSERT_TRUE(ReadFloatList(L"1, 2.5,3", values));
    EXPECT_EQ(values, (std::vector<float>{1, 2.5f, 3}));
    // Empty text is a valid list of no values, and it must clear the three values left from the
    // call above. A null pointer, tested further down, fails instead.
    ASSERT_TRUE(ReadFloatList(L"", values));
    EXPECT_TRUE(values.empty());
    ASSERT_TRUE(ReadFloatList(L"-1 2", values));
    EXPECT_EQ(values, (std::vector<float>{-1, 2}));
    // A comma may be followed by a space but not preceded by one, and unlike a minus, a leading
    // plus is rejected.
    for (const wchar_t* bad : {L"1 ,2", L"+1", L"1,,2", L"-", L"1.2.3", L"a"}) {
        EXPECT_FALSE(ReadFloatList(bad, values)) << Narrow(bad);
    }
    EXPECT_FALSE(ReadFloatList(nullptr, values));

    CKitMarkupObject* pList = Convert(CKitMarkupDoubleCollection::type, L"4 2");
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(static_cast<CKitMarkupDoubleCollection*>(pList)->GetCount(), 2);
    pList->Release();
}

TEST_F(MarkupTest, ColorContentAndEquality) {
    CKitMarkupColor color;
    color.SetContentObject(nullptr, new CKitMarkupString(L"Blue"));
    // Opaque blue has FF in the alpha byte and in the blue byte just below it.
    EXPECT_EQ(color.GetValue(), 0xFFFF0000u);
    EXPECT_TRUE(color.IsEqual(&color));
    CKitMarkupColor same(0xFF0000u);
    EXPECT_TRUE(color.IsEqual(&same));
    // The same 32 bits in an object of another type do not make it equal.
    CKitMarkupInt notColor(static_cast<int>(0xFFFF0000u));
    EXPECT_FALSE(color.IsEqual(&notColor));
    // The separate alpha replaces the top byte of the colour: 0x12 gives way to 0x80 and 345678
    // stays.
    EXPECT_EQ(CKitMarkupColor(0x80, 0x12345678u).GetValue(), 0x80345678u);
    try {
        color.SetContentObject(nullptr, new CKitMarkupString(L"nocolour"));
        ADD_FAILURE() << "no error";
    } catch (CKitMarkupBuilderException* e) {
        EXPECT_STREQ(e->GetMessage(), L"Cannot convert the string 'nocolour' into a 'CKitMarkupColor' object");
        // The exception is thrown as a pointer, so the handler must delete it, and only after the
        // last use of its message.
        e->Delete();
    }
}

TEST_F(MarkupTest, SharedInstances) {
    CKitMarkupEnum* a = CreateEnumValue(3);
    CKitMarkupEnum* b = CreateEnumValue(3);
    EXPECT_EQ(a, b);
    CKitMarkupEnum* c = CreateEnumValue(700);
    CKitMarkupEnum* d = CreateEnumValue(700);
    // Small values such as 3 are shared, but 700 gets a new object each time. Code that compares
    // enum values must therefore use IsEqual, not pointers.
    EXPECT_NE(c, d);
    EXPECT_TRUE(c->IsEqual(d));
    // a and b are the same object but hold two references, so it is released twice.
    for (CKitMarkupObject* p : {static_cast<CKitMarkupObject*>(a), static_cast<CKitMarkupObject*>(b),
                                static_cast<CKitMarkupObject*>(c), static_cast<CKitMarkupObject*>(d)}) {
        p->Release();
    }

    CKitMarkupString* pEmpty1 = CreateStringValue(nullptr);
    CKitMarkupString* pEmpty2 = CreateStringValue(L"abc", 0);
    CKitMarkupString* pSpace1 = CreateStringValue(L" ");
    // Only the first character counts, which makes this a single space and so the same shared
    // object as pSpace1.
    CKitMarkupString* pSpace2 = CreateStringValue(L" x", 1);
    CKitMarkupString* pLine = CreateStringValue(L"\n");
    CKitMarkupString* pCut = CreateStringValue(L"abcdef", 3);
    EXPECT_EQ(pEmpty1, pEmpty2);
    EXPECT_EQ(pEmpty1->GetLength(), 0);
    EXPECT_EQ(pSpace1, pSpace2);
    EXPECT_STREQ(pLine->GetValue(), L"\n");
    EXPECT_STREQ(pCut->GetValue(), L"abc");
    // Each step multiplies by 33 and adds the next character: 97 * 33 + 98 = 3299, then 3299 * 33
    // + 99 = 108966.
    EXPECT_EQ(pCut->GetHashCode(), static_cast<uintptr_t>((97u * 33 + 98) * 33 + 99));
    CKitMarkupString other(L"abc");
    EXPECT_TRUE(pCut->IsEqual(&other));
    for (CKitMarkupObject* p : {pEmpty1, pEmpty2, pSpace1, pSpace2, pLine, pCut}) p->Release();
}

TEST_F(MarkupTest, LengthText) {
    struct Case {
        const wchar_t* text;
        int expected;
    };
    // Results are whole pixels at 96 to the inch, with the fraction cut off: 12pt is 12 * 96 / 72
    // = 16 and 2cm is 75.59, so 75. In 1.5in only the 1 counts. Auto gives the largest int, and
    // text without a number gives 0, not null.
    const Case cases[] = {
        {L"12pt", 16},  {L"1in", 96},    {L"2cm", 75},   {L"10mm", 37}, {L"0pt", 0}, {L"Auto", 0x7FFFFFFF},
        {L"auto", 0x7FFFFFFF}, {L"1.5in", 96}, {L"12", 12}, {L"12PT", 16}, {L"7px", 7}, {L"abc", 0},
    };
    for (const Case& c : cases) {
        CKitMarkupString text(c.text);
        CKitMarkupObject* pResult = markupconverters::Length(nullptr, &text);
        ASSERT_NE(pResult, nullptr) << Narrow(c.text);
        EXPECT_EQ(static_cast<CKitMarkupInt*>(pResult)->GetValue(), c.expected) << Narrow(c.text);
        pResult->Release();
    }
    // Only an object that is not a string makes the converter return null.
    CKitMarkupInt notText(5);
    EXPECT_EQ(markupconverters::Length(nullptr, &notText), nullptr);
}

TEST_F(MarkupTest, WordTables) {
    struct Case {
        MarkupTextConverter converter;
        const wchar_t* text;
        int expected;  // -1: not a word of the table
    };
    // Case is ignored. Empty text is a word in some tables: 0 for decorations, 2 for IsChecked. A
    // word from another direction, such as Top for a horizontal alignment, is refused.
    const Case cases[] = {
        {markupconverters::Visibility, L"collapsed", 2},
        {markupconverters::FontWeight, L"Bold", 700},
        {markupconverters::FontWeight, L"extrablack", 950},
        {markupconverters::TextDecorations, L"", 0},
        {markupconverters::TextDecorations, L"Overline", -1},
        {markupconverters::FontQuality, L"ClearType", 5},
        {markupconverters::BaselineAlignment, L"Superscript", 7},
        {markupconverters::Stretch, L"UniformToFill", 3},
        {markupconverters::IsChecked, L"", 2},
        {markupconverters::HorizontalAlignment, L"Top", -1},
    };
    for (const Case& c : cases) {
        CKitMarkupString text(c.text);
        CKitMarkupObject* pResult = c.converter(nullptr, &text);
        if (c.expected < 0) {
            EXPECT_EQ(pResult, nullptr) << Narrow(c.text);
            continue;
        }
        auto* pEnum = MarkupCast<CKitMarkupEnum>(pResult);
        ASSERT_NE(pEnum, nullptr) << Narrow(c.text);
        EXPECT_EQ(pEnum->GetValue(), c.expected);
        pResult->Release();
    }
    CKitMarkupString hand(L"HAND");
    CKitMarkupObject* pCursor = markupconverters::Cursor(nullptr, &hand);
    ASSERT_NE(MarkupCast<CKitMarkupInt>(pCursor), nullptr);
    // 32649 is the number of the Windows hand cursor, IDC_HAND. It comes back as an integer
    // object, not as an enum like the tables above.
    EXPECT_EQ(static_cast<CKitMarkupInt*>(pCursor)->GetValue(), 32649);
    pCursor->Release();
}

TEST_F(MarkupTest, ContentTextBecomesTextBlockWithRun) {
    CKitMarkupString text(L"Caption");
    CKitMarkupObject* pResult = markupconverters::Content(nullptr, &text);
    auto* pTextBlock = MarkupCast<CKitMarkupTextBlock>(pResult);
    ASSERT_NE(pTextBlock, nullptr);
    ASSERT_EQ(pTextBlock->GetInlines()->GetCount(), 1);
    auto* pRun = MarkupCast<CKitMarkupRun>(pTextBlock->GetInlines()->GetItem(0));
    ASSERT_NE(pRun, nullptr);
    EXPECT_STREQ(pRun->GetText(), L"Caption");
    pResult->Release();

    CKitMarkupBorder border;
    // An element passes through unchanged, but with one more reference for the caller.
    EXPECT_EQ(markupconverters::Content(nullptr, &border), &border);
    // Gives back the reference Content added. The 1 that remains is the border's own; since it
    // lives on the stack, it must not be released again.
    EXPECT_EQ(border.Release(), 1);
}
