// KitRibbonPaintRecord.cpp: the record of everything the ribbon's drawing
// reads (DrawCommandBar and what it calls), so that a whole redraw with
// nothing changed shows the picture kept from the last one
// (KitCommandBarAnimation.h). What a control shows is taken through the same
// getters its drawing asks; a control of a kind whose drawing reads more
// than those (fields, galleries, custom controls) leaves the ribbon without
// a record, and every paint of it draws.
#include <cstring>

#include "platform/app/FrameWnd.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/PaintRecord.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

// The control classes whose picture comes only from what RecordControl
// takes: buttons, pop-ups, check boxes, labels, and the ribbon's own parts.
bool IsRecordedKind(const CKitControl* pControl)
{
    static const char* const kKinds[] = {"CKitControlButton", "CKitControlPopup", "CKitControlCheckBox",
        "CKitControlRadioButton", "CKitControlLabel", "CKitFacadeListButton", "CKitRibbonGroupControlPopup",
        "CKitRibbonGroupOption", "CKitRibbonBarControlCaptionButton", "CKitRibbonBarControlQuickAccessPopup",
        "CControlQuickAccessMorePopup", "CControlGroupsScroll", "CKitRibbonControlSystemButton",
        "CKitRibbonControlTab"};
    const CRuntimeClass* pClass = pControl->GetRuntimeClass();
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr)
        return false;
    for (const char* pszKind : kKinds)
        if (std::strcmp(pClass->m_lpszClassName, pszKind) == 0)
            return true;
    return false;
}

void AddText(CKitPaintRecord& record, const CString& str)
{
    record.AddText(static_cast<LPCWSTR>(str), static_cast<size_t>(str.GetLength()));
}

// What a visible control's drawing reads of it.
void RecordControl(CKitPaintRecord& record, CKitControl* pControl)
{
    record.AddPointer(pControl);
    record.AddPointer(pControl->GetRuntimeClass());
    record.AddPair(pControl->GetType(), pControl->GetId());
    record.AddRect(pControl->GetRect());
    record.AddRect(pControl->GetRowRect());
    record.AddPair(pControl->GetFlags(), pControl->GetHideFlags());
    record.AddPair(pControl->GetStyle(), pControl->GetIconId());
    record.Add(CKitPaintRecord::Switches({pControl->GetWrap(), pControl->GetBeginGroup(),
        pControl->IsCaptionVisible(), pControl->IsPopupOpen(), pControl->IsFocused(), pControl->IsDefaultItem(),
        pControl->GetRarelyUsed(), pControl->IsBackgroundSuppressed()}));
    record.AddPair(pControl->GetEnabled(), pControl->GetChecked());
    record.AddPair(pControl->GetSelected(), pControl->GetPressed());
    const CSize szIcon = pControl->GetIconSize();
    const CSize szButton = pControl->GetButtonSize();
    record.AddRect(CRect(szIcon.cx, szIcon.cy, szButton.cx, szButton.cy));
    record.AddPair(pControl->GetWidth(), pControl->GetHeight());
    // The image manager, not a picture looked up in it: a look-up may load
    // an icon the drawing never asks for (a large button's small picture
    // waits until it is first wanted), and every change of the manager's
    // pictures moves the appearance count.
    record.AddPointer(pControl->GetImageManager());
    record.AddPointer(pControl->GetRibbonGroup());
    AddText(record, pControl->GetCaption());
    AddText(record, pControl->GetDescription());
    AddText(record, pControl->GetShortcutText());
}

