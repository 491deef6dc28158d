// KitButtonTheme.cpp: the button themes (see KitButtonTheme.h): frames and
// faces, captions (plain or markup), icons (the toolbar look draws the icon
// handles with DrawState), drop-down glyphs, marks and group boxes.
#include "toolkit/controls/KitButtonTheme.h"

#include <vssym32.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {

// Draws a one-pixel frame just inside rc by giving Draw3dRect the same colour for both corners.
// The rectangle is left as it was, so a caller that nests frames must deflate it by one between
// calls.
void FrameSolid(CDC* pDC, CRect& rc, COLORREF clr)
{
    pDC->Draw3dRect(&rc, clr, clr);
}

// Asks the window for its UI state rather than keeping a copy, because Windows can switch the
// keyboard cues on while the button is visible. A set flag means the focus rectangle must stay
// undrawn.
BOOL FocusHidden(CKitButton* pButton)
{
    return (pButton->SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) != 0;
}

// Same query for the access key cue. The callers turn a TRUE result into DT_HIDEPREFIX, which
// drops the underline but still consumes the ampersand.
BOOL AccelHidden(CKitButton* pButton)
{
    return (pButton->SendMessage(WM_QUERYUISTATE) & UISF_HIDEACCEL) != 0;
}

} // namespace

// ---- CKitButtonTheme ------------------------------------------------------------------

CKitButtonTheme::CKitButtonTheme()
    : m_themeButton(new CKitWinThemeWrapper()), m_bOffsetHiliteText(TRUE), m_cxFocusInset(4), m_bFlatGlyphs(FALSE),
      m_bToolbarLook(FALSE), m_cxBorder(::GetSystemMetrics(SM_CXBORDER)), m_cyBorder(::GetSystemMetrics(SM_CYBORDER)),
      m_cyEdge(::GetSystemMetrics(SM_CYEDGE)), m_cxEdge(::GetSystemMetrics(SM_CXEDGE))
{
    // The id lets shared code tell the looks apart: CKitButtonUltraFlatTheme::DrawButtonBackground
    // tests it for 4 and 5, so a derived constructor has to set its own value.
    m_nThemeId = 0;
}

// The wrapper is created in the constructor and owned by this object alone, so it is released
// here.
CKitButtonTheme::~CKitButtonTheme()
{
    delete m_themeButton;
}

// Two conditions must hold: the button asks for the visual style, and the wrapper reports that
// theming is active. The background, mark, group box and offset code share this test, so the parts
// of one button agree on which look they use.
BOOL CKitButtonTheme::UseVisualStyle(CKitButton* pButton)
{
    return pButton->GetUseVisualStyle() && m_themeButton->IsAppThemed();
}

// Tells whether the content moves one pixel right and down to look pressed. Caption, icon and
// drop-down glyph ask the same question and so move together. Visual style buttons are left out,
// as their pressed state is shown by the themed background.
BOOL CKitButtonTheme::OffsetForState(CKitButton* pButton)
{
    return (pButton->IsPushed() || pButton->GetChecked()) && m_bOffsetHiliteText && !UseVisualStyle(pButton);
}

// Common start of the derived backgrounds. TRUE means the caller must paint and rc holds the
// button rectangle. FALSE means there is nothing left to do, either because a flat button is at
// rest or because the visual style has just been painted here; rc is then untouched.
BOOL CKitButtonTheme::BeginBackground(CDC* pDC, CKitButton* pButton, CRect& rc)
{
    const BOOL active = pButton->IsHighlighted() || pButton->IsPushed() || pButton->GetChecked();
    if (pButton->GetFlatStyle() && !active)
        return FALSE;
    if (UseVisualStyle(pButton)) {
        DrawVisualStyleBackground(pDC, pButton);
        return FALSE;
    }
    pButton->GetButtonRect(&rc);
    return TRUE;
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask for the horizontal bits.
// Testing the BS_RIGHT bit alone would also accept centred captions; the comparison after masking
// does not.
BOOL CKitButtonTheme::IsRightAligned(UINT nAlign)
{
    return (nAlign & BS_CENTER) == BS_RIGHT;
}

// Both horizontal bits must be set. A plain test for a non-zero result would take left or right
// alignment for centred.
BOOL CKitButtonTheme::IsCentred(UINT nAlign)
{
    return (nAlign & BS_CENTER) == BS_CENTER;
}

// Opens the theme class that matches the look and loads the standard colours. The class is chosen
// here while DrawVisualStyleBackground picks the part by the same flag, so a change of
// m_bToolbarLook needs a new refresh before drawing. Derived versions call this first and then
// replace some of the colours; the other order would lose their values.
void CKitButtonTheme::RefreshMetrics(CKitButton*)
{
    m_themeButton->OpenThemeData(nullptr, m_bToolbarLook ? L"TOOLBAR" : L"BUTTON");
    KitRefreshColors();
    m_crBack.SetStandardValue(KitColor(15));
    m_crTextDisabled.SetStandardValue(KitColor(17));
    m_crBorderLight.SetStandardValue(KitColor(15));
    m_crBorderShadow.SetStandardValue(KitColor(16));
    m_crBorderHilite.SetStandardValue(KitColor(20));
    m_crBorder3DShadow.SetStandardValue(KitColor(21));
}

// A disabled button takes the theme's disabled colour, whatever text colour was set on the button
// itself.
COLORREF CKitButtonTheme::GetTextColor(CKitButton* pButton)
{
    return pButton->IsWindowEnabled() ? pButton->GetButtonTextColor() : COLORREF(m_crTextDisabled);
}

// Paints back to front. A push button gets its background, caption, icon, glyph and focus
// rectangle, and returns. The other kinds draw their mark or frame first and leave the caption,
// with its own focus rectangle, to DrawButtonText.
void CKitButtonTheme::DrawButton(CDC* pDC, CKitButton* pButton)
{
    if (pButton->IsPushButtonStyle()) {
        DrawButtonBackground(pDC, pButton);
        DrawPushButtonText(pDC, pButton);
        DrawIcon(pDC, pButton);
        const int style = pButton->GetPushButtonStyle();
        // Styles 1 to 3 carry a glyph. CalcLayout reserves room at the right for the same three
        // values, so a new style must be added in both places.
        if (style >= 1 && style <= 3)
            DrawDropDownGlyph(pDC, pButton);
        // Drawn last, because the system call inverts pixels already on the DC and anything
        // painted afterwards would cover the dots.
        if (::GetFocus() == pButton->m_hWnd && pButton->GetShowFocus())
            DrawFocusRect(pDC, pButton);
        return;
    }
    switch (pButton->GetButtonKind()) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        DrawCheckMark(pDC, pButton);
        break;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
        DrawRadioMark(pDC, pButton);
        break;
    case BS_GROUPBOX:
        // Group box style 2 is invisible: neither the frame nor the caption is drawn.
        if (pButton->GetGroupBoxStyle() == 2)
            return;
        DrawGroupBox(pDC, pButton);
        break;
    default:
        return;
    }
    DrawButtonText(pDC, pButton);
}

