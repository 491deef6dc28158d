// PortHelpText.cpp: CPortHelpText (see PortHelpText.h) — layout, painting
// through one memory bitmap and GDI+, and the binding of the live picture.
#include "porttree/PortHelpText.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/WallViewMode.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/core/Sync.h"
#include "porttree/PortTreeText.h"
#include "res/porttree_ids.h"
#include "wall/VideoBackgroundWnd.h"

#include <gdiplus.h>

#include <memory>
#include <thread>

IMPLEMENT_DYNAMIC(CPortHelpText, CDialog)

BEGIN_MESSAGE_MAP(CPortHelpText, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const char kSection[] = "PortHelpText";

CInputManager* DefaultManager() { return GetWallViewWorkMode() == 1 ? GetMatrixInputManager() : GetInputManager(); }

bool PreviewRunning()
{
    CRecordCardCtrl* cards = GetRecordCardCtrl();
    return cards && cards->streamsStarted == 1;
}

Gdiplus::Color Colour(BYTE r, BYTE g, BYTE b) { return Gdiplus::Color(255, r, g, b); }

Gdiplus::RectF RectOf(int x, int y, int width, int height)
{
    return Gdiplus::RectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height));
}

// Left (or centred), vertically centred, one line, trimmed at a word with
// an ellipsis.
void SetRowFormat(Gdiplus::StringFormat& format, bool centred)
{
    format.SetAlignment(centred ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
}

void DrawText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font& font, Gdiplus::Color colour,
              const Gdiplus::RectF& rect, bool centred)
{
    Gdiplus::StringFormat format;
    SetRowFormat(format, centred);
    Gdiplus::SolidBrush brush(colour);
    g.DrawString(text.GetString(), text.GetLength(), &font, rect, &format, &brush);
}

// One value box: filled, outlined with the title's colour.
void DrawValueBox(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Gdiplus::Color fill)
{
    Gdiplus::SolidBrush brush(fill);
    g.FillRectangle(&brush, box);
    Gdiplus::Pen pen(Colour(136, 0, 73), 1.0f);
    g.DrawRectangle(&pen, box);
}

} // namespace

// What the binding thread of a split picture shares with its pop-up. The
// pop-up going sets "gone" and waits for "done", so nothing is added to a
// channel for a window after the pop-up took its windows off.
struct CPortHelpText::PartBinding {
    HWND parts[4] = {};
    int portIndex = -1;
    std::shared_ptr<std::atomic<int>> started;
    std::atomic<bool> gone{false};
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~PartBinding()
    {
        if (done)
            ::CloseHandle(done);
    }
};

// The binding of a split picture's parts: each of the first (at most four)
// display areas of the port goes to one of the statics.
unsigned __stdcall PortHelpTextThread(void* parameter)
{
    std::unique_ptr<std::shared_ptr<CPortHelpText::PartBinding>> held(
        static_cast<std::shared_ptr<CPortHelpText::PartBinding>*>(parameter));
    CPortHelpText::PartBinding& binding = **held;
    CInputManager* manager = DefaultManager();
    int port = manager->GetPortNumber(binding.portIndex, TRUE);
    CInputManager* wall = GetInputManager();
    tagPortRect areas[kDisplayAreaCount] = {};
    if (wall->CopyDisplayAreas(port, areas)) {
        int card = wall->GetPreviewCard(port);
        int count = wall->GetDisplayAreaCount(port);
        for (int k = 0; k < count && k < 4 && !binding.gone; ++k) {
            AddChannelWindow(card, areas[k].left, areas[k].top, areas[k].right, areas[k].bottom, binding.parts[k]);
            binding.started->store(1);
        }
    }
    ::SetEvent(binding.done);
    return 0;
}

CPortHelpText::CPortHelpText(CWnd* pParent) : CDialog(IDD_PORT_HELP_TEXT, pParent)
{
    m_pPortManager = DefaultManager();
}