void RecordTabs(CKitPaintRecord& record, CKitRibbonControlTab* pTabs)
{
    record.AddPointer(pTabs->GetSelectedItem());
    record.AddPointer(pTabs->GetHighlightedItem());
    record.AddPointer(pTabs->GetPressedItem());
    record.Add(static_cast<uint64_t>(static_cast<uint32_t>(pTabs->GetScrollOffset())) << 1 | (pTabs->IsActive() ? 1 : 0));
    record.AddRect(pTabs->GetHeaderRect());
    record.AddRect(pTabs->GetControlRect());
    record.AddRect(pTabs->GetClientRect());
    CKitTabManagerNavigateButtons& buttons = pTabs->GetNavigateButtons();
    for (int i = 0; i < buttons.GetSize(); ++i) {
        CKitTabManagerNavigateButton* pButton = buttons.GetAt(i);
        record.AddRect(pButton->m_rcButton);
        record.Add(static_cast<uint64_t>(pButton->m_bEnabled) << 2 | static_cast<uint64_t>(pButton->m_bPressed) << 1
            | (pTabs->m_pHighlightedNavigateButton == pButton ? 1 : 0));
    }
    for (int i = 0; i < pTabs->GetItemCount(); ++i) {
        auto* pTab = static_cast<CKitRibbonTab*>(pTabs->GetItem(i));
        record.AddPointer(pTab);
        record.AddRect(pTab->GetRect());
        BOOL bSelected = FALSE, bHighlighted = FALSE, bFocused = FALSE;
        if (pTab->IsVisible())
            CKitRibbonPaintManager::GetTabDrawState(pTab, bSelected, bHighlighted, bFocused);
        record.Add(CKitPaintRecord::Switches(
            {pTab->IsVisible(), pTab->IsEnabled(), bSelected, bHighlighted, bFocused, pTab->IsPressed()}));
        record.AddPair(pTab->GetColor(), pTab->m_nImageIndex);
        record.AddPair(pTab->GetContextColor(), pTab->m_nItemRow);
        record.AddPointer(pTab->GetContextHeader());
        AddText(record, pTab->GetCaption());
        AddText(record, pTab->GetContextCaption());
    }
}