// Focus rectangle of push buttons, set in from the button edge by m_cxFocusInset so that it stays
// clear of the frame, which differs in thickness between the themes. The text and background
// colours are set first because the dotted pattern is drawn with them.
void CKitButtonTheme::DrawFocusRect(CDC* pDC, CKitButton* pButton)
{
    if (FocusHidden(pButton))
        return;
    CRect rc;
    pButton->GetButtonRect(&rc);
    rc.DeflateRect(m_cxFocusInset, m_cxFocusInset);
    ::SetTextColor(pDC->m_hDC, KitColor(18));
    ::SetBkColor(pDC->m_hDC, KitColor(5));
    ::DrawFocusRect(pDC->m_hDC, &rc);
}

void CKitButtonTheme::DrawVisualStyleBackground(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    pButton->GetButtonRect(&rc);
    // The numbers are the theme's state ids: 1 normal, 2 hot, 3 pressed, 4 disabled, 5 default.
    // Order decides when several apply: disabled wins over the rest, and a checked button under
    // the mouse shows hot, not pressed. State 5 is kept from the toolbar look because in the
    // TOOLBAR class it means checked.
    int state = 1;
    if (!pButton->IsWindowEnabled())
        state = 4;
    else if (pButton->IsPushed())
        state = 3;
    else if (pButton->IsHighlighted())
        state = 2;
    else if (pButton->GetChecked())
        state = 3;
    else if (pButton->GetButtonKind() == BS_DEFPUSHBUTTON && !m_bToolbarLook)
        state = 5;
    m_themeButton->DrawThemeBackground(pDC->m_hDC, m_bToolbarLook ? int(TP_BUTTON) : int(BP_PUSHBUTTON), state, &rc, nullptr);
}

// Classic background: a flat button at rest leaves its parent visible, the visual style paints
// itself, and otherwise a face is filled and two nested bevel lines are drawn on it. A checked
// button looks the same as a pushed one.
void CKitButtonTheme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    const BOOL pushed = pButton->IsPushed() || pButton->GetChecked();
    if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !pushed)
        return;
    if (UseVisualStyle(pButton)) {
        DrawVisualStyleBackground(pDC, pButton);
        return;
    }
    CRect rc;
    pButton->GetButtonRect(&rc);
    pDC->FillSolidRect(&rc, pButton->GetButtonBackColor());
    // The default button gets one more dark frame outside the bevel. With a button 75 wide the
    // frame takes columns 0 and 74 and the bevel starts at column 1, so the button keeps its outer
    // size and loses a pixel of face on each side.
    if (pButton->GetButtonKind() == BS_DEFPUSHBUTTON) {
        FrameSolid(pDC, rc, m_crBorder3DShadow);
        rc.DeflateRect(1, 1);
    }
    // Draw3dRect takes the top-left colour first. Light at the top left makes the face look
    // raised; the pushed branch passes the pairs swapped, which makes it look sunken.
    if (!pushed) {
        pDC->Draw3dRect(&rc, m_crBorderHilite, m_crBorder3DShadow);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, m_crBorderLight, m_crBorderShadow);
    } else {
        pDC->Draw3dRect(&rc, m_crBorder3DShadow, m_crBorderHilite);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, m_crBorderShadow, m_crBorderLight);
    }
}

// ---- Layout ---------------------------------------------------------------------------------

void CKitButtonTheme::CalcRect(CDC* pDC, CKitButton* pButton, LPRECT lpRect, int nPart)
{
    // Each part starts from the whole button rectangle and is trimmed from there. The mark and
    // text cases must stay in step, as one takes the space that the other gives up.
    CRect rc;
    pButton->GetButtonRect(&rc);
    const UINT align = pButton->GetTextAlignment();
    const DWORD style = pButton->GetStyle();
    switch (nPart) {
    case partCheckMark:
    case partRadioMark: {
        const CSize mark = pButton->GetMarkSize(nPart == partCheckMark);
        const UINT vertical = align & BS_VCENTER;
        // A mark aligned to the top or bottom is centred on a text line of one and a quarter times
        // the font height, so it lines up with the first or last line of the caption. With a line
        // of 16 and a mark of 13 the block is 20 and the offset 3: the mark starts 3 below the
        // top, or 17 above the bottom. The DC must already hold the button's font.
        if (vertical == BS_TOP || vertical == BS_BOTTOM) {
            SIZE line = {};
            ::GetTextExtentPoint32W(pDC->m_hDC, L" ", 1, &line);
            const int block = line.cy / 4 + line.cy;
            const int offset = (block - mark.cy) / 2;
            if (vertical == BS_TOP)
                rc.top += offset;
            else
                rc.top = rc.bottom - block + offset;
        } else {
            // Reached for BS_VCENTER and also when no vertical bit is set, so an unaligned mark is
            // centred.
            rc.top = (rc.top + rc.bottom - mark.cy) / 2;
        }
        rc.bottom = rc.top + mark.cy;
        // BS_LEFTTEXT puts the caption on the left, so the mark moves to the right edge.
        if (style & BS_LEFTTEXT)
            rc.left = rc.right - mark.cx;
        else
            rc.right = rc.left + mark.cx;
        break;
    }
    case partCheckText:
    case partRadioText: {
        // Leaves the mark's width and 3 pixels of space to the mark. A mark of 13 makes the text
        // start 16 pixels from the left edge, or end 16 before the right one with BS_LEFTTEXT.
        const int width = pButton->GetMarkSize(nPart == partCheckText).cx + 3;
        if (style & BS_LEFTTEXT)
            rc.right -= width;
        else
            rc.left += width;
        break;
    }
    case partGroupText: {
        CString text;
        pButton->GetButtonText(text);
        // Without a caption the rectangle is empty, so DrawGroupBox excludes nothing and the frame
        // runs unbroken.
        if (text.IsEmpty()) {
            rc.SetRectEmpty();
            break;
        }
        // An access key ampersand takes no room when the caption is drawn, so it must not count in
        // the measured width.
        KitStripAmpersands(text);
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->m_hDC, text, text.GetLength(), &size);
        // One edge width is added for each side to keep the frame line off the letters. A text of
        // 60 with an edge of 2 gives 64; DrawGroupBox then shifts the rectangle by 2 so that a
        // left or right aligned text has 2 pixels free at both ends.
        const int width = size.cx + 2 * m_cxEdge;
        // A centred caption is centred over the frame (BS_CENTER holds the
        // BS_RIGHT bit, which alone would put it at the right).
        if (IsCentred(align)) {
            rc.left = (rc.left + rc.right - width) / 2;
            // This branch must come before the right-aligned ones and is used for both frame
            // styles.
            rc.right = rc.left + width;
        } else if (pButton->GetGroupBoxStyle() == 1) {
            if (IsRightAligned(align))
                rc.left = rc.right - width;
            else
                rc.right = rc.left + width;
        } else if (IsRightAligned(align)) {
            // A full frame has corners, so the caption is set in from them. Style 1 has a top line
            // alone, and there the caption starts right at the edge.
            rc.right -= 6 + m_cxBorder;
            rc.left = rc.right - width;
        } else {
            rc.left += m_cxBorder + 8;
            rc.right = rc.left + width;
        }
        rc.bottom = rc.top + size.cy;
        break;
    }
    case partGroupFrame: {
        SIZE line = {};
        ::GetTextExtentPoint32W(pDC->m_hDC, L" ", 1, &line);
        // Lowers the top of the frame by half a text line so that it runs through the middle of
        // the caption: a line height of 16 moves it down by 8.
        rc.top += line.cy / 2;
        break;
    }
    case partPushContent:
        rc.DeflateRect(m_cxEdge, m_cyEdge);
        break;
    default:
        break;
    }
    *lpRect = rc;
}

