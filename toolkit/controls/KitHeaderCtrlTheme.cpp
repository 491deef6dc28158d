// KitHeaderCtrlTheme.cpp: the header themes (see KitHeaderCtrlTheme.h).
#include "toolkit/controls/KitHeaderCtrlTheme.h"

#include <vector>
#include <vssym32.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitHeaderCtrl.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {

// a - (a - b) * f per channel, truncated towards zero.
COLORREF Mix(COLORREF a, COLORREF b, double f)
{
    // Works on one 8-bit channel at a time. With a = 200, b = 100 and f = 0.25 the result is 200 -
    // 25 = 175; f = 0 gives a and f = 1 gives b.
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return int(ca - (ca - cb) * f);
    };
    return RGB(channel(0), channel(8), channel(16));
}

} // namespace

// ---- CKitHeaderCtrlTheme ------------------------------------------------------------

CKitHeaderCtrlTheme::CKitHeaderCtrlTheme()
    : m_nSortSpacing(10), m_dwDrawStyle(7), m_bUseVisualStyles(FALSE), m_nTextMargin(6), m_nTextTop(0),
      m_nArrowWidth(8), m_nArrowHeight(7), m_clrText(0), m_clrFace(0), m_clrShadow(0), m_clrDarkShadow(0),
      m_clrHighlight(0), m_themeHeader(new CKitWinThemeWrapper()), m_rcText(), m_nTextHeight(0)
{
    m_nThemeId = 0;
    // The point -1, -1 stands for no arrow drawn. DrawHeader sets it again at the start of each
    // pass.
    for (POINT& pt : m_ptLastArrow)
        pt = {-1, -1};
}

CKitHeaderCtrlTheme::~CKitHeaderCtrlTheme()
{
    delete m_themeHeader;
}

void CKitHeaderCtrlTheme::Line(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    // LineTo leaves out the end point, so a line from y 1 to B - 1 covers the rows 1 to B - 2. The
    // callers' coordinates count on this.
    CKitPenDC pen(hDC, clr);
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

void CKitHeaderCtrlTheme::Frame3d(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    CDC* pDC = CDC::FromHandle(hDC);
    pDC->Draw3dRect(&rc, clrTopLeft, clrBottomRight);
}

void CKitHeaderCtrlTheme::RefreshMetrics(CKitHeaderCtrl*)
{
    m_clrText = KitColor(18);
    m_clrFace = KitColor(15);
    m_clrShadow = KitColor(16);
    m_clrDarkShadow = KitColor(21);
    m_clrHighlight = KitColor(20);
    // The handle is opened without a window, since the header may not have one yet; SetTheme calls
    // this from the header's constructor.
    m_themeHeader->OpenThemeData(nullptr, L"HEADER");
}

BOOL CKitHeaderCtrlTheme::IsUsingVisualStyles(CKitHeaderCtrl* pHeader)
{
    // The style bit is tested first, so themes without it answer FALSE without touching the
    // handle. That also keeps the header from starting its hot timer.
    if (!(m_dwDrawStyle & KIT_HEADER_VISUALSTYLES))
        return FALSE;
    // Opens the handle on demand when an earlier attempt gave none, this time with the header's
    // window.
    if (m_themeHeader->GetThemeHandle() == nullptr)
        m_themeHeader->OpenThemeData(AfxGetSafeHwnd(pHeader), L"HEADER");
    return m_themeHeader->IsAppThemed() && m_themeHeader->GetThemeHandle() != nullptr;
}

BOOL CKitHeaderCtrlTheme::SetDrawStyle(DWORD dwDrawStyle, CKitHeaderCtrl* pHeader)
{
    // Stored first because IsUsingVisualStyles reads it. Writing m_dwDrawStyle directly, as the
    // derived constructors do, leaves m_bUseVisualStyles at FALSE and so the themed drawing off.
    m_dwDrawStyle = dwDrawStyle;
    const BOOL result = IsUsingVisualStyles(pHeader);
    m_bUseVisualStyles = result && (dwDrawStyle & KIT_HEADER_VISUALSTYLES);
    return result;
}

BOOL CKitHeaderCtrlTheme::Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader)
{
    return BOOL(pHeader->DefWindowProc(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pLayout)));
}

