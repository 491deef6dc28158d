// edit_fixture.h: what the edit field and combo box tests share — a frame
// that records the field's notifications and the keys a tracking bar reports
// (and may answer spin requests) and holds a plain edit window that has the
// focus at the start, and a tool bar
// with a button and one field control (an edit here) laid out in a row.
#pragma once
#include <windows.h>

#include <richedit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/Edit.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarEditCtrl.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"

namespace edittest {

class NotifyFrame : public CFrameWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CMDBAR_CONTROLNOTIFY) {
            const NMKITCONTROL* pNM = reinterpret_cast<const NMKITCONTROL*>(lParam);
            codes.push_back(static_cast<int>(pNM->hdr.code));
            *pResult = 0;
            if (pNM->hdr.code == KIT_EDIT_SPINUP || pNM->hdr.code == KIT_EDIT_SPINDOWN) {
                deltas.push_back(static_cast<const NMKITSPINBUTTON*>(pNM)->nDelta);
                spinTimes.push_back(::GetTickCount());
                ++spinCount;
                *pResult = spinAnswer;
            }
            return TRUE;
        }
        if (message == WM_CMDBAR_BARKEYDOWN)
            barKeys.push_back(static_cast<UINT>(reinterpret_cast<const MSG*>(wParam)->wParam));
        return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    bool Saw(int code) const
    {
        for (int c : codes)
            if (c == code)
                return true;
        return false;
    }

    std::vector<int> codes;   // notification codes, in order
    std::vector<int> deltas;  // the signed steps of spin requests
    std::vector<DWORD> spinTimes;  // when each spin request came
    std::atomic<size_t> spinCount{0};  // their number, for another thread to read
    std::vector<UINT> barKeys;  // the keys a tracking bar reported, in order
    LRESULT spinAnswer = 0;
};

// A frame, a plain edit with the focus, and a tool bar holding a button and
// the field control the derived fixture makes (id 102, 160 wide).
class FieldBarFixture : public testing::Test {
protected:
    virtual CKitControl* MakeField() = 0;
    virtual CKitCommandBarSite* MakeSite() { return new CKitCommandBarSite(frame); }

    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"field", WS_POPUP | WS_VISIBLE, CRect(40, 40, 540, 240)));
        if (GetGlobalPaintManager() == nullptr)
            SetGlobalPaintManager(0);
        site = MakeSite();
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
        bar->GetControls()->Add(MakeField(), 102)->SetWidth(160);
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), frame, 59400));
    }
    void TearDown() override
    {
        CKitMouseManager::GetInstance()->CloseAllTracked();
        if (bar != nullptr) {  // a test may have destroyed it
            bar->DestroyWindow();
            bar->InternalRelease();
        }
        other.DestroyWindow();
        frame->DestroyWindow();
        site->InternalRelease();
    }

    // Lays the bar out, which places the field and makes its window.
    void Layout(DWORD mode = LM_HORZ | LM_HORZDOCK | LM_COMMIT)
    {
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        bar->GetControls()->CalcLayout(&dc, rc.Width(), mode, bar->GetBorders());
        testsupport::PumpMessages();
    }
    // The text the field's window shows.
    CString FieldWindowText(HWND hField) const
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(hField, text, 256);
        return CString(text);
    }

    NotifyFrame* frame = new NotifyFrame();
    CKitCommandBarSite* site = nullptr;
    CEdit other;  // has the focus before the field takes it
    CKitCommandBar* bar = nullptr;
};

class EditFixture : public FieldBarFixture {
protected:
    CKitControl* MakeField() override { return edit = new CKitControlEdit(); }

    HWND EditWindow() const { return edit->GetEditHwnd(); }
    CString WindowText() const { return FieldWindowText(EditWindow()); }
    // The text colour of the field's default character format.
    COLORREF TextColor() const
    {
        CHARFORMAT2W format = {};
        format.cbSize = sizeof(format);
        ::SendMessageW(EditWindow(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        return format.crTextColor;
    }
    COLORREF ToolkitColor(int index) const { return edit->GetPaintManager()->GetColor(index); }

    CKitControlEdit* edit = nullptr;
};

} // namespace edittest