// Works out where the caption and icon of a push button go. Text and icon are drawn by separate
// calls that run this same calculation, so they agree without sharing stored state. A null
// lpCaption marks the icon call; when the two are independent, the part not asked for is given
// size zero, so callers should ask for one at a time.
void CKitButtonTheme::CalcLayout(CDC* pDC, CKitButton* pButton, LPRECT lpCaption, UINT* pFlags, LPRECT lpIcon)
{
    const DWORD style = pButton->GetStyle();
    UINT flags = DT_SINGLELINE;
    if (pButton->GetExStyle() & WS_EX_RTLREADING)
        flags |= DT_RTLREADING;
    // DT_SINGLELINE would suppress wrapping, so it has to be removed, not just joined by
    // DT_WORDBREAK.
    if (style & BS_MULTILINE)
        flags = (flags & ~DT_SINGLELINE) | DT_WORDBREAK | DT_EDITCONTROL;
    CRect rc;
    pButton->GetButtonRect(&rc);
    const int gap = pButton->GetBorderGap();
    rc.DeflateRect(gap, gap);
    const int pushStyle = pButton->GetPushButtonStyle();
    // Keeps the content clear of the glyph that DrawDropDownGlyph puts at the right. With a gap of
    // 4, styles 1 and 2 give up 16 more pixels, and style 3, which also has a separator, 20.
    if (pushStyle == 1 || pushStyle == 2)
        rc.right -= gap + 12;
    else if (pushStyle == 3)
        rc.right -= 2 * gap + 12;

    CString text;
    pButton->GetButtonText(text);
    int relation = pButton->GetTextImageRelation();
    CSize icon = pButton->GetImageSize();
    // A relation needs both parts. If one is missing, the other is placed by its own alignment and
    // no gap is added.
    if (icon == CSize(0, 0) || text.IsEmpty())
        relation = kImageIndependent;
    const int imageGap = pButton->GetImageGap();
    // The gap is counted as part of the icon's size, so caption plus icon is the size of the whole
    // block in the sums below. The icon rectangle handed back therefore includes the gap and is
    // larger than the picture.
    if (relation == kImageAboveText || relation == kTextAboveImage)
        icon.cy += imageGap;
    if (relation == kImageBeforeText || relation == kTextBeforeImage)
        icon.cx += imageGap;
    // The icon takes width from the caption just when they stand side by side; stacked or
    // independent parts may each use the full width.
    const int available = rc.Width() - ((relation == kImageBeforeText || relation == kTextBeforeImage) ? icon.cx : 0);
    CSize caption(0, 0);
    // The button's font is set on the markup context before measuring, since the size depends on
    // it. No real colour is needed yet; the drawing code supplies one.
    if (!text.IsEmpty() && pButton->m_pMarkupElement != nullptr) {
        SetMarkupDefaultFont(pButton->m_pMarkupContext,
            reinterpret_cast<HFONT>(pButton->SendMessage(WM_GETFONT)), COLORREF(-1));
        const SIZE size = MeasureMarkup(pButton->m_pMarkupElement, available, rc.Height());
        caption = CSize(std::min(int(size.cx), available), size.cy);
    } else if (!text.IsEmpty()) {
        CRect calc(0, 0, available, 0);
        ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &calc, flags | DT_CALCRECT);
        // DT_CALCRECT widens the rectangle for a long single line, so the width is capped. The
        // text is then cut at the available width when it is drawn.
        caption = CSize(std::min(int(calc.Width()), available), calc.Height());
    }
    if (relation == kImageIndependent) {
        if (lpCaption != nullptr)
            icon = CSize(0, 0);
        else
            caption = CSize(0, 0);
    }
    const UINT imageAlign = pButton->GetImageAlignment();
    CPoint ptIcon;
    // BS_CENTER and BS_VCENTER act as masks here and as case values below, so each two-bit field
    // gives left, right or centred, and top, bottom or centred. A field with no bits set falls to
    // left or top.
    switch (imageAlign & BS_CENTER) {
    case BS_RIGHT: ptIcon.x = rc.right - icon.cx; break;
    case BS_CENTER: ptIcon.x = (rc.left + rc.right - icon.cx) / 2; break;
    default: ptIcon.x = rc.left; break;
    }
    switch (imageAlign & BS_VCENTER) {
    case BS_BOTTOM: ptIcon.y = rc.bottom - icon.cy; break;
    case BS_VCENTER: ptIcon.y = (rc.top + rc.bottom - icon.cy) / 2; break;
    default: ptIcon.y = rc.top; break;
    }
    const UINT align = pButton->GetTextAlignment();
    CPoint ptText;
    switch (align & BS_CENTER) {
    // The caption rectangle fits the text, so the DT_ flags matter for the shorter lines of a
    // multi-line caption, which they align within that rectangle.
    case BS_RIGHT: ptText.x = rc.right - caption.cx; flags |= DT_RIGHT; break;
    case BS_CENTER: ptText.x = (rc.left + rc.right - caption.cx) / 2; flags |= DT_CENTER; break;
    default: ptText.x = rc.left; break;
    }
    switch (align & BS_VCENTER) {
    case BS_BOTTOM: ptText.y = rc.bottom - caption.cy; break;
    case BS_VCENTER: ptText.y = (rc.top + rc.bottom - caption.cy) / 2; break;
    default: ptText.y = rc.top; break;
    }
    const UINT vIcon = imageAlign & BS_VCENTER, hIcon = imageAlign & BS_CENTER;
    // The image alignment places the block of icon and caption; the text keeps its own alignment
    // as long as it stays clear of the icon. The tests after each placement push it out of the way
    // if it does not.
    switch (relation) {
    case kImageAboveText:
        ptIcon.y = vIcon == BS_TOP ? rc.top : vIcon == BS_BOTTOM ? rc.bottom - caption.cy - icon.cy
                                                                : (rc.top + rc.bottom - caption.cy - icon.cy) / 2;
        ptText.y = std::max(int(ptText.y), int(ptIcon.y + icon.cy));
        break;
    // When the icon comes second its gap lies before the picture, so it is added to the position.
    // In a height of 60 with a caption of 16, a picture of 16 and a gap of 4, centring gives (60 +
    // 16 - 20) / 2 + 4 = 32. The text, centred at 22, would reach into the icon and is moved up to
    // 12.
    case kTextAboveImage:
        ptIcon.y = (vIcon == BS_TOP ? rc.top + caption.cy : vIcon == BS_BOTTOM ? rc.bottom - icon.cy
                                                           : (rc.top + rc.bottom + caption.cy - icon.cy) / 2)
            + imageGap;
        if (ptText.y + imageGap + caption.cy > ptIcon.y)
            ptText.y = ptIcon.y - imageGap - caption.cy;
        break;
    // In a width of 100 with a caption of 40, a picture of 16 and a gap of 4, the icon starts at
    // (100 - 40 - 20) / 2 = 20. The text would be centred at 30 but is moved to 40, so the block
    // covers 20 to 80.
    case kImageBeforeText:
        ptIcon.x = hIcon == BS_LEFT ? rc.left : hIcon == BS_RIGHT ? rc.right - caption.cx - icon.cx
                                                                 : (rc.left + rc.right - caption.cx - icon.cx) / 2;
        ptText.x = std::max(int(ptText.x), int(ptIcon.x + icon.cx));
        break;
    // Mirror image of the stacked case with the text first: the gap goes before the picture, and
    // the text is pulled left if it would come closer than that.
    case kTextBeforeImage:
        ptIcon.x = (hIcon == BS_LEFT ? rc.left + caption.cx : hIcon == BS_RIGHT ? rc.right - icon.cx
                                                             : (rc.left + rc.right + caption.cx - icon.cx) / 2)
            + imageGap;
        if (ptText.x + imageGap + caption.cx > ptIcon.x)
            ptText.x = ptIcon.x - imageGap - caption.cx;
        break;
    default:
        break;
    }
    if (lpCaption != nullptr)
        ::SetRect(lpCaption, ptText.x, ptText.y, ptText.x + caption.cx, ptText.y + caption.cy);
    if (pFlags != nullptr)
        *pFlags = flags;
    if (lpIcon != nullptr)
        ::SetRect(lpIcon, ptIcon.x, ptIcon.y, ptIcon.x + icon.cx, ptIcon.y + icon.cy);
}

