// RibbonStatusBarDraw.cpp: drawing of the status bar's elements — text panes,
// buttons, check boxes, separators and the zoom slider — in the current look,
// with captions readable on the face they stand on.
#include "platform/frame/RibbonStatusBar.h"

#include "platform/frame/FrameLayout.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

namespace {

// Draws one status bar element at a time, inside the rectangle the layout gave it.
// AfxDrawStatusBarElement picks the ink and branches on the kind: separators, sliders, check boxes
// and labels are finished in their own case, while buttons and panes go on to a shared path for
// face, icon and caption. The font and the transparent background mode come from the caller, which
// must set them before the call; the text colour is set here and left changed.
void Text(CDC& dc, LPCTSTR text, CRect rect, UINT format, COLORREF color)
{
    ::SetTextColor(dc.m_hDC, color);
    ::DrawTextW(dc.m_hDC, text, -1, &rect, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawSlider(CDC& dc, CMFCRibbonSlider& slider, const CLookColors& colors)
{
    COLORREF ink = slider.IsEnabled() ? colors.barText : colors.barDisabledText;
    if (slider.HasZoomButtons()) {
        // "-" and "+" in small circles.
        for (CRect button : {slider.GetZoomOutRect(), slider.GetZoomInRect()}) {
            // The circle spans 13 pixels, from cx - 6 to cx + 6, because Ellipse leaves out its
            // right and bottom edge. LineTo leaves out its end point likewise, so the strokes are
            // 7 pixels long and centred.
            int cx = button.CenterPoint().x, cy = button.CenterPoint().y;
            HPEN pen = ::CreatePen(PS_SOLID, 1, ink);
            HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, pen);
            // The hollow brush lets the bar's face show through the circle.
            HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
            ::Ellipse(dc.m_hDC, cx - 6, cy - 6, cx + 7, cy + 7);
            ::MoveToEx(dc.m_hDC, cx - 3, cy, nullptr);
            ::LineTo(dc.m_hDC, cx + 4, cy);
            // Both buttons get the horizontal stroke; only the zoom-in button gets the vertical
            // one that makes it a plus.
            if (button == slider.GetZoomInRect()) {
                ::MoveToEx(dc.m_hDC, cx, cy - 3, nullptr);
                ::LineTo(dc.m_hDC, cx, cy + 4);
            }
            ::SelectObject(dc.m_hDC, oldBrush);
            ::SelectObject(dc.m_hDC, oldPen);
            ::DeleteObject(pen);
        }
    }
    CRect track = slider.GetTrackRect();
    int cy = track.CenterPoint().y;
    CRect groove(track.left, cy - 1, track.right, cy + 1);
    dc.FillSolidRect(&groove, colors.barBorder);
    int x = framelayout::SliderXFromPos(slider.GetPos(), track.left, track.right, slider.GetRangeMin(),
        slider.GetRangeMax());
    // The thumb is 7 pixels wide with x in its middle: x = 100 covers columns 97 to 103.
    CRect thumb(x - 3, cy - 7, x + 4, cy + 7);
    dc.FillSolidRect(&thumb, slider.m_bIsHighlighted ? colors.hotFace : colors.panelFace);
    HBRUSH border = ::CreateSolidBrush(ink);
    ::FrameRect(dc.m_hDC, &thumb, border);
    ::DeleteObject(border);
}

}  // namespace

void AfxDrawStatusBarElement(CDC& dc, CMFCRibbonBaseElement& element)
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    CRect rect = element.GetRect();
    // An element with an empty rectangle has no room on the bar, so nothing of it is drawn.
    if (rect.IsRectEmpty())
        return;
    // Text straight on the bar's face reads on the whole gradient.
    COLORREF ink = element.IsEnabled() ? colors.barText : colors.barDisabledText;
    switch (element.GetKind()) {
    case RibbonElementKind::Separator: {
        CRect line(rect.left, rect.top + 2, rect.left + 1, rect.bottom - 2);
        dc.FillSolidRect(&line, colors.barBorder);
        return;
    }
    case RibbonElementKind::Slider:
        DrawSlider(dc, static_cast<CMFCRibbonSlider&>(element), colors);
        return;
    case RibbonElementKind::CheckBox: {
        // Centres the 13-pixel box: in a rectangle 21 high it starts (21 - 13) / 2 = 4 pixels
        // down. It ends at offset 15, and a gap of 4 puts the caption at 19.
        int top = rect.top + (rect.Height() - 13) / 2;
        pLook->DrawCheckMark(&dc, CRect(rect.left + 2, top, rect.left + 15, top + 13), element.IsChecked(),
            element.IsEnabled());
        Text(dc, element.GetText(), CRect(rect.left + 19, rect.top, rect.right, rect.bottom), DT_LEFT, ink);
        return;
    }
    case RibbonElementKind::Label:
        Text(dc, element.GetText(), CRect(rect.left + 4, rect.top, rect.right, rect.bottom), DT_LEFT, ink);
        return;
    default:
        break;
    }
    // Null for an element that is not a button; it is then drawn without an icon.
    auto* pButton = dynamic_cast<CMFCRibbonButton*>(&element);
    bool isStatic = element.GetKind() == RibbonElementKind::StatusPane
        && static_cast<CMFCRibbonStatusBarPane&>(element).m_bIsStatic;
    // A static pane gets no button face and keeps the bar's ink. The others get a face, so their
    // caption colour must suit that face instead.
    if (!isStatic) {
        pLook->DrawButtonState(&dc, rect, element.m_bIsHighlighted, element.m_bIsPressed, element.IsChecked());
        ink = pLook->GetButtonTextColor(element.m_bIsHighlighted, element.m_bIsPressed, element.IsChecked(),
            element.IsEnabled());
    }
    int left = rect.left + 6;
    if (pButton != nullptr && pButton->GetIcon(FALSE) != nullptr) {
        ::DrawIconEx(dc.m_hDC, left, rect.top + (rect.Height() - 16) / 2, pButton->GetIcon(FALSE), 16, 16, 0,
            nullptr, DI_NORMAL);
        // The 16-pixel icon plus a gap of 4, matching the 20 that ElementWidth adds for a pane's
        // icon. With the left edge at 100, the icon starts at 106 and the caption at 126.
        left += 20;
    }
    Text(dc, element.GetText(), CRect(left, rect.top, rect.right - 4, rect.bottom),
        isStatic ? DT_LEFT : DT_CENTER, ink);
}