CPortHelpText::CPortHelpText(int sourceKind, CWnd* pParent) : CDialog(IDD_PORT_HELP_TEXT, pParent)
{
    m_pPortManager = sourceKind == 1 ? GetMatrixInputManager() : sourceKind == 2 ? GetInputManager() : DefaultManager();
}

CPortHelpText::CPortHelpText(int selector, int portIndex, int portKind, CWnd* pParent)
    : CDialog(IDD_PORT_HELP_TEXT, pParent), m_nPortIndex(portIndex), m_nPortKind(portKind)
{
    m_pPortManager = selector == 1 ? GetInputManager() : selector == 2 ? GetMatrixInputManager() : DefaultManager();
}

CPortHelpText::~CPortHelpText()
{
    // Deleted with its window alive: the windows go with the video window.
    ReleasePreview();
    delete m_pVideoWnd;
    m_pVideoWnd = nullptr;
}

BOOL CPortHelpText::CreatePopup(CWnd* pParent)
{
    // A pop-up's owner is the top-level window of the parent given, which
    // stays up while the tree or strip inside it hides: the watch follows
    // the window the pop-up was made for.
    m_hShownFor = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    return Create(IDD_PORT_HELP_TEXT, pParent);
}

HWND CPortHelpText::ShownFor() const
{
    if (m_hShownFor != nullptr && ::IsWindow(m_hShownFor))
        return m_hShownFor;
    return ::GetWindow(m_hWnd, GW_OWNER);
}

BOOL CPortHelpText::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The video window: a bordered child the preview draws into (its parts
    // are the statics for a picture in two or four parts). It paints
    // nothing over the picture and hands the pointer's moves and presses to
    // the pop-up, so the mouse on the picture closes the pop-up too.
    m_pVideoWnd = new CVideoBackgroundWnd(0);
    m_pVideoWnd->CreateEx(0, nullptr, L"CNewWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER,
                          CRect(0, 0, 0, 0), this, 1000);
    m_pVideoWnd->ShowWindow(SW_SHOW);
    for (int i = 0; i < 4; ++i) {
        m_parts[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pVideoWnd, kFirstPartId + i);
        m_parts[i].ShowWindow(SW_SHOW);
    }
    LayoutRects();
    // FALSE: the dialog manager would give the first control the focus,
    // which activates the hidden pop-up and takes the keyboard from the
    // window the operator works in.
    return FALSE;
}

void CPortHelpText::LayoutRects()
{
    CRect client;
    GetClientRect(&client);
    int w = client.Width(), h = client.Height();
    m_rects[0] = {0, 0, w, h};
    m_rects[1] = {6, 6, w - 12, h - 12};
    m_rects[2] = {20, 16, w - 40, 20};
    m_rects[3] = {20, m_rects[2].y + m_rects[2].height + 1, w - 40, 5};
    int y = m_rects[3].y + m_rects[3].height + 1;
    for (int row = 4; row <= 6; ++row) {
        m_rects[row] = {20, y, w - 40, 25};
        y += 26;
    }
    m_rects[7] = {20, y, w - 40, h - y - 15};
    if (m_pVideoWnd && m_pVideoWnd->m_hWnd)
        m_pVideoWnd->MoveWindow(m_rects[7].x, m_rects[7].y + 20, m_rects[7].width, m_rects[7].height - 20, TRUE);
}

RECT CPortHelpText::GetLayoutRect(int index) const
{
    const LayoutRect& r = m_rects[index];
    return RECT{r.x, r.y, r.width, r.height};
}

void CPortHelpText::SetPort(int portIndex, int portKind)
{
    m_nPortIndex = portIndex;
    m_nPortKind = portKind;
}

int CPortHelpText::PortNumber() const { return m_pPortManager->GetPortNumber(m_nPortIndex); }

