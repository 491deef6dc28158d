// SwitchPage.cpp: CSwitchPage (see SwitchPage.h): layout, children, paint,
// paging, routing lists, the output tree, the volume read-out and the port pop-up.
#include "switchview/SwitchPage.h"

#include "app/AppMessages.h"
#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "controls/PictureCache.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/ui/Image.h"
#include "porttree/PortHelpText.h"
#include "ports/PortCommandHelpers.h"
#include "switchview/SwitchFonts.h"
#include "switchview/SwitchPaintBuffer.h"
#include "wall/WallViewHost.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <set>
#include <vector>

// Runs the matrix switch grid: a layout computed from picture sizes, zoom level and port counts
// places the child strips, and the two first-visible indexes below decide which outputs and inputs
// are in view. Creating the window reads the view rectangle and the layout, so both have to be set
// first. Paging, scrolling and relayouts change the indexes, then redraw what depends on them.
// Routing lists and volume readings are stored in the port managers, not in the page. Reading from
// the device is kept apart from applying the values, so the exchanges can run without touching a
// window.
int g_nFirstVisibleOutput = 0;
int g_nFirstVisibleInput = 0;

IMPLEMENT_DYNAMIC(CSwitchPage, CWnd)

BEGIN_MESSAGE_MAP(CSwitchPage, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(CSwitchPage::kLastInputPageId, OnLastInputPage)
    ON_MESSAGE(CSwitchPage::kNextInputPageId, OnNextInputPage)
END_MESSAGE_MAP()

namespace {

using namespace switchview;

// Selects the language-file section for the tooltip texts and also the font family of the painted
// texts, so a change here moves both lookups.
const char kSection[] = "SwitchPage";
const Gdiplus::Color kTextColour(255, 116, 101, 131);

// The output numbers that have a key in the port-name file's section of
// matrix output names, from one read of the section: a device with many
// outputs and few names then asks the file once, not once per output. The
// names themselves are still read by key. None when the section does not
// fit the buffer (every output is then asked).
std::optional<std::set<int>> NamedOutputNumbers(const CString& path)
{
    // GetPrivateProfileSectionW fills this with "key=value" strings, each ended by a null, with
    // one more null after the last.
    std::vector<WCHAR> section(32768);
    const DWORD length =
        ::GetPrivateProfileSectionW(SysConfKeys::MatrixOutPortNameSection, section.data(), static_cast<DWORD>(section.size()), path);
    // A section cut to fit the buffer is reported as the buffer size minus 2, here 32766. An
    // incomplete set would make outputs with a name look unnamed, so no set is returned at all.
    if (length + 2 >= section.size())
        return std::nullopt;
    std::set<int> numbers;
    // Steps over each string and its null; the empty string at the end of the list stops the loop,
    // at once for an empty section.
    for (const WCHAR* line = section.data(); *line; line += std::wcslen(line) + 1) {
        CString key(line);
        const int equals = key.Find(L'=');
        if (equals < 0)
            continue;
        key = key.Left(equals);
        key.Trim();
        CString number;
        // Only a key that is written exactly as its number prints is taken: "7" gives 7 and "7", a
        // match, while "07" gives "7" and "abc" gives "0", so both are passed over.
        number.Format(L"%d", static_cast<int>(std::wcstol(key, nullptr, 10)));
        if (number == key)
            numbers.insert(static_cast<int>(std::wcstol(key, nullptr, 10)));
    }
    return numbers;
}

// The stored name of matrix output "number" (empty when none).
CString StoredOutputName(CSysConfManager& names, const std::optional<std::set<int>>& named, int number)
{
    // Without a set (nullopt) the name is always asked from the file; with one, a number that is
    // not in it costs no file access.
    if (named && named->count(number) == 0)
        return CString();
    return names.GetMatrixOutPortName(number);
}

// Sizes only: the layout is made while the main window opens, with the
// page hidden, and needs no picture decoded.
int PictureWidth(UINT id) { return static_cast<int>(GetCachedPictureSize(id).cx); }

int PictureHeight(UINT id) { return static_cast<int>(GetCachedPictureSize(id).cy); }

int ZoomLevel()
{
    return GetViewZoomLevel();
}

std::unique_ptr<CSwitchPageBase> MakeCSwitchPage() { return std::make_unique<CSwitchPage>(); }

// Centred both ways, no wrapping, trimmed at a word with an ellipsis.
void CentredFormat(Gdiplus::StringFormat& format)
{
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
}

void FillGradient(Gdiplus::Graphics& g, int x, int y, int width, int height, Gdiplus::Color top, Gdiplus::Color bottom)
{
    // A gradient line of no length cannot make a valid GDI+ brush, and an empty area has nothing
    // to fill, so small or not yet computed layouts end here.
    if (width <= 0 || height <= 0)
        return;
    // The gradient line is vertical, from y to y + height, so x plays no part in the colours.
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, y), Gdiplus::Point(0, y + height), top, bottom);
    // Mirrors the gradient past its ends. With plain tiling, rounding at the edge could show a
    // line of the opposite colour there.
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipX);
    g.FillRectangle(&brush, x, y, width, height);
}

} // namespace

