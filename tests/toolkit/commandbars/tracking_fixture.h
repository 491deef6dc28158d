// tracking_fixture.h: what the tracking tests share — a frame that records
// the keys and commands reaching it and the toolkit messages it is sent, a
// site that logs tracking changes, a popup control whose popup opens as
// told, and a fixture with one bar of controls laid out in a row inside the
// frame.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"

namespace trackingtest {

class HostFrame : public CFrameWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            keys.push_back(static_cast<UINT>(wParam));
            break;
        case WM_LBUTTONDOWN:
            ++lButtonDowns;
            break;
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            if (onCommand)
                onCommand(LOWORD(wParam));
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU) {  // recorded, no window menu opens
                keyMenus.push_back(lParam);
                *pResult = 0;
                return TRUE;
            }
            break;
        case WM_CMDBAR_TRACKINGMODE:
            trackingStarted.push_back(reinterpret_cast<CKitCommandBar*>(wParam));
            *pResult = 0;
            return TRUE;
        case WM_CMDBAR_BARKEYDOWN:
            ++barKeyDowns;
            if (onBarKeyDown)
                onBarKeyDown();
            *pResult = 0;
            return TRUE;
        case WM_CMDBAR_CONTROLRBUTTONUP:
            rButtonUpControl = reinterpret_cast<CKitControl*>(lParam);
            if (onRButtonUp)
                onRButtonUp();
            *pResult = rButtonUpAnswer;
            return TRUE;
        default:
            break;
        }
        return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    }

    std::vector<UINT> keys;  // key presses that reached the frame
    int lButtonDowns = 0;
    std::vector<UINT> commands;  // WM_COMMAND ids
    std::function<void(UINT)> onCommand;
    std::vector<LPARAM> keyMenus;  // WM_SYSCOMMAND SC_KEYMENU, by character
    std::vector<CKitCommandBar*> trackingStarted;
    int barKeyDowns = 0;
    std::function<void()> onBarKeyDown;
    LRESULT rButtonUpAnswer = 0;
    CKitControl* rButtonUpControl = nullptr;
    std::function<void()> onRButtonUp;
};

class RecordingSite : public CKitCommandBarSite {
public:
    explicit RecordingSite(CWnd* pFrame) : CKitCommandBarSite(pFrame) {}
    void OnTrackingModeChanged(CKitCommandBar* /*pBar*/, int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

// A popup control whose popup opens when allowed; it logs every request.
class PopupControl : public CKitControl {
public:
    PopupControl() { SetType(ControlTypePopup); }
    BOOL SetPopupOpen(BOOL bOpen) override
    {
        requests.push_back(bOpen);
        if (onRequest)
            onRequest(bOpen);
        m_bOpen = bOpen && allow;
        return !bOpen || allow;
    }
    BOOL IsPopupOpen() const override { return m_bOpen; }

    BOOL allow = TRUE;
    std::vector<BOOL> requests;
    std::function<void(BOOL)> onRequest;

private:
    BOOL m_bOpen = FALSE;
};

// One bar along the frame's top, its controls (captions, or popup controls
// for captions that start with ">", the toolkit's popup controls for "+")
// laid out in a row.
class TrackingFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"tracking", WS_POPUP | WS_VISIBLE, CRect(40, 40, 540, 240)));
        site = new RecordingSite(frame);
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(frame->m_hWnd);
    }
    void TearDown() override
    {
        CKitMouseManager::GetInstance()->CloseAllTracked();
        if (bar != nullptr) {
            bar->DestroyWindow();
            bar->InternalRelease();
        }
        frame->DestroyWindow();
        site->InternalRelease();
    }

    // A bar of the given type in the frame (with the site, or without one).
    CKitCommandBar* MakeBar(std::initializer_list<const wchar_t*> captions, int type = barTypeNormal,
        BOOL withSite = TRUE, int position = barTop)
    {
        bar = new CKitCommandBar();
        if (withSite)
            bar->SetSite(site);
        bar->SetType(type);
        bar->SetPositionValue(position);
        bar->SetBarStyle(0);
        int id = 100;
        for (const wchar_t* caption : captions) {
            CKitControl* control = nullptr;
            if (caption[0] == L'>') {
                control = bar->GetControls()->Add(new PopupControl(), ++id);
                ++caption;
            } else if (caption[0] == L'+') {
                // The toolkit's own popup control (a popup bar once the
                // popup-bar factory is installed).
                control = bar->GetControls()->Add(ControlTypePopup, ++id);
                ++caption;
            } else {
                control = bar->GetControls()->Add(ControlTypeButton, ++id);
            }
            control->SetCaption(caption);
            control->SetStyle(ButtonStyleCaption);
        }
        EXPECT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), frame, 59400));
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        bar->GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, bar->GetBorders());
        return bar;
    }
    PopupControl* Popup(int index) { return static_cast<PopupControl*>(bar->GetControl(index)); }

    HostFrame* frame = new HostFrame();
    RecordingSite* site = nullptr;
    CKitCommandBar* bar = nullptr;
};

} // namespace trackingtest
