// combo_fixture.h: what the combo box tests share — the field tests' frame
// that records notifications, a plain edit that has the focus at the start
// and a tool bar holding a button and one combo box laid out in a row
// (edit_fixture.h), with helpers for the combo's list.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/toolkit/commandbars/edit_fixture.h"
#include "toolkit/commandbars/KitControlCombo.h"

namespace combotest {

using edittest::NotifyFrame;

class ComboFixture : public edittest::FieldBarFixture {
protected:
    CKitControl* MakeField() override { return combo = new CKitControlComboBox(site); }

    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(L"item %02d", i);
            combo->AddString(text);
        }
    }
    HWND EditWindow() const { return combo->GetEditHwnd(); }
    HWND ListWindow() const { return combo->GetListBox()->GetSafeHwnd(); }
    CString WindowText() const { return FieldWindowText(EditWindow()); }
    // Opens the drop-down as a click on its arrow does.
    void Open() { bar->SetPopupedIndex(combo->GetIndex(), FALSE); }
    // Notifications of the combo's own kinds (the bar's tracking reports aside).
    std::vector<int> ComboCodes() const
    {
        std::vector<int> codes;
        for (int c : frame->codes)
            if (c >= KIT_CBN_SELCHANGE && c <= KIT_CBN_SELENDCANCEL)
                codes.push_back(c);
        return codes;
    }

    CKitControlComboBox* combo = nullptr;
};

} // namespace combotest
