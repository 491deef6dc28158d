// RibbonStatusBarKeys.cpp: the status bar's tips and its keyboard — the
// controls without a label of their own (the zoom slider and its buttons)
// name themselves under the pointer, and every control the pointer works
// can be worked from the keyboard once the bar has the focus.
#include "platform/frame/RibbonStatusBar.h"

#include <vector>

#include "platform/frame/FrameTips.h"
#include "platform/ui/DC.h"

namespace {

// Supplies the bar's tip areas and moves a keyboard mark, m_pFocused, among its controls. The mark
// is separate from the window focus: it survives while the bar is unfocused and is painted only
// when both are present. Operable decides which elements can carry it, and the focus and key
// handlers check it again before use, since an element may have been hidden or disabled meanwhile.
// Slider keys go through MoveSlider, as the mouse does.
bool Operable(const CMFCRibbonBaseElement* pElement)
{
    if (pElement == nullptr || !pElement->IsVisible() || !pElement->IsEnabled())
        return false;
    switch (pElement->GetKind()) {
    case RibbonElementKind::Button:
    case RibbonElementKind::CheckBox:
    case RibbonElementKind::Slider:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CMFCRibbonStatusBar::SetZoomButtonTips(LPCTSTR lpszZoomOut, LPCTSTR lpszZoomIn)
{
    m_strZoomOutTip = lpszZoomOut != nullptr ? lpszZoomOut : L"";
    m_strZoomInTip = lpszZoomIn != nullptr ? lpszZoomIn : L"";
    // The areas are rebuilt so that the new texts take effect. Before the window exists this does
    // nothing, and the first layout picks the strings up.
    UpdateTips();
}

void CMFCRibbonStatusBar::UpdateTips()
{
    if (GetSafeHwnd() == nullptr)
        return;
    std::vector<CFrameAreaTip> areas;
    for (const auto* pArray : {&m_arElements, &m_arExElements}) {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
            CMFCRibbonBaseElement* pElement = (*pArray)[i];
            if (!pElement->IsVisible())
                continue;
            if (pElement->GetKind() == RibbonElementKind::Slider) {
                auto* pSlider = static_cast<CMFCRibbonSlider*>(pElement);
                if (pSlider->HasZoomButtons()) {
                    areas.push_back({pSlider->GetZoomOutRect(), m_strZoomOutTip});
                    areas.push_back({pSlider->GetZoomInRect(), m_strZoomInTip});
                }
            }
            // After the zoom buttons: the tip control takes the first tool
            // that holds the pointer.
            areas.push_back({pElement->GetRect(), CString(pElement->GetToolTip())});
        }
    }
    m_tips.Set(m_hWnd, areas);
}

void CMFCRibbonStatusBar::MoveFocus(int step)
{
    // Rebuilt on each call, main area first, so the order of movement follows the current order
    // and state of the elements.
    std::vector<CMFCRibbonBaseElement*> operable;
    for (const auto* pArray : {&m_arElements, &m_arExElements}) {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
            if (Operable((*pArray)[i]))
                operable.push_back((*pArray)[i]);
        }
    }
    if (operable.empty()) {
        m_pFocused = nullptr;
    } else {
        int at = -1;
        for (size_t i = 0; i < operable.size(); ++i) {
            if (operable[i] == m_pFocused)
                at = int(i);
        }
        const int count = int(operable.size());
        // Adding count keeps the remainder from going negative: with three controls, a step of -1
        // from index 0 gives (0 - 1 + 3) % 3 = 2, and +1 from 2 gives 0. Without a current mark, a
        // backward step starts at the last control, and a step of 0 or 1 at the first.
        at = at < 0 ? (step < 0 ? count - 1 : 0) : (at + step + count) % count;
        m_pFocused = operable[size_t(at)];
    }
    Invalidate(FALSE);
}

void CMFCRibbonStatusBar::OnSetFocus(CWnd* pOldWnd)
{
    CBasePane::OnSetFocus(pOldWnd);
    // A mark that is still usable is kept, so focus returns to the same control.
    if (!Operable(m_pFocused))
        MoveFocus(0);
    Invalidate(FALSE);
}

void CMFCRibbonStatusBar::OnKillFocus(CWnd* pNewWnd)
{
    CBasePane::OnKillFocus(pNewWnd);
    // The mark itself stays set; the repaint removes its frame because DrawFocus checks the window
    // focus.
    Invalidate(FALSE);
}

void CMFCRibbonStatusBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!Operable(m_pFocused))
        MoveFocus(0);
    CMFCRibbonBaseElement* pElement = m_pFocused;
    // Still null after MoveFocus means that the bar has no operable control, so the key goes to
    // the base class.
    if (pElement == nullptr) {
        CBasePane::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool slider = pElement->GetKind() == RibbonElementKind::Slider;
    switch (nChar) {
    case VK_TAB:
        // GetKeyState is negative while the key is down, so Shift reverses the direction.
        MoveFocus(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return;
    case VK_SPACE:
    case VK_RETURN:
        if (!slider)
            pElement->NotifyCommand();
        return;
    case VK_LEFT:
    case VK_DOWN:
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
    case VK_RIGHT:
    case VK_UP:
    case VK_ADD:
    case VK_OEM_PLUS: {
        const bool out = nChar == VK_LEFT || nChar == VK_DOWN || nChar == VK_SUBTRACT || nChar == VK_OEM_MINUS;
        if (slider) {
            auto* pSlider = static_cast<CMFCRibbonSlider*>(pElement);
            // At position 100 with an increment of 10, Left asks for 90 and Up for 110.
            MoveSlider(pSlider, pSlider->GetPos() + (out ? -1 : 1) * pSlider->GetZoomIncrement());
        } else if (nChar == VK_LEFT || nChar == VK_RIGHT) {
            MoveFocus(out ? -1 : 1);
        }
        return;
    }
    default:
        CBasePane::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CMFCRibbonStatusBar::DrawFocus(CDC& dc) const
{
    if (m_pFocused == nullptr || ::GetFocus() != m_hWnd || !m_pFocused->IsVisible())
        return;
    // The frame is drawn one pixel inside the element. Captions leave their own text colour in the
    // DC, so both colours are set anew before drawing.
    CRect rect = m_pFocused->GetRect();
    rect.DeflateRect(1, 1);
    ::SetTextColor(dc.m_hDC, RGB(0, 0, 0));
    ::SetBkColor(dc.m_hDC, RGB(255, 255, 255));
    ::DrawFocusRect(dc.m_hDC, &rect);
}
