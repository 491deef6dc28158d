// RibbonCompactBackEnd.cpp: our compact ribbon back end — one row of category
// tabs (with the application button and quick-access buttons at its left),
// below it the active category's panels with captions; panels that do not
// fit collapse to one drop-down button from the right. Measures with the
// bar's font, places with the panel arithmetic of FrameLayout.h, draws
// with the current look.
#include "platform/frame/RibbonBackEnd.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/frame/FrameLayout.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

namespace {

// Blends the colour over the rectangle, 60 % of the colour.
void FadeRect(CDC& dc, const CRect& rect, COLORREF color)
{
    // A one-pixel bitmap of the colour is stretched over the rectangle, so the blend needs no
    // bitmap of the rectangle's size.
    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HBITMAP pixel = ::CreateCompatibleBitmap(dc.m_hDC, 1, 1);
    // The bitmap first selected in the memory DC is kept and put back below, because GDI does not
    // delete a bitmap that is still selected.
    HGDIOBJ old = ::SelectObject(memory, pixel);
    ::SetPixel(memory, 0, 0, color);
    // 153 of 255 is the 60 %. The last 0 turns per-pixel alpha off, so the constant alone decides:
    // a channel of 240 blended over 40 gives 144 + 16 = 160.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 153, 0};
    ::GdiAlphaBlend(dc.m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), memory, 0, 0, 1, 1, blend);
    ::SelectObject(memory, old);
    ::DeleteObject(pixel);
    ::DeleteDC(memory);
}

constexpr int kTabRowHeight = 24;
constexpr int kContentHeight = 66;
constexpr int kCaptionHeight = 17;
constexpr int kPanelTop = kTabRowHeight + 3;
constexpr int kPanelHeight = kContentHeight + kCaptionHeight + 4;
// The heights add up as 27 for the panels' top, 66 + 17 + 4 = 87 for a panel, and 27 + 87 + 3 =
// 117 for the ribbon.
constexpr int kRibbonHeight = kPanelTop + kPanelHeight + 3;
constexpr int kCollapsedWidth = 60;
constexpr int kPanelGap = 2;
// Measuring, hit testing and drawing share this width, so the part of a small button that opens
// its menu is the part that shows the arrow.
constexpr int kArrowWidth = 11;
// Leaves 3 pixels on each side of a 16-pixel picture, which Draw uses as its offset.
constexpr int kQuickAccessSize = 22;

