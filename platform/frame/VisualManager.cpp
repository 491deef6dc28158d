// VisualManager.cpp: the looks' palettes, the shared drawing helpers and the
// switch between looks.
#include "platform/frame/VisualManager.h"

#include <memory>

#include "platform/core/TextContrast.h"
#include "platform/ui/DC.h"

// Keeps the one current look and supplies the colours and small drawing routines that bars and
// panes use. A look's palette is built in layers: its LoadPalette runs that of the look it derives
// from and then overwrites some fields from a table. LoadReadablePalette wraps this, then adjusts
// the text colours to the finished faces and works out the bar's two text colours, so palettes
// have to be loaded through it. SetDefaultManager swaps the look and SetStyle reloads it in place;
// both then repaint the thread's windows.
IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)

BOOL CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;
// Shared by the class, not held per look, so a style can be chosen before an Office 2007 look
// exists.
CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::m_Style =
    CMFCVisualManagerOffice2007::Office2007_LunaBlue;
// Its fonts are empty until Initialize has run, and DrawPaneCaption draws with one of them.
AFX_GLOBAL_DATA afxGlobalData;

namespace {

std::unique_ptr<CMFCVisualManager>& CurrentLook()
{
    // Made on the first call, so it does not depend on the order in which static objects are set
    // up. It owns the look; callers get a reference so that they can replace it.
    static std::unique_ptr<CMFCVisualManager> look;
    return look;
}

// Called for the thread's top-level windows; RDW_ALLCHILDREN carries the repaint down to the panes
// and bars inside. TRUE goes on to the next window.
BOOL CALLBACK RepaintWindow(HWND hWnd, LPARAM)
{
    ::RedrawWindow(hWnd, nullptr, nullptr,
        RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// 0 percent gives a, 100 gives b, with whole-number division per channel. Blending 200 with 100 at
// 30 percent gives (14000 + 3000) / 100 = 170.
COLORREF Blend(COLORREF a, COLORREF b, int percentOfB)
{
    auto mix = [&](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
        mix(GetBValue(a), GetBValue(b)));
}

// A disabled caption: the look's own disabled colour where it still reads
// (4.5:1), else the readable colour faded into the face as far as it still
// reads — lighter than an enabled caption, but never unreadable.
// On a gradient ("face" to "faceBottom") it reads at both ends.
COLORREF DisabledTextOn(COLORREF disabled, COLORREF readable, COLORREF face, COLORREF faceBottom)
{
    auto reads = [&](COLORREF text) {
        return textcontrast::ContrastRatio(text, face) >= textcontrast::kReadableRatio
            && textcontrast::ContrastRatio(text, faceBottom) >= textcontrast::kReadableRatio;
    };
    if (reads(disabled))
        return disabled;
    // The text fades towards the middle of the gradient, so it nears neither end more than the
    // other.
    const COLORREF middle = Blend(face, faceBottom, 50);
    // Starts with the strongest fade and takes the first that reads, hence the palest one allowed.
    // Black on a flat face of grey 240 is tried as grey 144, then 132, then 120, and so on down to
    // 5 percent; if none reads, the unfaded colour is used.
    for (int percent = 60; percent > 0; percent -= 5) {
        const COLORREF faded = Blend(readable, middle, percent);
        if (reads(faded))
            return faded;
    }
    return readable;
}

COLORREF DisabledTextOn(COLORREF disabled, COLORREF readable, COLORREF face)
{
    return DisabledTextOn(disabled, readable, face, face);
}

}  // namespace

// ---- CMFCVisualManager -----------------------------------------------------------

CMFCVisualManager::CMFCVisualManager()
{
    // During construction the call to LoadPalette reaches this class's version, not a derived one.
    // A derived look therefore starts with the default colours and has to be loaded again once it
    // is complete.
    LoadReadablePalette();
}

CMFCVisualManager::~CMFCVisualManager() = default;

// Null asks for the default look. The new look belongs to this module, and the old one is
// destroyed.
void CMFCVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    CObject* pObject = pRTI != nullptr ? pRTI->CreateObject() : new CMFCVisualManager;
    auto* pLook = dynamic_cast<CMFCVisualManager*>(pObject);
    // The class could not be created or is no look at all: whatever was made is deleted (deleting
    // null does nothing) and the default look steps in.
    if (pLook == nullptr) {
        delete pObject;
        pLook = new CMFCVisualManager;
    }
    // The object is complete by now, so its own LoadPalette runs, which the constructor could not
    // do.
    pLook->LoadReadablePalette();
    // Pointers from an earlier GetInstance end here, so callers should fetch the look anew for
    // each use. The repaint comes after the swap so that windows draw with the new colours.
    CurrentLook().reset(pLook);
    ::EnumThreadWindows(::GetCurrentThreadId(), &RepaintWindow, 0);
}

// Never gives null: the default look is made on first need. The caller does not own the result.
CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    if (!CurrentLook()) {
        CurrentLook() = std::make_unique<CMFCVisualManager>();
        CurrentLook()->LoadReadablePalette();
    }
    return CurrentLook().get();
}

