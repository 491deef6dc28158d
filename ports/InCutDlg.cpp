// InCutDlg.cpp: the input crop editor (see InCutDlg.h).
#include "ports/InCutDlg.h"

#include "app/LanguageText.h"
#include "device/InputManager.h"
#include "device/ResolutionManager.h"
#include "link/CommunicateManagerPort.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/GdiObject.h"
#include "ports/PortCheckList.h"
#include "ports/PortDialogRules.h"
#include "ports/PortDialogSupport.h"
#include "ports/RedrawGuard.h"

using portdialogs::CropValues;
using portdialogs::kCropScale;

namespace {

// Edits input crops through list cells that can be typed in or filled from a mouse drag on a
// scaled picture. ReadAllCuts brings timings and crops into the input manager, and FillPortList
// copies them into the cells and records each row's port index in m_rowPorts. The preview, the
// drag and Apply then work on the cells, and the manager's copy changes only after the processor
// has accepted a write. A timer watches the ticks to enable the preview button. Closing goes
// through OnCancel, which clears the caller's pointer before the window and the object go away.
const char kSection[] = "InCutDlg";
constexpr int kInputAddress = 2;  // "<%dX,"
constexpr int kSelectAll = 1034, kUncheck = 1035, kInvert = 1036;
constexpr int kColourButton = 1038, kPanelLine = 1243, kPictureFrame = 1096;
constexpr UINT_PTR kCheckTimer = 1;
constexpr int kUnreadTiming = 255;

CString Text(const char* key) { return GetLanguageText(kSection, key); }

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Used by both ReadAllCuts and FillPortList, so that every input that gets a row has had its crop
// asked for first. FillPortList additionally drops inputs whose crop is disabled.
bool Listed(CInputManager* inputs, int i)
{
    return inputs->GetPortLevel(i) == 0 && inputs->GetPortKind(i) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CInCutDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_CUT_RECT_DRAWN, OnCutRectDrawn)
    ON_COMMAND_RANGE(kSelectAll, kInvert, OnCheckButton)
    ON_BN_CLICKED(kPreviewButton, OnPreview)
    ON_BN_CLICKED(kCancelCutButton, OnCancelCut)
END_MESSAGE_MAP()

CInCutDlg::CInCutDlg() : CDialog(IDD, nullptr), m_pInputs(DialogInputManager()) {}

void CInCutDlg::Show(CWnd* pFrame, CInCutDlg*& holder)
{
    if (holder != nullptr) {
        if (holder->GetSafeHwnd())
            holder->ShowWindow(SW_SHOW);
        return;
    }
    auto* dialog = new CInCutDlg();
    // Lets OnCancel clear the caller's pointer at close; otherwise the next Show would use a
    // deleted dialog.
    dialog->m_ppHolder = &holder;
    // PostNcDestroy deletes the object only when this is set, so a dialog constructed directly
    // stays with its creator.
    dialog->m_bOwnedByHolder = true;
    holder = dialog;
    if (!dialog->Create(IDD, pFrame)) {
        holder = nullptr;
        delete dialog;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}

void CInCutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
    DDX_Control(pDX, kColourButton, m_colour);
}

BOOL CInCutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDialogSmallIcon(*this);
    CenterWindow();
    SetWindowText(Text("strTitle"));
    // Has to run before FillPortList, which shows the timings and crops stored in the manager and
    // reads nothing from the processor itself.
    ReadAllCuts();
    PlaceWindow();
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    m_colour.SetColor(RGB(0, 0, 0));
    m_colour.EnableOtherButton(L"Other");
    FillPortList();
    SetTimer(kCheckTimer, 100, nullptr);
    ::SetCursor(previous);
    return TRUE;
}

void CInCutDlg::ReadAllCuts()
{
    CPortCommandSet* link = GetPortCommandSet();
    int count = m_pInputs->GetCount();
    for (int i = 0; i < count; ++i) {
        if (!Listed(m_pInputs, i))
            continue;
        UINT port = static_cast<UINT>(m_pInputs->GetPortNumber(i));
        // A timing already read is not requested again, and a failed read leaves the stored one as
        // it was.
        if (m_pInputs->GetPortTiming(i).reserved3 == kUnreadTiming) {
            tagTiming timing = m_pInputs->GetPortTiming(i);
            if (link->ReadInputTiming(port, kInputAddress, 0, timing) == 0)
                m_pInputs->SetPortTiming(i, timing);
        }
        if (!link->IsConnected())
            continue;
        int x = 0, y = 0, width = 0, height = 0;
        // The RECT carries x, y, width and height in left, top, right and bottom, not two corners:
        // a crop of 800x600 at (100, 50) is {100, 50, 800, 600}. FillPortList, ApplyCheckedCuts
        // and OnCancelCut rely on the same layout, so RECT helpers such as those for width or
        // intersection give wrong answers on it.
        if (link->ReadInputCut(port, kInputAddress, x, y, width, height) == 0)
            m_pInputs->SetPortRect(i, RECT{x, y, width, height});
    }
}