// ---- Content ---------------------------------------------------------------------------

void CKitButtonTheme::DrawPushButtonText(CDC* pDC, CKitButton* pButton)
{
    // An empty caption ends the work here, before any measuring.
    CString text;
    pButton->GetButtonText(text);
    if (text.IsEmpty())
        return;
    CRect rc;
    UINT flags = 0;
    CalcLayout(pDC, pButton, &rc, &flags, nullptr);
    if (OffsetForState(pButton))
        rc.OffsetRect(1, 1);
    ::SetTextColor(pDC->m_hDC, GetTextColor(pButton));
    // CalcLayout has already given the context the button's font, so here just the text colour is
    // passed. Setting it on each paint lets the markup follow the enabled state.
    if (pButton->m_pMarkupElement != nullptr) {
        SetMarkupDefaultFont(pButton->m_pMarkupContext, nullptr, GetTextColor(pButton));
        RenderMarkup(pButton->m_pMarkupElement, pDC->m_hDC, &rc);
        return;
    }
    // Added after the layout, since hiding the underline does not change the text's size.
    if (AccelHidden(pButton))
        flags |= DT_HIDEPREFIX;
    ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &rc, flags);
}

// Draws the picture of a push button at the place CalcLayout gives it. An image size of zero means
// there is no picture.
void CKitButtonTheme::DrawIcon(CDC* pDC, CKitButton* pButton)
{
    const CSize size = pButton->GetImageSize();
    if (size == CSize(0, 0))
        return;
    CRect rc;
    CalcLayout(pDC, pButton, nullptr, nullptr, &rc);
    // The top-left corner is enough: the rectangle may include the gap to the text, so its size
    // must not be used for drawing.
    CPoint pt = rc.TopLeft();
    if (OffsetForState(pButton))
        pt.Offset(1, 1);
    CKitImageManagerIcon* pIcon = pButton->GetIconObject();
    HICON hNormal = pIcon != nullptr ? pIcon->GetNormalIcon().GetIcon() : nullptr;
    // The toolbar path needs an icon handle. Buttons with another kind of image, or without a
    // normal icon, draw themselves here even in the toolbar look.
    if (!m_bToolbarLook || hNormal == nullptr) {
        pButton->DrawImage(pDC, CRect(pt, size));
        return;
    }
    // The toolbar look draws the icon handles as toolbars do: the normal
    // one at its own size (embossed when disabled), the pressed or hot one
    // at the normal one's size.
    HDC hDC = pDC->m_hDC;
    const BOOL pushed = pButton->IsPushed();
    if (!pButton->IsWindowEnabled()) {
        ::DrawStateW(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hNormal), 0, pt.x, pt.y, 0, 0,
            DST_ICON | DSS_DISABLED);
    } else if (!pButton->IsHighlighted() && !pushed && !pButton->GetChecked()) {
        ::DrawStateW(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hNormal), 0, pt.x, pt.y, 0, 0,
            DST_ICON | DSS_NORMAL);
    } else {
        // A pushed button uses the pressed icon; one that is hot or just checked uses the hot one.
        // If that handle is missing, the normal icon stands in. The normal icon's extent is passed
        // so that the picture does not change size between states.
        HICON hState = (pushed ? pIcon->GetPressedIcon() : pIcon->GetHotIcon()).GetIcon();
        const CSize natural = pIcon->GetNormalIcon().GetExtent();
        ::DrawStateW(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hState != nullptr ? hState : hNormal), 0, pt.x,
            pt.y, natural.cx, natural.cy, DST_ICON | DSS_NORMAL);
    }
}

// Draws the arrow of a drop-down button. With neither text nor image the arrow is centred in the
// whole button; otherwise it gets the rightmost 16 pixels inside the border gap.
void CKitButtonTheme::DrawDropDownGlyph(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    pButton->GetButtonRect(&rc);
    rc.DeflateRect(pButton->GetBorderGap(), pButton->GetBorderGap());
    CString text;
    pButton->GetButtonText(text);
    if (!text.IsEmpty() || pButton->GetImageSize() != CSize(0, 0))
        rc.left = rc.right - 16;
    if (OffsetForState(pButton))
        rc.OffsetRect(1, 1);
    int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    const BOOL enabled = pButton->IsWindowEnabled();
    const COLORREF clr = KitColor(enabled ? 18 : 17);
    switch (pButton->GetPushButtonStyle()) {
    // Style 1 points down, style 2 points right. For a strip from 80 to 96 the centre is 88, so
    // the downward triangle spans 84 to 92 and is 4 high.
    case 1:
        KitDrawTriangle(pDC, CPoint(cx - 4, cy - 2), CPoint(cx + 4, cy - 2), CPoint(cx, cy + 2), clr);
        break;
    case 2:
        KitDrawTriangle(pDC, CPoint(cx - 2, cy - 4), CPoint(cx - 2, cy + 4), CPoint(cx + 2, cy), clr);
        break;
    // The separator takes the two left columns of the strip, so the arrow moves one pixel to the
    // right: in a strip from 80 to 96 the free part is 82 to 96, with its centre at 89.
    case 3: {
        ++cx;
        KitDrawTriangle(pDC, CPoint(cx - 4, cy - 2), CPoint(cx + 4, cy - 2), CPoint(cx, cy + 2), clr);
        COLORREF separator = !enabled ? KitColor(17)
            : UseVisualStyle(pButton) ? ::GetSysColor(COLOR_BTNSHADOW) : COLORREF(m_crBorderShadow);
        // A dark and a light column side by side look like an engraved groove.
        pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), separator);
        pDC->FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
    }
    default:
        break;
    }
}

