// SceneLoopDlg.cpp: CSceneLoopDlg (see SceneLoopDlg.h).
#include "scenes/SceneLoopDlg.h"

#include "app/LanguageText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "res/resource.h"
#include "res/scenes_ids.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneTourList.h"

using namespace scenetour;

namespace {

// Lets the operator tick, order and time the matrix scenes and runs them as a tour. FillList loads
// the rows from the matrix scene store, the tick, order and dwell handlers change them, and OnOK
// hands the ticked scenes to the store as loop list 0 and starts it, or idles a running tour. The
// loop controller's state then decides what the dialog allows: ShowTourState locks the controls by
// it, OnTimer shows the time left while it is touring, and TryClose refuses to close until it has
// stopped.
constexpr const char* kSection = "SceneLoopDlg";

struct ControlText {
    int id;
    const char* key;
};
// The keys are looked up in the SceneLoopDlg section whichever of the two tour dialogs is passed
// in, so both share one set of translations.
constexpr ControlText kTexts[] = {
    {IDC_TOUR_CHECK_ALL, "strCheckAll"},   {IDC_TOUR_UNCHECK_ALL, "strUnCheckAll"},
    {IDC_TOUR_INVERSE_CHECK, "strInverseCheckAll"}, {IDC_TOUR_ORDER_GROUP, "strOrderAdjustment"},
    {IDC_TOUR_UP, "strUpMove"},            {IDC_TOUR_DOWN, "strDownMove"},
    {IDC_TOUR_FIRST, "strFirst"},          {IDC_TOUR_LAST, "strLast"},
    {IDC_TOUR_TIME_GROUP, "strTimeInterval"}, {IDC_TOUR_HOUR_LABEL, "strHour"},
    {IDC_TOUR_MINUTE_LABEL, "strMinute"},  {IDC_TOUR_SECOND_LABEL, "strSecond"},
    {IDOK, "strStart"},                    {IDCANCEL, "strCancel"},
};

} // namespace

// Shared by both tour dialogs: the small icon and the control texts.
void SetTourDialogIconAndTexts(CDialog& dialog)
{
    // LR_SHARED leaves the icon with the system, so nothing here destroys the handle.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon != nullptr)
        dialog.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    for (const ControlText& text : kTexts)
        dialog.SetDlgItemText(text.id, GetLanguageText(kSection, text.key));
}

IMPLEMENT_DYNAMIC(CSceneLoopDlg, CDialog)

BEGIN_MESSAGE_MAP(CSceneLoopDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOUR_CHECK_ALL, IDC_TOUR_INVERSE_CHECK, OnTickCommand)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOUR_UP, IDC_TOUR_LAST, OnOrderCommand)
    ON_EN_CHANGE(IDC_TOUR_HOURS, OnDwellChange)
    ON_EN_CHANGE(IDC_TOUR_MINUTES, OnDwellChange)
    ON_EN_CHANGE(IDC_TOUR_SECONDS, OnDwellChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TOUR_LIST, OnListItemChanged)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CSceneLoopDlg::CSceneLoopDlg(CWnd* pParent) : CDialog(IDD_SCENE_LOOP_DLG, pParent) {}

void CSceneLoopDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOUR_LIST, m_list);
    DDX_Control(pDX, IDC_TOUR_HOURS_SPIN, m_spins[0]);
    DDX_Control(pDX, IDC_TOUR_MINUTES_SPIN, m_spins[1]);
    DDX_Control(pDX, IDC_TOUR_SECONDS_SPIN, m_spins[2]);
    DDX_Control(pDX, IDC_TOUR_HOURS, m_edits[0]);
    DDX_Control(pDX, IDC_TOUR_MINUTES, m_edits[1]);
    DDX_Control(pDX, IDC_TOUR_SECONDS, m_edits[2]);
    DDX_Text(pDX, IDC_TOUR_HOURS, m_hours);
    DDX_Text(pDX, IDC_TOUR_MINUTES, m_minutes);
    DDX_Text(pDX, IDC_TOUR_SECONDS, m_seconds);
}

// The base call runs the exchange that attaches m_list and m_spins to their controls, so it must
// come before their first use. The icons are loaded before InitTourList, which is handed the image
// list, and the rows come last, once the list is set up.
BOOL CSceneLoopDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spins[0].SetRange(0, 23);
    m_spins[1].SetRange(0, 59);
    m_spins[2].SetRange(0, 59);
    LoadSceneIcons(m_images, 16);
    InitTourList(m_list, m_images, kSection);
    SetTourDialogIconAndTexts(*this);
    FillList();
    return TRUE;
}

void CSceneLoopDlg::FillList()
{
    m_list.DeleteAllItems();
    CMartixSceneManager* store = GetMartixSceneManager();
    const int count = store->GetCurWallSceneCount();
    for (int i = 0; i < count; ++i) {
        if (CSceneHeadInfo* head = store->GetCurWallSceneAt(i))
            InsertTourRow(m_list, i, i, *head);
    }
    // The dwell fields start with the first scene's time. With no scenes they keep the member
    // defaults, 0 hours, 0 minutes and 5 seconds.
    if (count > 0) {
        m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        const Dwell dwell = Dwell::FromMilliseconds(store->GetCurWallSceneAt(0)->DwellMs);
        m_hours = dwell.hours;
        m_minutes = dwell.minutes;
        m_seconds = dwell.seconds;
        UpdateData(FALSE);
    }
}

