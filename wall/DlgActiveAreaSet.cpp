// DlgActiveAreaSet.cpp: the active area dialog (see DlgActiveAreaSet.h).
#include "wall/DlgActiveAreaSet.h"

#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "wall/DrawWndPage.h"

#include <climits>
#include <cstdint>
#include <vector>

IMPLEMENT_DYNAMIC(CDlgActiveAreaSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgActiveAreaSet, CDialog)
    ON_BN_CLICKED(3, OnApplyDefault)
END_MESSAGE_MAP()

namespace {

CString Text(const char* key)
{
    return GetLanguageText("DlgActiveAreaSet", key);
}

} // namespace

// The current page may be null too, so each use of m_page tests it first.
CDlgActiveAreaSet::CDlgActiveAreaSet(CWnd* parent, CDrawWndPage* page)
    : CDialog(IDD, parent), wall(0), wallWidth(0), wallHeight(0), reference{}, m_page(page ? page : CDrawWndPage::Current())
{
}

void CDlgActiveAreaSet::SetInt(int id, int value)
{
    ::SetDlgItemInt(m_hWnd, id, static_cast<UINT>(value), TRUE);
}

int CDlgActiveAreaSet::GetInt(int id) const
{
    BOOL ok = FALSE;
    // "ok" is not looked at: an empty or unreadable field counts as 0. For the width and height
    // OnOK refuses that; for the position it means the wall's edge.
    return static_cast<int>(::GetDlgItemInt(m_hWnd, id, &ok, TRUE));
}

CRect CDlgActiveAreaSet::ToView(const CRect& r) const
{
    // The view's scale pair is 1024 : 1024, so only the origin moves it.
    CWallViewHost* view = m_page ? m_page->GetView() : nullptr;
    // Without a view the origin is (0, 0) and the rectangle comes back unmoved. With the origin at
    // (10, 20), the area 0, 0, 100, 50 becomes 10, 20, 110, 70.
    const CPoint origin = view ? view->GetWallOrigin() : CPoint();
    CRect scaled(::MulDiv(r.left, 1024, 1024), ::MulDiv(r.top, 1024, 1024), ::MulDiv(r.right, 1024, 1024),
                 ::MulDiv(r.bottom, 1024, 1024));
    scaled.OffsetRect(origin.x, origin.y);
    return scaled;
}

BOOL CDlgActiveAreaSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWallViewHost* view = m_page ? m_page->GetView() : nullptr;
    // Fixed when the dialog opens; all later commands and view updates use this wall number.
    wall = view ? view->GetCurWall() : 0;
    const tagSpliceModel layout = view ? view->GetSpliceModel(wall) : tagSpliceModel();
    wallWidth = layout.wallWidth;
    wallHeight = layout.wallHeight;
    std::vector<ReferenceScreen> screens;
    CScreenArray* array = m_page ? m_page->GetScreenArray(wall) : nullptr;
    // The null test in the condition skips the loop without a page or array, and the reference is
    // then worked out from the wall's size alone.
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i) {
        const CDrawScreenObj* s = array->GetAt(i);
        const ScreenRect r = s->GetRect();
        screens.push_back({r.X, r.Y, r.Width, r.Height, s->rotation});
    }
    reference = ActiveAreaReference(wallWidth, wallHeight, screens);
    // The fields show position and size, while "reference" holds edges, hence the subtractions.
    SetInt(1415, reference.left);
    SetInt(1416, reference.top);
    SetInt(1409, reference.right - reference.left);
    SetInt(1410, reference.bottom - reference.top);

    int left = 0, top = 0, right = 0, bottom = 0;
    // A successful read replaces the stored wall rectangle but keeps the view's drawn one and its
    // on/off flag. The fields below are filled from the view, so after a failed read they show the
    // area it already knew.
    if (GetWallCommandSet()->GetActiveArea(wall, left, top, right, bottom) == 0 && view)
        view->SetActiveAreaRects(wall, CRect(left, top, right, bottom), view->GetActiveAreaView(wall));
    if (view && view->IsActiveAreaOn(wall)) {
        const CRect area = view->GetActiveArea(wall);
        SetInt(1411, area.left);
        SetInt(1412, area.top);
        SetInt(1413, area.Width());
        SetInt(1414, area.Height());
    } else {
        ::ShowWindow(::GetDlgItem(m_hWnd, 1437), SW_SHOW);
    }
    return TRUE;
}