void CInCutDlg::FillPortList()
{
    CRedrawGuard guard(&m_list);
    portlist::SetListStyles(m_list);
    struct Column {
        const char* key;
        int format, width;
    } columns[] = {{"strNO", LVCFMT_RIGHT, 45},      {"strName", LVCFMT_LEFT, 65},
                   {"strResolution", LVCFMT_RIGHT, 135}, {"strStatrX", LVCFMT_CENTER, 60},
                   {"strStatrY", LVCFMT_CENTER, 60}, {"strWidth", LVCFMT_CENTER, 60},
                   {"strHeight", LVCFMT_CENTER, 60}, {"strApplyState", LVCFMT_CENTER, 80}};
    for (int c = 0; c < 8; ++c)
        m_list.InsertColumn(c, Text(columns[c].key), columns[c].format, columns[c].width);
    CResolutionManager timings;
    int count = m_pInputs->GetCount();
    for (int i = 0; i < count; ++i) {
        if (!Listed(m_pInputs, i) || m_pInputs->GetCropEnabled(i) == 0)
            continue;
        // The next row is the number of ports recorded so far, and push_back below keeps the two
        // in step. If input 0 is skipped while 1 and 2 are listed, m_rowPorts is {1, 2} and row 0
        // means input 1.
        int row = static_cast<int>(m_rowPorts.size());
        tagTiming timing = m_pInputs->GetPortTiming(i);
        RECT stored = m_pInputs->GetPortRect(i);  // start X, start Y, width, height
        CropValues shown = portdialogs::CropShownInList(
            timing.hActive, timing.vActive, {stored.left, stored.top, stored.right, stored.bottom});
        CString name;
        m_pInputs->CopyPortName(i, name);
        m_list.InsertItem(row, Decimal(row + 1));
        m_list.SetItemText(row, 1, name);
        m_list.SetItemText(row, 2, timings.FormatTiming(timing));
        SetRowCrop(row, shown.x, shown.y, shown.width, shown.height);
        m_list.SetCheck(row, FALSE);
        m_rowPorts.push_back(i);
    }
    if (m_pInputs->GetCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// DrawCropOutline and ApplyCheckedCuts read columns 3 to 6 back in this same order, so a change
// here has to be made there too.
void CInCutDlg::SetRowCrop(int row, int x, int y, int width, int height)
{
    m_list.SetItemText(row, 3, Decimal(x));
    m_list.SetItemText(row, 4, Decimal(y));
    m_list.SetItemText(row, 5, Decimal(width));
    m_list.SetItemText(row, 6, Decimal(height));
}

void CInCutDlg::PlaceWindow()
{
    PlaceFoldOutWindow(*this, m_bPreviewOpen != 0, kPanelLine, kPictureFrame);
}

// ---- Checks and the preview button -------------------------------------------------------

void CInCutDlg::OnCheckButton(UINT id)
{
    using portlist::CheckAction;
    // The command range in the message map covers just these three ids, so the last branch can
    // only be kInvert.
    CheckAction action = id == kSelectAll ? CheckAction::All : id == kUncheck ? CheckAction::None : CheckAction::Invert;
    portlist::ApplyChecks(m_list, action);
}

void CInCutDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCheckTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // While the panel is open the button keeps its state, so it can always close it.
    if (m_bPreviewOpen)
        return;
    // The preview shows a single row, so the button needs exactly one tick; with none or two it is
    // greyed at the next tick of the 100 ms timer.
    m_bOneChecked = portlist::CheckedRows(m_list).size() == 1 ? 1 : 0;
    GetDlgItem(kPreviewButton)->EnableWindow(m_bOneChecked);
}

void CInCutDlg::OnPreview()
{
    m_bPreviewOpen = !m_bPreviewOpen;
    PlaceWindow();
    RelabelFoldButton(*this, kPreviewButton, m_bPreviewOpen != 0);
    std::vector<int> checked = portlist::CheckedRows(m_list);
    // When the panel is being closed there may be no tick left; the previous row and picture size
    // then stay in use.
    if (!checked.empty()) {
        m_nPreviewRow = checked.front();
        tagTiming timing = m_pInputs->GetPortTiming(GetRowPort(m_nPreviewRow));
        // Integer division drops the remainder. At a scale of 6, 1920x1080 becomes a 320x180
        // picture, while a width of 1366 becomes 227, which stands for only 1362 pixels.
        m_nPictureWidth = timing.hActive / kCropScale;
        m_nPictureHeight = timing.vActive / kCropScale;
    }
    // Needs the window already placed and the picture size already set, since it works from both.
    LayoutPicture();
    {
        CClientDC dc(this);
        FillPicture(dc);
    }
    // The fill above covers the picture without its crop outline; the repaint requested here adds
    // it through OnPaint.
    Invalidate(TRUE);
}

// ---- The schematic ----------------------------------------------------------------------

void CInCutDlg::LayoutPicture()
{
    CWnd* frame = GetDlgItem(kPictureFrame);
    CRect client, window;
    frame->GetClientRect(&client);
    frame->GetWindowRect(&window);
    // Brings the frame into dialog client coordinates, the ones mouse messages use, so that drag
    // points can be compared with m_pictureRect directly.
    ScreenToClient(&window);
    portdialogs::PictureOrigin origin =
        portdialogs::CentreInFrame(client.Width(), client.Height(), m_nPictureWidth, m_nPictureHeight);
    // Both rectangles have the same size and differ by the frame's position. With the frame at
    // (400, 50), an origin of (20, 10) and a 320x180 picture, this one is {20, 10, 340, 190} and
    // m_pictureRect is {420, 60, 740, 240}.
    m_pictureInFrame = {origin.left, origin.top, origin.left + m_nPictureWidth, origin.top + m_nPictureHeight};
    m_pictureRect = {window.left + origin.left, window.top + origin.top, window.left + origin.left + m_nPictureWidth,
                     window.top + origin.top + m_nPictureHeight};
}

void CInCutDlg::FillPicture(CDC& dc)
{
    dc.FillSolidRect(&m_pictureRect, m_colour.GetColor());
}

void CInCutDlg::DrawCropOutline(CDC& dc)
{
    // The list can be empty while m_nPreviewRow is still 0, its starting value.
    if (m_nPreviewRow < 0 || m_nPreviewRow >= m_list.GetItemCount())
        return;
    CropValues crop{portdialogs::CellNumber(m_list.GetItemText(m_nPreviewRow, 3).GetString()),
                    portdialogs::CellNumber(m_list.GetItemText(m_nPreviewRow, 4).GetString()),
                    portdialogs::CellNumber(m_list.GetItemText(m_nPreviewRow, 5).GetString()),
                    portdialogs::CellNumber(m_list.GetItemText(m_nPreviewRow, 6).GetString())};
    portdialogs::OutlineRect outline = portdialogs::CropOutline(m_pictureRect.left, m_pictureRect.top, crop);
    // Inverting keeps the outline visible on whatever colour is chosen, but a second pass would
    // erase it, so it must follow a fresh fill. The null brush keeps the inside from being
    // inverted as well.
    int oldMode = dc.SetROP2(R2_NOT);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    dc.Rectangle(outline.left, outline.top, outline.right, outline.bottom);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldMode);
}