// Draws the content of check boxes, radio buttons and group boxes: a bitmap, an icon, markup or
// plain text. The content is measured, aligned in the part's rectangle and drawn, and the focus
// rectangle is then fitted around it. If there is no content the method returns early, without a
// focus rectangle.
void CKitButtonTheme::DrawButtonText(CDC* pDC, CKitButton* pButton)
{
    ::SetTextColor(pDC->m_hDC, GetTextColor(pButton));
    const int kind = pButton->GetButtonKind();
    const int part = (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) ? partRadioText
        : kind == BS_GROUPBOX ? partGroupText : partCheckText;
    CRect rcCaption;
    CalcRect(pDC, pButton, &rcCaption, part);
    const DWORD style = pButton->GetStyle();
    const UINT align = pButton->GetTextAlignment();
    CSize content(0, 0);
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    CString text;
    // DT_NOCLIP lets text run past its rectangle instead of being cut; the measured size still
    // decides where it starts.
    UINT flags = (style & BS_MULTILINE) ? (DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP) : (DT_SINGLELINE | DT_NOCLIP);
    if (style & BS_BITMAP) {
        bitmap = reinterpret_cast<HBITMAP>(pButton->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
        if (bitmap == nullptr)
            return;
        BITMAP info = {};
        ::GetObjectW(bitmap, sizeof(info), &info);
        content = CSize(info.bmWidth, info.bmHeight);
    } else if (style & BS_ICON) {
        icon = reinterpret_cast<HICON>(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON));
        if (icon == nullptr)
            return;
        // Icons are drawn at 16 by 16 here, whatever their own size.
        content = CSize(16, 16);
    } else {
        pButton->GetButtonText(text);
        if (text.IsEmpty())
            return;
        if (pButton->m_pMarkupElement != nullptr) {
            const SIZE size = MeasureMarkup(pButton->m_pMarkupElement, rcCaption.Width(), rcCaption.Height());
            content = CSize(size.cx, size.cy);
        } else {
            // The width of the caption area limits wrapping; the height starts at 0 and
            // DT_CALCRECT fills it in.
            CRect calc(0, 0, rcCaption.Width(), 0);
            ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &calc, flags | DT_CALCRECT);
            content = calc.Size();
        }
    }
    CPoint pt;
    // Sets the position and the matching DT_ flags together: bitmaps, icons and markup use the
    // position, single-line text uses the flags.
    switch (align & BS_CENTER) {
    case BS_RIGHT: pt.x = rcCaption.right - content.cx; flags |= DT_RIGHT; break;
    case BS_CENTER: pt.x = (rcCaption.left + rcCaption.right - content.cx) / 2; flags |= DT_CENTER; break;
    default: pt.x = rcCaption.left; break;
    }
    switch (align & BS_VCENTER) {
    case BS_BOTTOM: pt.y = rcCaption.bottom - content.cy; flags |= DT_BOTTOM; break;
    case BS_VCENTER: pt.y = (rcCaption.top + rcCaption.bottom - content.cy) / 2; flags |= DT_VCENTER; break;
    default: pt.y = rcCaption.top; break;
    }
    CRect rcMeasured(pt, content);
    if (bitmap != nullptr) {
        ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, pt.x, pt.y, content.cx,
            content.cy, DST_BITMAP);
    } else if (icon != nullptr) {
        ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, pt.x, pt.y, content.cx,
            content.cy, DST_ICON);
    } else if (pButton->m_pMarkupElement != nullptr) {
        // Reads back the colour set on the DC at the top of the method, so markup and plain text
        // look alike when disabled.
        SetMarkupDefaultFont(pButton->m_pMarkupContext, nullptr, ::GetTextColor(pDC->m_hDC));
        RenderMarkup(pButton->m_pMarkupElement, pDC->m_hDC, &rcMeasured);
    } else {
        if (pButton->GetExStyle() & WS_EX_RTLREADING)
            flags |= DT_RTLREADING;
        if (AccelHidden(pButton))
            flags |= DT_HIDEPREFIX;
        // DT_VCENTER and DT_BOTTOM work just with DT_SINGLELINE. Multi-line text is therefore
        // drawn in the measured rectangle, which is already in place, while a single line is
        // aligned by the flags within the full caption area.
        CRect rcDraw = (style & BS_MULTILINE) ? rcMeasured : rcCaption;
        ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &rcDraw, flags);
    }
    // Here the focus rectangle hugs the content, not the button. With content 50 wide at 16, a
    // border of 1 and an edge of 2, it runs from 15 to 67, one pixel beyond each side, and it is
    // held inside the button.
    if (::GetFocus() == pButton->m_hWnd && pButton->GetShowFocus() && !FocusHidden(pButton)) {
        CRect rcButton;
        pButton->GetButtonRect(&rcButton);
        CRect rcFocus;
        rcFocus.left = std::max(int(pt.x - m_cxBorder), int(rcButton.left));
        rcFocus.top = std::max(int(pt.y - m_cyBorder), int(rcButton.top));
        rcFocus.right = std::min(int(rcButton.right), int(rcFocus.left + content.cx + m_cxEdge));
        rcFocus.bottom = std::min(int(rcButton.bottom), int(rcFocus.top + content.cy + m_cyEdge));
        ::SetTextColor(pDC->m_hDC, KitColor(18));
        ::SetBkColor(pDC->m_hDC, KitColor(5));
        ::DrawFocusRect(pDC->m_hDC, &rcFocus);
    }
}

// ---- Marks and group boxes ----------------------------------------------------------------

