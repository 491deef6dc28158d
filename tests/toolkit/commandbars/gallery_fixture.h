// gallery_fixture.h: what the gallery tests share — a frame that records the
// gallery's notifications (edit_fixture.h's), a tool bar holding one
// gallery of 50 x 20 entries whose items area is 120 wide, and a gallery
// that logs its animation ticks.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "tests/support/message_pump.h"
#include "tests/toolkit/commandbars/edit_fixture.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitPopupBar.h"

namespace gallerytest {

// Logs where each animation tick left the offset and when.
class LoggingGallery : public CKitControlGallery {
public:
    struct Tick {
        DWORD ms;
        int offset;
    };
    void OnAnimationTick() override
    {
        CKitControlGallery::OnAnimationTick();
        ticks.push_back(Tick{::GetTickCount(), GetScrollOffset()});
    }
    // The repeat interval the scroll base would have set while an arrow is held.
    void SetRepeatInterval(int ms) { m_nTimerElapse = ms; }
    // The tracking record the scroll base keeps while it has the mouse
    // (null: not tracking), so a painter's pressed states can be shown.
    void SetTracking(CTrackInfo* pTrack) { m_pSBTrack = pTrack; }
    std::vector<Tick> ticks;

    // Scroll commands with when they came and the repeat interval then in
    // use; read by a thread that drives the pointer.
    struct Scroll {
        int command;
        DWORD ms;
        int interval;
    };
    void DoScroll(int nCommand, int nPos) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_scrolls.push_back(Scroll{nCommand, ::GetTickCount(), GetRepeatInterval()});
        }
        CKitControlGallery::DoScroll(nCommand, nPos);
    }
    std::vector<Scroll> ScrollsOf(int command) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Scroll> found;
        for (const Scroll& s : m_scrolls)
            if (s.command == command)
                found.push_back(s);
        return found;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Scroll> m_scrolls;
};

// Entries of a set: "L" a label, anything else an item; ids 300 + index.
inline CKitGalleryItemSet* MakeItems(const char* layout)
{
    CKitGalleryItemSet* pItems = new CKitGalleryItemSet();
    pItems->SetItemSize(CSize(50, 20));
    pItems->m_nLabelHeight = 16;
    for (int i = 0; layout[i] != 0; ++i) {
        CString caption;
        caption.Format(L"%c%d", layout[i] == 'L' ? L'G' : L'E', i);
        if (layout[i] == 'L')
            pItems->AddLabel(caption);
        else
            pItems->AddItem(300 + i, caption);
    }
    return pItems;
}

class GalleryFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"gallery", WS_POPUP | WS_VISIBLE, CRect(40, 40, 540, 340)));
        if (GetGlobalPaintManager() == nullptr)
            SetGlobalPaintManager(0);
        site = new CKitCommandBarSite(frame);
        // The frame handles no commands: the gallery stays enabled anyway.
        site->GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ::SetForegroundWindow(frame->m_hWnd);
        bar = new CKitCommandBar();
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 200), frame, 59400));
    }
    void TearDown() override
    {
        CKitMouseManager::GetInstance()->CloseAllTracked();
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    // A gallery of the entries, its items area 120 x itemsHeight; with a
    // popup of its own it shows the in-bar column.
    LoggingGallery* AddGallery(const char* layout, int itemsHeight, BOOL withPopup = FALSE)
    {
        gallery = new LoggingGallery();
        bar->GetControls()->Add(gallery, 200);
        if (withPopup)
            gallery->SetCommandBar(new CKitPopupBar());
        site->EnableActions();
        action = site->AddAction(200);  // the site's: it keeps the entries
        action->SetTarget(MakeItems(layout));
        gallery->SetAction(action);
        const CRect borders = gallery->GetBorders();
        gallery->SetWidth(120 + borders.left + borders.right);
        gallery->SetHeight(itemsHeight + borders.top + borders.bottom);
        Layout();
        return gallery;
    }
    void Layout()
    {
        CClientDC dc(bar);
        CRect rc;
        bar->GetClientRect(&rc);
        bar->GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, bar->GetBorders());
        testsupport::PumpMessages();
    }
    // The centre of an entry as drawn now, in the bar's client coordinates.
    CPoint EntryCentre(int index) const { return gallery->GetItemDrawRect(index).CenterPoint(); }
    int Count(int code) const
    {
        int n = 0;
        for (int c : frame->codes)
            n += c == code;
        return n;
    }

    edittest::NotifyFrame* frame = new edittest::NotifyFrame();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = nullptr;
    LoggingGallery* gallery = nullptr;
    CKitControlAction* action = nullptr;
};

} // namespace gallerytest