CString CPortHelpText::TitleText() const
{
    if (m_nPortIndex < 0 || m_nPortKind < 0)
        return L"Error";
    CString name;
    if (m_nPortKind == 1) {
        m_pPortManager->CopyPortName(m_nPortIndex, name);
        return porttree::InputTitle(m_pPortManager->GetPortId(m_nPortIndex), name.GetString()).c_str();
    }
    if (m_nPortKind == 2) {
        GetOutputManager()->CopyPortName(m_nPortIndex, name, TRUE);
        return porttree::OutputTitle(m_nPortIndex, name.GetString()).c_str();
    }
    return CString();
}

CString CPortHelpText::InputSignalValue(bool* noSignal) const
{
    int width = 0, height = 0, refresh = 0;
    m_pPortManager->GetSignalResolution(m_nPortIndex, &width, &height, &refresh);
    int type = m_pPortManager->GetSignalType(m_nPortIndex);
    int kind = m_pPortManager->GetPortKind(m_nPortIndex);
    porttree::SignalText value = porttree::InputSignalText(width, height, refresh, type, kind,
                                                           PortTypeName(type).GetString(),
                                                           GetLanguageText(kSection, "strNoSignal").GetString());
    if (noSignal)
        *noSignal = value.noSignal;
    return value.text.c_str();
}

CString CPortHelpText::OutputTypeValue() const
{
    COutputManager* outputs = GetOutputManager();
    return porttree::OutputTypeText(PortTypeDisplayName(outputs->GetCardType(m_nPortIndex)).GetString(),
                                    outputs->GetOutputFunction(m_nPortIndex),
                                    GetLanguageText(kSection, "strBlend").GetString(),
                                    GetLanguageText(kSection, "strAnyAngle").GetString(),
                                    GetLanguageText(kSection, "strVerticalTurn").GetString())
        .c_str();
}

BOOL CPortHelpText::OnEraseBkgnd(CDC* pDC) { return CDialog::OnEraseBkgnd(pDC); }

void CPortHelpText::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // The pointer's leaving counts only when it was on the window the
        // pop-up is for to begin with (a pop-up shown for a hover).
        m_watchPointer = PointerOnOwner();
        SetTimer(kWatchTimer, kWatchMs, nullptr);
    } else {
        KillTimer(kWatchTimer);
    }
}

void CPortHelpText::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kWatchTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (!OwnerStillShowsThePort())
        ShowWindow(SW_HIDE);
}

