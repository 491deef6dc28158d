// combo_fixture.h: what the combo box tests share — the edit tests' frame
// that records notifications (and a plain edit that has the focus at the
// start), and a tool bar holding a button and one combo box laid out in a
// row, with a helper that fills the combo's list.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/toolkit/commandbars/edit_fixture.h"
#include "toolkit/commandbars/KitControlCombo.h"

namespace combotest {

using edittest::NotifyFrame;

class ComboFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"combo", WS_POPUP | WS_VISIBLE, CRect(40, 40, 540, 240)));
        if (GetGlobalPaintManager() == nullptr)
            SetGlobalPaintManager(0);
        site = new CKitCommandBarSite(frame);
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 100, 200, 124), frame, 7001));
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(other.m_hWnd);
        bar = new CKitCommandBar();
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        CKitControl* button = bar->GetControls()->Add(ControlTypeButton, 101);
        button->SetCaption(L"Go");
        button->SetStyle(ButtonStyleCaption);
        combo = static_cast<CKitControlComboBox*>(bar->GetControls()->Add(new CKitControlComboBox(site), 102));
        combo->SetWidth(160);
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), frame, 59400));
    }
    void TearDown() override
    {
        CKitMouseManager::GetInstance()->CloseAllTracked();
        bar->DestroyWindow();
        bar->InternalRelease();
        other.DestroyWindow();
        frame->DestroyWindow();
        site->InternalRelease();
    }

    // Lays the bar out, which places the combo and makes its edit window.
    void Layout()
    {
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        bar->GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, bar->GetBorders());
        testsupport::PumpMessages();
    }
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
    CString WindowText() const
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(EditWindow(), text, 256);
        return CString(text);
    }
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

    NotifyFrame* frame = new NotifyFrame();
    CKitCommandBarSite* site = nullptr;
    CEdit other;  // has the focus before the combo takes it
    CKitCommandBar* bar = nullptr;
    CKitControlComboBox* combo = nullptr;
};

} // namespace combotest