void RegisterSwitchPage() { SetSwitchPageFactory(&MakeCSwitchPage); }

CSwitchPage::CSwitchPage() = default;

CSwitchPage::~CSwitchPage()
{
    // Only the page's own pop-up is deleted. m_pPortPopup may point to a pop-up set through
    // SetPortPopup, which the page does not own.
    if (m_pOwnPopup) {
        m_pOwnPopup->DestroyWindow();
        delete m_pOwnPopup;
    }
    // The tree is a child of the view, so it does not go with the page's window and has to be
    // destroyed here.
    if (m_outputTree.m_hWnd)
        m_outputTree.DestroyWindow();
}

// ---- Layout -------------------------------------------------------------------------------

void CSwitchPage::SetViewRect(int left, int top, int right, int bottom) { m_viewRect = RECT{left, top, right, bottom}; }

// Gathers the sizes and counts and computes m_layout from them; no window is moved. SetViewRect
// has to come first, as the page size is taken from m_viewRect. Call this again, or UpdateLayout,
// after a change of zoom, view size or port count.
void CSwitchPage::RecalcLayout()
{
    StartGdiplus();
    SwitchLayoutInputs in;
    in.pageWidth = m_viewRect.right - m_viewRect.left;
    in.pageHeight = m_viewRect.bottom - m_viewRect.top;
    in.titleImageHeight = PictureHeight(kTitleImage);
    in.bottomImageHeight = PictureHeight(kBottomBarImage);
    in.headImageHeight = PictureHeight(kHeadStripImage);
    in.marginUnitWidth = PictureWidth(kMarginUnitImage);
    in.borderWidth = PictureWidth(kBorderImage);
    in.zoomLevel = ZoomLevel();
    // A zoom level without a row leaves the cell picture sizes at the defaults of
    // SwitchLayoutInputs.
    if (std::optional<ZoomRow> zoom = ZoomRowOf(in.zoomLevel)) {
        in.cellImageWidth = PictureWidth(zoom->cellImage);
        in.cellImageHeight = PictureHeight(zoom->cellImage);
    }
    in.outputs = GetMatrixOutputManager()->GetCount();
    in.inputs = GetMatrixInputManager()->GetCount();
    ComputeSwitchLayout(m_layout, in);
}

// Rebuilds the map from the file. An output without a stored name gets no entry, which is how
// DrawOutputLabels knows to fall back to the port manager's name.
void CSwitchPage::LoadOutputNames()
{
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    const std::optional<std::set<int>> named = NamedOutputNumbers(GetPortNameFilePath());
    COutputManager* outputs = GetMatrixOutputManager();
    m_outputNames.clear();
    for (int o = 0; o < outputs->GetCount(); ++o) {
        const int number = outputs->GetPortNumber(o);
        const CString name = StoredOutputName(names, named, number);
        if (!name.IsEmpty())
            m_outputNames[number] = name;
    }
}

// Recomputes the layout first, because every rectangle below comes from it, then moves the windows
// that exist. Strips not created yet are skipped, so the call is also valid before CreatePage. The
// rectangles here are built in the same way as in OnCreate; change both together.
void CSwitchPage::UpdateLayout()
{
    RecalcLayout();
    LoadOutputNames();
    const tagSwitchLayout& l = m_layout;
    const RECT& v = m_viewRect;
    const int headTop = v.top + l.titleHeight + kLabelBandHeight;
    const int headBottom = headTop + l.headStripHeight;
    m_headBar.SetRect(v.left, headTop, v.right, headBottom);
    if (m_headBar.m_hWnd) {
        // A relayout can bring more columns or fewer outputs, so the index is brought back into
        // range before the strip lays out its buttons and before UpdateScrollBar uses it as the
        // box position.
        g_nFirstVisibleOutput = ClampFirstOutput(g_nFirstVisibleOutput, l.columns, GetMatrixOutputManager()->GetCount());
        m_headBar.MoveWindow(v.left, headTop, v.right - v.left, headBottom - headTop);
        m_headBar.LayoutButtons();
    }
    // One pixel is left free below the head strip and between the two strips: with headBottom 200,
    // v.left 0 and a source list 150 wide, the source strip starts at y 201 and the selection
    // strip at x 151.
    const RECT source{v.left, headBottom + 1, v.left + l.sourceListWidth, headBottom + 1 + l.sourceListHeight};
    m_sourceBar.SetRect(source.left, source.top, source.right, source.bottom);
    if (m_sourceBar.m_hWnd) {
        // Same correction for the inputs, before Refresh rebuilds the strip from the index.
        g_nFirstVisibleInput = ClampFirstInput(g_nFirstVisibleInput, l.visibleRows, GetMatrixInputManager()->GetCount());
        m_sourceBar.MoveWindow(source.left, source.top, source.right - source.left, source.bottom - source.top);
        m_sourceBar.Refresh();
    }
    const RECT select{source.right + 1, headBottom + 1, source.right + 1 + l.selectStripWidth,
                      headBottom + 1 + l.selectStripHeight};
    if (m_selectBar.m_hWnd)
        m_selectBar.MoveWindow(select.left, select.top, select.right - select.left, select.bottom - select.top);
    if (m_outputTree.m_hWnd)
        m_outputTree.MoveWindow(select.right, 0, 250, select.bottom);
    UpdateScrollBar();
    PlaceBottomButtons();
}