// What every part is drawn with: the paint managers and the process-wide
// appearance count, which every change of their looks moves (their colours,
// fonts, switches and metrics, the skin set, the icons), the tab row
// painter's options, the system's colours, metrics and DPI.
void RecordLooks(CKitPaintRecord& record, CKitRibbonBar* pBar, CKitPaintManager* pPaintManager,
    CKitRibbonPaintManager* pRibbon)
{
    record.Add(KitGetAppearanceCount());
    record.AddPointer(pPaintManager);
    record.AddPointer(pRibbon);
    record.AddPointer(pRibbon->GetTabPaintManager());
    record.AddPointer(pPaintManager->GetCommandBarFont(pBar));
    // The tab row painter's drawing options, public fields a program may
    // set straight with no refresh, and the colours of its colour set a
    // look sets straight (the tab captions tinted for the bar's face).
    if (CKitTabPaintManager* pTabs = pRibbon->GetTabPaintManager()) {
        record.AddPair(CKitPaintRecord::Switches({pTabs->m_bHotTracking, pTabs->m_bShowIcons,
                           pTabs->m_bBoldSelected, pTabs->m_bBoldNormal, pTabs->m_bDisableLunaColors,
                           pTabs->m_bOneNoteColors, pTabs->m_bStaticFrame, pTabs->m_bInvertGradient,
                           pTabs->m_bFillBackground, pTabs->m_bDrawTextPathEllipsis, pTabs->m_bDrawTextEndEllipsis,
                           pTabs->m_bDrawTextNoPrefix, pTabs->m_bDrawFocusRect, pTabs->m_bClearTypeText,
                           pTabs->m_bClipHeader, pTabs->m_bShowTabs}),
            pTabs->m_nDrawTextFormat);
        record.AddRect(pTabs->m_rcButtonMargin);
        record.AddRect(pTabs->m_rcButtonTextPadding);
        record.AddPointer(pTabs->GetAppearanceSet());
        const CKitTabPaintManagerColorSet* pColors = pTabs->GetColorSet();
        record.AddPointer(pColors);
        if (pColors != nullptr) {
            record.AddPair(COLORREF(pColors->m_clrTextNormal), COLORREF(pColors->m_clrTextInactive));
            record.AddPair(COLORREF(pColors->m_clrTextSelected), COLORREF(pColors->m_clrTextHighlight));
            record.AddPair(COLORREF(pColors->m_clrTextDisabled), COLORREF(pColors->m_clrSelectedTab));
            record.AddPair(COLORREF(pColors->m_clrHighlightTab), COLORREF(pColors->m_clrPressedTab));
        }
    }
    for (int i = 0; i <= COLOR_MENUBAR; i += 2)
        record.AddPair(::GetSysColor(i), ::GetSysColor(i + 1));
    record.AddPair(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    record.AddPair(CDpiHelper::Instance().GetDpiX(), CDpiHelper::Instance().GetDpiY());
    // The bar's settings its controls are drawn after.
    const CSize szIcons = pBar->GetIconSize(), szLarge = pBar->GetLargeIconSize(), szButton = pBar->GetButtonSize();
    record.AddRect(CRect(szIcons.cx, szIcons.cy, szLarge.cx, szLarge.cy));
    record.AddRect(CRect(szButton.cx, szButton.cy, pBar->GetPosition(), pBar->GetTextOrientation()));
    record.AddPair(pBar->GetFlags(), pBar->GetBarStyle());
    record.Add(static_cast<uint64_t>(static_cast<uint32_t>(pBar->GetDefaultButtonStyle())) << 2
        | (pBar->GetShowTextBelowIcons() ? 2 : 0) | (pBar->IsOnThemedFrame() ? 1 : 0));
}

// The frame the caption band stands for: its activation, glass, icon, title
// and maximized state, and the context headers in the band.
void RecordFrame(CKitPaintRecord& record, CKitRibbonBar* pBar, CKitRibbonPaintManager* pRibbon)
{
    CKitCommandBarsFrameHook* pHook = pBar->GetFrameHook();
    record.AddPointer(pHook);
    if (pHook != nullptr) {
        record.Add(static_cast<uint64_t>(pHook->IsActive() ? 1 : 0) << 1 | (pHook->IsDwmEnabled() ? 1 : 0));
        record.Add(static_cast<uint64_t>(static_cast<uint32_t>(pHook->GetBorderWidth())));
        record.Add(static_cast<uint64_t>(pRibbon->IsRectOnGlass(pBar, pBar->GetCaptionRect()) ? 1 : 0) << 1
            | (pRibbon->IsRectOnGlass(pBar, pBar->GetTabRowRect()) ? 1 : 0));
    }
    CWnd* pSite = pBar->GetSiteWindow();
    if (pSite != nullptr && pSite->GetSafeHwnd() != nullptr) {
        record.Add(static_cast<uint64_t>(pSite->GetStyle()));
        HWND hRoot = ::GetAncestor(pBar->GetSafeHwnd(), GA_ROOT);
        record.Add(hRoot != nullptr && ::IsZoomed(hRoot) ? 1 : 0);
        // The small icon only where the drawing shows it, in the caption a
        // frame hook has the ribbon draw: for a window without one, asking
        // sends WM_QUERYDRAGICON, whose default handling loads the module's
        // icons one by one, and that at every whole redraw made showing the
        // kept picture cost five times drawing the ribbon.
        if (pHook != nullptr)
            record.AddPointer(CKitFramePaintManager::GetFrameSmallIcon(pSite));
        CString strTitle;
        pSite->GetWindowText(strTitle);
        AddText(record, strTitle);
        // The caption shows a frame's title part in its own colour: where it
        // starts follows the frame's title, its prefix-title style and the
        // reading order.
        record.Add(static_cast<uint64_t>(pSite->GetExStyle()));
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pSite)) {
            record.Add(static_cast<uint64_t>(pFrame->m_dwFrameStyle));
            AddText(record, pFrame->GetTitle());
        }
    }
    // The round button without a picture of its own shows the large icon
    // of the site's window.
    CKitCommandBarSite* pBarSite = pBar->GetSite();
    record.AddPointer(GetWindowBigIcon(pBarSite != nullptr ? pBarSite->GetSiteWindow() : nullptr));
    for (const CKitRibbonTabContextHeader* pHeader : pBar->GetContextHeaders()) {
        record.AddRect(pHeader->m_rcHeader);
        record.AddPointer(pHeader->m_pFirstTab);
        record.AddPointer(pHeader->m_pLastTab);
        record.Add(static_cast<uint64_t>(static_cast<uint32_t>(pHeader->m_nColor)));
        AddText(record, pHeader->m_strCaption);
    }
}