namespace {

// State within one group of four: 1 normal, 2 hot, 3 pressed, 4 disabled. Here pressed is tested
// before hot, so a mark being clicked shows pressed while the mouse is over it.
int MarkState(CKitButton* pButton)
{
    if (!pButton->IsWindowEnabled())
        return 4;
    if (pButton->IsPushed())
        return 3;
    if (pButton->IsHighlighted())
        return 2;
    return 1;
}

// Guards the third state: a check value of 2 on a two-state button is then drawn as an ordinary
// check.
bool IsThreeState(CKitButton* pButton)
{
    const int kind = pButton->GetButtonKind();
    return kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// Draws a classic check or radio mark with the platform's frame control.
void DrawClassicMark(CDC* pDC, CKitButton* pButton, const RECT& rc, UINT nKind, BOOL bFlat, UINT nExtra)
{
    // The flags add up, so a disabled checked box keeps its tick and is drawn grey.
    UINT flags = nKind | nExtra;
    if (bFlat)
        flags |= DFCS_FLAT;
    if (pButton->GetChecked())
        flags |= DFCS_CHECKED;
    if (!pButton->IsWindowEnabled())
        flags |= DFCS_INACTIVE;
    if (pButton->IsPushed())
        flags |= DFCS_PUSHED;
    // DrawFrameControl takes a writable rectangle, so a copy is passed and the caller's stays
    // intact.
    RECT mark = rc;
    ::DrawFrameControl(pDC->m_hDC, &mark, DFC_BUTTON, flags);
}

} // namespace

void CKitButtonTheme::DrawCheckMark(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    CalcRect(pDC, pButton, &rc, partCheckMark);
    const int checked = pButton->GetChecked();
    if (UseVisualStyle(pButton)) {
        // The theme numbers check box states in groups of four: 1 to 4 unchecked, 5 to 8 checked,
        // 9 to 12 mixed. A hot box in the third state is 2 + 4 + 4 = 10.
        int state = MarkState(pButton);
        if (checked)
            state += 4;
        if (checked == 2 && IsThreeState(pButton))
            state += 4;
        m_themeButton->DrawThemeBackground(pDC->m_hDC, BP_CHECKBOX, state, &rc, nullptr);
        return;
    }
    DrawClassicMark(pDC, pButton, rc, DFCS_BUTTONCHECK, m_bFlatGlyphs,
        checked == 2 && IsThreeState(pButton) ? DFCS_BUTTON3STATE : 0);
}

void CKitButtonTheme::DrawRadioMark(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    CalcRect(pDC, pButton, &rc, partRadioMark);
    const int checked = pButton->GetChecked();
    if (UseVisualStyle(pButton)) {
        // Radio buttons have two groups, 1 to 4 and 5 to 8. Any non-zero check value selects the
        // second, so the state cannot run past 8.
        int state = MarkState(pButton);
        if (checked)
            state += 4;
        m_themeButton->DrawThemeBackground(pDC->m_hDC, BP_RADIOBUTTON, state, &rc, nullptr);
        return;
    }
    DrawClassicMark(pDC, pButton, rc, DFCS_BUTTONRADIO, m_bFlatGlyphs, 0);
}

// Draws the frame with a hole for the caption, which DrawButtonText fills in afterwards. The hole
// comes from clipping, not from painting over the line, so the parent's background stays visible
// behind the text.
void CKitButtonTheme::DrawGroupBox(CDC* pDC, CKitButton* pButton)
{
    CRect frame, caption;
    CalcRect(pDC, pButton, &frame, partGroupFrame);
    CalcRect(pDC, pButton, &caption, partGroupText);
    // The caption rectangle has both margins on one side of the text. Moving it by one edge width
    // puts half of that space at each end.
    if (IsRightAligned(pButton->GetTextAlignment()))
        caption.OffsetRect(m_cxEdge, 0);
    else
        caption.OffsetRect(-m_cxEdge, 0);
    pDC->ExcludeClipRect(&caption);
    // Style 1 is a heading with a single line along the top instead of a box.
    if (pButton->GetGroupBoxStyle() == 1) {
        if (UseVisualStyle(pButton)) {
            // The system shadow colour is in place before the theme is asked for its own border
            // colour.
            COLORREF clr = ::GetSysColor(COLOR_BTNSHADOW);
            m_themeButton->GetThemeColor(BP_GROUPBOX, 1, TMT_BORDERCOLORHINT, &clr);
            pDC->FillSolidRect(frame.left, frame.top, frame.Width(), 1, clr);
        } else {
            ::DrawEdge(pDC->m_hDC, &frame, EDGE_ETCHED, BF_TOP | (m_bFlatGlyphs ? BF_FLAT | BF_MONO : 0));
        }
    } else if (UseVisualStyle(pButton)) {
        m_themeButton->DrawThemeBackground(pDC->m_hDC, BP_GROUPBOX, pButton->IsWindowEnabled() ? 1 : 2, &frame,
            nullptr);
    } else {
        ::DrawEdge(pDC->m_hDC, &frame, EDGE_ETCHED, BF_RECT | (m_bFlatGlyphs ? BF_FLAT | BF_MONO : 0));
    }
    // The exclusion must be lifted before the caption is drawn, or the text would be clipped away
    // in the very place kept free for it.
    pDC->SelectClipRgn(nullptr);
}

// ---- Flat ------------------------------------------------------------------------------------

CKitButtonFlatTheme::CKitButtonFlatTheme()
{
    m_nThemeId = 1;
    m_bFlatGlyphs = TRUE;
}

// Paints the same face and frames whether the button is hot, pushed or checked; a press shows
// through the content, which OffsetForState moves. A default button has the outer frame twice.
void CKitButtonFlatTheme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    if (!BeginBackground(pDC, pButton, rc))
        return;
    pDC->FillSolidRect(&rc, pButton->GetButtonBackColor());
    const COLORREF frame = KitColor(6);
    if (pButton->GetButtonKind() == BS_DEFPUSHBUTTON) {
        FrameSolid(pDC, rc, frame);
        rc.DeflateRect(1, 1);
    }
    FrameSolid(pDC, rc, frame);
    rc.DeflateRect(1, 1);
    FrameSolid(pDC, rc, KitColor(5));
}

// ---- Ultra-flat --------------------------------------------------------------------------

CKitButtonUltraFlatTheme::CKitButtonUltraFlatTheme() : m_bHiglightButtons(TRUE)
{
    m_nThemeId = 2;
    m_cxFocusInset = 3;
    m_bFlatGlyphs = TRUE;
}

// Derives the hot, pushed and checked colours from the button's own background. A null button is
// allowed and falls back to the system button face. The base version must run first, as it reloads
// the system colours used here.
void CKitButtonUltraFlatTheme::RefreshMetrics(CKitButton* pButton)
{
    CKitButtonTheme::RefreshMetrics(pButton);
    const COLORREF back = pButton != nullptr ? pButton->GetButtonBackColor() : ::GetSysColor(COLOR_BTNFACE);
    m_crBack.SetStandardValue(back);
    m_crBackPushed.SetStandardValue(KitBlendColors(KitColor(16), back, 50));
    const COLORREF hot = KitBlendColors(back, KitColor(5), 30);
    m_crBackHighlight.SetStandardValue(hot);
    const COLORREF c30 = KitColor(30), c5 = KitColor(5);
    // Mixes one colour channel from a tenth of the hot colour, half of c30 and four tenths of c5.
    // Values of 200, 240 and 255 give 20 + 120 + 102 = 242. Three channels of 255 give 254, so the
    // sum fits in a byte.
    auto channel = [&](int shift) {
        return int((hot >> shift) & 0xFF) / 10 + int((c30 >> shift) & 0xFF) / 2 + int(((c5 >> shift) & 0xFF) * 0.4);
    };
    m_crBackChecked.SetStandardValue(RGB(channel(0) & 0xFF, channel(8) & 0xFF, channel(16) & 0xFF));
    // Both border colours are equal in this look, so the frame does not change when the button
    // becomes hot. Derived themes that set them apart get a visible change from the same drawing
    // code.
    m_crBorderShadow.SetStandardValue(KitColor(16));
    m_crBorderLight.SetStandardValue(KitColor(16));
}

void CKitButtonUltraFlatTheme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    if (!BeginBackground(pDC, pButton, rc))
        return;
    const BOOL pushed = pButton->IsPushed();
    const BOOL checked = pButton->GetChecked();
    // Ids 4 and 5 are the Office XP and 2003 looks, which share this method but do not mark the
    // default button with an extra frame.
    if (m_nThemeId != 4 && m_nThemeId != 5 && pButton->GetButtonKind() == BS_DEFPUSHBUTTON) {
        FrameSolid(pDC, rc, m_crBorderShadow);
        rc.DeflateRect(1, 1);
    }
    // Hot is tested first, so a checked button under the mouse takes the pushed colour, and the
    // checked colour shows just when the mouse is elsewhere.
    if (pButton->IsHighlighted()) {
        pDC->FillSolidRect(&rc, (pushed || checked) ? m_crBackPushed : m_crBackHighlight);
    } else if (pushed) {
        pDC->FillSolidRect(&rc, m_crBackPushed);
    } else if (checked) {
        pDC->FillSolidRect(&rc, m_crBackChecked);
    } else {
        // At rest the button's own background colour is used, except in the two Office looks,
        // which have a fixed face colour. The rest state also has its own border colour and
        // returns before the active frame is drawn.
        pDC->FillSolidRect(&rc, m_nThemeId == 4 || m_nThemeId == 5 ? COLORREF(m_crBack) : pButton->GetButtonBackColor());
        FrameSolid(pDC, rc, m_crBorderShadow);
        return;
    }
    FrameSolid(pDC, rc, m_crBorderLight);
}