// The bar lies on the title bar, to the right of the source strip's width. The part left of it
// stays free for the IN/OUT counts that OnPaint writes.
RECT CSwitchPage::ScrollBarRect() const
{
    const int left = m_viewRect.left + m_layout.sourceStripWidth;
    return RECT{left, m_viewRect.top, left + m_layout.outputAreaWidth, m_viewRect.top + m_layout.titleHeight};
}

// Creates the bar on the first call and only moves it afterwards, so OnCreate and UpdateLayout can
// both use it. Range and position are set again each time, since the columns, the outputs or the
// first visible output may have changed.
void CSwitchPage::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    const RECT r = ScrollBarRect();
    if (!m_scrollBar.m_hWnd)
        m_scrollBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | SBS_HORZ | SBS_TOPALIGN, r, this, kScrollBarId);
    else
        m_scrollBar.MoveWindow(&r);
    const int maximum = OutputScrollMax(m_layout.columns, GetMatrixOutputManager()->GetCount());
    m_scrollBar.SetScrollRange(0, maximum, TRUE);
    m_scrollBar.SetScrollPos(g_nFirstVisibleOutput, TRUE);
    // A range of 0 means there is nothing to scroll to, so the bar is hidden, even though it was
    // created visible.
    m_scrollBar.ShowWindow(maximum != 0 ? SW_SHOW : SW_HIDE);
}

// Places two buttons, each 18 wide with 5 between them: with a view left of 0 they cover x 53 to
// 71 and x 76 to 94. The bounds are stored even when the windows do not exist, as OnCreate calls
// this before it creates the buttons.
void CSwitchPage::PlaceBottomButtons()
{
    const int y = m_viewRect.bottom - m_layout.bottomBarHeight, h = m_layout.bottomBarHeight;
    const int x498 = m_viewRect.left + 53, x499 = x498 + 18 + 5;
    m_lastInputPage.SetBounds(x498, y, 18, h);
    m_nextInputPage.SetBounds(x499, y, 18, h);
    if (m_lastInputPage.m_hWnd)
        m_lastInputPage.MoveWindow(x498, y, 18, h);
    if (m_nextInputPage.m_hWnd)
        m_nextInputPage.MoveWindow(x499, y, 18, h);
}

// ---- Creation -----------------------------------------------------------------------------

BOOL CSwitchPage::CreatePage(CWnd* view)
{
    // The class has no background brush: OnEraseBkgnd reports the erase as done and OnPaint fills
    // the page itself.
    LPCTSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    const RECT r = m_viewRect;
    // Made hidden, its output tree too: the view may be on the screen
    // already, and a page shown for a moment would have it painted again.
    return Create(className, L"", WS_CHILD | WS_CLIPCHILDREN, r, view, kPageId, nullptr);
}

