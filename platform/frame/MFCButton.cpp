// MFCButton.cpp: the picture button — its face, the picture and its greyed
// copy, the label with its access key, and the tip that follows the label.
#include "platform/frame/MFCButton.h"

#include "platform/core/Resources.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <vector>

// Draws an owner-drawn push button with a picture beside its label, and runs a tip control that
// reads the label or a text of its own. Setting a picture measures it and makes a greyed copy, and
// painting picks between the two. Subclassing the window switches it to owner drawing and creates
// the tip; later label changes reach the tip through the window procedure. The tip control is a
// separate window, so the button destroys it when its own window or the object ends.
IMPLEMENT_DYNAMIC(CMFCButton, CButton)

namespace {

// Both the normal and the greyed picture are blitted with this key, so the greyed copy must keep
// these pixels exactly.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kGap = 4;  // between the picture and the label

// A 32-bit top-down copy of the bitmap's pixels (BGRA), or empty.
std::vector<DWORD> Pixels(HBITMAP bitmap, const SIZE& size)
{
    // One DWORD per pixel needs no row padding, so the buffer is exactly width times height.
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // The negative height asks for top-down rows. GreyedCopy describes its own bitmap the same
    // way, so the pixels can be copied across in one run.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Fewer rows than asked for counts as failure, and the empty result tells the caller so.
    if (rows != size.cy)
        pixels.clear();
    return pixels;
}

// The picture as a disabled button shows it: light grey shades, the
// transparent colour kept.
HBITMAP GreyedCopy(HBITMAP bitmap, const SIZE& size)
{
    std::vector<DWORD> pixels = Pixels(bitmap, size);
    if (pixels.empty())
        return nullptr;
    // A DIB pixel holds red in the third byte while a COLORREF holds it in the lowest, so red and
    // blue change places before the comparison.
    const DWORD key = RGB(GetBValue(kTransparent), GetGValue(kTransparent), GetRValue(kTransparent));
    for (DWORD& pixel : pixels) {
        // The top byte is masked off because it carries no colour and may hold anything.
        if ((pixel & 0xFFFFFF) == key)
            continue;
        const int grey = (GetRValue(pixel) * 30 + GetGValue(pixel) * 59 + GetBValue(pixel) * 11) / 100;
        // Halving and adding 128 squeezes the shades into 128 to 255: black becomes 128, a mid
        // grey of 100 becomes 178, white becomes 255.
        const DWORD light = static_cast<DWORD>(128 + grey / 2);
        // Equal channels can't form magenta, so no greyed pixel turns transparent by accident.
        pixel = (light << 16) | (light << 8) | light;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy != nullptr)
        std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
    return copy;
}

} // namespace

CMFCButton::CMFCButton() = default;

// The IsWindow test matters because the tip may already have gone with the window that owns it.
CMFCButton::~CMFCButton()
{
    ClearImage();
    if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
        ::DestroyWindow(m_hWndTip);
}