void CInCutDlg::OnPaint()
{
    // Constructed before the early return because it validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    // Until the first preview there is no picture size and so nothing to draw.
    if (!m_bPreviewOpen && m_nPictureWidth == 0)
        return;
    LayoutPicture();
    FillPicture(dc);
    DrawCropOutline(dc);
}

bool CInCutDlg::InsidePicture(POINT point) const
{
    // PtInRect leaves out the right and bottom edges: for {420, 60, 740, 240} the last point
    // inside is (739, 239).
    return ::PtInRect(&m_pictureRect, point) != FALSE;
}

// Erases the rubber band from the drag start to the last point and draws
// it to "to" (both inverted, so drawing twice leaves no trace).
void CInCutDlg::DrawRubberBand(CDC& dc, POINT to)
{
    int oldMode = dc.SetROP2(R2_NOT);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    dc.Rectangle(m_dragStart.x, m_dragStart.y, m_lastPoint.x, m_lastPoint.y);
    dc.Rectangle(m_dragStart.x, m_dragStart.y, to.x, to.y);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldMode);
}

void CInCutDlg::OnLButtonDown(UINT, CPoint point)
{
    if (!InsidePicture(point))
        return;
    m_bDragging = 1;
    ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
    m_dragStart = point;
    // The band starts out empty, so the first erase in DrawRubberBand has nothing to undo.
    m_lastPoint = point;
    CClientDC dc(this);
    // Wipes the old crop outline and any earlier band, giving the inverted drawing a plain ground
    // to start from.
    FillPicture(dc);
}

void CInCutDlg::OnMouseMove(UINT, CPoint point)
{
    if (!InsidePicture(point)) {
        m_bDragging = 0;  // the drag is abandoned; nothing is written
        return;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
    if (!m_bDragging)
        return;
    CClientDC dc(this);
    DrawRubberBand(dc, point);
    // Must follow the drawing: the next call erases the band up to this point, and a wrong value
    // would leave stray lines.
    m_lastPoint = point;
}

void CInCutDlg::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_bDragging = 0;
    if (!InsidePicture(point))
        return;
    ::ClipCursor(nullptr);
    {
        CClientDC dc(this);
        DrawRubberBand(dc, point);
    }
    m_lastPoint = point;
    m_dragEnd = point;
    // SendMessage returns only after OnCutRectDrawn has run, and that handler reads m_dragEnd, so
    // the end point is stored first.
    SendMessage(WM_CUT_RECT_DRAWN, 0, 0);
}