int CKitHeaderCtrlTheme::CleanUp(CKitHeaderCtrl* pHeader)
{
    const int count = pHeader->GetItemCount();
    for (int i = 0; i < count; ++i) {
        HDITEM item = {};
        item.mask = HDI_FORMAT | HDI_BITMAP;
        // The item's hbm field holds an image list stored by SetBitmap, not a GDI bitmap, hence
        // the cast and ImageList_Destroy. An item given a real bitmap handle would break this
        // rule.
        if (pHeader->GetItem(i, &item) && (item.fmt & HDF_BITMAP) && item.hbm != nullptr)
            ImageList_Destroy(reinterpret_cast<HIMAGELIST>(item.hbm));
    }
    // This is the number of items looked at, not of lists destroyed.
    return count;
}

BOOL CKitHeaderCtrlTheme::SetBitmap(int iCol, UINT uBitmapID, BOOL bRemove, COLORREF crMask, CKitHeaderCtrl* pHeader)
{
    HDITEM item = {};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    if (!pHeader->GetItem(iCol, &item))
        return FALSE;
    // The old picture goes first in every case, so a failure further down leaves the column
    // without one.
    if ((item.fmt & HDF_BITMAP) && item.hbm != nullptr)
        ImageList_Destroy(reinterpret_cast<HIMAGELIST>(item.hbm));
    item.fmt &= ~HDF_BITMAP;
    item.hbm = nullptr;
    // The item must stop pointing at the destroyed list before the redraw below, which would
    // otherwise draw from it.
    pHeader->SetItem(iCol, &item);
    pHeader->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // FALSE is also the answer after a removal; TRUE means that a new picture was stored.
    if (bRemove)
        return FALSE;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(uBitmapID),
        IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bitmap == nullptr)
        return FALSE;
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    // The list holds a single image as large as the bitmap, which is why DrawItemImage uses index
    // 0 for it. Pixels in the colour crMask become transparent.
    HIMAGELIST list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    BOOL ok = FALSE;
    if (list != nullptr) {
        if (ImageList_AddMasked(list, bitmap, crMask) == -1) {
            ImageList_Destroy(list);
        } else {
            item.mask = HDI_FORMAT | HDI_BITMAP;
            item.fmt = HDF_BITMAP;
            // From here on the item owns the list, until SetBitmap replaces it or CleanUp destroys
            // it.
            item.hbm = reinterpret_cast<HBITMAP>(list);
            pHeader->SetItem(iCol, &item);
            pHeader->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            ok = TRUE;
        }
    }
    ::DeleteObject(bitmap);
    // The bitmap could be deleted above because the image list keeps its own copy of the pixels.
    return ok;
}

// ---- Drawing the header -------------------------------------------------------------