CString CMFCButton::LabelWithoutAccessKey(const CString& label)
{
    CString text = label;
    // A trailing "(&A)" names only the key.
    const int length = text.GetLength();
    // "Add(&A)" has 7 characters: the last is the bracket, the opening one stands at index 3 and
    // the ampersand at 4, so Left(3) leaves "Add".
    if (length >= 4 && text[length - 1] == L')' && text[length - 4] == L'(' && text[length - 3] == L'&')
        text = text.Left(length - 4);
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A doubled ampersand stands for one real one: "A && B" gives "A & B". A single one is
        // dropped and the character after it kept, and one at the very end just vanishes.
        if (text[i] == L'&') {
            if (i + 1 < text.GetLength() && text[i + 1] == L'&')
                plain += L'&';
            ++i;
            if (i < text.GetLength() && text[i] != L'&')
                plain += text[i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// The original is deleted only if the button was given ownership, the greyed copy in every case.
// Handles and size are reset together, so a second call does nothing.
void CMFCButton::ClearImage()
{
    if (m_bAutoDestroy && m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    if (m_hBitmapDisabled != nullptr)
        ::DeleteObject(m_hBitmapDisabled);
    m_hBitmap = m_hBitmapDisabled = nullptr;
    m_imageSize = SIZE{0, 0};
}

void CMFCButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy)
{
    // This must run before m_bAutoDestroy is overwritten, since that flag still says who owns the
    // old bitmap.
    ClearImage();
    m_hBitmap = hBitmap;
    m_bAutoDestroy = bAutoDestroy;
    BITMAP info{};
    // A null or unreadable bitmap leaves the size at zero and no greyed copy.
    if (hBitmap != nullptr && ::GetObjectW(hBitmap, sizeof info, &info) == sizeof info) {
        m_imageSize = SIZE{info.bmWidth, info.bmHeight};
        m_hBitmapDisabled = GreyedCopy(hBitmap, m_imageSize);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMFCButton::SetImage(UINT uiBmpResId)
{
    // Width and height of 0 without LR_DEFAULTSIZE load the resource at its own size. The button
    // owns the loaded bitmap, hence TRUE; a failed load just clears the picture.
    SetImage(static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiBmpResId), IMAGE_BITMAP,
                                               0, 0, LR_CREATEDIBSECTION)),
             TRUE);
}

void CMFCButton::SetTooltip(LPCTSTR lpszToolTipText)
{
    m_strTip = lpszToolTipText != nullptr ? lpszToolTipText : L"";
    UpdateTip();
}

CString CMFCButton::GetTooltipText() const
{
    // Without a window there is no label to read, so the empty own text is returned.
    if (!m_strTip.IsEmpty() || GetSafeHwnd() == nullptr)
        return m_strTip;
    CString label;
    GetWindowText(label);
    return LabelWithoutAccessKey(label);
}

void CMFCButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The button draws itself: the picture beside the label.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CreateTip();
}

void CMFCButton::CreateTip()
{
    HWND owner = ::GetParent(m_hWnd);
    // TTS_NOPREFIX keeps a real ampersand in the text visible, as the access key has already been
    // taken out. TTS_ALWAYSTIP shows the tip even while the owner window is inactive.
    m_hWndTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  owner != nullptr ? owner : m_hWnd, nullptr, nullptr, nullptr);
    if (m_hWndTip == nullptr)
        return;
    CString text = GetTooltipText();
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tool is the button window itself, and the tip control subclasses it to see its mouse
    // messages, so nothing has to be relayed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner != nullptr ? owner : m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(m_hWndTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CMFCButton::UpdateTip()
{
    if (m_hWndTip == nullptr || GetSafeHwnd() == nullptr)
        return;
    CString text = GetTooltipText();
    HWND owner = ::GetParent(m_hWnd);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tip control finds the tool by hwnd and uId together, so both are worked out as in
    // CreateTip.
    tool.hwnd = owner != nullptr ? owner : m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(m_hWndTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CMFCButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so that UpdateTip reads the new label and not the old one.
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        // The tip follows the label ("Add" becomes "Cancel").
        if (m_strTip.IsEmpty())
            UpdateTip();
        break;
    case WM_ENABLE:
        Invalidate(FALSE);
        break;
    case WM_DESTROY:
        if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
            ::DestroyWindow(m_hWndTip);
        // Clearing the handle keeps UpdateTip and the destructor off a window that is gone.
        m_hWndTip = nullptr;
        break;
    default:
        break;
    }
    return result;
}

void CMFCButton::DrawImage(HDC hdc, int x, int y, bool disabled) const
{
    // If no greyed copy could be made, a disabled button falls back to the normal picture.
    HBITMAP picture = disabled && m_hBitmapDisabled != nullptr ? m_hBitmapDisabled : m_hBitmap;
    if (picture == nullptr)
        return;
    HDC memory = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::TransparentBlt(hdc, x, y, m_imageSize.cx, m_imageSize.cy, memory, 0, 0, m_imageSize.cx, m_imageSize.cy,
                     kTransparent);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CMFCButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HDC hdc = lpDrawItemStruct->hDC;
    RECT rect = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const bool pushed = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;

    // The face: the theme's push button where the application is themed.
    HTHEME theme = ::IsAppThemed() ? ::OpenThemeData(m_hWnd, L"BUTTON") : nullptr;
    if (theme != nullptr) {
        // Disabled wins over pushed.
        const int part = disabled ? PBS_DISABLED : pushed ? PBS_PRESSED : PBS_NORMAL;
        ::DrawThemeParentBackground(m_hWnd, hdc, &rect);
        ::DrawThemeBackground(theme, hdc, BP_PUSHBUTTON, part, &rect, nullptr);
        ::CloseThemeData(theme);
    } else {
        ::DrawFrameControl(hdc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    }

    CString label;
    GetWindowText(label);
    HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    // The same prefix flag goes into measuring and drawing, so the access key's underline stays
    // hidden in both when the system asks for that.
    const UINT prefix = (state & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
    RECT measure{0, 0, 0, 0};
    ::DrawTextW(hdc, label, -1, &measure, DT_SINGLELINE | DT_CALCRECT | prefix);
    const int textWidth = measure.right - measure.left;
    const int imageWidth = m_hBitmap != nullptr ? m_imageSize.cx : 0;
    // The gap counts only between two parts. With a 16 pixel picture and 40 pixels of text the
    // content is 60 wide; in a 100 pixel button it starts at 20 and the text at 40.
    const int contentWidth = imageWidth + (imageWidth > 0 && textWidth > 0 ? kGap : 0) + textWidth;
    const int shift = pushed ? 1 : 0;
    int x = rect.left + (rect.right - rect.left - contentWidth) / 2 + shift;
    // Content too wide for the button starts 3 pixels in, and the label's end is cut with an
    // ellipsis instead of both sides running over.
    if (x < rect.left + 3)
        x = rect.left + 3;
    if (imageWidth > 0) {
        DrawImage(hdc, x, rect.top + (rect.bottom - rect.top - m_imageSize.cy) / 2 + shift, disabled);
        x += imageWidth + kGap;
    }
    RECT text{x, rect.top + shift, rect.right - 3, rect.bottom + shift};
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawTextW(hdc, label, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | prefix);
    ::SelectObject(hdc, oldFont);

    if ((state & ODS_FOCUS) != 0 && (state & ODS_NOFOCUSRECT) == 0) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(hdc, &focus);
    }
}