// Runs inside CreatePage and uses m_layout as it stands, so RecalcLayout must have been called
// before. A strip or the tree that cannot be made returns -1, which makes the creation of the
// whole page fail; a missing tooltip is tolerated.
int CSwitchPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const tagSwitchLayout& l = m_layout;
    const RECT& v = m_viewRect;
    // CS_DBLCLKS lets the head and source strips receive double-click messages. The selection
    // strip's class below lacks it, so there a second quick click arrives as another button-down.
    LPCTSTR stripClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    const int headTop = v.top + l.titleHeight + kLabelBandHeight, headBottom = headTop + l.headStripHeight;
    m_headBar.SetRect(v.left, headTop, v.right, headBottom);
    if (!m_headBar.Create(stripClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{v.left, headTop, v.right, headBottom}, this,
                          kHeadBarId, nullptr))
        return -1;
    const RECT source{v.left, headBottom + 1, v.left + l.sourceListWidth, headBottom + 1 + l.sourceListHeight};
    m_sourceBar.SetRect(source.left, source.top, source.right, source.bottom);
    if (!m_sourceBar.Create(stripClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, source, this, kSourceBarId, nullptr))
        return -1;
    const RECT select{source.right + 1, headBottom + 1, source.right + 1 + l.selectStripWidth,
                      headBottom + 1 + l.selectStripHeight};
    LPCTSTR cellClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!m_selectBar.Create(cellClass, L"", WS_CHILD | WS_VISIBLE, select, this, kSelectBarId, nullptr))
        return -1;
    // The tree is the view's child, beside the page, shown while the page is.
    const DWORD treeShown = lpCreateStruct->style & WS_VISIBLE;
    if (!m_outputTree.Create(WS_CHILD | treeShown | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS,
                             RECT{select.right, 0, select.right + 250, select.bottom}, GetParent(), kOutputTreeId))
        return -1;
    // Must come before the two Create calls below: they are given no rectangle, so the bounds have
    // to be stored by then.
    PlaceBottomButtons();
    m_lastInputPage.SetImages(475, 476, 477, 478);
    m_lastInputPage.SetRotation(3);
    m_lastInputPage.SetBackground(0);
    m_lastInputPage.Create(WS_CHILD | WS_VISIBLE, this, kLastInputPageId);
    m_nextInputPage.SetImages(471, 472, 473, 474);
    m_nextInputPage.SetRotation(3);
    m_nextInputPage.SetBackground(0);
    m_nextInputPage.Create(WS_CHILD | WS_VISIBLE, this, kNextInputPageId);
    UpdateScrollBar();
    if (m_toolTip.Create(this)) {
        m_toolTip.AddTool(&m_lastInputPage, GetLanguageText(kSection, "strTip1"));
        m_toolTip.AddTool(&m_nextInputPage, GetLanguageText(kSection, "strTip2"));
        m_toolTip.SetDelayTime(200);
    }
    return 0;
}

BOOL CSwitchPage::PreTranslateMessage(MSG* pMsg)
{
    // Mouse messages go to the buttons' own windows, so the tooltip learns of them only by this
    // relay, before they are dispatched.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CSwitchPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Windows hides and shows child windows with their parent, but the tree is the page's sibling,
    // so it has to follow by hand.
    if (m_outputTree.m_hWnd)
        m_outputTree.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    CWnd::OnShowWindow(bShow, nStatus);
}

// This getter and the two below return null until the strip's window exists, so callers have to
// test the result.
CSwitchHeadBar* CSwitchPage::GetHeadBar() { return m_headBar.m_hWnd ? &m_headBar : nullptr; }
CSwitchSourceBar* CSwitchPage::GetSourceBar() { return m_sourceBar.m_hWnd ? &m_sourceBar : nullptr; }
CSwitchSelectBar* CSwitchPage::GetSelectBar() { return m_selectBar.m_hWnd ? &m_selectBar : nullptr; }

// ---- Painting -----------------------------------------------------------------------------

BOOL CSwitchPage::OnEraseBkgnd(CDC*) { return TRUE; }