LRESULT CInCutDlg::OnCutRectDrawn(WPARAM, LPARAM)
{
    // The picture's corner goes along because the drag points are in dialog coordinates. An empty
    // result leaves the row's cells as they were.
    std::optional<CropValues> crop = portdialogs::CropFromDrag(m_dragStart.x, m_dragStart.y, m_dragEnd.x, m_dragEnd.y,
                                                               m_pictureRect.left, m_pictureRect.top);
    // Only the list changes: the values reach the processor on Apply.
    if (crop && m_nPreviewRow >= 0 && m_nPreviewRow < m_list.GetItemCount())
        SetRowCrop(m_nPreviewRow, crop->x, crop->y, crop->width, crop->height);
    return 0;
}

// ---- Apply, cancel the cutting, close ---------------------------------------------------

void CInCutDlg::ResetResultColumn()
{
    portlist::ResetResults(m_list, kResultColumn);
}

void CInCutDlg::MarkRow(int row, bool success)
{
    // The numbering runs against expectation: "strItemText2" is the success text and
    // "strItemText1" the failure text.
    m_list.SetItemText(row, kResultColumn, Text(success ? "strItemText2" : "strItemText1"));
    m_list.ColorRow(row, portlist::kRowText, success ? portlist::kRowSucceeded : portlist::kRowFailed);
}

void CInCutDlg::ApplyCheckedCuts()
{
    CPortCommandSet* link = GetPortCommandSet();
    for (int row : portlist::CheckedRows(m_list)) {
        int values[4];
        for (int c = 0; c < 4; ++c)
            values[c] = portdialogs::CellNumber(m_list.GetItemText(row, 3 + c).GetString());
        // Two steps are needed: the row gives the manager's index, and the index gives the port
        // number the command takes.
        int port = GetRowPort(row);
        bool ok = link->WriteInputCut(static_cast<UINT>(m_pInputs->GetPortNumber(port)), kInputAddress, values[0],
                                      values[1], values[2], values[3]) == 0;
        MarkRow(row, ok);
        // The stored crop changes only after an accepted write, so a refused row keeps the last
        // known crop in the manager while its cells still show the typed values.
        if (ok)
            m_pInputs->SetPortRect(port, RECT{values[0], values[1], values[2], values[3]});
        ::Sleep(10);
    }
}

// The base OnOK is not called, since it would end the dialog. Results are cleared before sending,
// so what the column shows afterwards belongs to this run.
void CInCutDlg::OnOK()
{
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ResetResultColumn();
    ApplyCheckedCuts();
    ::SetCursor(previous);
    AfxShowMessageBox(m_hWnd, Text("strMessBox1"), Text("strMessBox2"), MB_OK | MB_ICONINFORMATION);
}

// Turns cropping off by sending four zeros for each ticked row. Unlike OnOK it does not clear the
// result column first, so other rows keep their earlier results.
void CInCutDlg::OnCancelCut()
{
    CPortCommandSet* link = GetPortCommandSet();
    for (int row : portlist::CheckedRows(m_list)) {
        int port = GetRowPort(row);
        bool ok = link->WriteInputCut(static_cast<UINT>(m_pInputs->GetPortNumber(port)), kInputAddress, 0, 0, 0, 0) == 0;
        MarkRow(row, ok);
        if (ok) {
            // The manager keeps the zeros that were sent, while the cells show the full size: a
            // 1920x1080 input reads 0, 0, 1920, 1080.
            m_pInputs->SetPortRect(port, RECT{0, 0, 0, 0});
            tagTiming timing = m_pInputs->GetPortTiming(port);
            SetRowCrop(row, 0, 0, timing.hActive, timing.vActive);  // the whole picture
        }
        ::Sleep(10);
    }
}

void CInCutDlg::OnCancel()
{
    // The pointer is cleared only if it still refers to this dialog, so another one's holder is
    // left alone.
    if (m_ppHolder != nullptr && *m_ppHolder == this)
        *m_ppHolder = nullptr;
    KillTimer(kCheckTimer);
    // Destroying the window leads to PostNcDestroy, which may delete this object, so no member may
    // be touched after this call.
    DestroyWindow();
}

void CInCutDlg::OnClose()
{
    OnCancel();
}

void CInCutDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Deletion comes last, since the base call above still works on the object.
    if (m_bOwnedByHolder)
        delete this;
}
