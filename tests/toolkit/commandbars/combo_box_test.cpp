// The combo box, driven by calls alone: copies keep the settings and the
// items (the tests that focus or open it are in combo_box_input_test.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/toolkit/commandbars/combo_fixture.h"

using namespace combotest;

TEST_F(ComboFixture, CloneKeepsTheSettingsAndTheItems)
{
    combo->SetDropDown(TRUE);
    combo->EnableAutoComplete(TRUE);
    combo->SetDropDownItemCount(5);
    combo->SetTextLimit(20);
    combo->SetEditHint(L"Find");
    Fill(3);
    CKitControl* copy = combo->Clone(TRUE);
    auto* clone = dynamic_cast<CKitControlComboBox*>(copy);
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->GetDropDown());
    EXPECT_TRUE(clone->IsAutoCompleteEnabled());
    EXPECT_EQ(5, clone->GetDropDownItemCount());
    EXPECT_EQ(20, clone->GetTextLimit());
    EXPECT_EQ(CString(L"Find"), clone->GetEditHint());
    ASSERT_NE(nullptr, clone->GetListBox());
    EXPECT_NE(combo->GetListBox(), clone->GetListBox());
    EXPECT_EQ(3, clone->GetCount());
    EXPECT_TRUE(clone->IsEqual(combo));
    copy->InternalRelease();
}
