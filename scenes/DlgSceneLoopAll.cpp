// DlgSceneLoopAll.cpp: CDlgSceneLoopAll (see DlgSceneLoopAll.h).
#include "scenes/DlgSceneLoopAll.h"

#include "app/LanguageText.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/scenes_ids.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/SceneTourList.h"

using namespace scenetour;

// Runs the dialog that edits and tours the scenes of six walls. Opening it fills one list per wall
// from the scene store; ticks and row moves then change only the lists, while a dwell edit reaches
// the store at once. OnOK hands the ticked scene numbers of every wall to the store and starts the
// tours, or stops them when they are running; a one-second timer refreshes the time left
// meanwhile.
void SetTourDialogIconAndTexts(CDialog& dialog);  // SceneLoopDlg.cpp

namespace {

constexpr const char* kSection = "DlgSceneLoopAll";

} // namespace

// The wall lists are children of the tab control, so their WM_NOTIFY messages arrive here and
// would not reach the dialog's message map on their own. The base class gets the first chance; the
// rest is resent to the dialog, whose result is passed back.
BOOL CSceneTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CTabCtrl::OnNotify(wParam, lParam, pResult))
        return TRUE;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return FALSE;
    *pResult = parent->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CDlgSceneLoopAll, CDialog)

BEGIN_MESSAGE_MAP(CDlgSceneLoopAll, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOUR_CHECK_ALL, IDC_TOUR_INVERSE_CHECK, OnTickCommand)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOUR_UP, IDC_TOUR_LAST, OnOrderCommand)
    ON_EN_CHANGE(IDC_TOUR_HOURS, OnDwellChange)
    ON_EN_CHANGE(IDC_TOUR_MINUTES, OnDwellChange)
    ON_EN_CHANGE(IDC_TOUR_SECONDS, OnDwellChange)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TOUR_TABS, OnTabChange)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_TOUR_WALL_LIST_FIRST, IDC_TOUR_WALL_LIST_FIRST + 5, OnListItemChanged)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSceneLoopAll::CDlgSceneLoopAll(CWnd* pParent) : CDialog(IDD_DLG_SCENE_LOOP_ALL, pParent) {}

void CDlgSceneLoopAll::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOUR_TABS, m_tabs);
    DDX_Control(pDX, IDC_TOUR_HOURS_SPIN, m_spins[0]);
    DDX_Control(pDX, IDC_TOUR_MINUTES_SPIN, m_spins[1]);
    DDX_Control(pDX, IDC_TOUR_SECONDS_SPIN, m_spins[2]);
    DDX_Text(pDX, IDC_TOUR_HOURS, m_hours);
    DDV_MinMaxInt(pDX, m_hours, 0, 23);
    DDX_Text(pDX, IDC_TOUR_MINUTES, m_minutes);
    DDV_MinMaxInt(pDX, m_minutes, 0, 59);
    DDX_Text(pDX, IDC_TOUR_SECONDS, m_seconds);
    DDV_MinMaxInt(pDX, m_seconds, 0, 59);
}

BOOL CDlgSceneLoopAll::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString name = GetLanguageText(kSection, "strScreenWall");
    for (int wall = 0; wall < kWalls; ++wall) {
        CString tab;
        tab.Format(L"%s%d", name.GetString(), wall + 1);
        m_tabs.InsertItem(wall, tab);
    }
    m_tabs.ShowWindow(SW_SHOW);
    LoadSceneIcons(m_images, 16);

    // The lists share the tab control's client area below its tab strip: a tab 20 pixels high
    // gives a top of 25. The tabs must be inserted before this, because tab 0 is measured.
    CRect area;
    m_tabs.GetClientRect(&area);
    CRect tab;
    m_tabs.GetItemRect(0, &tab);
    area.left += 2;
    area.top += tab.Height() + 5;
    area.right -= 3;
    area.bottom -= 2;
    for (int wall = 0; wall < kWalls; ++wall) {
        m_lists[wall].Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, area, &m_tabs,
                             IDC_TOUR_WALL_LIST_FIRST + wall);
        InitTourList(m_lists[wall], m_images, kSection);
        FillList(wall);
    }
    ShowList(0);
    SetTourDialogIconAndTexts(*this);
    m_spins[0].SetRange(0, 1000);
    m_spins[1].SetRange(0, 59);
    m_spins[2].SetRange(0, 59);
    return TRUE;
}