void CSwitchPage::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    // The strips cover the middle of the page (they are clipped out): the
    // rest is filled plainly, and only the title bar with the label band
    // and the bottom bar go through memory bitmaps of their own.
    HBRUSH background = ::CreateSolidBrush(RGB(240, 240, 255));
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    const tagSwitchLayout& l = m_layout;
    const int width = l.pageWidth;
    {
        // The inner blocks end each paint buffer's life before EndPaint, while the dc it was given
        // is still valid.
        CSwitchPaintBuffer top(dc, 0, 0, client.right, l.titleHeight + kLabelBandHeight, RGB(240, 240, 255));
        if (Gdiplus::Graphics* g = top.Graphics()) {
            // When the picture is not available a gradient stands in for it, so the bar is still
            // covered.
            if (Gdiplus::Image* title = GetCachedPicture(kTitleImage))
                g->DrawImage(title, Gdiplus::Rect(0, 0, width, l.titleHeight));
            else
                FillGradient(*g, 0, 0, width, l.titleHeight, Gdiplus::Color(255, 213, 220, 255),
                             Gdiplus::Color(255, 245, 250, 255));
            CString text;
            text.Format(L"[ IN :%d, OUT :%d ]", GetMatrixInputManager()->GetSelectableCount(),
                        GetMatrixOutputManager()->GetSelectableCount());
            Gdiplus::Font font(SwitchFontFamily(kSection), 12, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
            Gdiplus::StringFormat format;
            CentredFormat(format);
            Gdiplus::SolidBrush brush(kTextColour);
            g->DrawString(text.GetString(), -1, &font,
                          Gdiplus::RectF(static_cast<float>(m_viewRect.left + 5), static_cast<float>(m_viewRect.top + 1),
                                         static_cast<float>(l.sourceStripWidth - 10),
                                         static_cast<float>(l.titleHeight - 1)),
                          &format, &brush);
            // Drawn into the same buffer as the title, so the labels reach the screen together
            // with the bar above them.
            DrawOutputLabels(g);
        }
    }
    {
        const int bottomTop = l.titleHeight + l.headStripHeight + l.sourceListHeight + kLabelBandHeight;
        CSwitchPaintBuffer bottom(dc, 0, bottomTop, client.right, l.bottomBarHeight, RGB(240, 240, 255));
        if (Gdiplus::Graphics* g = bottom.Graphics()) {
            if (Gdiplus::Image* bar = GetCachedPicture(kBottomBarImage))
                g->DrawImage(bar, Gdiplus::Rect(0, bottomTop, width, l.bottomBarHeight));
            else
                FillGradient(*g, 0, bottomTop, width, l.bottomBarHeight, Gdiplus::Color(255, 245, 250, 255),
                             Gdiplus::Color(255, 213, 220, 255));
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

// Draws the labels straight onto the window, outside WM_PAINT. The inner block destroys the
// Graphics object before its dc is released; the other order would leave it holding a dead handle.
void CSwitchPage::DrawOutputLabels()
{
    if (!m_hWnd || !StartGdiplus())
        return;
    HDC dc = ::GetDC(m_hWnd);
    {
        Gdiplus::Graphics g(dc);
        DrawOutputLabels(&g);
    }
    ::ReleaseDC(m_hWnd, dc);
}

// The argument must be a Gdiplus::Graphics pointer; the cast has no check, neither for the type
// nor for null.
void CSwitchPage::DrawOutputLabels(void* graphics)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    const tagSwitchLayout& l = m_layout;
    const Gdiplus::FontFamily* family = SwitchFontFamily(kSection);
    Gdiplus::Font font(family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    CentredFormat(format);
    Gdiplus::SolidBrush textBrush(kTextColour);
    Gdiplus::Pen frame(Gdiplus::Color(255, 136, 0, 73), 1);
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, 245, 250, 255));
    COutputManager* outputs = GetMatrixOutputManager();
    const int x0 = l.sourceStripWidth + 1 + 5, y = m_viewRect.top + l.titleHeight, width = l.columnWidth;
    // Column 0 gets no label, so column c shows output first + c - 1. With 9 columns and the first
    // visible output 16, c = 1 to 8 stand for indexes 16 to 23; with only 20 outputs the loop
    // stops at c = 5, where the index would be 20.
    for (int c = 1; c < l.columns; ++c) {
        const int x = x0 + c * width, o = g_nFirstVisibleOutput + c - 1;
        if (o >= outputs->GetCount())
            break;
        // Names are stored by port number while the loop counts list indexes, so the index is
        // translated first. A name from the file wins over the manager's own.
        auto stored = m_outputNames.find(outputs->GetPortNumber(o));
        CString name = stored != m_outputNames.end() ? stored->second : CString();
        g.DrawRectangle(&frame, x + 2, y + 2, width - 4, 116);
        // Starts one pixel inside the frame, so the fill does not paint over it.
        g.FillRectangle(&fill, x + 3, y + 3, width - 6, 114);
        if (name.IsEmpty())
            outputs->CopyPortName(o, name, TRUE);
        const std::wstring vertical = MakeVerticalText(name.GetString());
        g.DrawString(vertical.c_str(), -1, &font,
                     Gdiplus::RectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                    static_cast<float>(kLabelBandHeight)),
                     &format, &textBrush);
    }
}