void CPortHelpText::OnActivateApp(BOOL bActive, DWORD)
{
    // Another program came to the front: the pop-up does not stay above it.
    if (!bActive && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

bool CPortHelpText::OwnerStillShowsThePort() const
{
    // The window the pop-up is for hid (its pane slid away, another page
    // shows) or the pointer left it: nothing under the pointer is this port
    // any more. That window hides the pop-up itself on the moves it sees;
    // these are the ones it never sees.
    HWND owner = ShownFor();
    if (!owner || !::IsWindowVisible(owner))
        return false;
    return !m_watchPointer || PointerOnOwner();
}

bool CPortHelpText::PointerOnOwner() const
{
    HWND owner = ShownFor();
    POINT cursor{};
    if (!owner || !::GetCursorPos(&cursor))
        return false;
    HWND under = ::WindowFromPoint(cursor);
    return under == owner || under == m_hWnd || ::IsChild(owner, under) || ::IsChild(m_hWnd, under);
}

void CPortHelpText::OnDestroy()
{
    // The video window and its parts still live here (children go after).
    ReleasePreview();
    CDialog::OnDestroy();
}

void CPortHelpText::ReleasePreview()
{
    // Once the window has gone, so have its children's registrations (and
    // their handles may already be another window's).
    if (m_hWnd == nullptr)
        return;
    if (m_partBinding) {
        m_partBinding->gone = true;
        WaitAnsweringSentMessages(m_partBinding->done);
        m_partBinding.reset();
    }
    if (m_previewStarted->load() == 0)
        return;
    if (m_pVideoWnd && m_pVideoWnd->m_hWnd)
        RemoveWindowFromChannels(m_pVideoWnd->m_hWnd);
    for (CStatic& part : m_parts)
        if (part.m_hWnd)
            RemoveWindowFromChannels(part.m_hWnd);
}

void CPortHelpText::OnMouseMove(UINT, CPoint)
{
    // The mouse on the pop-up means it has left the port: close.
    ShowWindow(SW_HIDE);
}

void CPortHelpText::OnPaint()
{
    PAINTSTRUCT ps;
    HDC target = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    int w = client.Width(), h = client.Height();
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);

    HRGN whole = ::CreateRectRgn(0, 0, w, h);
    HRGN inner = ::CreateRoundRectRgn(6, 6, w - 6, h - 6, 9, 9);
    HRGN frame = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(frame, whole, inner, RGN_XOR);
    bool input = m_nPortKind == 1;
    HBRUSH frameBrush = ::CreateSolidBrush(input ? RGB(181, 230, 29) : RGB(129, 250, 191));
    HBRUSH innerBrush = ::CreateSolidBrush(input ? RGB(239, 228, 176) : RGB(120, 120, 120));
    ::FillRgn(memory, frame, frameBrush);
    ::FillRgn(memory, inner, innerBrush);
    ::DeleteObject(frameBrush);
    ::DeleteObject(innerBrush);
    ::DeleteObject(frame);
    ::DeleteObject(inner);
    ::DeleteObject(whole);

    {
        Gdiplus::Graphics graphics(memory);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        DrawTitle(&graphics);
        DrawTitleBar(&graphics);
        if (m_nPortIndex >= 0 && m_nPortKind >= 0) {
            if (input)
                DrawInputRows(&graphics);
            else
                DrawPortRows(&graphics);
            PlaceVideoParts();
        }
    }
    ::BitBlt(target, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

void CPortHelpText::DrawTitle(void* graphics)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    Gdiplus::FontFamily family(GetLanguageText(kSection, "strFont").GetString());
    Gdiplus::Font font(family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif(), 14.0f,
                       Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    const LayoutRect& r = m_rects[2];
    DrawText(g, TitleText(), font, Colour(136, 0, 73), RectOf(r.x, r.y, r.width, r.height), true);
}

void CPortHelpText::DrawTitleBar(void* graphics)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    Gdiplus::SolidBrush brush(Colour(204, 0, 110));
    const LayoutRect& r = m_rects[3];
    g.FillRectangle(&brush, r.x, r.y, r.width, r.height);
}

void CPortHelpText::DrawInputRows(void* graphics)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    Gdiplus::FontFamily family(GetLanguageText(kSection, "strFont").GetString());
    const Gdiplus::FontFamily* face = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::Font regular(face, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::Font bold(face, 12.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    const Gdiplus::Color label = Colour(93, 102, 234), value = Colour(63, 72, 204), warning = Colour(177, 17, 22);
    LayoutRect e = m_rects[4];
    auto box = [&e] { return RectOf(e.x + 95, e.y + 2, e.width - 95, e.height - 4); };

    bool noSignal = false;
    CString signal = InputSignalValue(&noSignal);
    DrawText(g, GetLanguageText(kSection, "strInputSignal"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
    DrawValueBox(g, box(), Colour(255, 242, 0));
    DrawText(g, signal, bold, noSignal ? warning : value, box(), false);

    e.y += 25;
    DrawText(g, GetLanguageText(kSection, "strPortFeature"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
    DrawValueBox(g, box(), Colour(255, 242, 0));
    DrawText(g, PortTypeDisplayName(m_pPortManager->GetCardType(m_nPortIndex)), bold, value, box(), false);

    e.y += 25;
    DrawText(g, GetLanguageText(kSection, "strRTSP"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
    DrawValueBox(g, box(), Colour(255, 242, 0));
    DrawText(g, m_pPortManager->GetIpInputUrl(m_nPortIndex), bold, value, box(), false);

    e.y += 25;
    DrawText(g, GetLanguageText(kSection, "strPortPos"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
}

void CPortHelpText::DrawPortRows(void* graphics)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    Gdiplus::FontFamily family(GetLanguageText(kSection, "strFont").GetString());
    const Gdiplus::FontFamily* face = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::Font regular(face, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::Font bold(face, 12.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    const Gdiplus::Color label = Colour(20, 20, 20), value = Colour(63, 72, 204), fill = Colour(50, 50, 50);
    LayoutRect e = m_rects[4];
    e.y += 20;
    auto box = [&e] { return RectOf(e.x + 60, e.y + 2, 100, e.height - 4); };
    if (m_nPortKind == 2) {
        DrawText(g, GetLanguageText(kSection, "strPortType"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
        DrawValueBox(g, box(), fill);
        DrawText(g, OutputTypeValue(), bold, value, box(), false);
        return;
    }
    DrawText(g, CString(), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
    DrawValueBox(g, box(), fill);
    e.y += 35;
    DrawText(g, GetLanguageText(kSection, "strPortFeature"), regular, label, RectOf(e.x, e.y, e.width, e.height), false);
    DrawValueBox(g, box(), fill);
    DrawText(g, PortTypeDisplayName(m_pPortManager->GetCardType(m_nPortIndex)), bold, value, box(), false);
}

void CPortHelpText::PlaceVideoParts()
{
    if (!m_pVideoWnd || !m_pVideoWnd->m_hWnd)
        return;
    if (!PreviewRunning() || m_nDisplayAreaCount <= 0) {
        m_pVideoWnd->ShowWindow(SW_HIDE);
        return;
    }
    const LayoutRect& r = m_rects[7];
    m_pVideoWnd->MoveWindow(r.x, r.y + 20, r.width, r.height - 20, TRUE);
    int w = r.width, h = r.height - 20;
    if (m_nPreviewChannel == 18) {
        m_parts[0].MoveWindow(0, 0, w / 2, h, TRUE);
        m_parts[1].MoveWindow(w / 2, 0, w / 2, h, TRUE);
    } else if (m_nPreviewChannel == 20) {
        for (int i = 0; i < 4; ++i)
            m_parts[i].MoveWindow(i * w / 4, 0, w / 4, h, TRUE);
    }
}

void CPortHelpText::StartPreview()
{
    int port = PortNumber();
    CInputManager* wall = GetInputManager();
    m_nDisplayAreaCount = wall->GetDisplayAreaCount(port);
    m_nPreviewChannel = wall->GetPreviewChannel(port);
    int card = wall->GetPreviewCard(port);
    if (PreviewRunning() && m_nDisplayAreaCount > 0 && m_previewStarted->load() == 0) {
        tagPortRect areas[kDisplayAreaCount] = {};
        if (wall->CopyDisplayAreas(port, areas)) {
            if (m_nPreviewChannel == 18 || m_nPreviewChannel == 20) {
                m_partBinding = std::make_shared<PartBinding>();
                m_partBinding->portIndex = m_nPortIndex;
                m_partBinding->started = m_previewStarted;
                for (int i = 0; i < 4; ++i)
                    m_partBinding->parts[i] = m_parts[i].m_hWnd;
                // The thread reports through what it shares, so a pop-up
                // destroyed meanwhile is never written to.
                auto* held = new std::shared_ptr<PartBinding>(m_partBinding);
                std::thread([held] { PortHelpTextThread(held); }).detach();
            } else if (m_pVideoWnd) {
                AddChannelWindow(card, areas[0].left, areas[0].top, areas[0].right, areas[0].bottom,
                                 m_pVideoWnd->m_hWnd);
                m_pVideoWnd->singleVideo = 1;
                m_previewStarted->store(1);
            }
        }
    }
    if (m_pVideoWnd && m_pVideoWnd->m_hWnd)
        m_pVideoWnd->ShowWindow(SW_SHOW);
}