// Text extent with the bars' font.
class Measure {
public:
    // Holds a screen DC with the font selected for as long as the object lives, so one object
    // serves a whole layout. Draw selects the same font; with another one the measured widths
    // would not fit the drawn text.
    Measure() : m_hdc(::GetDC(nullptr))
    {
        m_old = ::SelectObject(m_hdc, afxGlobalData.fontRegular.m_hObject);
    }
    // The old font goes back before the DC is released, since the selected one belongs to
    // afxGlobalData.
    ~Measure()
    {
        ::SelectObject(m_hdc, m_old);
        ::ReleaseDC(nullptr, m_hdc);
    }
    // The text must not be null, because wcslen reads it up to its terminator.
    int Width(LPCTSTR text) const
    {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32W(m_hdc, text, int(wcslen(text)), &size);
        return size.cx;
    }

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

bool HasMenu(const CMFCRibbonBaseElement* pElement)
{
    return pElement->HasSubItems();
}

// Gives the planner an element's kind and width; the paddings must match the offsets in
// DrawElement. Kinds that are not set here keep PanelElement's default.
framelayout::PanelElement MeasureElement(const Measure& measure, const CMFCRibbonBaseElement* pElement)
{
    framelayout::PanelElement planned;
    int text = measure.Width(pElement->GetText());
    switch (pElement->GetKind()) {
    case RibbonElementKind::Separator:
        planned.kind = framelayout::ElementKind::Separator;
        break;
    case RibbonElementKind::CheckBox:
        // The 13-pixel box, a gap of 4, the text, and 3 pixels at each end. DrawElement starts the
        // text at 20 = 3 + 13 + 4, so a 40-pixel text makes the element 63 wide.
        planned.width = 13 + 4 + text + 6;
        break;
    case RibbonElementKind::Label:
        planned.width = text + 6;
        break;
    default:
        if (pElement->IsLarge()) {
            planned.kind = framelayout::ElementKind::Large;
            // The floor of 36 leaves 2 pixels on each side of a 32-pixel picture when the text is
            // short. A 40-pixel text with a menu gives 40 + 10 + 11 = 61.
            planned.width = std::max(36, text + 10 + (HasMenu(pElement) ? kArrowWidth : 0));
        } else {
            // The first 23 pixels are margin, picture and gap, where DrawElement starts the label.
            // A 40-pixel text with a menu gives 23 + 40 + 6 + 11 = 80.
            planned.width = 3 + 16 + 4 + text + 6 + (HasMenu(pElement) ? kArrowWidth : 0);
        }
        break;
    }
    return planned;
}

// Keeps the rectangles of the application button and the quick-access buttons itself; those of
// tabs, panels and elements are written into the bar's own objects. Draw and HitTest read what the
// last Layout left, so Layout has to run again after a change of content or size.
class CCompactRibbonBackEnd : public CRibbonBackEnd {
public:
    // The height is fixed, whatever the active category holds.
    int GetHeight(CMFCRibbonBar&) override { return kRibbonHeight; }
    void Layout(CMFCRibbonBar& bar, const CRect& rectClient) override;
    void Draw(CMFCRibbonBar& bar, CDC& dc, const CRect& rectClient) override;
    CRibbonHit HitTest(CMFCRibbonBar& bar, CPoint point) override;

private:
    void DrawPanel(CMFCRibbonBar& bar, CDC& dc, CMFCRibbonPanel* pPanel);
    void DrawElement(CMFCRibbonBar& bar, CDC& dc, CMFCRibbonBaseElement* pElement);
    void DrawImage(CDC& dc, CMFCRibbonBaseElement* pElement, BOOL bLarge, int x, int y);
    void DrawText(CDC& dc, LPCTSTR text, CRect rect, UINT format, COLORREF color);