// RDW_UPDATENOW has the window painted before the call returns, so a strip does not lag behind the
// index or routing just changed. A strip without a window is skipped.
void CSwitchPage::RedrawNow(CWnd& wnd)
{
    if (wnd.m_hWnd)
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// ---- Paging -------------------------------------------------------------------------------

void CSwitchPage::OnInputsScrolled()
{
    // The rows take their new numbers before the redraws below, which would otherwise show the old
    // ones.
    if (m_sourceBar.m_hWnd)
        m_sourceBar.RenumberRows();
    RedrawNow(m_sourceBar);
    RedrawNow(m_selectBar);
}

void CSwitchPage::OnOutputsScrolled(bool setScrollBar)
{
    // g_nFirstVisibleOutput must already hold the new value here, as the strips and labels are
    // redrawn from it. OnHScroll passes false for setScrollBar because it has dealt with the box
    // itself.
    if (m_headBar.m_hWnd)
        m_headBar.InvalidateColumns();
    if (setScrollBar && m_scrollBar.m_hWnd)
        m_scrollBar.SetScrollPos(g_nFirstVisibleOutput, TRUE);
    RedrawNow(m_selectBar);
    // The band is painted over: its old labels go first.
    if (m_hWnd) {
        RECT band{0, m_viewRect.top + m_layout.titleHeight, m_layout.pageWidth,
                  m_viewRect.top + m_layout.titleHeight + kLabelBandHeight};
        // Only the label band is marked, so OnPaint's output is clipped to it; UpdateWindow then
        // paints at once instead of waiting for the message queue.
        InvalidateRect(&band, FALSE);
        UpdateWindow();
    }
}

void CSwitchPage::ShowFirstInputPage()
{
    // All paging methods return early when the index would not change, which saves the redraw of
    // the strips.
    if (g_nFirstVisibleInput == 0)
        return;
    g_nFirstVisibleInput = FirstPage(g_nFirstVisibleInput);
    OnInputsScrolled();
}

void CSwitchPage::ShowPreviousInputPage()
{
    if (g_nFirstVisibleInput == 0)
        return;
    // Inputs page by the layout's rows and outputs by its columns; the relayout's clamp for inputs
    // uses visibleRows instead.
    g_nFirstVisibleInput = PreviousPage(g_nFirstVisibleInput, m_layout.rows);
    OnInputsScrolled();
}

void CSwitchPage::ShowNextInputPage()
{
    const int next = NextInputPage(g_nFirstVisibleInput, m_layout.rows, GetMatrixInputManager()->GetCount());
    // An unchanged index means there is no further page to show.
    if (next == g_nFirstVisibleInput)
        return;
    g_nFirstVisibleInput = next;
    OnInputsScrolled();
}

void CSwitchPage::ShowLastInputPage()
{
    const int last = LastInputPage(g_nFirstVisibleInput, m_layout.rows, GetMatrixInputManager()->GetCount());
    if (last == g_nFirstVisibleInput)
        return;
    g_nFirstVisibleInput = last;
    OnInputsScrolled();
}

void CSwitchPage::ShowFirstOutputPage()
{
    if (g_nFirstVisibleOutput == 0)
        return;
    g_nFirstVisibleOutput = 0;
    OnOutputsScrolled(true);
}

void CSwitchPage::ShowPreviousOutputPage()
{
    if (g_nFirstVisibleOutput == 0)
        return;
    g_nFirstVisibleOutput = PreviousPage(g_nFirstVisibleOutput, m_layout.columns);
    OnOutputsScrolled(true);
}

void CSwitchPage::ShowNextOutputPage()
{
    const int next = NextOutputPage(g_nFirstVisibleOutput, m_layout.columns, GetMatrixOutputManager()->GetCount());
    if (next == g_nFirstVisibleOutput)
        return;
    g_nFirstVisibleOutput = next;
    OnOutputsScrolled(true);
}

void CSwitchPage::ShowLastOutputPage()
{
    const int last = LastOutputPage(g_nFirstVisibleOutput, m_layout.columns, GetMatrixOutputManager()->GetCount());
    if (last == g_nFirstVisibleOutput)
        return;
    g_nFirstVisibleOutput = last;
    OnOutputsScrolled(true);
}

// The message map uses the button's control id, 498 here and 499 below, as the message number
// itself, so changing an id also changes the message handled.
LRESULT CSwitchPage::OnLastInputPage(WPARAM, LPARAM)
{
    ShowLastInputPage();
    return 0;
}

LRESULT CSwitchPage::OnNextInputPage(WPARAM, LPARAM)
{
    ShowNextInputPage();
    return 0;
}

void CSwitchPage::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!m_scrollBar.m_hWnd) {
        Default();
        return;
    }
    // The limits come from the bar, where UpdateScrollBar put them, so the step stays within the
    // range the user sees.
    int minimum = 0, maximum = 0;
    m_scrollBar.GetScrollRange(&minimum, &maximum);
    const ScrollStep step = ScrollBarStep(static_cast<int>(nSBCode), g_nFirstVisibleOutput, static_cast<int>(nPos),
                                          minimum, maximum);
    // Windows puts the box back after a drag unless its position is set, so this comes before the
    // early return below, even if the first output stays the same.
    if (step.moveBox)
        m_scrollBar.SetScrollPos(step.position, TRUE);
    if (step.position == g_nFirstVisibleOutput)
        return;
    g_nFirstVisibleOutput = step.position;
    OnOutputsScrolled(false);
    Default();
}

// ---- Routing from the processor -----------------------------------------------------------

void CSwitchPage::ApplyRouting(const int* list, int length)
{
    // list[0] is the count and list[k] the input port number shown by output port number k. For
    // {3, 5, 0, 2} with length 4, output 1 shows input 5, output 2 input 0 and output 3 input 2. A
    // null list or a length of 0 changes no routing, but the strips are still redrawn.
    if (list && length != 0) {
        // Never read past the list the sender has: a count larger than its
        // values is cut to them.
        int n = list[0];
        // With a count of 10 and a length of 4, n becomes 3, the values after list[0]. A negative
        // length skips this cut, so the caller then has to vouch for list[0].
        if (length > 0)
            n = std::min(n, length - 1);
        CInputManager* inputs = GetMatrixInputManager();
        COutputManager* outputs = GetMatrixOutputManager();
        for (int k = 1; k <= n; ++k) {
            // Both sides arrive as port numbers and are looked up, as list order need not follow
            // them. An output number that is not in the list is passed over.
            const int output = outputs->FindIndexByPortNumber(k);
            if (output < 0)
                continue;
            const int input = inputs->FindIndexByPortNumber(list[k]);
            // The manager keeps the input's port id, not its number; an input number that is not
            // found is stored as -1.
            outputs->SetRoutedInput(output, input >= 0 ? inputs->GetPortId(input) : -1, FALSE);
        }
    }
    if (m_headBar.m_hWnd)
        m_headBar.InvalidateColumns();
    RedrawNow(m_selectBar);
}

