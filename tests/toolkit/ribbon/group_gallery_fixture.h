// The fixture of the tests of galleries in ribbon groups and of the group
// popup: a ribbon in a real frame whose "Home" tab has the groups
// "Clipboard" (three buttons), "Styles" (an in-bar gallery of twelve 30 x 20
// entries, three to a row and three rows high, with a popup gallery of its
// own, and a button) and "Windows" (four buttons). Every entry paints
// itself in a colour of its own, so a pixel names the entry drawn there.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/ribbon/command_frame.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace groupgallerytest {

const int kGalleryId = 200;
const int kEntries = 12;
const int kEntryWidth = 30;
const int kEntryHeight = 20;

inline COLORREF EntryColor(int index)
{
    return RGB(40 + 15 * index, 200 - 12 * index, 60 + 14 * index);
}

// Entries that fill their rectangle with their own colour.
class ColourItems : public CKitGalleryItemSet {
public:
    BOOL DrawItem(CDC* pDC, CKitControlGallery* /*pGallery*/, CKitGalleryEntry* pEntry, CRect rc, BOOL /*bEnabled*/,
        BOOL /*bHot*/, BOOL /*bPressed*/, BOOL /*bChecked*/) override
    {
        pDC->FillSolidRect(rc, EntryColor(pEntry->m_nIndex));
        return TRUE;
    }
};

using ribbontest::CommandFrame;

class GroupGalleryTest : public testing::Test {
protected:
    void SetUp() override
    {
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        site.GetOptions()->bShowKeyboardTips = TRUE;
        site.EnableActions();
        items = new ColourItems();
        items->SetItemSize(CSize(kEntryWidth, kEntryHeight));
        for (int i = 0; i < kEntries; ++i)
            items->AddItem(300 + i, (L"E" + std::to_wstring(i)).c_str());
        CKitControlAction* action = site.AddAction(kGalleryId);
        action->SetTarget(items);  // the action keeps the entries
        action->SetCaption(L"Styles");
        ASSERT_TRUE(frame->Create(nullptr, L"gallery group", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(20, 20, 820, 420)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        home = ribbon->AddTab(L"&Home", 1);
        CKitRibbonGroup* clipboard = home->GetGroups()->Add(L"Clipboard", 100);
        clipboard->Add(ControlTypeButton, 5001, L"Paste");
        clipboard->Add(ControlTypeButton, 5002, L"Cut");
        clipboard->Add(ControlTypeButton, 5003, L"Copy");
        styles = home->GetGroups()->Add(L"Styles", 101);
        gallery = static_cast<CKitControlGallery*>(styles->Add(ControlTypeGallery, kGalleryId, L"Styles"));
        gallery->SetAction(action);
        // The popup gallery: five entries to a row, four rows.
        auto* popup = new CKitPopupBar();
        popup->SetSite(&site);
        auto* big = static_cast<CKitControlGallery*>(popup->GetControls()->Add(ControlTypeGallery, kGalleryId));
        big->SetAction(action);
        big->SetWidth(5 * kEntryWidth + big->GetBorders().left + big->GetBorders().right);
        big->SetHeight(4 * kEntryHeight);
        gallery->SetCommandBar(popup);
        // Three entries to a row: the in-bar column (of a gallery with a
        // popup) takes the right border.
        const CRect borders = gallery->GetBorders();
        gallery->SetWidth(3 * kEntryWidth + borders.left + borders.right);
        gallery->SetHeight(3 * kEntryHeight + borders.top + borders.bottom);
        styles->Add(ControlTypeButton, 5101, L"Clear");
        CKitRibbonGroup* windows = home->GetGroups()->Add(L"Windows", 102);
        for (int i = 0; i < 4; ++i)
            windows->Add(ControlTypeButton, 5201 + i, (L"Window " + std::to_wstring(i)).c_str());
        ribbon->SetMinimumVisibleWidth(100);
    }
    void TearDown() override
    {
        site.HideKeyboardTips();
        ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
        testsupport::PumpMessages();
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    void Show()
    {
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
        testsupport::PumpMessages();
    }
    void SetWidth(int width)
    {
        frame->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        ribbon->UpdateWindow();
    }
    CKitRibbonGroup* Group(int index) const { return home->GetGroups()->GetAt(index); }
    // The gallery's own width (three entries and its borders).
    int OwnWidth() const
    {
        const CRect borders = gallery->GetBorders();
        return 3 * kEntryWidth + borders.left + borders.right;
    }

    CKitCommandBarSite site;
    CommandFrame* frame = new CommandFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    ColourItems* items = nullptr;
    CKitRibbonTab* home = nullptr;
    CKitRibbonGroup* styles = nullptr;
    CKitControlGallery* gallery = nullptr;
};

}  // namespace groupgallerytest
