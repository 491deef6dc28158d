// MachinePanelDlg.cpp: painting the chassis picture.
#include "device/MachinePanelDlg.h"

#include "app/AppEnvironment.h"
#include "device/MachinePanelTool.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"

#include <algorithm>

namespace {

// Shows a chassis with its cards by drawing into an off-screen bitmap and copying the result to
// the window or to a DC handed in. Opening the dialog reads the panel description once and keeps a
// copy in m_panel, so painting asks the device for nothing. Each paint takes its pictures from the
// cache and rebuilds m_slotRects from the current client size; the tint step looks its slots up
// there, so it has to run after the slots are placed.
constexpr UINT kPanelIcon = 128;
constexpr BYTE kTintAlpha = 180;
constexpr COLORREF kTintColor = RGB(255, 0, 0);

std::wstring CurrentFolder()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
    // A length of 0 is a failure, and MAX_PATH or more means the buffer was too small and holds no
    // usable path. Both give an empty string, which Get skips.
    return length > 0 && length < MAX_PATH ? std::wstring(folder) + L"\\" : std::wstring();
}

std::wstring WithBackslash(const CString& folder)
{
    std::wstring text(static_cast<LPCWSTR>(folder));
    if (!text.empty() && text.back() != L'\\')
        text += L'\\';
    return text;
}

} // namespace

const CImage* CMachinePictureCache::Get(const std::wstring& relativePath)
{
    if (relativePath.empty())
        return nullptr;
    auto found = m_images.find(relativePath);
    if (found != m_images.end())
        return found->second.get();
    std::unique_ptr<CImage> image;
    // The pictures ship beside the program; a current folder holding them
    // still serves, as it did when the program was started from there.
    for (const std::wstring& folder : {WithBackslash(GetProgramFolder()), CurrentFolder()}) {
        if (folder.empty())
            continue;
        const std::wstring path = folder + relativePath;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // Counts attempts, so a file that exists but does not decode is counted too, and the next
        // folder is still tried.
        ++m_loads;
        auto candidate = std::make_unique<CImage>();
        if (SUCCEEDED(candidate->Load(path.c_str())) && !candidate->IsNull()) {
            image = std::move(candidate);
            break;
        }
    }
    // A null result is stored as well, which keeps later paints from searching the disk again. The
    // map owns the image and drops no entry, so the pointer stays good as long as the cache.
    return (m_images[relativePath] = std::move(image)).get();
}

BEGIN_MESSAGE_MAP(CMachinePanelDlg, CDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMachinePanelDlg::CMachinePanelDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CMachinePanelDlg::~CMachinePanelDlg() = default;

void CMachinePanelDlg::SetProblemSlots(const std::vector<int>& slots)
{
    m_problemSlots = slots;
}

BOOL CMachinePanelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kPanelIcon));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    GetMachinePanelTool()->ReadPanel();
    // ReadPanel's result is not needed: after a failed slot read the copy simply holds the slots
    // read before it.
    m_panel = GetMachinePanelTool()->GetPanelInfo();
    int width = 0, height = 0;
    // This sets the outer window size, caption and borders included, so the client area that gets
    // painted is smaller.
    if (MachinePanelWindowSize(m_panel.chassisCode, width, height))
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CMachinePanelDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the painting covers the whole client area
}

void CMachinePanelDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

void CMachinePanelDlg::OnPaint()
{
    CPaintDC paint(this);
    PaintBuffered(paint.m_hDC);
}

LRESULT CMachinePanelDlg::OnPrintClient(WPARAM wParam, LPARAM)
{
    // Without this the default handling leaves the bitmap untouched, and a
    // window capture through PrintWindow reads no picture at all.
    PaintBuffered(reinterpret_cast<HDC>(wParam));
    return 0;
}

void CMachinePanelDlg::PaintBuffered(HDC target)
{
    RECT client;
    GetClientRect(&client);
    const int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
    // Drawn off screen, then copied in one block.
    HDC memory = ::CreateCompatibleDC(target);
    // Made from the target, because a new memory DC holds a monochrome bitmap and one compatible
    // with it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
    // Kept to be selected back at the end, since GDI does not delete a bitmap that is still
    // selected into a DC.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    DrawPanel(memory, client);
    ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CMachinePanelDlg::DrawPanel(HDC hdc, const RECT& client)
{
    ::SetStretchBltMode(hdc, HALFTONE);
    ::SetBrushOrgEx(hdc, 0, 0, nullptr);
    const PanelRect clientRect{client.left, client.top, client.right, client.bottom};
    DrawPicture(hdc, m_panel.chassisPicture, clientRect);
    const PanelRect area = MachinePanelSlotArea(m_panel.chassisCode, clientRect);
    m_slotRects.clear();
    for (const MachineSlotInfo& slot : m_panel.slots) {
        SlotPlacement placement = PlaceMachineSlot(m_panel, area, slot.slot);
        if (!placement.placed)
            continue;
        // A slot without a card picture still gets its rectangle remembered below, so a problem
        // there can be tinted.
        if (placement.drawCard)
            DrawPicture(hdc, slot.picture, placement.rect);
        m_slotRects[slot.slot] = placement.rect;
    }
    TintProblemSlots(hdc);
}

void CMachinePanelDlg::DrawPicture(HDC hdc, const std::wstring& path, const PanelRect& rect)
{
    const CImage* image = m_pictures.Get(path);
    if (image == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    RECT target{rect.left, rect.top, rect.right, rect.bottom};
    image->Draw(hdc, target);
}

void CMachinePanelDlg::TintProblemSlots(HDC hdc)
{
    HDC red = ::CreateCompatibleDC(hdc);
    HBITMAP pixel = ::CreateCompatibleBitmap(hdc, 1, 1);
    HGDIOBJ old = ::SelectObject(red, pixel);
    ::SetPixel(red, 0, 0, kTintColor);
    // One red pixel is stretched over each slot at 180/255 strength: a white pixel beneath becomes
    // about (255, 75, 75) and a black one (180, 0, 0), so the card stays recognisable.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, kTintAlpha, 0};
    for (int slot : m_problemSlots) {
        auto found = m_slotRects.find(slot);
        if (found == m_slotRects.end())
            continue;
        const PanelRect& r = found->second;
        ::GdiAlphaBlend(hdc, r.left, r.top, r.Width(), r.Height(), red, 0, 0, 1, 1, blend);
    }
    ::SelectObject(red, old);
    ::DeleteObject(pixel);
    ::DeleteDC(red);
}