// ---- Output tree and the read-out ---------------------------------------------------------

void CSwitchPage::FillMatrixOutputTree(CTreeCtrl& tree)
{
    if (!tree.m_hWnd)
        return;
    // The method is static and cannot use m_outputNames, so it reads the names from the file
    // again.
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    const std::optional<std::set<int>> named = NamedOutputNumbers(GetPortNameFilePath());
    tree.DeleteAllItems();
    COutputManager* outputs = GetMatrixOutputManager();
    const int count = outputs->GetCount();
    for (int o = 0; o < count; ++o) {
        CString name;
        outputs->CopyPortName(o, name, TRUE);
        const int number = outputs->GetPortNumber(o);
        CString caption;
        // The caption is name(type), followed by the stored name in brackets if there is one, such
        // as "Out 3(DVI)(Lobby)".
        caption.Format(L"%s(%s)", name.GetString(), PortTypeDisplayName(outputs->GetCardType(o)).GetString());
        const CString stored = StoredOutputName(names, named, number);
        if (!stored.IsEmpty())
            caption += L"(" + stored + L")";
        HTREEITEM item = tree.InsertItem(caption, TVI_ROOT, TVI_LAST);
        // The item carries the port number, not the list index; OnOutputTreeNotify reads it back
        // as the key for the rename.
        tree.SetItemData(item, static_cast<DWORD_PTR>(number));
    }
}

namespace {

// The exchanges for the first "count" ports of a matrix list; any thread.
std::vector<MatrixPortReading> ReadVolumeValues(CInputManager* manager, int count,
                                                std::string (*address)(int))
{
    CAudioCommandHelper& audio = GetAudioCommandHelper();
    // One entry per list index, so that ApplyVolumes can match readings to ports by position; a
    // negative count gives an empty result.
    std::vector<MatrixPortReading> readings(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int port = manager->GetPortNumber(i);
        // The entry stays in place with "read" unset, which keeps the later positions right and
        // makes ApplyVolumes pass over it.
        if (port == -1)
            continue;
        const std::string text = address(port);
        MatrixPortReading& reading = readings[static_cast<size_t>(i)];
        reading.read = true;
        // The volume is asked only of a port that supports both features; a failed read is stored
        // as -1. Without the features the reading keeps its default volume, while the attribute is
        // queried in either case.
        if (audio.SupportsFeature832(text) && audio.SupportsFeature833(text))
            reading.volume = audio.ReadVolume(text).value_or(-1);
        reading.attribute = QueryFeatureSupport(text);
    }
    return readings;
}

// Stores by index, so the manager's list must not be reordered between reading and applying, or
// values would land on other ports.
void ApplyVolumes(CInputManager* manager, const std::vector<MatrixPortReading>& readings)
{
    for (size_t i = 0; i < readings.size(); ++i) {
        if (!readings[i].read)
            continue;
        manager->SetAudioVolume(static_cast<int>(i), readings[i].volume);
        manager->SetVideoAttribute(static_cast<int>(i), readings[i].attribute);
    }
}

} // namespace

void CSwitchPage::ReadInputVolumes(int count)
{
    // Reads and applies in one go, so the caller waits until all the device exchanges are done.
    ApplyVolumes(GetMatrixInputManager(), ReadVolumeValues(GetMatrixInputManager(), count, &InputVolumeAddress));
}

void CSwitchPage::ReadOutputVolumes(int count)
{
    ApplyVolumes(GetMatrixOutputManager(), ReadVolumeValues(GetMatrixOutputManager(), count, &OutputVolumeAddress));
}

void CSwitchPage::ReadFromDevice(unsigned steps, MatrixReadoutData& data) const
{
    // Only collects values into data; no member, window or manager entry is written here.
    // RunReadoutSteps does that with the same step bits.
    if (steps & kMatrixReadVolumes) {
        CInputManager* inputs = GetMatrixInputManager();
        CInputManager* outputs = GetMatrixOutputManager();
        data.inputs = ReadVolumeValues(inputs, inputs->GetCount(), &InputVolumeAddress);
        data.outputs = ReadVolumeValues(outputs, outputs->GetCount(), &OutputVolumeAddress);
    }
    if (steps & kMatrixReadChannelMap)
        data.channelMap = CSwitchSelectBar::ReadChannelMapFromDevice();
}

