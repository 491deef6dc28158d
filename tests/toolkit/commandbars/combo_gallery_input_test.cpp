// A combo box whose drop-down is a gallery: the combo's list operations
// answered by the entries, the typed entry chosen on opening and kept
// through a layout of the drop-down, and a choice by the pointer or by keys
// taken into the combo. Focus and tracking end when another program takes
// the activation, so these run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/combo_fixture.h"
#include "toolkit/commandbars/KitControlComboGallery.h"
#include "toolkit/commandbars/KitControlGallery.h"

using namespace combotest;
using testsupport::PumpMessages;
using testsupport::PumpUntil;

namespace {

class ComboGalleryTest : public ComboFixture {
protected:
    void SetUp() override
    {
        ComboFixture::SetUp();
        site->GetOptions()->bDisableCommandIfNoHandler = FALSE;
        popup = new CKitControlComboBoxGalleryPopupBar();
        combo->SetCommandBar(popup);
        gallery = new CKitControlGallery();
        popup->GetControls()->Add(gallery, 200);
        site->EnableActions();
        CKitControlAction* action = site->AddAction(200);
        auto* items = new CKitGalleryItemSet();
        items->SetItemSize(CSize(50, 20));
        const wchar_t* captions[] = {L"Red", L"red wine", L"Blue", L"Green"};
        for (int i = 0; i < 4; ++i)
            items->AddItem(300 + i, captions[i]);
        action->SetTarget(items);
        gallery->SetAction(action);
        const CRect borders = gallery->GetBorders();
        gallery->SetWidth(120 + borders.left + borders.right);
        gallery->SetHeight(40 + borders.top + borders.bottom);
        combo->SetDropDown(TRUE);
        Layout();
    }
    // The site's combo notifications without the focus reports.
    std::vector<int> Codes() const
    {
        std::vector<int> codes = ComboCodes();
        codes.erase(std::remove_if(codes.begin(), codes.end(),
                        [](int c) { return c == KIT_CBN_SETFOCUS || c == KIT_CBN_KILLFOCUS; }),
            codes.end());
        return codes;
    }

    CKitControlComboBoxGalleryPopupBar* popup = nullptr;
    CKitControlGallery* gallery = nullptr;
};

TEST_F(ComboGalleryTest, ListOperationsAnswerFromTheEntries)
{
    struct Case {
        bool exact;
        int start;
        const wchar_t* text;
        int found;
    } const cases[] = {
        {false, -1, L"re", 0},       // from the top
        {false, 0, L"RE", 1},        // after the start, case aside
        {false, 1, L"re", 0},        // wraps round
        {false, -1, L"", -1},        // empty text finds nothing
        {false, -1, L"redder", -1},  // longer than any caption
        {true, -1, L"RED WINE", 1},
        {true, -1, L"red", 0},
        {true, 0, L"red", 0},  // the only match, reached by wrapping
        {true, -1, L"Gree", -1},
        {false, 7, L"g", 3},  // a start past the end searches from the top
    };
    for (const Case& c : cases) {
        const int found = c.exact ? popup->FindStringExact(c.start, c.text) : popup->FindString(c.start, c.text);
        EXPECT_EQ(c.found, found) << c.exact << " " << c.start << " " << CStringA(c.text).GetString();
    }
    CString text;
    popup->GetText(2, text);
    EXPECT_EQ(CString(L"Blue"), text);
    popup->GetText(4, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(-1, popup->SetTopIndex(-1));
    EXPECT_EQ(-1, popup->SetTopIndex(4));
    combo->SetCurSel(3);
    EXPECT_EQ(3, gallery->GetHotItem());
    EXPECT_EQ(3, combo->GetCurSel());
    EXPECT_EQ(CString(L"Green"), WindowText());
}

TEST_F(ComboGalleryTest, OpeningChoosesTheTypedEntryAndALayoutKeepsIt)
{
    combo->SetEditText(L"blue");
    frame->codes.clear();
    Open();
    ASSERT_TRUE(combo->IsPopupOpen());
    EXPECT_EQ(std::vector<int>({KIT_CBN_DROPDOWN}), Codes());
    EXPECT_EQ(gallery->GetIndex(), popup->GetHotIndex());  // the keys go to the gallery
    EXPECT_EQ(2, gallery->GetHotItem());
    // A fresh layout of the drop-down must not lose the combo's item.
    popup->CalcDynamicSize(0, 0);
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_FALSE(gallery->IsSelectionHidden());
    frame->codes.clear();
    bar->SetPopupedIndex(-1);
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(std::vector<int>({KIT_CBN_SELENDCANCEL, KIT_CBN_CLOSEUP}), Codes());
}

TEST_F(ComboGalleryTest, ReleasingThePointerOverAnEntryTakesItIntoTheCombo)
{
    Open();
    ASSERT_TRUE(combo->IsPopupOpen());
    const HWND hPopup = popup->GetSafeHwnd();
    ASSERT_NE(nullptr, hPopup);
    const CPoint centre = gallery->GetItemDrawRect(3).CenterPoint();
    testsupport::MouseMove(hPopup, centre);
    ASSERT_TRUE(PumpUntil([&] { return gallery->GetHotItem() == 3; }));
    frame->codes.clear();
    testsupport::MouseClick(hPopup, centre);
    ASSERT_TRUE(PumpUntil([&] { return !combo->IsPopupOpen(); }));
    EXPECT_EQ(CString(L"Green"), WindowText());
    EXPECT_EQ(std::vector<int>({KIT_CBN_SELCHANGE, KIT_CBN_SELENDOK, KIT_CBN_CLOSEUP}), Codes());
}

TEST_F(ComboGalleryTest, KeysMoveTheEntryAndEnterRunsTheCombo)
{
    combo->SetEditText(L"Red");
    Open();
    ASSERT_TRUE(combo->IsPopupOpen());
    ASSERT_EQ(0, gallery->GetHotItem());
    testsupport::PressKey(VK_DOWN);  // two to a row: the entry below
    ASSERT_TRUE(PumpUntil([&] { return gallery->GetHotItem() == 2; }));
    EXPECT_EQ(CString(L"Blue"), WindowText());
    frame->codes.clear();
    testsupport::PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !combo->IsPopupOpen(); }));
    EXPECT_EQ(CString(L"Blue"), WindowText());
    const std::vector<int> codes = Codes();
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), KIT_CBN_SELENDOK));
}

} // namespace