void CKitHeaderCtrlTheme::DrawHeader(CDC* pDC, CKitHeaderCtrl* pHeader)
{
    // After the pass these points tell where the arrow was drawn, or -1, -1 if there was none.
    for (POINT& pt : m_ptLastArrow)
        pt = {-1, -1};
    HeaderDrawItem background = {};
    background.iItem = -1;
    background.hDC = pDC->m_hDC;
    pHeader->GetClientRect(&background.rcItem);
    // The themed drawing reports failure, and the plain drawing of the theme class then takes its
    // place. The items below follow the same pattern.
    if (!(m_bUseVisualStyles && DrawBackgroundThemed(&background)))
        DrawBackground(&background);

    HFONT font = reinterpret_cast<HFONT>(pHeader->SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? ::SelectObject(pDC->m_hDC, font) : nullptr;
    ::SetBkColor(pDC->m_hDC, m_clrFace);
    ::SetTextColor(pDC->m_hDC, m_clrText);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);

    const int count = pHeader->GetItemCount();
    // Maps display positions to item indexes, as dragged columns keep their index. Items 0, 1, 2
    // with the orders 2, 0, 1 give 1, 2, 0. A position that no item claims stays at -1 and is
    // skipped.
    std::vector<int> order(count > 0 ? count : 0, -1);
    for (int i = 0; i < count; ++i) {
        HDITEM item = {};
        item.mask = HDI_ORDER;
        if (pHeader->GetItem(i, &item) && item.iOrder >= 0 && item.iOrder < count)
            order[item.iOrder] = i;
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    pHeader->ScreenToClient(&cursor);
    CRect rcClient;
    pHeader->GetClientRect(&rcClient);

    int x = 0;
    for (int position = 0; position < count; ++position) {
        const int index = order[position];
        if (index < 0)
            continue;
        wchar_t text[256] = {};
        HDITEM item = {};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE;
        item.pszText = text;
        // One less than the buffer, which was zeroed, so the text ends with a zero even when it is
        // cut.
        item.cchTextMax = 255;
        if (!pHeader->GetItem(index, &item))
            continue;
        HeaderDrawItem draw = {};
        draw.iItem = index;
        draw.hDC = pDC->m_hDC;
        // Items are placed by adding up their widths in display order, from x = 0 and over the
        // full client height.
        draw.rcItem = {x, 0, x + item.cxy, rcClient.bottom};
        draw.pItem = &item;
        // The hot state exists just for themes with this style bit. The test against the client
        // area is needed as well because the cursor position is taken live and may be outside the
        // header.
        if (m_dwDrawStyle & KIT_HEADER_THEMEDBACK) {
            HDHITTESTINFO hit = {};
            hit.pt = cursor;
            if (pHeader->HitTest(&hit) == index && rcClient.PtInRect(cursor))
                draw.uState = KIT_HEADER_HOT;
        }
        // Comes second so that pressed replaces hot when both apply.
        if (pHeader->IsItemPressed(index))
            draw.uState = KIT_HEADER_PRESSED;
        if (!(m_bUseVisualStyles && DrawItemBackgroundThemed(&draw)))
            DrawItemBackground(&draw);
        DrawItem(&draw, pHeader);
        x += item.cxy;
    }
    if (oldFont != nullptr)
        ::SelectObject(pDC->m_hDC, oldFont);
}

BOOL CKitHeaderCtrlTheme::DrawBackgroundThemed(HeaderDrawItem* pDraw)
{
    if (!(m_dwDrawStyle & KIT_HEADER_THEMEDBACK))
        return FALSE;
    // A result other than S_OK makes DrawHeader paint the plain background instead.
    return m_themeHeader->DrawThemeBackground(pDraw->hDC, 0, 1, &pDraw->rcItem, nullptr) == S_OK;
}

BOOL CKitHeaderCtrlTheme::DrawItemBackgroundThemed(HeaderDrawItem* pDraw)
{
    // These are the visual style's item states: 3 pressed, 2 hot, 1 normal. Pressed is tested
    // first and wins.
    const int state = (pDraw->uState & KIT_HEADER_PRESSED) ? 3 : (pDraw->uState & KIT_HEADER_HOT) ? 2 : 1;
    return m_themeHeader->DrawThemeBackground(pDraw->hDC, HP_HEADERITEM, state, &pDraw->rcItem, nullptr) == S_OK;
}

void CKitHeaderCtrlTheme::DrawBackground(HeaderDrawItem* pDraw)
{
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    CRect rc = pDraw->rcItem;
    pDC->FillSolidRect(&rc, m_clrFace);
    // Pushes the right edges of both rectangles out of view. In a header 100 wide they fall on the
    // columns 101 and 100, so the frame looks open on the right.
    rc.right += 2;
    pDC->Draw3dRect(&rc, m_clrHighlight, m_clrDarkShadow);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, m_clrFace, m_clrShadow);
}

void CKitHeaderCtrlTheme::DrawItemBackground(HeaderDrawItem* pDraw)
{
    const RECT& rc = pDraw->rcItem;
    const int L = rc.left, R = rc.right, B = rc.bottom;
    if (pDraw->uState & KIT_HEADER_PRESSED) {
        Frame3d(pDraw->hDC, rc, m_clrShadow, m_clrShadow);
        // R is already the first column of the next item. With R = 100 the item owns the columns
        // up to 99, and this highlight falls on 100.
        Line(pDraw->hDC, R, 1, R, B - 1, m_clrHighlight);
        Line(pDraw->hDC, L + 1, B - 2, R - 1, B - 2, m_clrFace);
    } else {
        // Three lines make the raised divider. For R = 100 they are shadow at 98, dark shadow at
        // 99 and highlight at 100, the last one inside the next item.
        Line(pDraw->hDC, R - 2, 1, R - 2, B - 1, m_clrShadow);
        Line(pDraw->hDC, R - 1, 0, R - 1, B - 1, m_clrDarkShadow);
        Line(pDraw->hDC, R, 1, R, B - 1, m_clrHighlight);
    }
}