// Only fills the entry fields; nothing is sent until OK is pressed, and the values can still be
// edited.
void CDlgActiveAreaSet::OnApplyDefault()
{
    SetInt(1411, reference.left);
    SetInt(1412, reference.top);
    SetInt(1413, reference.right - reference.left);
    SetInt(1414, reference.bottom - reference.top);
}

// Clears the windows on the processor and in the page's model together, so the two do not drift
// apart. Called only once SetActiveArea has returned 0 or -2.
void CDlgActiveAreaSet::CloseAllWindows()
{
    CWallCommandSet* link = GetWallCommandSet();
    link->CloseWindow(CCommunicateCore::kConnectAddress, 1, 0, wall);
    if (m_page)
        m_page->DeleteAllWindows(wall);
    SendCloseWindow(0);
}

void CDlgActiveAreaSet::OnOK()
{
    const int x = GetInt(1411), y = GetInt(1412), width = GetInt(1413), height = GetInt(1414);
    // An area whose right or bottom edge lies past the largest int cannot be
    // sent nor kept (it would wrap to a negative edge): refused as any other
    // coordinate error.
    const bool edgesFit = int64_t{x} + width <= INT_MAX && int64_t{y} + height <= INT_MAX;
    // The area must start before the wall's right and bottom edges but may reach past them: on a
    // wall 3840 wide, x = 3840 is refused, while x = 3000 with width 2000 is sent. The dialog
    // stays open after a refusal, so the entry can be corrected.
    if (width <= 0 || height <= 0 || x >= wallWidth || y >= wallHeight || !edgesFit) {
        AfxShowMessageBox(m_hWnd, Text("MessBox1"), Text("MessBox2"), MB_OK | MB_ICONERROR);
        return;
    }
    // Right and bottom are exclusive here, so Width() and Height() give back the numbers entered.
    const CRect wallRect(x, y, x + width, y + height);
    CWallCommandSet* link = GetWallCommandSet();
    CWallViewHost* view = m_page ? m_page->GetView() : nullptr;
    // Takes position and size, unlike GetActiveArea, which gives the four edges.
    const int result = link->SetActiveArea(wall, x, y, width, height);
    if (result == 0) {
        CloseAllWindows();
        if (view) {
            // The requested area is stored first; the answer read back below then replaces it,
            // because the processor's own values are what count.
            view->SetActiveAreaOn(wall, 1);
            view->SetActiveAreaRects(wall, wallRect, ToView(wallRect));
        }
        int left = 0, top = 0, right = 0, bottom = 0;
        const bool read = link->GetActiveArea(wall, left, top, right, bottom) == 0;
        if (view) {
            const CRect answer(left, top, right, bottom);
            // Four zero edges mean that the processor holds no active area, so only another answer
            // turns the area on.
            if (read && !answer.IsRectNull()) {
                view->SetActiveAreaOn(wall, 1);
                view->SetActiveAreaRects(wall, answer, ToView(answer));
            } else if (read) {
                // The zero answer is stored and the area switched off, while the drawn rectangle
                // is kept as it was.
                view->SetActiveAreaRects(wall, answer, view->GetActiveAreaView(wall));
                view->SetActiveAreaOn(wall, 0);
            } else {
                // After a failed read it is unknown what the processor holds, so the area is
                // switched off and both rectangles are emptied.
                view->SetActiveAreaOn(wall, 0);
                view->SetActiveAreaRects(wall, CRect(), CRect());
            }
            // Repainted once, after the windows, the flag and the rectangles have all reached
            // their final state.
            view->InvalidateView();
        }
        EndDialog(IDOK);
        return;
    }
    // With this result the windows are closed as after a success, but the view's area is left
    // alone and the dialog stays open after the message.
    if (result == -2) {
        CloseAllWindows();
        AfxShowMessageBox(m_hWnd, Text("MessBox3"), Text("MessBox2"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Any other result closes no windows and changes nothing in the view; the dialog stays open
    // for another try.
    AfxShowMessageBox(m_hWnd, Text("MessBox4"), Text("MessBox2"), MB_OK | MB_ICONERROR);
}