// Draws the box and tick by hand so that they can take the theme's hot and pushed colours, which
// the system's frame control cannot show.
void CKitButtonUltraFlatTheme::DrawCheckMark(CDC* pDC, CKitButton* pButton)
{
    if (UseVisualStyle(pButton)) {
        CKitButtonTheme::DrawCheckMark(pDC, pButton);
        return;
    }
    CRect rc;
    CalcRect(pDC, pButton, &rc, partCheckMark);
    const BOOL enabled = pButton->IsWindowEnabled();
    const BOOL hot = pButton->IsHighlighted(), pushed = pButton->IsPushed();
    const int checked = pButton->GetChecked();
    if (!enabled) {
        pDC->FillSolidRect(&rc, KitColor(15));
        FrameSolid(pDC, rc, KitColor(35));
    } else {
        pDC->FillSolidRect(&rc, GetMarkFillColor(hot, pushed));
        FrameSolid(pDC, rc, (hot || pushed) ? COLORREF(m_crBorderLight) : COLORREF(m_crBorderShadow));
    }
    if (checked) {
        // The grey tick serves both a disabled box and the third state.
        const COLORREF clr = KitColor((!enabled || checked == 2) ? 35 : 18);
        const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
        // On a mirrored DC the x axis runs the other way and would flip the tick. Negating the x
        // offsets cancels that, so its long stroke points to the upper right in both layouts.
        const int mirror = GetDCLayout(pDC->m_hDC) != 0 ? -1 : 1;
        CKitPenDC pen(pDC->m_hDC, clr);
        // Three copies, each one pixel lower, make a thick tick. In a 13-pixel box at 0 the centre
        // is 6, so the first runs from (3, 5) down to (5, 7) and up towards (10, 2).
        for (int i = 0; i < 3; ++i) {
            ::MoveToEx(pDC->m_hDC, cx - 3 * mirror, cy + i - 1, nullptr);
            ::LineTo(pDC->m_hDC, cx - 1 * mirror, cy + i + 1);
            ::LineTo(pDC->m_hDC, cx + 4 * mirror, cy + i - 4);
        }
    }
}

void CKitButtonUltraFlatTheme::DrawRadioMark(CDC* pDC, CKitButton* pButton)
{
    if (UseVisualStyle(pButton)) {
        CKitButtonTheme::DrawRadioMark(pDC, pButton);
        return;
    }
    CRect rc;
    CalcRect(pDC, pButton, &rc, partRadioMark);
    const BOOL enabled = pButton->IsWindowEnabled();
    const BOOL hot = pButton->IsHighlighted(), pushed = pButton->IsPushed();
    const int checked = pButton->GetChecked();
    COLORREF edge, fill;
    if (!enabled) {
        fill = KitColor(51);
        edge = KitColor(35);
    } else {
        fill = GetMarkFillColor(hot, pushed);
        // With highlighting switched off the edge keeps its rest colour even when the mouse is
        // over it.
        edge = m_bHiglightButtons && (hot || pushed) ? COLORREF(m_crBorderLight) : COLORREF(m_crBorderShadow);
    }
    DrawRoundMark(pDC, rc.left, rc.top, rc.right, rc.bottom, edge, fill);
    if (checked) {
        // Edge and fill are the same colour, which gives a solid dot. It is 5 pixels wide at a
        // fixed offset of 4, so it is centred in a mark of 13; another mark size would need other
        // numbers.
        const COLORREF dot = KitColor((!enabled || checked == 2) ? 35 : 18);
        DrawRoundMark(pDC, rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9, dot, dot);
    }
}

// Fill of a check or radio mark. With highlighting on, hot or pushed alone gives the hot colour
// and both together the pushed one. With it off, a change is seen just while the button is pressed
// with the mouse over it.
COLORREF CKitButtonUltraFlatTheme::GetMarkFillColor(BOOL bHot, BOOL bPushed) const
{
    if (!m_bHiglightButtons)
        return bHot && bPushed ? KitColor(15) : KitColor(5);
    return bHot && bPushed ? COLORREF(m_crBackPushed) : (bHot || bPushed) ? COLORREF(m_crBackHighlight) : KitColor(5);
}

void CKitButtonUltraFlatTheme::DrawRoundMark(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrEdge,
    COLORREF clrFill)
{
    FillAntialiasedDisc(pDC, left, top, right, bottom, clrEdge, clrFill);
}

// Same clipping order as the base group box, but with a plain one-pixel line in the shadow colour
// in place of the etched edge.
void CKitButtonUltraFlatTheme::DrawGroupBox(CDC* pDC, CKitButton* pButton)
{
    if (UseVisualStyle(pButton)) {
        CKitButtonTheme::DrawGroupBox(pDC, pButton);
        return;
    }
    CRect frame, caption;
    CalcRect(pDC, pButton, &frame, partGroupFrame);
    CalcRect(pDC, pButton, &caption, partGroupText);
    if (IsRightAligned(pButton->GetTextAlignment()))
        caption.OffsetRect(m_cxEdge, 0);
    else
        caption.OffsetRect(-m_cxEdge, 0);
    pDC->ExcludeClipRect(&caption);
    if (pButton->GetGroupBoxStyle() == 1)
        pDC->FillSolidRect(frame.left, frame.top, frame.Width(), 1, m_crBorderShadow);
    else
        FrameSolid(pDC, frame, m_crBorderShadow);
    pDC->SelectClipRgn(nullptr);
}

// ---- Office 2000 -------------------------------------------------------------------------

CKitButtonOffice2000Theme::CKitButtonOffice2000Theme()
{
    m_nThemeId = 3;
    m_cxFocusInset = 2;
    // Keeps the marks from lighting up under the mouse; see GetMarkFillColor and DrawRadioMark.
    m_bHiglightButtons = FALSE;
}

void CKitButtonOffice2000Theme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    CRect rc;
    if (!BeginBackground(pDC, pButton, rc))
        return;
    const BOOL pushed = pButton->IsPushed() || pButton->GetChecked();
    pDC->FillSolidRect(&rc, pButton->GetButtonBackColor());
    // A single bevel line: light at the top left when up, and the two colours swapped when pushed
    // or checked.
    if (pushed)
        pDC->Draw3dRect(&rc, m_crBorderShadow, m_crBorderHilite);
    else
        pDC->Draw3dRect(&rc, m_crBorderHilite, m_crBorderShadow);
}

// ---- Office XP ----------------------------------------------------------------------------

CKitButtonOfficeXPTheme::CKitButtonOfficeXPTheme()
{
    m_nThemeId = 4;
    // In this look a press is shown by colour, so the caption and icon stay where they are.
    m_bOffsetHiliteText = FALSE;
    m_cxFocusInset = 2;
}

// Replaces the whole set of blended colours with fixed palette entries. The inherited version must
// run first, or it would overwrite them.
void CKitButtonOfficeXPTheme::RefreshMetrics(CKitButton* pButton)
{
    CKitButtonUltraFlatTheme::RefreshMetrics(pButton);
    m_crBack.SetStandardValue(KitColor(30));
    m_crBackPushed.SetStandardValue(KitColor(33));
    m_crBackHighlight.SetStandardValue(KitColor(31));
    m_crBorderShadow.SetStandardValue(KitColor(16));
    m_crBorderLight.SetStandardValue(KitColor(32));
    m_crBackChecked.SetStandardValue(KitColor(36));
}