// The selected tab's groups (their controls are the bar's).
void RecordGroups(CKitPaintRecord& record, CKitRibbonBar* pBar)
{
    CKitRibbonTab* pSelected = pBar->GetSelectedTab();
    record.AddPointer(pSelected);
    if (pSelected == nullptr || !pBar->AreGroupsShown())
        return;
    CKitRibbonGroups* pGroups = pSelected->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) {
        CKitRibbonGroup* pGroup = pGroups->GetAt(i);
        record.AddPointer(pGroup);
        const BOOL bVisible = pGroup->IsVisible();
        record.Add(bVisible ? 1 : 0);
        if (!bVisible)
            continue;
        record.AddRect(pGroup->GetRect());
        record.Add(CKitPaintRecord::Switches({pGroup->IsReduced(), pGroup->IsOptionButtonShown(),
            pGroup->IsControlsGrouping(), pGroup->IsHotGroup()}));
        record.Add(static_cast<uint64_t>(static_cast<uint32_t>(pGroup->GetIconId())));
        AddText(record, pGroup->GetCaption());
    }
}

}  // namespace

BOOL CKitRibbonBar::RecordPaintState(CKitPaintRecord& record)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    if (pPaintManager == nullptr || pRibbon == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    RecordLooks(record, this, pPaintManager, pRibbon);

    // The bands and the bar's own state.
    CRect rcClient;
    GetClientRect(&rcClient);
    for (const CRect& rc : {rcClient, m_rcCaption, m_rcCaptionText, m_rcHeader, m_rcQuickAccess, m_rcTabControl,
             m_rcGroups, m_rcMarker})
        record.AddRect(rc);
    record.Add(m_bVerticalMarker ? 1 : 0);
    CRect rcSelection;
    const BOOL bCustomize = IsCustomizeMode();
    if (!bCustomize || !GetCustomizeSelectionRect(rcSelection))
        rcSelection.SetRectEmpty();
    record.AddRect(rcSelection);
    record.Add(CKitPaintRecord::Switches({m_bRibbonBarVisible, m_bGroupsVisible, m_bTabsVisible,
        m_bShowQuickAccessBelow, m_bShowQuickAccess, m_bMinimized, IsCaptionShown(), AreGroupsShown(),
        IsBackstageOpen(), AreKeyboardCuesShown(), bCustomize, IsTrackingMode(), IsFrameCaptionDrawn()}));
    record.AddPair(GetHotIndex(), GetPopupedIndex());
    record.Add(static_cast<uint64_t>(static_cast<uint32_t>(m_nGroupsScrollPos)));
    record.AddPointer(m_pHighlightedGroup);
    AddText(record, m_strCaptionText);

    RecordFrame(record, this, pRibbon);
    RecordTabs(record, m_pControlTab);
    RecordGroups(record, this);
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        const BOOL bVisible = pControl->IsVisible();
        record.Add(bVisible ? 1 : 0);
        if (!bVisible)
            continue;
        if (!IsRecordedKind(pControl))
            return FALSE;
        RecordControl(record, pControl);
    }
    return TRUE;
}