void CDlgSceneLoopAll::FillList(int wall)
{
    CKitListCtrl& list = m_lists[wall];
    list.DeleteAllItems();
    CBaseSceneManager* store = GetBaseSceneManager();
    const int count = store->GetSceneCount(wall);
    for (int i = 0; i < count; ++i) {
        if (CSceneHeadInfo* head = store->GetSceneAt(i, wall))
            InsertTourRow(list, i, i + 1, *head);
    }
    if (count > 0) {
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        const Dwell dwell = Dwell::FromMilliseconds(store->GetSceneAt(0, wall)->DwellMs);
        m_hours = dwell.hours;
        m_minutes = dwell.minutes;
        m_seconds = dwell.seconds;
        // Writing the fields raises EN_CHANGE; without the flag OnDwellChange would take the
        // loaded dwell for an edit and store it for the ticked scenes.
        m_exchanging = true;
        UpdateData(FALSE);
        m_exchanging = false;
    }
}

void CDlgSceneLoopAll::ShowList(int wall)
{
    // The lists lie on top of each other, so only one may be visible. m_shown then tells the tick,
    // order and dwell handlers which list to act on.
    for (int i = 0; i < kWalls; ++i)
        m_lists[i].ShowWindow(i == wall ? SW_SHOW : SW_HIDE);
    m_shown = wall;
}

void CDlgSceneLoopAll::OnTabChange(NMHDR*, LRESULT* pResult)
{
    const int wall = m_tabs.GetCurSel();
    if (wall >= 0 && wall < kWalls)
        ShowList(wall);
    *pResult = 0;
}

void CDlgSceneLoopAll::OnListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The six list ids are consecutive, so the offset is the wall: the first id plus 3 gives wall
    // 3, the fourth tab.
    const int wall = static_cast<int>(id) - IDC_TOUR_WALL_LIST_FIRST;
    ColorTickChange(m_lists[wall], reinterpret_cast<NMLISTVIEW*>(pNMHDR));
    m_currentList = wall;
    *pResult = 0;
}

void CDlgSceneLoopAll::OnTickCommand(UINT id)
{
    ChangeTicks(m_lists[m_shown],
                id == IDC_TOUR_CHECK_ALL ? TickAll : id == IDC_TOUR_UNCHECK_ALL ? UntickAll : InvertTicks);
}

void CDlgSceneLoopAll::OnOrderCommand(UINT id)
{
    CKitListCtrl& list = m_lists[m_shown];
    const int row = FirstTickedRow(list);
    const int target = MoveTarget(id, row, list.GetItemCount());
    if (target >= 0)
        MoveTourRow(list, row, target);
}

void CDlgSceneLoopAll::OnDwellChange()
{
    if (m_exchanging || m_spins[2].m_hWnd == nullptr || GetDlgItem(IDC_TOUR_SECONDS) == nullptr)
        return;
    m_exchanging = true;
    UpdateData(TRUE);  // a value out of range shows the range message and keeps the field's old value
    const Dwell dwell = ClampDwell({m_hours, m_minutes, m_seconds}, false);
    const CString text = FormatDuration(dwell.Milliseconds());
    CBaseSceneManager* store = GetBaseSceneManager();
    CKitListCtrl& list = m_lists[m_shown];
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.GetCheck(row))
            continue;
        list.SetItemText(row, 3, text);
        list.SetItemText(row, 4, text);
        SceneRecord values;
        // The record is copied out, changed in two fields and written back, so the scene's other
        // values survive UpdateScene. The scene number comes from column 1, because row moves
        // break the link between row index and store index; a scene missing from the store is
        // skipped.
        if (store->CopyScene(_wtoi(list.GetItemText(row, 1)), m_tabs.GetCurSel(), values)) {
            values.DwellMs = values.TimeLeftMs = dwell.Milliseconds();
            store->UpdateScene(values.SceneNo, m_tabs.GetCurSel(), values);  // saved at once
        }
    }
    store->Save(nullptr, TRUE);
    m_hours = dwell.hours;
    m_minutes = dwell.minutes;
    m_seconds = dwell.seconds;
    UpdateData(FALSE);
    m_exchanging = false;
}