// Takes the system colours as they are at this moment; a later change of them shows after the next
// load. barText and barDisabledText are not set here, since they depend on the finished palette.
void CMFCVisualManager::LoadPalette()
{
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_colors.barFace = face;
    // Equal ends mean a flat bar, which FillBar paints without a gradient.
    m_colors.barFaceBottom = face;
    m_colors.barBorder = ::GetSysColor(COLOR_BTNSHADOW);
    m_colors.tabFace = Blend(face, RGB(255, 255, 255), 50);
    m_colors.tabText = ::GetSysColor(COLOR_BTNTEXT);
    m_colors.panelFace = Blend(face, RGB(255, 255, 255), 30);
    m_colors.panelCaption = Blend(face, ::GetSysColor(COLOR_BTNSHADOW), 30);
    m_colors.panelCaptionText = ::GetSysColor(COLOR_BTNTEXT);
    m_colors.hotFace = Blend(face, RGB(255, 255, 255), 60);
    m_colors.hotBorder = ::GetSysColor(COLOR_BTNSHADOW);
    m_colors.pressedFace = Blend(face, ::GetSysColor(COLOR_BTNSHADOW), 40);
    m_colors.checkedFace = Blend(face, ::GetSysColor(COLOR_HIGHLIGHT), 25);
    m_colors.text = ::GetSysColor(COLOR_BTNTEXT);
    m_colors.disabledText = ::GetSysColor(COLOR_GRAYTEXT);
    m_colors.captionFace = ::GetSysColor(COLOR_INACTIVECAPTION);
    m_colors.captionText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    m_colors.splitter = face;
    m_colors.appButton = ::GetSysColor(COLOR_HIGHLIGHT);
}

void CMFCVisualManager::LoadReadablePalette()
{
    // Has to come first: the lines below compare text with faces, and a derived look may change
    // either.
    LoadPalette();
    using textcontrast::TextColorFor;
    // Each caption colour is matched with the face it is drawn on. The general text colour stays
    // as loaded, because it is used on several faces and GetTextColorOn fits it to each.
    m_colors.tabText = TextColorFor(m_colors.tabText, m_colors.tabFace);
    m_colors.panelCaptionText = TextColorFor(m_colors.panelCaptionText, m_colors.panelCaption);
    m_colors.captionText = TextColorFor(m_colors.captionText, m_colors.captionFace);
    // A bar can be a gradient, so its text is chosen against both ends; the black Office 2007
    // style runs from grey 83 to grey 30. The disabled colour below starts from this one, so the
    // order matters.
    m_colors.barText = textcontrast::TextColorForBoth(m_colors.text, m_colors.barFace, m_colors.barFaceBottom);
    // Disabled captions read at both ends of the bar's gradient.
    m_colors.barDisabledText = DisabledTextOn(m_colors.disabledText, m_colors.barText, m_colors.barFace,
        m_colors.barFaceBottom);
}

// For faces without a text colour of their own in the palette. A disabled caption starts from the
// same readable colour and is faded from there if the look's disabled colour does not read.
COLORREF CMFCVisualManager::GetTextColorOn(COLORREF face, BOOL bEnabled) const
{
    const COLORREF readable = textcontrast::TextColorFor(m_colors.text, face);
    return bEnabled ? readable : DisabledTextOn(m_colors.disabledText, readable, face);
}

COLORREF CMFCVisualManager::GetButtonTextColor(BOOL bHot, BOOL bPressed, BOOL bChecked, BOOL bEnabled) const
{
    // The same choice of face as DrawButtonState.
    if (bPressed)
        return GetTextColorOn(m_colors.pressedFace, bEnabled);
    // A checked button under the pointer is drawn with the pressed face, so its text is fitted to
    // that one.
    if (bChecked)
        return GetTextColorOn(bHot ? m_colors.pressedFace : m_colors.checkedFace, bEnabled);
    if (bHot)
        return GetTextColorOn(m_colors.hotFace, bEnabled);
    // DrawButtonState paints nothing for a button with no state, so the bar itself lies behind the
    // text.
    return bEnabled ? m_colors.barText : m_colors.barDisabledText;
}