    // Empty while the bar has no application button.
    CRect m_rectAppButton;
    // One rectangle for each quick-access command, in the order the bar lists them.
    std::vector<CRect> m_quickAccess;
};

// Works from left to right in three steps: the tab row, then a plan of the active category's
// panels at full width, then the choice of panels to collapse and the final places. Vertical
// positions are counted from 0, so the client rectangle is expected to start there.
void CCompactRibbonBackEnd::Layout(CMFCRibbonBar& bar, const CRect& rectClient)
{
    Measure measure;
    int x = rectClient.left;
    m_rectAppButton.SetRectEmpty();
    if (CMFCRibbonApplicationButton* pButton = bar.GetApplicationButton()) {
        const int width = 44;
        // With a client area starting at 0 the button covers 2 to 46, and the next item starts at
        // 50.
        m_rectAppButton.SetRect(x + 2, 1, x + 2 + width, kTabRowHeight - 1);
        pButton->SetRect(m_rectAppButton);
        x = m_rectAppButton.right + 4;
    }
    m_quickAccess.clear();
    for (int i = 0; i < bar.GetQuickAccessCommandCount(); ++i) {
        // Buttons are one pixel apart: from 50 the first covers 50 to 72 and the second starts at
        // 73.
        CRect rect(x, 1, x + kQuickAccessSize, 1 + kQuickAccessSize);
        m_quickAccess.push_back(rect);
        x = rect.right + 1;
    }
    if (!m_quickAccess.empty())
        x += 6;
    for (int i = 0; i < bar.GetCategoryCount(); ++i) {
        CMFCRibbonCategory* pCategory = bar.GetCategory(i);
        if (!pCategory->IsVisible()) {
            // Clears the place from an earlier layout, when the tab may still have been shown.
            pCategory->m_rectTab.SetRectEmpty();
            continue;
        }
        // The name is drawn centred, so the 20 pixels become a margin of 10 on each side.
        int width = measure.Width(pCategory->GetName()) + 20;
        pCategory->m_rectTab.SetRect(x, 3, x + width, kTabRowHeight);
        x += width + 1;
    }
    CMFCRibbonCategory* pActive = bar.GetActiveCategory();
    // Without an active category there is only a tab row to lay out.
    if (pActive == nullptr)
        return;
    int panelCount = pActive->GetPanelCount();
    std::vector<framelayout::PanelPlan> plans;
    std::vector<int> widths;
    for (int p = 0; p < panelCount; ++p) {
        CMFCRibbonPanel* pPanel = pActive->GetPanel(p);
        std::vector<framelayout::PanelElement> planned;
        std::vector<int> shown;
        for (int e = 0; e < pPanel->GetCount(); ++e) {
            CMFCRibbonBaseElement* pElement = pPanel->GetElement(e);
            // Emptied before the visibility test, so that hidden elements and those of a collapsed
            // panel keep no old place. DrawElement skips an empty rectangle, and no point lies
            // inside one.
            pElement->SetRect(CRect(0, 0, 0, 0));
            if (!pElement->IsVisible())
                continue;
            planned.push_back(MeasureElement(measure, pElement));
            // Keeps the element's index in the panel, because the planner sees the shown elements
            // alone and numbers them without gaps.
            shown.push_back(e);
        }
        framelayout::PanelPlan plan =
            framelayout::PlanPanel(planned, kContentHeight, measure.Width(pPanel->GetName()) + 12);
        // Remember which element each box belongs to.
        framelayout::PanelPlan placed;
        placed.width = plan.width;
        // One slot for each element, hidden ones included, so the placing loop can use the panel's
        // own index. If element 1 of 3 is hidden, shown is {0, 2}, and the planner's second box
        // goes to slot 2 while slot 1 keeps its default box.
        placed.elements.resize(size_t(pPanel->GetCount()));
        for (size_t k = 0; k < shown.size(); ++k)
            placed.elements[size_t(shown[k])] = plan.elements[k];
        plans.push_back(placed);
        widths.push_back(plan.width);
        // The width the panel needs when open, kept with the panel even if it is collapsed below.
        pPanel->m_nFullWidth = plan.width;
    }
    // The 4 pixels are the margins of 2 at both ends of the row. The result has one flag for each
    // panel, in panel order.
    std::vector<bool> collapsed =
        framelayout::CollapsePanels(widths, kCollapsedWidth, rectClient.Width() - 4, kPanelGap);
    x = rectClient.left + 2;
    for (int p = 0; p < panelCount; ++p) {
        CMFCRibbonPanel* pPanel = pActive->GetPanel(p);
        pPanel->m_bIsCollapsed = collapsed[size_t(p)];
        int width = collapsed[size_t(p)] ? kCollapsedWidth : widths[size_t(p)];
        // With panels 120 and 80 wide the first covers 2 to 122 and the second, after the gap of
        // 2, 124 to 204.
        pPanel->m_rect.SetRect(x, kPanelTop, x + width, kPanelTop + kPanelHeight);
        // The elements of a collapsed panel keep the empty rectangles set above, since their panel
        // shows as a single button.
        if (!pPanel->m_bIsCollapsed) {
            for (int e = 0; e < pPanel->GetCount(); ++e) {
                const framelayout::Box& box = plans[size_t(p)].elements[size_t(e)];
                // A box without size belongs to an element that was not planned.
                if (box.Width() == 0 && box.Height() == 0)
                    continue;
                // Boxes are relative to the panel's content, which starts 2 pixels below the
                // panel's top. It runs from 29 to 95, and the caption begins at 97.
                pPanel->GetElement(e)->SetRect(CRect(x + box.left, kPanelTop + 2 + box.top, x + box.right,
                    kPanelTop + 2 + box.bottom));
            }
        }
        x += width + kPanelGap;
    }
}

// Tests the tab row first and then the active category's panels, and returns the first match. A
// point on nothing gives the hit as it was constructed.
CRibbonHit CCompactRibbonBackEnd::HitTest(CMFCRibbonBar& bar, CPoint point)
{
    CRibbonHit hit;
    if (bar.GetApplicationButton() != nullptr && m_rectAppButton.PtInRect(point)) {
        hit.kind = CRibbonHit::ApplicationButton;
        return hit;
    }
    // The loop checks both counts because the bar's command list may have changed since the last
    // Layout.
    for (size_t i = 0; i < m_quickAccess.size() && int(i) < bar.GetQuickAccessCommandCount(); ++i) {
        if (m_quickAccess[i].PtInRect(point)) {
            hit.kind = CRibbonHit::QuickAccess;
            // Looks among hidden elements too, so a command works from here while its category is
            // hidden. The result may be null although the kind is QuickAccess, so the caller has
            // to test it.
            CMFCRibbonBaseElement* pCopy = bar.FindByID(bar.GetQuickAccessCommand(int(i)), FALSE, FALSE);
            hit.pElement = pCopy;
            return hit;
        }
    }
    for (int i = 0; i < bar.GetCategoryCount(); ++i) {
        if (bar.GetCategory(i)->IsVisible() && bar.GetCategory(i)->m_rectTab.PtInRect(point)) {
            hit.kind = CRibbonHit::CategoryTab;
            hit.nCategory = i;
            return hit;
        }
    }
    CMFCRibbonCategory* pActive = bar.GetActiveCategory();
    if (pActive == nullptr)
        return hit;
    for (int p = 0; p < pActive->GetPanelCount(); ++p) {
        CMFCRibbonPanel* pPanel = pActive->GetPanel(p);
        if (!pPanel->m_rect.PtInRect(point))
            continue;
        // Set before the elements are tried, so a point on the caption or between elements still
        // tells which panel it is on.
        hit.pPanel = pPanel;
        if (pPanel->IsCollapsed()) {
            hit.kind = CRibbonHit::CollapsedPanel;
            return hit;
        }
        for (int e = 0; e < pPanel->GetCount(); ++e) {
            CMFCRibbonBaseElement* pElement = pPanel->GetElement(e);
            CRect rect = pElement->GetRect();
            if (!pElement->IsVisible() || !rect.PtInRect(point))
                continue;
            hit.pElement = pElement;
            hit.kind = CRibbonHit::Element;
            auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
            if (pButton != nullptr && pButton->HasSubItems()) {
                // A button without a default command opens its menu from its whole area. Otherwise
                // the menu part is the label and arrow of a large button, from 38 pixels below its
                // top, or the last 11 pixels of a small one. A large button at 29 therefore opens
                // its menu from y = 67 down.
                bool menuPart = !pButton->IsDefaultCommand()
                    || (pButton->IsLarge() ? point.y >= rect.top + 38 : point.x >= rect.right - kArrowWidth);
                if (menuPart)
                    hit.kind = CRibbonHit::ElementMenu;
            }
            return hit;
        }
        // Panels do not overlap, so the search ends with the one that holds the point.
        return hit;
    }
    return hit;
}

void CCompactRibbonBackEnd::DrawText(CDC& dc, LPCTSTR text, CRect rect, UINT format, COLORREF color)
{
    ::SetTextColor(dc.m_hDC, color);
    ::DrawTextW(dc.m_hDC, text, -1, &rect, format | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// An icon of the button's own goes before the category's image strip. An element that is no
// button, or has neither picture, draws nothing.
void CCompactRibbonBackEnd::DrawImage(CDC& dc, CMFCRibbonBaseElement* pElement, BOOL bLarge, int x, int y)
{
    int size = bLarge ? 32 : 16;
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(pElement);
    if (pButton == nullptr)
        return;
    HICON hIcon = pButton->GetIcon(bLarge);
    UINT disabled = pElement->IsEnabled() ? 0 : DSS_DISABLED;
    if (hIcon != nullptr) {
        ::DrawIconEx(dc.m_hDC, x, y, hIcon, size, size, 0, nullptr, DI_NORMAL);
        // A disabled icon is its picture faded into the panel: the embossed
        // form of a full-colour icon is only its outline.
        if (disabled)
            FadeRect(dc, CRect(x, y, x + size, y + size), CMFCVisualManager::GetInstance()->Colors().panelFace);
        return;
    }
    CMFCRibbonCategory* pCategory = pElement->GetParentCategory();
    int index = pButton->GetImageIndex(bLarge);
    // A button outside a panel has no category to take a strip from, and an index of -1 means no
    // picture was given.
    if (pCategory == nullptr || index < 0)
        return;
    // Asking for the strip loads it on first use; its handle stays null if there is none.
    HIMAGELIST hList = (bLarge ? pCategory->GetLargeImages() : pCategory->GetSmallImages()).GetSafeHandle();
    if (hList == nullptr || index >= ::ImageList_GetImageCount(hList))
        return;
    ::ImageList_Draw(hList, index, dc.m_hDC, x, y, ILD_TRANSPARENT | (disabled ? ILD_BLEND50 : 0));
}

// Separators, labels and check boxes are finished inside the switch; the other kinds go on to the
// button drawing below it.
void CCompactRibbonBackEnd::DrawElement(CMFCRibbonBar&, CDC& dc, CMFCRibbonBaseElement* pElement)
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    CRect rect = pElement->GetRect();
    if (rect.IsRectEmpty())
        return;
    COLORREF text = pElement->IsEnabled() ? colors.text : colors.disabledText;
    // A disabled element does not light up under the pointer.
    BOOL bHot = pElement->m_bIsHighlighted && pElement->IsEnabled();
    switch (pElement->GetKind()) {
    case RibbonElementKind::Separator: {
        CRect line(rect.CenterPoint().x, rect.top + 2, rect.CenterPoint().x + 1, rect.bottom - 2);
        dc.FillSolidRect(&line, colors.barBorder);
        return;
    }
    case RibbonElementKind::Label:
        DrawText(dc, pElement->GetText(), CRect(rect.left + 3, rect.top, rect.right, rect.bottom),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE, text);
        return;
    case RibbonElementKind::CheckBox: {
        if (bHot)
            pLook->DrawButtonState(&dc, rect, TRUE, FALSE, FALSE);
        // Centres the 13-pixel box: in a row 22 high it starts 4 pixels down, the half pixel being
        // dropped.
        int top = rect.top + (rect.Height() - 13) / 2;
        pLook->DrawCheckMark(&dc, CRect(rect.left + 3, top, rect.left + 16, top + 13), pElement->IsChecked(),
            pElement->IsEnabled());
        DrawText(dc, pElement->GetText(), CRect(rect.left + 20, rect.top, rect.right, rect.bottom),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE, text);
        return;
    }
    default:
        break;
    }
    pLook->DrawButtonState(&dc, rect, bHot, pElement->m_bIsPressed, pElement->IsChecked());
    bool menu = pElement->HasSubItems();
    if (pElement->IsLarge()) {
        DrawImage(dc, pElement, TRUE, rect.CenterPoint().x - 16, rect.top + 3);
        // The 32-pixel picture ends at 35 and the label starts at 38. HitTest uses the same 38 to
        // tell button from menu, so the two change together.
        CRect label(rect.left + 2, rect.top + 38, rect.right - 2, rect.top + 56);
        DrawText(dc, pElement->GetText(), label, DT_CENTER | DT_TOP | DT_SINGLELINE, text);
        if (menu)
            pLook->DrawArrow(&dc, CRect(rect.left, rect.top + 54, rect.right, rect.bottom - 2), text);
        return;
    }
    DrawImage(dc, pElement, FALSE, rect.left + 3, rect.top + (rect.Height() - 16) / 2);
    // The text stops before the arrow, so a name that is too long ends in an ellipsis and does not
    // run under it.
    CRect label(rect.left + 23, rect.top, rect.right - (menu ? kArrowWidth : 0), rect.bottom);
    DrawText(dc, pElement->GetText(), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text);
    if (menu)
        pLook->DrawArrow(&dc, CRect(rect.right - kArrowWidth, rect.top, rect.right, rect.bottom), text);
}

void CCompactRibbonBackEnd::DrawPanel(CMFCRibbonBar& bar, CDC& dc, CMFCRibbonPanel* pPanel)
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    CRect rect = pPanel->m_rect;
    // Both ways out of the method use this brush and have to delete it.
    HBRUSH border = ::CreateSolidBrush(colors.barBorder);
    if (pPanel->IsCollapsed()) {
        pLook->DrawButtonState(&dc, rect, pPanel->m_bIsHighlighted, FALSE, FALSE);
        ::FrameRect(dc.m_hDC, &rect, border);
        if (HICON hIcon = pPanel->GetIcon())
            ::DrawIconEx(dc.m_hDC, rect.CenterPoint().x - 16, rect.top + 8, hIcon, 32, 32, 0, nullptr, DI_NORMAL);
        // Room for a name wrapped over several words' lines, between the icon above it and the
        // arrow at the bottom.
        CRect label(rect.left + 2, rect.top + 44, rect.right - 2, rect.top + 74);
        DrawText(dc, pPanel->GetName(), label, DT_CENTER | DT_WORDBREAK, colors.text);
        pLook->DrawArrow(&dc, CRect(rect.left, rect.bottom - 14, rect.right, rect.bottom - 2), colors.text);
        ::DeleteObject(border);
        return;
    }
    // One pixel inside the panel's sides and bottom, which leaves those pixels to the frame drawn
    // after it.
    CRect caption(rect.left + 1, rect.bottom - kCaptionHeight, rect.right - 1, rect.bottom - 1);
    dc.FillSolidRect(&caption, colors.panelCaption);
    DrawText(dc, pPanel->GetName(), caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colors.panelCaptionText);
    ::FrameRect(dc.m_hDC, &rect, border);
    ::DeleteObject(border);
    for (int e = 0; e < pPanel->GetCount(); ++e) {
        if (pPanel->GetElement(e)->IsVisible())
            DrawElement(bar, dc, pPanel->GetElement(e));
    }
}

// Paints from back to front: row and body, application button, quick access, tabs, then panels.
// Later parts cover earlier ones, which the active tab depends on.
void CCompactRibbonBackEnd::Draw(CMFCRibbonBar& bar, CDC& dc, const CRect& rectClient)
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    // The DC is the caller's, so its font is put back at the end.
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, afxGlobalData.fontRegular.m_hObject);
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    CRect tabRow(rectClient.left, rectClient.top, rectClient.right, kTabRowHeight);
    pLook->FillBar(&dc, tabRow);
    CRect body(rectClient.left, kTabRowHeight, rectClient.right, rectClient.bottom);
    dc.FillSolidRect(&body, colors.tabFace);
    CRect bottomLine(rectClient.left, rectClient.bottom - 1, rectClient.right, rectClient.bottom);
    dc.FillSolidRect(&bottomLine, colors.barBorder);
    if (CMFCRibbonApplicationButton* pButton = bar.GetApplicationButton()) {
        COLORREF face = bar.IsApplicationButtonHighlighted() ? colors.hotBorder : colors.appButton;
        HBRUSH brush = ::CreateSolidBrush(face);
        HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, brush);
        // With a null pen RoundRect comes out one pixel short at the right and bottom, hence the +
        // 1 on both edges below.
        HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_PEN));
        ::RoundRect(dc.m_hDC, m_rectAppButton.left, m_rectAppButton.top, m_rectAppButton.right + 1,
            m_rectAppButton.bottom + 1, 8, 8);
        ::SelectObject(dc.m_hDC, oldPen);
        ::SelectObject(dc.m_hDC, oldBrush);
        ::DeleteObject(brush);
        if (HBITMAP hBitmap = pButton->GetImage()) {
            BITMAP info = {};
            ::GetObjectW(hBitmap, sizeof(info), &info);
            HDC memory = ::CreateCompatibleDC(dc.m_hDC);
            HGDIOBJ old = ::SelectObject(memory, hBitmap);
            // A bitmap larger than the button is cropped, not scaled: one of 48 by 30 shows its
            // top left 44 by 22. The explicit int is needed because bmWidth is a LONG and Width()
            // an int.
            int w = std::min<int>(info.bmWidth, m_rectAppButton.Width());
            int h = std::min<int>(info.bmHeight, m_rectAppButton.Height());
            ::TransparentBlt(dc.m_hDC, m_rectAppButton.CenterPoint().x - w / 2, m_rectAppButton.CenterPoint().y - h / 2,
                w, h, memory, 0, 0, w, h, RGB(255, 0, 255));
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        } else {
            DrawText(dc, pButton->GetText()[0] != 0 ? pButton->GetText() : L"\x2630", m_rectAppButton,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
        }
    }
    for (size_t i = 0; i < m_quickAccess.size() && int(i) < bar.GetQuickAccessCommandCount(); ++i) {
        CMFCRibbonBaseElement* pElement = bar.FindByID(bar.GetQuickAccessCommand(int(i)), FALSE, FALSE);
        // A command that finds no element leaves its place blank, so the other buttons stay where
        // HitTest expects them.
        if (pElement != nullptr)
            DrawImage(dc, pElement, FALSE, m_quickAccess[i].left + 3, m_quickAccess[i].top + 3);
    }
    for (int i = 0; i < bar.GetCategoryCount(); ++i) {
        CMFCRibbonCategory* pCategory = bar.GetCategory(i);
        if (!pCategory->IsVisible())
            continue;
        CRect tab = pCategory->m_rectTab;
        if (pCategory == bar.GetActiveCategory()) {
            // Reaches one pixel into the body, which has the same colour. With borders at the
            // left, right and top alone, the active tab opens into its panels.
            CRect face(tab.left, tab.top, tab.right, tab.bottom + 1);
            dc.FillSolidRect(&face, colors.tabFace);
            HBRUSH border = ::CreateSolidBrush(colors.barBorder);
            CRect left(tab.left, tab.top, tab.left + 1, tab.bottom), right(tab.right - 1, tab.top, tab.right, tab.bottom),
                top(tab.left, tab.top, tab.right, tab.top + 1);
            ::FillRect(dc.m_hDC, &left, border);
            ::FillRect(dc.m_hDC, &right, border);
            ::FillRect(dc.m_hDC, &top, border);
            ::DeleteObject(border);
        } else if (i == bar.GetHighlightedTab()) {
            dc.FillSolidRect(&tab, colors.hotFace);
        }
        COLORREF text = pCategory == bar.GetActiveCategory() || i == bar.GetHighlightedTab()
            ? colors.tabText
            : colors.panelCaptionText;
        DrawText(dc, pCategory->GetName(), tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text);
    }
    if (CMFCRibbonCategory* pActive = bar.GetActiveCategory()) {
        for (int p = 0; p < pActive->GetPanelCount(); ++p)
            DrawPanel(bar, dc, pActive->GetPanel(p));
    }
    ::SelectObject(dc.m_hDC, oldFont);
}

}  // namespace

// The class is local to this source, so callers get it through this function and own the result.
std::unique_ptr<CRibbonBackEnd> AfxCreateCompactRibbonBackEnd()
{
    return std::make_unique<CCompactRibbonBackEnd>();
}