void CKitButtonOfficeXPTheme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    CKitButtonUltraFlatTheme::DrawButtonBackground(pDC, pButton);
}

// ---- Office 2003 ---------------------------------------------------------------------------

CKitButtonOffice2003Theme::CKitButtonOffice2003Theme() : m_bLunaTheme(FALSE)
{
    m_nThemeId = 5;
}

// Starts from the Office XP colours and replaces them if KitSystemTheme reports a known colour
// scheme. The active colours are common to the schemes; the face and borders depend on the kind.
// With 0 the inherited colours stay in use.
void CKitButtonOffice2003Theme::RefreshMetrics(CKitButton* pButton)
{
    CKitButtonOfficeXPTheme::RefreshMetrics(pButton);
    const int kind = KitSystemTheme();
    if (kind != 0) {
        m_crBackHighlight.SetStandardValue(RGB(255, 238, 194));
        m_crBackPushed.SetStandardValue(RGB(254, 128, 62));
        m_crBackChecked.SetStandardValue(RGB(255, 192, 111));
        switch (kind) {
        case 2:
            m_crBack.SetStandardValue(RGB(197, 212, 159));
            m_crBorderShadow.SetStandardValue(RGB(164, 185, 127));
            m_crBorderLight.SetStandardValue(RGB(63, 93, 56));
            break;
        case 3:
            m_crBack.SetStandardValue(RGB(192, 192, 211));
            m_crBorderShadow.SetStandardValue(RGB(165, 172, 178));
            m_crBorderLight.SetStandardValue(RGB(75, 75, 11));
            break;
        default:
            m_crBack.SetStandardValue(RGB(169, 199, 240));
            m_crBorderShadow.SetStandardValue(RGB(127, 157, 185));
            m_crBorderLight.SetStandardValue(RGB(0, 0, 128));
            break;
        }
    }
    // Recorded on each refresh so that drawing uses gradients just when the matching colours were
    // loaded.
    m_bLunaTheme = kind != 0;
}

void CKitButtonOffice2003Theme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    if (!m_bLunaTheme) {
        CKitButtonOfficeXPTheme::DrawButtonBackground(pDC, pButton);
        return;
    }
    CRect rc;
    if (!BeginBackground(pDC, pButton, rc))
        return;
    const BOOL pushed = pButton->IsPushed();
    const BOOL checked = pButton->GetChecked();
    const BOOL hot = pButton->IsHighlighted();
    // Picks the gradient by state, with -1 for a button at rest. Hot is tested before checked, so
    // a checked button under the mouse takes the hot gradient, unlike in the Office XP look, where
    // it takes the pushed colour.
    int gradient = -1;
    if (hot && pushed)
        gradient = 8;
    else if (hot)
        gradient = 9;
    else if (pushed)
        gradient = 8;
    else if (checked)
        gradient = 7;
    if (gradient < 0) {
        pDC->FillSolidRect(&rc, m_crBack);
        FrameSolid(pDC, rc, m_crBorderShadow);
        return;
    }
    KitGradientFill(pDC, &rc, KitColorGradient(gradient), FALSE);
    FrameSolid(pDC, rc, m_crBorderLight);
}

// ---- Skin ---------------------------------------------------------------------------------

CKitButtonResourceTheme::CKitButtonResourceTheme()
{
    m_nThemeId = 7;
    m_cxFocusInset = 2;
}

void CKitButtonResourceTheme::RefreshMetrics(CKitButton* pButton)
{
    CKitButtonUltraFlatTheme::RefreshMetrics(pButton);
    // Replaces the shadow colour that the ultra-flat refresh has just set. The inherited group box
    // frame is drawn with it.
    m_crBorderShadow.SetStandardValue(KitSkinColor(L"Controls", L"GroupBoxFrame", COLORREF(-1)));
}

void CKitButtonResourceTheme::DrawButtonBackground(CDC* pDC, CKitButton* pButton)
{
    // Without a skin picture the button falls back to the classic 3D background, not to the
    // ultra-flat one it derives from.
    if (!KitHasSkinImage(L"PUSHBUTTON")) {
        CKitButtonTheme::DrawButtonBackground(pDC, pButton);
        return;
    }
    // The rule every theme keeps: a flat button at rest draws nothing, and
    // the visual style replaces the picture when the button uses it.
    CRect rc;
    if (!BeginBackground(pDC, pButton, rc))
        return;
    const BOOL pushed = pButton->IsPushed(), checked = pButton->GetChecked(), hot = pButton->IsHighlighted();
    // Index of the picture in a strip of five: 0 normal, 1 hot, 2 pressed, 3 disabled, 4 default.
    // A checked button looks pressed until the mouse is over it, and then shows hot.
    int state;
    if (!pButton->IsWindowEnabled())
        state = 3;
    else if (pushed || (checked && !hot))
        state = 2;
    else if (hot)
        state = 1;
    else
        state = pButton->GetButtonKind() == BS_DEFPUSHBUTTON ? 4 : 0;
    const RECT margins = {4, 4, 4, 4};
    KitDrawSkinPart(pDC, L"PUSHBUTTON", rc, state, 5, margins, RGB(255, 0, 255));
}

// Draws a check or radio mark from a skin strip and returns TRUE. FALSE means nothing was drawn,
// because the visual style is in use or the picture is missing, and the caller must draw the mark
// another way.
BOOL CKitButtonResourceTheme::DrawSkinMark(CDC* pDC, CKitButton* pButton, LPCWSTR lpszImage, int nPart,
    int nStates, int nThirdStep)
{
    if (UseVisualStyle(pButton) || !KitHasSkinImage(lpszImage))
        return FALSE;
    CRect rc;
    CalcRect(pDC, pButton, &rc, nPart);
    const BOOL hot = pButton->IsHighlighted(), pushed = pButton->IsPushed();
    // The strip has groups of four: normal, hot, pressed, disabled. A button that is pushed while
    // the mouse is off it shows normal. The check value then moves to a later group: a hot box in
    // the third state with a step of 8 is picture 1 + 8 = 9.
    int state = !pButton->IsWindowEnabled() ? 3 : (hot && pushed) ? 2 : hot ? 1 : 0;
    const int checked = pButton->GetChecked();
    if (checked == 1)
        state += 4;
    else if (checked == 2)
        state += nThirdStep;
    const RECT none = {0, 0, 0, 0};
    KitDrawSkinPart(pDC, lpszImage, rc, state, nStates, none, RGB(255, 0, 255));
    return TRUE;
}

void CKitButtonResourceTheme::DrawCheckMark(CDC* pDC, CKitButton* pButton)
{
    // Twelve pictures make three groups of four, and the third state starts at 8. If the skin
    // cannot be used, the mark is drawn by the base theme, passing over the ultra-flat version.
    if (!DrawSkinMark(pDC, pButton, L"TOOLBARBUTTONCHECKBOX", partCheckMark, 12, 8))
        CKitButtonTheme::DrawCheckMark(pDC, pButton);
}

void CKitButtonResourceTheme::DrawRadioMark(CDC* pDC, CKitButton* pButton)
{
    // A radio button has no third state of its own: any check shows checked.
    if (!DrawSkinMark(pDC, pButton, L"TOOLBARBUTTONRADIOBUTTON", partRadioMark, 8, 4))
        CKitButtonTheme::DrawRadioMark(pDC, pButton);
}