void CMFCVisualManager::FillBar(CDC* pDC, const RECT& rect) const
{
    // A flat bar needs no gradient call.
    if (m_colors.barFace == m_colors.barFaceBottom) {
        pDC->FillSolidRect(&rect, m_colors.barFace);
        return;
    }
    // The gradient call takes 16 bits per channel, so the 8-bit values move up by 8: a red of 221
    // becomes 56576. The two points are opposite corners of the rectangle.
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, COLOR16(GetRValue(m_colors.barFace) << 8),
         COLOR16(GetGValue(m_colors.barFace) << 8), COLOR16(GetBValue(m_colors.barFace) << 8), 0},
        {rect.right, rect.bottom, COLOR16(GetRValue(m_colors.barFaceBottom) << 8),
         COLOR16(GetGValue(m_colors.barFaceBottom) << 8),
         COLOR16(GetBValue(m_colors.barFaceBottom) << 8), 0}};
    // Names the two corners by their place in the array; the vertical mode then runs the colour
    // from top to bottom.
    GRADIENT_RECT gradient = {0, 1};
    ::GdiGradientFill(pDC->m_hDC, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V);
}

void CMFCVisualManager::DrawButtonState(CDC* pDC, const RECT& rect, BOOL bHot, BOOL bPressed,
                                        BOOL bChecked) const
{
    // Pressed goes before checked and checked before hot. GetButtonTextColor follows the same
    // order, so a change here has to be made there too, or captions are fitted to the wrong face.
    COLORREF face;
    if (bPressed)
        face = m_colors.pressedFace;
    else if (bChecked)
        face = bHot ? m_colors.pressedFace : m_colors.checkedFace;
    else if (bHot)
        face = m_colors.hotFace;
    else
        return;
    pDC->FillSolidRect(&rect, face);
    // The border is drawn after the fill and just inside the rectangle, so the button keeps its
    // size. The brush is made for this call and deleted after use.
    HBRUSH border = ::CreateSolidBrush(m_colors.hotBorder);
    ::FrameRect(pDC->m_hDC, &rect, border);
    ::DeleteObject(border);
}

void CMFCVisualManager::DrawPaneCaption(CDC* pDC, const RECT& rect, LPCTSTR lpszText) const
{
    pDC->FillSolidRect(&rect, m_colors.captionFace);
    RECT text = rect;
    text.left += 6;
    // The mode, colour and font found in the DC are kept and put back at the end, so the caller's
    // later drawing is not changed.
    int oldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(pDC->m_hDC, m_colors.captionText);
    // The font made by AFX_GLOBAL_DATA::Initialize, which has to run before captions are drawn.
    HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, afxGlobalData.fontRegular.m_hObject);
    ::DrawTextW(pDC->m_hDC, lpszText != nullptr ? lpszText : L"", -1, &text,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(pDC->m_hDC, oldFont);
    ::SetTextColor(pDC->m_hDC, oldColor);
    ::SetBkMode(pDC->m_hDC, oldMode);
}

void CMFCVisualManager::DrawCheckMark(CDC* pDC, const RECT& box, BOOL bChecked, BOOL bEnabled) const
{
    // White in any look; the border and the mark carry the enabled or disabled colour.
    pDC->FillSolidRect(&box, RGB(255, 255, 255));
    HBRUSH border = ::CreateSolidBrush(bEnabled ? m_colors.hotBorder : m_colors.disabledText);
    ::FrameRect(pDC->m_hDC, &box, border);
    ::DeleteObject(border);
    if (!bChecked)
        return;
    HPEN pen = ::CreatePen(PS_SOLID, 2, bEnabled ? m_colors.text : m_colors.disabledText);
    HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, pen);
    // The mark's points come from the width alone, so the box is taken to be square. A 13 by 13
    // box at (0, 0) gives a stroke from (3, 6) down to (5, 9) and up to (11, 3).
    int w = box.right - box.left;
    ::MoveToEx(pDC->m_hDC, box.left + w / 4, box.top + w / 2, nullptr);
    ::LineTo(pDC->m_hDC, box.left + w / 2 - 1, box.bottom - w / 4 - 1);
    ::LineTo(pDC->m_hDC, box.right - w / 5, box.top + w / 4);
    ::SelectObject(pDC->m_hDC, oldPen);
    ::DeleteObject(pen);
}