// Serves as the start and stop button and does not call the base OnOK, so the dialog stays open.
void CDlgSceneLoopAll::OnOK()
{
    // The three fields are compared as seconds: 0 h 0 min 2 s gives 2 and is refused, 0 h 1 min 0
    // s gives 60 and passes.
    if (m_hours * 3600 + m_minutes * 60 + m_seconds < 3) {
        AfxMessageBox(IDS_DWELL_TOO_SHORT, MB_OK);
        return;
    }
    CBaseSceneManager* store = GetBaseSceneManager();
    if (store->GetLoopCtrl().IsTouring()) {
        store->GetLoopCtrl().SetTourState(TOUR_IDLE);
        KillTimer(kTimerId);
    } else {
        // Every wall gets its list before the single start, including walls without ticks, which
        // pass a count of 0.
        for (int wall = 0; wall < kWalls; ++wall) {
            const std::vector<int> numbers = TickedScenes(m_lists[wall]);
            store->SetLoopList(numbers.data(), static_cast<int>(numbers.size()), wall);
        }
        if (store->StartLoop() == 1)
            SetTimer(kTimerId, 1000, nullptr);
    }
    ShowTourState();
}

void CDlgSceneLoopAll::ShowTourState()
{
    const bool touring = GetBaseSceneManager()->GetLoopCtrl().IsTouring();
    SetDlgItemText(IDOK, GetLanguageText(kSection, touring ? "strIDOKText1" : "strIDOKText2") +
                             CString(touring ? L"(&P)" : L"(&S)"));
    // Editing is locked during a tour so that the lists on screen keep matching what was handed
    // over. Disabling the tab control also blocks input to the wall lists, its children. IDOK is
    // left out because it must stay usable to stop the tour.
    const int controls[] = {IDC_TOUR_TABS, IDC_TOUR_HOURS, IDC_TOUR_MINUTES, IDC_TOUR_SECONDS, IDC_TOUR_HOURS_SPIN,
                            IDC_TOUR_MINUTES_SPIN, IDC_TOUR_SECONDS_SPIN, IDC_TOUR_UP, IDC_TOUR_DOWN, IDC_TOUR_FIRST,
                            IDC_TOUR_LAST, IDC_TOUR_CHECK_ALL, IDC_TOUR_UNCHECK_ALL, IDC_TOUR_INVERSE_CHECK};
    for (int id : controls) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!touring);
    }
}

void CDlgSceneLoopAll::OnTimer(UINT_PTR nIDEvent)
{
    CSceneLoopCtrl& loop = GetBaseSceneManager()->GetLoopCtrl();
    if (nIDEvent == kTimerId && loop.IsTouring())
        RefreshTimeLeft(m_lists[m_shown], loop, m_currentList);
    CDialog::OnTimer(nIDEvent);
}

// The tour controller belongs to the store and not to the dialog, so the tours would not end with
// the window unless they are set idle here.
void CDlgSceneLoopAll::OnDestroy()
{
    CDialog::OnDestroy();
    CSceneLoopCtrl& loop = GetBaseSceneManager()->GetLoopCtrl();
    if (loop.IsTouring()) {
        loop.SetTourState(TOUR_IDLE);
        KillTimer(kTimerId);
    }
}