void CSceneLoopDlg::OnTickCommand(UINT id)
{
    // An id of the mapped range that is neither check-all nor uncheck-all inverts the ticks.
    ChangeTicks(m_list, id == IDC_TOUR_CHECK_ALL ? TickAll : id == IDC_TOUR_UNCHECK_ALL ? UntickAll : InvertTicks);
}

void CSceneLoopDlg::OnOrderCommand(UINT id)
{
    const int row = FirstSelectedRow(m_list);
    // A negative target leaves the list as it is. The move changes the rows alone; the store is
    // not told of the new order here.
    const int target = MoveTarget(id, row, m_list.GetItemCount());
    if (target >= 0)
        MoveTourRow(m_list, row, target);
}

void CSceneLoopDlg::OnDwellChange()
{
    // DoDataExchange attaches m_edits[2] last, so its window handle shows that the other edits and
    // the list are attached too.
    if (m_edits[2].m_hWnd == nullptr || m_list.m_hWnd == nullptr)
        return;  // the edits are still being made
    UpdateData(TRUE);
    const Dwell dwell = ClampDwell({m_hours, m_minutes, m_seconds}, true);
    const CString text = FormatDuration(dwell.Milliseconds());
    CMartixSceneManager* store = GetMartixSceneManager();
    // Ticked rows take the new time and unticked rows keep theirs. The scene is named by the
    // number in column 1, not by the row index, because ordering moves rows and the index then no
    // longer matches the store.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!m_list.GetCheck(row))
            continue;
        m_list.SetItemText(row, 3, text);
        m_list.SetItemText(row, 4, text);
        // In memory only: the next save of the store (adding or deleting a
        // matrix scene) keeps it.
        store->SetSceneDwell(_wtoi(m_list.GetItemText(row, 1)), 0, dwell.Milliseconds());
    }
    // The fields take the clamped values before they are written back, so a nested call finds no
    // difference here and the chain of change messages ends.
    if (dwell.hours != m_hours || dwell.minutes != m_minutes || dwell.seconds != m_seconds) {
        m_hours = dwell.hours;
        m_minutes = dwell.minutes;
        m_seconds = dwell.seconds;
        UpdateData(FALSE);  // the changes it raises find the fields in range
    }
}

void CSceneLoopDlg::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    ColorTickChange(m_list, reinterpret_cast<NMLISTVIEW*>(pNMHDR));
    *pResult = 0;
}

// Starts or stops by the controller's present state. The base handler is not called, so the dialog
// stays open in both cases.
void CSceneLoopDlg::OnOK()
{
    CMartixSceneManager* store = GetMartixSceneManager();
    if (store->GetLoopCtrl().IsTouring()) {
        // The worker is not joined here: it finishes its step, parks while the state is idle and
        // can be woken by the next start.
        store->GetLoopCtrl().SetTourState(TOUR_IDLE);
        KillTimer(kTimerId);
    } else {
        const std::vector<int> numbers = TickedScenes(m_list);
        store->SetLoopList(numbers.data(), static_cast<int>(numbers.size()), 0);
        // The timer runs only after a start that reports 1; otherwise there is no time left to
        // refresh.
        if (store->StartLoop() == 1)
            SetTimer(kTimerId, 1000, nullptr);
    }
    // The controller is asked again instead of assuming success, so a start that failed leaves the
    // controls enabled.
    ShowTourState();
}

void CSceneLoopDlg::ShowTourState()
{
    const bool touring = GetMartixSceneManager()->GetLoopCtrl().IsTouring();
    SetDlgItemText(IDOK, GetLanguageText(kSection, touring ? "strIDOKText1" : "strIDOKText2"));
    // The start/stop button is left out on purpose: it must stay enabled to stop the tour.
    const int controls[] = {IDC_TOUR_LIST, IDC_TOUR_HOURS, IDC_TOUR_MINUTES, IDC_TOUR_SECONDS, IDC_TOUR_HOURS_SPIN,
                            IDC_TOUR_MINUTES_SPIN, IDC_TOUR_SECONDS_SPIN, IDC_TOUR_UP, IDC_TOUR_DOWN, IDC_TOUR_FIRST,
                            IDC_TOUR_LAST, IDC_TOUR_CHECK_ALL, IDC_TOUR_UNCHECK_ALL, IDC_TOUR_INVERSE_CHECK};
    for (int id : controls) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!touring);
    }
}

void CSceneLoopDlg::OnTimer(UINT_PTR nIDEvent)
{
    CSceneLoopCtrl& loop = GetMartixSceneManager()->GetLoopCtrl();
    // List 0 is the one the matrix worker steps through, and the one OnOK filled.
    if (nIDEvent == kTimerId && loop.IsTouring())
        RefreshTimeLeft(m_list, loop, 0);
    CDialog::OnTimer(nIDEvent);
}

void CSceneLoopDlg::TryClose()
{
    CSceneLoopCtrl& loop = GetMartixSceneManager()->GetLoopCtrl();
    if (loop.IsTouring()) {
        AfxShowMessageBox(m_hWnd, GetLanguageText(kSection, "strMessbox1"), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A stopped tour may still have a parked worker. Shutdown wakes and joins it before the dialog
    // ends, and a later start creates a new one.
    loop.Shutdown();
    EndDialog(IDCANCEL);
}

void CSceneLoopDlg::OnCancel() { TryClose(); }

void CSceneLoopDlg::OnClose() { TryClose(); }