void CMFCVisualManager::DrawArrow(CDC* pDC, const RECT& rect, COLORREF color) const
{
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    // A small triangle pointing down, of fixed size whatever the rectangle. In a 16 by 16
    // rectangle at (0, 0) the centre is (8, 8) and the corners are (5, 7), (11, 7) and (8, 10).
    POINT points[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    HBRUSH brush = ::CreateSolidBrush(color);
    // The outline has the fill's colour, so it becomes part of the arrow instead of a frame around
    // it.
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = ::SelectObject(pDC->m_hDC, brush);
    HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, pen);
    ::Polygon(pDC->m_hDC, points, 3);
    ::SelectObject(pDC->m_hDC, oldBrush);
    ::SelectObject(pDC->m_hDC, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

// ---- the looks' palettes -------------------------------------------------------------

namespace {

// One colour of a palette: which colour of the look, and its value. A look
// starts from the palette of the look it derives from and sets its own.
struct ColorSetting {
    // A pointer to a member, so a table can name a field and Apply can write it in whichever
    // palette it is given.
    COLORREF CLookColors::*field;
    COLORREF value;
};

// Office XP, over the system colours of the default look.
const ColorSetting kOfficeXP[] = {
    {&CLookColors::barFace, RGB(239, 237, 222)},
    {&CLookColors::barFaceBottom, RGB(239, 237, 222)},
    {&CLookColors::tabFace, RGB(249, 248, 243)},
    {&CLookColors::panelFace, RGB(249, 248, 243)},
    {&CLookColors::panelCaption, RGB(219, 216, 209)},
    {&CLookColors::hotFace, RGB(193, 210, 238)},
    {&CLookColors::hotBorder, RGB(49, 106, 197)},
    {&CLookColors::pressedFace, RGB(152, 181, 226)},
    {&CLookColors::checkedFace, RGB(225, 230, 232)},
    {&CLookColors::captionFace, RGB(219, 216, 209)},
    {&CLookColors::captionText, RGB(0, 0, 0)},
    {&CLookColors::splitter, RGB(239, 237, 222)},
    {&CLookColors::appButton, RGB(49, 106, 197)},
};

// Windows, over Office XP.
const ColorSetting kWindows[] = {
    {&CLookColors::barFace, RGB(244, 244, 240)},
    {&CLookColors::barFaceBottom, RGB(222, 222, 214)},
    {&CLookColors::hotFace, RGB(253, 244, 191)},
    {&CLookColors::hotBorder, RGB(229, 195, 101)},
    {&CLookColors::pressedFace, RGB(251, 229, 140)},
    {&CLookColors::captionFace, RGB(122, 150, 223)},
    {&CLookColors::captionText, RGB(255, 255, 255)},
};

// Office 2003, over Office XP.
const ColorSetting kOffice2003[] = {
    {&CLookColors::barFace, RGB(221, 236, 254)},
    {&CLookColors::barFaceBottom, RGB(129, 169, 226)},
    {&CLookColors::barBorder, RGB(59, 97, 156)},
    {&CLookColors::tabFace, RGB(227, 239, 255)},
    {&CLookColors::panelFace, RGB(227, 239, 255)},
    {&CLookColors::panelCaption, RGB(158, 190, 245)},
    {&CLookColors::panelCaptionText, RGB(0, 45, 150)},
    {&CLookColors::hotFace, RGB(255, 238, 194)},
    {&CLookColors::hotBorder, RGB(0, 0, 128)},
    {&CLookColors::pressedFace, RGB(254, 128, 62)},
    {&CLookColors::checkedFace, RGB(255, 192, 111)},
    {&CLookColors::captionFace, RGB(89, 135, 214)},
    {&CLookColors::captionText, RGB(255, 255, 255)},
    {&CLookColors::splitter, RGB(158, 190, 245)},
    {&CLookColors::appButton, RGB(0, 45, 150)},
};

// Visual Studio 2005, over Office 2003.
const ColorSetting kVS2005[] = {
    {&CLookColors::barFace, RGB(250, 249, 245)},
    {&CLookColors::barFaceBottom, RGB(226, 223, 214)},
    {&CLookColors::barBorder, RGB(172, 168, 153)},
    {&CLookColors::tabFace, RGB(252, 252, 249)},
    {&CLookColors::panelFace, RGB(252, 252, 249)},
    {&CLookColors::panelCaption, RGB(236, 233, 216)},
    {&CLookColors::panelCaptionText, RGB(0, 0, 0)},
    {&CLookColors::hotFace, RGB(193, 210, 238)},
    {&CLookColors::hotBorder, RGB(49, 106, 197)},
    {&CLookColors::pressedFace, RGB(152, 181, 226)},
    {&CLookColors::checkedFace, RGB(225, 230, 232)},
    {&CLookColors::captionFace, RGB(204, 199, 186)},
    {&CLookColors::captionText, RGB(0, 0, 0)},
    {&CLookColors::splitter, RGB(236, 233, 216)},
    {&CLookColors::appButton, RGB(49, 106, 197)},
};

// Office 2007 in its four colour styles, over Office 2003 ...
const ColorSetting kOffice2007Blue[] = {
    {&CLookColors::barFace, RGB(219, 232, 246)},
    {&CLookColors::barFaceBottom, RGB(191, 219, 255)},
    {&CLookColors::barBorder, RGB(141, 178, 227)},
    {&CLookColors::tabFace, RGB(223, 236, 252)},
    {&CLookColors::panelFace, RGB(223, 236, 252)},
    {&CLookColors::panelCaption, RGB(194, 216, 241)},
    {&CLookColors::panelCaptionText, RGB(21, 66, 139)},
    {&CLookColors::tabText, RGB(21, 66, 139)},
    {&CLookColors::captionFace, RGB(191, 219, 255)},
    {&CLookColors::captionText, RGB(21, 66, 139)},
    {&CLookColors::splitter, RGB(191, 219, 255)},
};

// The one style whose bar is dark at both ends while its tabs and panels stay light, so bar text
// and panel text cannot share a colour. LoadReadablePalette checks the captions against these
// faces.
const ColorSetting kOffice2007Black[] = {
    {&CLookColors::barFace, RGB(83, 83, 83)},
    {&CLookColors::barFaceBottom, RGB(30, 30, 30)},
    {&CLookColors::barBorder, RGB(40, 40, 40)},
    {&CLookColors::tabFace, RGB(226, 226, 226)},
    {&CLookColors::panelFace, RGB(226, 226, 226)},
    {&CLookColors::panelCaption, RGB(176, 176, 176)},
    {&CLookColors::panelCaptionText, RGB(255, 255, 255)},
    {&CLookColors::tabText, RGB(0, 0, 0)},
    {&CLookColors::captionFace, RGB(83, 83, 83)},
    {&CLookColors::captionText, RGB(255, 255, 255)},
    {&CLookColors::splitter, RGB(83, 83, 83)},
};

// Names no hot, pressed or checked face; those come from the shared button table further down.
const ColorSetting kOffice2007Silver[] = {
    {&CLookColors::barFace, RGB(233, 235, 238)},
    {&CLookColors::barFaceBottom, RGB(199, 203, 209)},
    {&CLookColors::barBorder, RGB(164, 169, 177)},
    {&CLookColors::tabFace, RGB(242, 243, 245)},
    {&CLookColors::panelFace, RGB(242, 243, 245)},
    {&CLookColors::panelCaption, RGB(213, 216, 221)},
    {&CLookColors::panelCaptionText, RGB(76, 83, 92)},
    {&CLookColors::tabText, RGB(76, 83, 92)},
    {&CLookColors::captionFace, RGB(208, 212, 221)},
    {&CLookColors::captionText, RGB(76, 83, 92)},
    {&CLookColors::splitter, RGB(208, 212, 221)},
};

// The four style tables set the same eleven fields. A field added to one belongs in the others
// too, or those styles would show the Office 2003 colour there.
const ColorSetting kOffice2007Aqua[] = {
    {&CLookColors::barFace, RGB(213, 223, 235)},
    {&CLookColors::barFaceBottom, RGB(180, 198, 219)},
    {&CLookColors::barBorder, RGB(140, 160, 190)},
    {&CLookColors::tabFace, RGB(226, 234, 243)},
    {&CLookColors::panelFace, RGB(226, 234, 243)},
    {&CLookColors::panelCaption, RGB(190, 206, 226)},
    {&CLookColors::panelCaptionText, RGB(52, 74, 104)},
    {&CLookColors::tabText, RGB(52, 74, 104)},
    {&CLookColors::captionFace, RGB(190, 206, 226)},
    {&CLookColors::captionText, RGB(52, 74, 104)},
    {&CLookColors::splitter, RGB(190, 206, 226)},
};

// ... and the button states every Office 2007 style shares.
const ColorSetting kOffice2007Buttons[] = {
    {&CLookColors::hotFace, RGB(255, 231, 161)},
    {&CLookColors::hotBorder, RGB(219, 164, 72)},
    {&CLookColors::pressedFace, RGB(251, 167, 94)},
    {&CLookColors::checkedFace, RGB(253, 211, 140)},
    {&CLookColors::appButton, RGB(64, 110, 180)},
};

// The table's length is taken from its type, so rows can be added without a count. Fields a table
// does not name keep the value of the look below.
template <size_t N>
void Apply(CLookColors& colors, const ColorSetting (&palette)[N])
{
    for (const ColorSetting& setting : palette)
        colors.*setting.field = setting.value;
}

}  // namespace

void CMFCVisualManagerOfficeXP::LoadPalette()
{
    // The base goes first: it sets the whole range of system colours and would otherwise overwrite
    // the table. The looks below keep the same order.
    CMFCVisualManager::LoadPalette();
    Apply(m_colors, kOfficeXP);
}

void CMFCVisualManagerWindows::LoadPalette()
{
    CMFCVisualManagerOfficeXP::LoadPalette();
    // The two bar colours differ here, so this look has a gradient where Office XP is flat. Fields
    // such as checkedFace stay as Office XP set them.
    Apply(m_colors, kWindows);
}

void CMFCVisualManagerOffice2003::LoadPalette()
{
    CMFCVisualManagerOfficeXP::LoadPalette();
    Apply(m_colors, kOffice2003);
}

void CMFCVisualManagerVS2005::LoadPalette()
{
    // This runs through the system colours, Office XP and Office 2003 in turn. The table then
    // replaces each field the Office 2003 table sets, so none of its blue remains.
    CMFCVisualManagerOffice2003::LoadPalette();
    Apply(m_colors, kVS2005);
}

void CMFCVisualManagerOffice2007::SetStyle(Style style)
{
    m_Style = style;
    // With another look current, or none yet, the style is just remembered and takes effect when
    // an Office 2007 look is loaded.
    if (CurrentLook() && CurrentLook()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007))) {
        // Reloads the colours inside the same object, so pointers to the current look stay valid,
        // unlike after SetDefaultManager.
        static_cast<CMFCVisualManagerOffice2007*>(CurrentLook().get())->LoadReadablePalette();
        ::EnumThreadWindows(::GetCurrentThreadId(), &RepaintWindow, 0);
    }
}