void CKitHeaderCtrlTheme::DrawItem(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader)
{
    // TRUE moves the text of a pressed item by one pixel right and down.
    DrawItemContents(pDraw, pHeader, TRUE);
}

void CKitHeaderCtrlTheme::DrawItemContents(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader, BOOL bOffsetPressed)
{
    HDC hDC = pDraw->hDC;
    HFONT font = reinterpret_cast<HFONT>(pHeader->SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? ::SelectObject(hDC, font) : nullptr;
    HDITEM* item = pDraw->pItem;
    CRect area = pDraw->rcItem;
    area.left += m_nTextMargin;
    area.right -= m_nTextMargin;
    BOOL ascending = TRUE;
    const BOOL sortColumn = pHeader->GetSortImage(&ascending) == pDraw->iItem;
    // Makes room for the arrow with a gap on either side: 2 * 10 + 8 = 28 by default. An item from
    // 0 to 100 has the area 6 to 94, which becomes 6 to 66. The room is kept even when the arrow
    // itself is switched off.
    if (sortColumn)
        area.right -= 2 * m_nSortSpacing + m_nArrowWidth;

    const wchar_t* text = item->pszText ? item->pszText : L"";
    const int length = int(wcslen(text));
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, text, length, &size);
    CRect rcText = area;
    // A positive m_nTextTop fixes the row; otherwise the text is centred. A height of 20 and text
    // 13 high give top 3 and bottom 16.
    rcText.top = m_nTextTop > 0 ? m_nTextTop : (area.Height() - size.cy) / 2;
    rcText.bottom = rcText.top + size.cy;

    if (((item->fmt & HDF_BITMAP) && item->hbm != nullptr) || (item->fmt & HDF_IMAGE)) {
        // A picture on the right starts one margin after the text's full width; otherwise it
        // starts at the left edge and the text follows it.
        int x = (item->fmt & HDF_BITMAP_ON_RIGHT) ? area.left + m_nTextMargin + size.cx : area.left;
        DrawItemImage(pDraw, &x, pHeader);
        if (!(item->fmt & HDF_BITMAP_ON_RIGHT)) {
            // DrawItemImage has moved x past the picture and a margin: 6 + 16 + 6 = 28 for a
            // picture 16 wide. If it found no picture, x is unchanged and the text keeps its
            // place.
            area.left = x;
            rcText.left = x;
        }
    }
    switch (item->fmt & HDF_JUSTIFYMASK) {
    case HDF_LEFT:
        rcText.left = area.left;
        rcText.right = area.left + size.cx;
        break;
    case HDF_RIGHT:
        rcText.right = area.right;
        rcText.left = area.right - size.cx;
        break;
    case HDF_CENTER:
        // In an area from 6 to 66, text 20 wide starts at 6 + (60 - 20) / 2 = 26 and ends at 46.
        rcText.left = area.left + (area.Width() - size.cx) / 2;
        rcText.right = rcText.left + size.cx;
        break;
    default:
        rcText.left = area.left;
        rcText.right = area.right;
        break;
    }
    // Text wider than its area would stick out on one or both sides; cutting the rectangle here
    // lets DrawTextW shorten it with an ellipsis. In a very narrow item the right edge can end up
    // left of the left one, which the width test before the drawing catches.
    if (rcText.left < area.left)
        rcText.left = area.left;
    if (rcText.right > area.right)
        rcText.right = area.right;
    m_rcText = rcText;
    // DrawSortArrow centres the arrow on this height, so it must be set before the call below.
    m_nTextHeight = size.cy;

    if ((m_dwDrawStyle & KIT_HEADER_SORTARROW) && sortColumn) {
        // The arrow gets a copy whose rectangle is the text's, so it follows the end of the text
        // and not the edge of the item. The copy keeps the pressed state.
        HeaderDrawItem arrow = *pDraw;
        arrow.rcItem = rcText;
        DrawSortArrow(&arrow, ascending);
    }
    if (rcText.Width() > 0) {
        // The shift is applied to a copy, which leaves m_rcText and the arrow's position as
        // computed.
        CRect rcDraw = rcText;
        if (bOffsetPressed && (pDraw->uState & KIT_HEADER_PRESSED))
            rcDraw.OffsetRect(1, 1);
        ::DrawTextW(hDC, text, length, &rcDraw, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
    if (oldFont != nullptr)
        ::SelectObject(hDC, oldFont);
}

void CKitHeaderCtrlTheme::DrawItemImage(HeaderDrawItem* pDraw, int* pX, CKitHeaderCtrl* pHeader)
{
    HDITEM item = {};
    item.mask = HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    // Reads the item again with its image index and image fields. On any early return *pX is
    // unchanged and the caller gives the room to the text.
    if (!pHeader->GetItem(pDraw->iItem, &item))
        return;
    HIMAGELIST list = nullptr;
    int image = 0;
    if ((item.fmt & HDF_BITMAP) && item.hbm != nullptr) {
        list = reinterpret_cast<HIMAGELIST>(item.hbm);
    } else if (item.fmt & HDF_IMAGE) {
        list = reinterpret_cast<HIMAGELIST>(pHeader->SendMessage(HDM_GETIMAGELIST));
        image = item.iImage;
    } else {
        return;
    }
    const RECT& rcItem = pDraw->rcItem;
    // An image manager's icon for the image index wins over the item's own
    // bitmap as well as over the header's image list.
    CKitImageManager* manager = pHeader->GetImageManager();
    // An index of -1 means no image from the manager, so the item falls through to its image list.
    if ((item.fmt & HDF_IMAGE) && item.iImage != -1 && manager != nullptr) {
        CKitImageManagerIcon* icon = manager->GetImage(UINT(item.iImage), 16);
        if (icon == nullptr)
            return;
        const BOOL pressed = (pDraw->uState & KIT_HEADER_PRESSED) != 0;
        const int width = icon->GetWidth(), height = icon->GetHeight();
        int x = *pX, y = (rcItem.bottom - rcItem.top - height) / 2;
        if (pressed) {
            ++x;
            ++y;
        }
        // An icon that does not fit is left out whole, not clipped. The position still moves on
        // afterwards, so the text starts at the same place either way.
        if (x + width <= rcItem.right) {
            CKitImageManagerImage& image = icon->GetIconImageByState(
                pressed ? 3 : (pDraw->uState & KIT_HEADER_HOT) ? 2 : 0);
            icon->DrawIconImageScaled(CDC::FromHandle(pDraw->hDC), CPoint(x, rcItem.top + y), image,
                CSize(width, height));
        }
        *pX += width + m_nTextMargin;
        return;
    }
    if (list == nullptr)
        return;
    int cx = 0, cy = 0;
    // An empty image size or an index outside the list draws nothing and takes no room.
    if (!ImageList_GetIconSize(list, &cx, &cy) || cx == 0 || cy == 0 || image < 0
        || image >= ImageList_GetImageCount(list))
        return;
    const RECT& rc = pDraw->rcItem;
    int y = (rc.bottom - rc.top - cy) / 2;
    // Taken before *pX moves on; the pressed shift then touches just the drawing and not the place
    // where the text begins.
    int x = *pX;
    *pX += cx + m_nTextMargin;
    if (pDraw->uState & KIT_HEADER_PRESSED) {
        ++x;
        ++y;
    }
    if (x + cx <= rc.right)
        ImageList_Draw(list, image, pDraw->hDC, x, rc.top + y, ILD_TRANSPARENT);
}

void CKitHeaderCtrlTheme::DrawSortArrow(HeaderDrawItem* pDraw, BOOL bAscending)
{
    const RECT& rcText = pDraw->rcItem;
    int x = rcText.right + m_nSortSpacing;
    // Happens when the column is too narrow for the arrow. With the default sizes an item 30 wide
    // has its text edges at 6 and -4, so x is 6 and the arrow is drawn; at 29 wide x is 5 and it
    // is not.
    if (x < rcText.left)
        return;
    // Centres the arrow on the text line. Text 13 high with its top at 3 gives e = 3 and top = 6,
    // which becomes 5 in the normal state and stays 6 when pressed.
    const int e = (m_nTextHeight - m_nArrowHeight) / 2;
    int top = rcText.top + e;
    if (pDraw->uState & KIT_HEADER_PRESSED) {
        ++top;
        ++x;
    } else {
        top = rcText.top + e - 1;
    }
    const int h = m_nArrowWidth / 2;
    const int y1 = bAscending ? top + m_nArrowHeight : top;
    const int y2 = bAscending ? top : top + m_nArrowHeight;
    // The first two points are the base and the third is the tip. With x = 76, top = 5 and the
    // default size, ascending gives (76, 12), (84, 12) and the tip (80, 5); descending puts the
    // base at 5 and the tip at 12.
    POINT pts[3] = {{x, y1}, {x + 2 * h, y1}, {x + h, y2}};
    for (int i = 0; i < 3; ++i)
        m_ptLastArrow[i] = pts[i];
    DrawArrowShape(CDC::FromHandle(pDraw->hDC), pts, bAscending);
}

void CKitHeaderCtrlTheme::DrawArrowShape(CDC* pDC, POINT* pts, BOOL bAscending)
{
    HDC hDC = pDC->m_hDC;
    if (bAscending) {
        CKitPenDC pen(hDC, m_clrHighlight);
        ::MoveToEx(hDC, pts[2].x, pts[2].y, nullptr);
        ::LineTo(hDC, pts[1].x, pts[1].y);
        ::LineTo(hDC, pts[0].x, pts[0].y);
        // The lines so far end at pts[0], so the left side can go straight back to the tip without
        // a move.
        pen.SetColor(m_clrShadow);
        ::LineTo(hDC, pts[2].x, pts[2].y);
    } else {
        CKitPenDC pen(hDC, m_clrShadow);
        ::MoveToEx(hDC, pts[2].x, pts[2].y, nullptr);
        ::LineTo(hDC, pts[0].x, pts[0].y);
        ::LineTo(hDC, pts[1].x, pts[1].y);
        // Here the move back to the tip is needed: the position is at pts[1], and a line from
        // there to pts[1] would draw nothing.
        pen.SetColor(m_clrHighlight);
        ::MoveToEx(hDC, pts[2].x, pts[2].y, nullptr);
        ::LineTo(hDC, pts[1].x, pts[1].y);
    }
}

// ---- Office XP ---------------------------------------------------------------------------

CKitHeaderCtrlThemeOfficeXP::CKitHeaderCtrlThemeOfficeXP()
{
    m_nThemeId = 4;
    // Replaces the base class's style. Without the visual style and themed back bits this theme
    // has no themed drawing, no hot state and no hot timer.
    m_dwDrawStyle = KIT_HEADER_SORTARROW;
}

void CKitHeaderCtrlThemeOfficeXP::DrawBackground(HeaderDrawItem* pDraw)
{
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    CRect rc = pDraw->rcItem;
    pDC->FillSolidRect(&rc, m_clrFace);
    // Moves the right edge of the frame beyond the client area, so just the top, left and bottom
    // lines show.
    rc.right += 2;
    pDC->Draw3dRect(&rc, m_clrHighlight, m_clrShadow);
}

void CKitHeaderCtrlThemeOfficeXP::DrawItemBackground(HeaderDrawItem* pDraw)
{
    const RECT& rc = pDraw->rcItem;
    // The divider is two lines inside the item, at 98 and 99 for a right edge of 100. It starts at
    // row 2 and its last row is bottom - 3, clear of the frame.
    Line(pDraw->hDC, rc.right - 2, 2, rc.right - 2, rc.bottom - 2, m_clrShadow);
    Line(pDraw->hDC, rc.right - 1, 2, rc.right - 1, rc.bottom - 2, m_clrHighlight);
}

// ---- Office 2003 ----------------------------------------------------------------------

CKitHeaderCtrlThemeOffice2003::CKitHeaderCtrlThemeOffice2003()
{
    m_nThemeId = 5;
    m_dwDrawStyle = KIT_HEADER_SORTARROW;
}

BOOL CKitHeaderCtrlThemeOffice2003::LayoutWithExtra(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader, int nExtra)
{
    HDC screen = ::GetDC(nullptr);
    // The height must follow the header's own font, so that font is selected into the screen DC
    // for measuring and taken out again before the DC is released.
    HFONT font = reinterpret_cast<HFONT>(pHeader->SendMessage(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(screen, font) : nullptr;
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(screen, &metrics);
    if (old != nullptr)
        ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    RECT* rc = pLayout->prc;
    WINDOWPOS* pos = pLayout->pwpos;
    pos->hwndInsertAfter = nullptr;
    pos->hwnd = pHeader->m_hWnd;
    pos->x = rc->left;
    // Read before rc->top is moved below, or the header would be placed under its own strip.
    pos->y = rc->top;
    pos->cx = rc->right - rc->left;
    pos->cy = metrics.tmHeight + nExtra;
    // SWP_NOZORDER makes the null hwndInsertAfter above meaningless, so the header keeps its place
    // in the window order.
    pos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Leaves the rest of the area to the list. With a font 13 high and an extra of 10, the header
    // takes 23 pixels and a rectangle from 0 to 200 becomes 23 to 200.
    rc->top += pos->cy;
    return TRUE;
}

BOOL CKitHeaderCtrlThemeOffice2003::Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader)
{
    return LayoutWithExtra(pLayout, pHeader, 10);
}

void CKitHeaderCtrlThemeOffice2003::DrawBackground(HeaderDrawItem* pDraw)
{
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    CRect rc = pDraw->rcItem;
    pDC->FillSolidRect(&rc, m_clrFace);
    rc.right += 2;
    // The three bottom rows fade upwards from the shadow to the face colour. For a channel with
    // face 240 and shadow 160 they are 192 in the last row, 208 above it and 220 above that.
    pDC->Draw3dRect(&rc, m_clrHighlight, Mix(m_clrFace, m_clrShadow, 0.6));
    Line(pDraw->hDC, rc.left, rc.bottom - 2, rc.right, rc.bottom - 2, Mix(m_clrFace, m_clrShadow, 0.4));
    Line(pDraw->hDC, rc.left, rc.bottom - 3, rc.right, rc.bottom - 3, Mix(m_clrFace, m_clrShadow, 0.25));
}

void CKitHeaderCtrlThemeOffice2003::DrawItemBackground(HeaderDrawItem* pDraw)
{
    const RECT& rc = pDraw->rcItem;
    // The last row drawn is bottom - 5, so the dividers stay clear of the three shaded rows of the
    // background.
    Line(pDraw->hDC, rc.right - 2, 2, rc.right - 2, rc.bottom - 4, m_clrShadow);
    Line(pDraw->hDC, rc.right - 1, 2, rc.right - 1, rc.bottom - 4, m_clrHighlight);
}

// ---- Explorer --------------------------------------------------------------------------

CKitHeaderCtrlThemeExplorer::CKitHeaderCtrlThemeExplorer()
{
    m_nThemeId = 6;
    // Sets the bits alone; the header's SetTheme calls SetDrawStyle afterwards to find out whether
    // visual styles can be used.
    m_dwDrawStyle = 7;
    m_nArrowHeight = 4;
}

BOOL CKitHeaderCtrlThemeExplorer::Layout(HDLAYOUT* pLayout, CKitHeaderCtrl* pHeader)
{
    // A smaller extra than in the Office 2003 theme: a font 13 high gives a header of 19 pixels.
    return LayoutWithExtra(pLayout, pHeader, 6);
}

void CKitHeaderCtrlThemeExplorer::DrawArrowShape(CDC* pDC, POINT* pts, BOOL)
{
    const COLORREF clr = RGB(172, 168, 153);
    // Pen and brush share one colour, so the outline and the inside form one solid triangle. The
    // direction is not needed, as the points already hold it.
    CKitPenDC pen(pDC->m_hDC, clr);
    CKitBrushDC brush(pDC->m_hDC, clr);
    ::SetPolyFillMode(pDC->m_hDC, WINDING);
    ::Polygon(pDC->m_hDC, pts, 3);
}

// ---- Skin ---------------------------------------------------------------------------------

CKitHeaderCtrlThemeResource::CKitHeaderCtrlThemeResource() : m_bSkin(FALSE)
{
    m_nThemeId = 7;
    m_dwDrawStyle = KIT_HEADER_SORTARROW;
    m_nArrowHeight = 4;
}

void CKitHeaderCtrlThemeResource::RefreshMetrics(CKitHeaderCtrl* pHeader)
{
    // Must run first: it loads the system colours, which the skin lookups below pass along as
    // their last argument and which stay in use without a skin.
    CKitHeaderCtrlTheme::RefreshMetrics(pHeader);
    m_bSkin = KitIsSkinLoaded();
    if (m_bSkin) {
        m_clrText = KitSkinColor(L"ReportControl", L"HeaderText", m_clrText);
        // m_clrText already holds the skin's header text colour at this point, so the order of
        // these lines matters for the two colours that are looked up with it.
        m_clrShadow = KitSkinColor(L"ReportControl", L"ColumnSeparator", m_clrText);
        m_clrDarkShadow = KitSkinColor(L"ReportControl", L"ColumnShadow", m_clrText);
        m_grcNormal.SetStandardColors(KitSkinColor(L"ReportControl", L"NormalColumnLight", m_clrFace),
            KitSkinColor(L"ReportControl", L"NormalColumnDark", m_clrFace));
        m_grcPressed.SetStandardColors(KitSkinColor(L"ReportControl", L"PressedColumnLight", m_clrFace),
            KitSkinColor(L"ReportControl", L"PressedColumnDark", m_clrFace));
    } else {
        // Two equal colours make a plain fill. The pressed gradient is not set because
        // DrawItemBackground uses it just with a skin.
        m_grcNormal.SetStandardColors(m_clrFace, m_clrFace);
    }
}

void CKitHeaderCtrlThemeResource::DrawBackground(HeaderDrawItem* pDraw)
{
    // Without a skin this theme looks like Office XP; the item background makes the same choice.
    if (!m_bSkin) {
        CKitHeaderCtrlThemeOfficeXP::DrawBackground(pDraw);
        return;
    }
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    const RECT& rc = pDraw->rcItem;
    KitGradientFill(pDC, &rc, m_grcNormal, FALSE);
    Line(pDraw->hDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, m_clrDarkShadow);
}

void CKitHeaderCtrlThemeResource::DrawItemBackground(HeaderDrawItem* pDraw)
{
    if (!m_bSkin) {
        CKitHeaderCtrlThemeOfficeXP::DrawItemBackground(pDraw);
        return;
    }
    CRect rc = pDraw->rcItem;
    // The previous item has drawn its separator on this item's first column. Starting one pixel
    // further right keeps the pressed gradient from covering it.
    rc.left += 1;
    // Items that are not pressed paint no fill, so the gradient drawn once for the whole header
    // shows through.
    if (pDraw->uState & KIT_HEADER_PRESSED) {
        KitGradientFill(CDC::FromHandle(pDraw->hDC), &rc, m_grcPressed, FALSE);
        Line(pDraw->hDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, m_clrDarkShadow);
    }
    Line(pDraw->hDC, rc.right, 2, rc.right, rc.bottom - 3, m_clrShadow);
}

void CKitHeaderCtrlThemeResource::DrawItem(HeaderDrawItem* pDraw, CKitHeaderCtrl* pHeader)
{
    // FALSE keeps the text in place when the item is pressed. A picture still moves by a pixel, as
    // DrawItemImage looks at the state itself.
    DrawItemContents(pDraw, pHeader, FALSE);
}

void CKitHeaderCtrlThemeResource::DrawSortArrow(HeaderDrawItem* pDraw, BOOL bAscending)
{
    const RECT& rcText = pDraw->rcItem;
    const int x = rcText.right + m_nSortSpacing;
    if (x < rcText.left)
        return;
    // The same centring as in the base theme, but without a shift for the pressed state. Text 13
    // high with its top at 3 and an arrow 4 high give 3 + 4 - 1 = 6, so an ascending arrow has its
    // tip at 6 and its base at 10.
    const int top = rcText.top + (m_nTextHeight - m_nArrowHeight) / 2 - 1;
    const int h = m_nArrowWidth / 2;
    const int y1 = bAscending ? top + m_nArrowHeight : top;
    const int y2 = bAscending ? top : top + m_nArrowHeight;
    POINT pts[3] = {{x, y1}, {x + 2 * h, y1}, {x + h, y2}};
    for (int i = 0; i < 3; ++i)
        m_ptLastArrow[i] = pts[i];
    DrawArrowShape(CDC::FromHandle(pDraw->hDC), pts, bAscending);
}

void CKitHeaderCtrlThemeResource::DrawArrowShape(CDC* pDC, POINT* pts, BOOL bAscending)
{
    // Without a skin the two-colour outline of the base theme is drawn; with one, a solid triangle
    // in the column separator colour.
    if (!m_bSkin) {
        CKitHeaderCtrlTheme::DrawArrowShape(pDC, pts, bAscending);
        return;
    }
    CKitPenDC pen(pDC->m_hDC, m_clrShadow);
    CKitBrushDC brush(pDC->m_hDC, m_clrShadow);
    ::SetPolyFillMode(pDC->m_hDC, WINDING);
    ::Polygon(pDC->m_hDC, pts, 3);
}