void CSwitchPage::RunReadoutSteps(unsigned steps, const MatrixReadoutData* data)
{
    MatrixReadoutData here;
    // Without data from an earlier ReadFromDevice the exchanges run here, on the calling thread.
    // "here" is declared outside the block because data points to it until the end of the method.
    if (!data) {
        ReadFromDevice(steps, here);
        data = &here;
    }
    // Data read without the volume step has empty lists, so applying it changes no port.
    if (steps & kMatrixReadVolumes) {
        ApplyVolumes(GetMatrixInputManager(), data->inputs);
        ApplyVolumes(GetMatrixOutputManager(), data->outputs);
    }
    if (steps & kMatrixFillOutputTree) {
        FillMatrixOutputTree(m_outputTree);
        // Read again along with the tree, so the labels use the same names from the next paint on;
        // no repaint is asked for here.
        LoadOutputNames();
    }
    if (steps & kMatrixReadChannelMap)
        m_selectBar.SetChannelMap(data->channelMap);
}

// The rename of an output in the tree: the prompt comes from the main
// window's layer (SetMatrixOutputNamePrompt); without one nothing happens.
void CSwitchPage::OnOutputTreeNotify(UINT code)
{
    if (code != NM_DBLCLK || !m_outputTree.m_hWnd)
        return;
    HTREEITEM item = m_outputTree.GetSelectedItem();
    if (!item)
        return;
    const int number = static_cast<int>(m_outputTree.GetItemData(item));
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    // The stored name is the prompt's starting text, and the prompt puts the new one into the same
    // variable. When it returns false nothing is saved.
    CString name = names.GetMatrixOutPortName(number);
    if (!RunMatrixOutputNamePrompt(name))
        return;
    // Has to be saved before the two calls below, as both read the names from the file again. The
    // refill also deletes every item, so the item handle is no longer valid after it.
    names.SetMatrixOutPortName(number, name);
    FillMatrixOutputTree(m_outputTree);
    LoadOutputNames();
    Invalidate();
}

// ---- Port pop-up --------------------------------------------------------------------------

void CSwitchPage::ShowPortPopup(BOOL show, int x, int y)
{
    // Hiding clears the port but keeps the pop-up as the current one, so the next show uses it
    // again.
    if (!show) {
        if (m_pPortPopup && m_pPortPopup->m_hWnd) {
            m_pPortPopup->SetPort(-1, -1);
            if (m_pPortPopup->IsWindowVisible())
                m_pPortPopup->ShowWindow(SW_HIDE);
        }
        return;
    }
    // A pop-up already set, such as a row's, is used as it is. The page's own is made only when
    // there is none, and is then kept until the destructor.
    if (!m_pPortPopup) {
        if (!m_pOwnPopup) {
            m_pOwnPopup = new CPortHelpText(1, this);
            m_pOwnPopup->CreatePopup(this);
        }
        m_pPortPopup = m_pOwnPopup;
    }
    if (!m_pPortPopup->m_hWnd)
        return;
    RECT client{};
    m_pPortPopup->GetClientRect(&client);
    RECT page = m_viewRect;
    // m_viewRect is in the view's client coordinates, so the parent converts it to the screen,
    // where y is measured.
    GetParent() ? GetParent()->ClientToScreen(&page) : ClientToScreen(&page);
    const int height = client.bottom - client.top;
    // A pop-up that would pass the page's lower edge is moved up to end just above the bottom bar.
    // With page.bottom 900, height 200 and a bar of 30, y = 750 would reach 950 and becomes 670,
    // while y = 600 stays. Only y is adjusted.
    if (page.bottom < y + height)
        y = page.bottom - m_layout.bottomBarHeight - height;
    POINT at{x, y};
    // The pop-up's template makes it an owned pop-up (screen coordinates);
    // as a child it is placed in its parent's client coordinates.
    CWnd* parent = m_pPortPopup->GetParent();
    // GetParent also returns the owner of a pop-up window, so the style is tested too; converting
    // for an owned one would misplace it.
    if (parent && (::GetWindowLongW(m_pPortPopup->m_hWnd, GWL_STYLE) & WS_CHILD))
        parent->ScreenToClient(&at);
    m_pPortPopup->MoveWindow(at.x, at.y, client.right - client.left, height, TRUE);
    // A visible pop-up is repainted, as its port may have changed since it was last drawn.
    if (m_pPortPopup->IsWindowVisible())
        m_pPortPopup->Invalidate();
    else
        m_pPortPopup->ShowWindow(SW_SHOW);
}

bool CSwitchPage::IsPortPopupVisible() const { return m_pPortPopup && m_pPortPopup->m_hWnd && m_pPortPopup->IsWindowVisible(); }

void CSwitchPage::InvalidatePortPopup()
{
    if (m_pPortPopup && m_pPortPopup->m_hWnd)
        m_pPortPopup->Invalidate();
}

void CSwitchPage::SetPopupPort(int portIndex, int kind)
{
    // Without a current pop-up the port is not remembered, so one has to be set by SetPortPopup or
    // made by ShowPortPopup first.
    if (m_pPortPopup)
        m_pPortPopup->SetPort(portIndex, kind);
}