void CMFCVisualManagerOffice2007::LoadPalette()
{
    CMFCVisualManagerOffice2003::LoadPalette();
    // A style outside the four cases would leave the Office 2003 colours in place, with the Office
    // 2007 buttons on top.
    switch (m_Style) {
    case Office2007_LunaBlue:
        Apply(m_colors, kOffice2007Blue);
        break;
    case Office2007_ObsidianBlack:
        Apply(m_colors, kOffice2007Black);
        break;
    case Office2007_Silver:
        Apply(m_colors, kOffice2007Silver);
        break;
    case Office2007_Aqua:
        Apply(m_colors, kOffice2007Aqua);
        break;
    }
    // Shares no field with the style tables, so it can follow any of them, but it has to come
    // after the Office 2003 palette, whose button colours it replaces.
    Apply(m_colors, kOffice2007Buttons);
}

// ---- afxGlobalData -------------------------------------------------------------------

void AFX_GLOBAL_DATA::Initialize()
{
    // The regular font marks the work as done, so repeated calls cost nothing and do not create
    // the fonts twice.
    if (fontRegular.m_hObject != nullptr)
        return;
    NONCLIENTMETRICSW metrics = {};
    // The system call uses this size to tell which form of the structure it was given, and it
    // fails without it.
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    fontRegular.CreateFontIndirect(&font);
    // The bold font differs from the regular one in weight alone, so both keep the face and height
    // of the system's message font.
    font.lfWeight = FW_BOLD;
    fontBold.CreateFontIndirect(&font);
    // The screen's DC is borrowed just to read the colour depth and has to be given back.
    HDC screen = ::GetDC(nullptr);
    m_nBitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
}
