// SystemPlanDialog.cpp: the plan runner's page (see SystemPlanDialog.h).
#include "scenes/SystemPlanDialog.h"

#include "app/AppEnvironment.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "app/UserManager.h"
#include "external/ChildDialogScrollWin.h"
#include "external/ThirdPartyDevice.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/plans_ids.h"
#include "scenes/PlanFiles.h"
#include "scenes/SystemPlanSetDialog.h"

#include <algorithm>
#include <iterator>

namespace {

// Posted to the page when a command that held back hot keys has ended.
constexpr UINT kPendingHotKeysMessage = WM_APP + 0x2A1;

// What the device link takes at most: a raw frame's buffer, and the
// buffer "WBYP" formats its "%d,%s" text into.
constexpr size_t kRawFrameLimit = 3000;
constexpr size_t kBypassTextLimit = 8192;

// A refusal goes to the log and shows no message box, so the remaining commands of a plan still
// run without waiting for the operator.
void LogRefusedCommand(const char* what, size_t length)
{
    CStringA line;
    line.Format("plan command to the %s refused: %u bytes do not fit a frame", what, static_cast<unsigned>(length));
    GetLogManager()->WriteLog(line.GetString(), line.GetLength());
}

// FILETIME counts 100-nanosecond steps from a midnight, so dividing by 10000000 gives whole
// seconds whose remainder modulo 86400 is the local second of the day: 01:00:05 leaves 3605. A
// time that cannot be converted gives 0.
int64_t LocalSeconds(const SYSTEMTIME& time)
{
    FILETIME file = {};
    if (!SystemTimeToFileTime(&time, &file))
        return 0;
    ULARGE_INTEGER value;
    value.LowPart = file.dwLowDateTime;
    value.HighPart = file.dwHighDateTime;
    return static_cast<int64_t>(value.QuadPart / 10000000ULL);
}

// As the timer is set with this callback, DispatchMessage calls it directly and the clock's ticks
// do not pass through OnTimer, where the id would be taken for a run-list index. A handle without
// a permanent CSystemPlanDialog gives null and the tick is dropped.
VOID CALLBACK TimeCallTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    if (auto* page = dynamic_cast<CSystemPlanDialog*>(CWnd::FromHandlePermanent(hwnd)))
        page->OnClockTick();
}

// Counts a running command for the re-entry guard.
class CExecutingScope {
public:
    explicit CExecutingScope(int& counter) : m_counter(counter) { ++m_counter; }
    // The count drops on every way out of the scope, including the early return SendRecord takes
    // for a malformed command; otherwise the page would refuse timers and hot keys from then on.
    ~CExecutingScope() { --m_counter; }
    // A copy would lower the counter a second time on destruction and let a timer in while a
    // command still runs.
    CExecutingScope(const CExecutingScope&) = delete;
    CExecutingScope& operator=(const CExecutingScope&) = delete;

private:
    int& m_counter;
};

} // namespace


IMPLEMENT_DYNAMIC(CSystemPlanDialog, CDialog)

BEGIN_MESSAGE_MAP(CSystemPlanDialog, CDialog)
    ON_BN_CLICKED(IDOK, OnSetting)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_PLAN_AUTO_POLL, OnAutoPoll)
    ON_NOTIFY(NM_DBLCLK, IDC_PLAN_TREE, OnTreeDblClk)
    ON_WM_HOTKEY()
    ON_MESSAGE(kPendingHotKeysMessage, OnPendingHotKeys)
    ON_EN_CHANGE(IDC_PLAN_SEARCH, OnSearchChange)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLAN_TREE, OnTreeCustomDraw)
    ON_WM_CONTEXTMENU()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemPlanDialog::CSystemPlanDialog(CWnd* pParent) : CDialog(IDD_SYSTEM_PLAN, pParent) {}

CSystemPlanDialog::~CSystemPlanDialog() = default;

BOOL CSystemPlanDialog::CreatePage(CWnd* parent)
{
    return Create(IDD_SYSTEM_PLAN, parent);
}

void CSystemPlanDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAN_TREE, m_planTree);
}

// The base call comes first because it binds m_planTree through DoDataExchange, and LoadPlans
// fills that control. Levels 3 and 5 lose the settings and polling buttons but keep the tree, so
// they can still run plans by double click, hot key and clock.
BOOL CSystemPlanDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadPlans();
    ApplyLanguageTexts();
    int level = GetCurrentUser().level;
    if (level == 3 || level == 5) {
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_PLAN_AUTO_POLL)->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CSystemPlanDialog::ApplyLanguageTexts()
{
    SetItemText(IDC_PLAN_AUTO_POLL, GetLanguageText("DlgSystemPlan", "strTurnOnAutoPoll"));
    SetItemText(IDOK, GetLanguageText("DlgSystemPlan", "strSet"));
    ApplyTexts();
}

// A missing plan, a missing attribute and one stored as empty text all give the same empty string;
// HasAttribute tells whether the attribute is there at all.
std::wstring CSystemPlanDialog::Attribute(int planId, const wchar_t* name) const
{
    auto plan = m_planAttributes.find(planId);
    if (plan == m_planAttributes.end())
        return std::wstring();
    auto value = plan->second.find(name);
    return value == plan->second.end() ? std::wstring() : value->second;
}

bool CSystemPlanDialog::HasAttribute(int planId, const wchar_t* name) const
{
    auto plan = m_planAttributes.find(planId);
    return plan != m_planAttributes.end() && plan->second.count(name) != 0;
}

// The index is used unchecked, so callers pass one inside the run list. Polling is set per plan,
// so all commands of a polled plan count as polled.
bool CSystemPlanDialog::IsPolled(int index) const
{
    return Attribute(m_planCommands[index].m_planID, L"autoPoll") == L"1";
}

void CSystemPlanDialog::KillPollTimers()
{
    for (int index : m_armedPollTimers)
        KillTimer(static_cast<UINT_PTR>(index));
    m_armedPollTimers.clear();
}

void CSystemPlanDialog::LoadPlans()
{
    // Timers of the old run list would fire on indexes of the new one.
    KillPollTimers();
    // This must come before the table is cleared, because it walks the old plans' attributes to
    // find the ids to release.
    UnregisterPlanHotKeys();
    m_planCommands.clear();
    m_planAttributes.clear();
    m_autoPoll = false;
    CheckDlgButton(IDC_PLAN_AUTO_POLL, BST_UNCHECKED);
    m_planTree.DeleteAllItems();
    m_planTree.SetItemAttributes({});

    char path[500] = {};
    GetModuleDirectory(path);
    strcat_s(path, "\\plans\\tree.xml");
    m_planTree.LoadFromFile(path);
    m_planAttributes = m_planTree.GetItemAttributes();

    // Disabled records are left out, so a run-list index counts enabled commands only: three
    // records with the second disabled take two places. Each plan's commands stay together, in the
    // order ReadPlanFile gives them.
    for (const auto& [planId, attributes] : m_planAttributes) {
        for (const CPlanCommdInfo& record : ReadPlanFile(planId)) {
            if (record.m_Enable != 0)
                m_planCommands.push_back(record);
        }
        if (attributes.count(L"vK") && attributes.count(L"wM")) {
            // "wM" is stored as the hot-key control returns it, where Shift is 1 and Alt is 4,
            // while RegisterHotKey takes Alt as 1 and Shift as 4. RunHotKey must use the same
            // conversion, or its comparison would miss.
            UINT modifiers = plans::HotKeyModifiers(static_cast<unsigned>(plans::ParseDecimal(attributes.at(L"wM"))));
            UINT key = static_cast<UINT>(plans::ParseDecimal(attributes.at(L"vK")));
            // Windows refuses a combination that is already registered. When two plans share one,
            // the second registration fails, yet both still run, because RunHotKey looks for plans
            // by combination and not by hot key id.
            if (::RegisterHotKey(m_hWnd, planId, modifiers, key))
                m_registeredHotKeys.insert(planId);
        }
    }
    // Setting a timer whose id is already in use on this window replaces it, so calling LoadPlans
    // again leaves one clock timer.
    SetTimer(TIMER_PLAN_CLOCK, 1000, TimeCallTimerProc);
}

// The first pass releases each plan's key under its "ID" attribute, or under its table key when it
// has none. LoadPlans registers under the table key, so the second pass releases the ids still
// noted in m_registeredHotKeys. The old attribute table has to be in place when this runs.
void CSystemPlanDialog::UnregisterPlanHotKeys()
{
    for (const auto& [planId, attributes] : m_planAttributes) {
        if (!attributes.count(L"vK") || !attributes.count(L"wM"))
            continue;
        int id = attributes.count(L"ID") ? plans::ParseDecimal(attributes.at(L"ID")) : planId;
        if (::UnregisterHotKey(m_hWnd, id))
            OutputDebugStringW(L"热键取消!\n");
        m_registeredHotKeys.erase(id);
    }
    for (int id : m_registeredHotKeys)
        ::UnregisterHotKey(m_hWnd, id);
    m_registeredHotKeys.clear();
}

// An index outside the list is ignored. The record's delay plays no part here: polling, the clock
// and hot keys send at once, and RunPlan is what queues delayed commands.
void CSystemPlanDialog::ExecuteCommand(int index)
{
    if (index < 0 || index >= static_cast<int>(m_planCommands.size()))
        return;
    ExecuteRecord(m_planCommands[index]);
}

// The record is taken by value because a command may show a box and let messages through; if the
// run list is rebuilt meanwhile, the copy stays valid.
void CSystemPlanDialog::ExecuteRecord(CPlanCommdInfo record)
{
    {
        // The inner block ends before the test below, so m_executing has already dropped and reads
        // 0 once the outermost command is done.
        CExecutingScope running(m_executing);
        SendRecord(record);
    }
    // Hot keys that came while it ran: handled once the outermost command
    // is done and whatever called it (a whole double-click run) has returned.
    if (m_executing == 0 && !m_pendingHotKeys.empty() && m_hWnd)
        PostMessage(kPendingHotKeysMessage);
}

// A leading '#' marks plain text and is cut off before sending. For the loop-out device it selects
// mode 0 instead of 1: "#ABC" goes out as mode 0 with "ABC". The controller gets the characters as
// typed either way, and an external device gets the text after '#' or, without it, the bytes
// ParseByteCommand reads.
void CSystemPlanDialog::SendRecord(const CPlanCommdInfo& record)
{
    const CString wide(record.m_commandContent.c_str());
    const CStringA narrow(wide);
    const std::string text(narrow.GetString(), static_cast<size_t>(narrow.GetLength()));
    // The two built-in targets are recognised by their names in the current language, the same
    // texts the settings dialog offers in its target column.
    plans::Target target = plans::ClassifyTarget(record.m_controlDev,
                                                 GetLanguageText("DlgSystemPlanSet", "strController").GetString(),
                                                 GetLanguageText("DlgSystemPlanSet", "strLoopDev").GetString());
    CDeviceCommandSet* link = GetDeviceCommandSet();
    auto sendBypass = [&](int hexMode, const CString& code) {
        // The 2 stands for the one-digit mode and the comma of "%d,%s". Refusing at the limit
        // itself keeps room for the closing zero: 8189 bytes of text make 8191 and pass, 8190 make
        // 8192 and are refused.
        size_t length = CStringA(code).GetLength() + 2;
        if (length >= kBypassTextLimit) {
            LogRefusedCommand("loop-out device", length);
            return;
        }
        // The pause blocks the window's thread, so the next command of a run starts at least 100
        // ms later. It is skipped when the call returns -1.
        if (link->SendBypassData(hexMode, code) != -1)
            Sleep(100);
    };
    auto sendRaw = [&](const std::string& bytes) {
        if (bytes.size() >= kRawFrameLimit) {
            LogRefusedCommand("controller", bytes.size());
            return;
        }
        // The operator wrote the frame: it goes out as typed, its reply unread.
        link->SendRawString(bytes.data(), static_cast<int>(bytes.size()));
    };

    if (!text.empty() && text[0] == '#') {
        const std::string rest = text.substr(1);
        if (target == plans::Target::Controller)
            sendRaw(rest);
        else if (target == plans::Target::LoopOut)
            sendBypass(0, wide.Mid(1));
        else
            ExecuteThirdPartyCommand(record.m_controlDev, rest.data(), static_cast<int>(rest.size()));
    } else if (target == plans::Target::LoopOut) {
        OutputDebugStringW(L"环出数据 十六进制:");
        sendBypass(1, wide);
    } else if (target == plans::Target::Controller) {
        OutputDebugStringW(L"控制器十六进制:");
        sendRaw(text);
    } else {
        std::vector<unsigned char> bytes;
        // The box shown for a malformed command lets messages through while m_executing is still
        // above 0, so timers and hot keys arriving then are put off instead of starting a second
        // command.
        if (!plans::ParseByteCommand(record.m_commandContent, bytes)) {
            AfxMessageBox(L"命令格式不正确", MB_OK);
            return;
        }
        ExecuteThirdPartyCommand(record.m_controlDev, reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
    }
    // An oversized frame is traced here as well, since the return inside the sending lambdas
    // leaves only the lambda.
    OutputDebugStringA((text + "\n").c_str());
}

// Only an entry whose "isGroup" is "0" runs; a group, or an entry without the attribute, sends
// nothing. With delays 0, 500, 0 and 200, the first and third commands go out at once, then the
// second after 500 ms and the fourth 200 ms after the second has finished. A double click while a
// command runs is dropped.
void CSystemPlanDialog::RunPlan(int planId)
{
    if (m_executing > 0)
        return;
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // The delayed commands in list order, in the runner's own fixed ring.
    m_delayQueue.Clear();
    auto runDelayed = [this](const CPlanCommdInfo& record) { RunDelayed(record); };
    bool isPlan = Attribute(planId, L"isGroup") == L"0";
    for (int i = 0; isPlan && i < static_cast<int>(m_planCommands.size()); ++i) {
        if (m_planCommands[i].m_planID != planId)
            continue;
        if (m_planCommands[i].m_delayTime <= 0)
            ExecuteCommand(i);
        else
            m_delayQueue.Push(m_planCommands[i], runDelayed);
    }
    while (m_delayQueue.RunOldest(runDelayed)) {
    }
    ::SetCursor(previous);
}

// The sleep blocks the window's thread, so the page handles no messages during a delay. RunPlan
// queues only delays above 0, which keeps the cast to DWORD from turning a negative value into a
// huge wait.
void CSystemPlanDialog::RunDelayed(const CPlanCommdInfo& record)
{
    Sleep(static_cast<DWORD>(record.m_delayTime));
    ExecuteRecord(record);
}

void CSystemPlanDialog::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_planTree.ScreenToClient(&point);
    HTREEITEM item = m_planTree.HitTest(point);
    if (!item)
        return;
    RunPlan(static_cast<int>(m_planTree.GetItemData(item)));
    *pResult = 1;  // the tree neither expands nor collapses the item
}

// The run-list index serves as the timer id, which is how OnTimer knows what to send, and why the
// timers must be killed before the list changes.
bool CSystemPlanDialog::ArmPollTimer(int index)
{
    plans::ClockText interval;
    if (!plans::ParseClockText(Attribute(m_planCommands[index].m_planID, L"timepoll"), interval))
        return false;
    SetTimer(static_cast<UINT_PTR>(index), plans::PollIntervalMs(interval), nullptr);
    m_armedPollTimers.insert(index);
    return true;
}

void CSystemPlanDialog::OnAutoPoll()
{
    // Clearing the box leaves an armed timer in place: it fires once more and sends its command,
    // and OnTimer then arms no successor.
    if (IsDlgButtonChecked(IDC_PLAN_AUTO_POLL) != BST_CHECKED) {
        m_autoPoll = false;
        return;
    }
    for (int i = 0; i < static_cast<int>(m_planCommands.size()); ++i) {
        if (!IsPolled(i))
            continue;
        if (ArmPollTimer(i))
            m_autoPoll = true;
        return;
    }
}

// Polling is a chain of one-shot timers: each is killed as it fires, its command is sent, and the
// next polled command is armed with its own plan's interval. An interval is therefore the wait
// before that plan's command, counted from the end of the previous one.
void CSystemPlanDialog::OnTimer(UINT_PTR nIDEvent)
{
    const int count = static_cast<int>(m_planCommands.size());
    const int index = static_cast<int>(nIDEvent);
    if (nIDEvent >= static_cast<UINT_PTR>(count)) {
        KillTimer(nIDEvent);
        m_armedPollTimers.erase(index);
        return;
    }
    // Killed before the command runs: a command that shows a box (and so
    // lets timers through) never sees its own timer again.
    KillTimer(nIDEvent);
    m_armedPollTimers.erase(index);
    if (m_executing > 0) {
        // Another command is still running on this thread: try again soon.
        SetTimer(nIDEvent, 100, nullptr);
        m_armedPollTimers.insert(index);
        return;
    }
    OutputDebugStringW(L"轮询定时器调用!\n");
    OutputDebugStringW((L"发送数据:" + m_planCommands[index].m_commandContent + L"\n").c_str());
    ExecuteCommand(index);
    // The command may have let messages through that rebuilt the run list; with a different size,
    // the index and count taken above no longer describe it.
    if (!m_autoPoll || static_cast<int>(m_planCommands.size()) != count)
        return;
    // The search wraps round and tries the command itself last: with 5 commands and index 3 it
    // looks at 4, 0, 1, 2, 3. A single polled command thus arms itself again.
    for (int step = 1; step <= count; ++step) {
        int next = (index + step) % count;
        if (IsPolled(next)) {
            ArmPollTimer(next);
            return;
        }
    }
}

void CSystemPlanDialog::CheckTimeCallPlans(int hour, int minute, int second)
{
    for (int i = 0; i < static_cast<int>(m_planCommands.size()); ++i) {
        int planId = m_planCommands[i].m_planID;
        if (Attribute(planId, L"isTimeCall") != L"1")
            continue;
        plans::ClockText clock;
        if (plans::ParseClockText(Attribute(planId, L"timecall"), clock) && clock.hours == hour
            && clock.minutes == minute && clock.seconds == second)
            ExecuteCommand(i);
    }
}

void CSystemPlanDialog::OnClockTick()
{
    // A tick that arrives while a command runs (a box is up) waits: the next
    // tick covers its seconds.
    if (m_executing > 0)
        return;
    const int64_t now = LocalSeconds(GetCurrentLocalTime());
    const plans::ClockWindow window = plans::NextClockWindow(m_lastClockCheck, now);
    // The mark moves before any command is sent, so seconds spent in a slow command belong to the
    // next window and are not skipped.
    m_lastClockCheck = now;
    if (window.Empty())
        return;
    for (int i = 0; i < static_cast<int>(m_planCommands.size()); ++i) {
        int planId = m_planCommands[i].m_planID;
        if (Attribute(planId, L"isTimeCall") != L"1")
            continue;
        plans::ClockText clock;
        if (!plans::ParseClockText(Attribute(planId, L"timecall"), clock))
            continue;
        // 12:30:05 becomes 43200 + 1800 + 5 = 45005. The 64-bit sum and the range test below keep
        // out texts that are no time of day, such as 25 hours, which give 90000 or more.
        int64_t secondOfDay = static_cast<int64_t>(clock.hours) * 3600 + static_cast<int64_t>(clock.minutes) * 60
                              + clock.seconds;
        if (secondOfDay >= 0 && secondOfDay < 86400 && plans::TimeOfDayDue(static_cast<int>(secondOfDay), window))
            ExecuteCommand(i);
    }
}

void CSystemPlanDialog::OnHotKey(UINT, UINT nKey1, UINT nKey2)
{
    // While a command runs, or earlier keys still wait, the key waits too:
    // keys are handled in the order they came.
    if (m_executing > 0 || !m_pendingHotKeys.empty()) {
        m_pendingHotKeys.emplace_back(nKey1, nKey2);
        // With no command running, no ExecuteRecord is about to end and post the message, so it is
        // posted here. A surplus message finds an empty list and does nothing.
        if (m_executing == 0)
            PostMessage(kPendingHotKeysMessage);
    } else {
        RunHotKey(nKey1, nKey2);
    }
    Default();
}

LRESULT CSystemPlanDialog::OnPendingHotKeys(WPARAM, LPARAM)
{
    if (m_executing > 0)
        return 0;  // posted again when that command ends
    std::vector<std::pair<UINT, UINT>> due;
    // The list is emptied before the keys run, so a key arriving meanwhile goes into a fresh list
    // and does not disturb the loop.
    due.swap(m_pendingHotKeys);
    for (const auto& [modifiers, key] : due)
        RunHotKey(modifiers, key);
    return 0;
}

void CSystemPlanDialog::RunHotKey(UINT nKey1, UINT nKey2)
{
    for (int i = 0; i < static_cast<int>(m_planCommands.size()); ++i) {
        int planId = m_planCommands[i].m_planID;
        if (!HasAttribute(planId, L"vK") || !HasAttribute(planId, L"wM"))
            continue;
        unsigned modifiers = plans::HotKeyModifiers(static_cast<unsigned>(plans::ParseDecimal(Attribute(planId, L"wM"))));
        if (modifiers == nKey1 && static_cast<UINT>(plans::ParseDecimal(Attribute(planId, L"vK"))) == nKey2)
            ExecuteCommand(i);
    }
}

void CSystemPlanDialog::OnSearchChange()
{
    CString text;
    GetDlgItemText(IDC_PLAN_SEARCH, text);
    // The search starts at the first visible item, so items scrolled off above it are not looked
    // at. An empty text is contained in every label and selects that first item.
    FindAndSelectItem(m_planTree.GetFirstVisibleItem(), text);
}

bool CSystemPlanDialog::FindAndSelectItem(HTREEITEM item, const CString& text)
{
    const std::wstring wanted(text.GetString());
    // One pre-order walk: every item is looked at once.
    for (HTREEITEM at = item; at; at = m_planTree.GetNextItemPreorder(at)) {
        const std::wstring label(m_planTree.GetItemText(at).GetString());
        if (label.find(wanted) != std::wstring::npos) {
            m_planTree.SelectItem(at);
            return true;
        }
        OutputDebugStringW((label + L"\n").c_str());
    }
    return false;
}

void CSystemPlanDialog::OnTreeCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // This holds for an item that is selected but lacks the focus, while the page is enabled. Both
    // paint stages ask it, so the colours and the frame go together.
    auto marked = [&]() {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        UINT state = m_planTree.GetItemState(item, TVIS_SELECTED);
        return IsWindowEnabled() && (state & TVIS_SELECTED) && !(draw->nmcd.uItemState & CDIS_FOCUS);
    };
    // Each stage has to ask for the following one: the control reports single items because of the
    // answer to the first stage, and reports the end of an item's painting because of the answer
    // given for that item.
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        if (marked()) {
            draw->clrText = RGB(0, 0, 0);
            draw->clrTextBk = RGB(255, 255, 255);
            *pResult = CDRF_NOTIFYPOSTPAINT;
        }
        break;
    case CDDS_ITEMPOSTPAINT:
        if (marked()) {
            RECT rect;
            m_planTree.GetItemRect(reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec), &rect, TRUE);
            HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
            // The old pen goes back before the new one is deleted, since a GDI object must not be
            // deleted while selected. The hollow brush leaves the label visible and, as a stock
            // object, needs no deletion.
            HGDIOBJ oldPen = ::SelectObject(draw->nmcd.hdc, pen);
            HGDIOBJ oldBrush = ::SelectObject(draw->nmcd.hdc, ::GetStockObject(HOLLOW_BRUSH));
            ::Rectangle(draw->nmcd.hdc, rect.left, rect.top, rect.right, rect.bottom);
            ::SelectObject(draw->nmcd.hdc, oldBrush);
            ::SelectObject(draw->nmcd.hdc, oldPen);
            ::DeleteObject(pen);
            *pResult = CDRF_SKIPDEFAULT;
        }
        break;
    default:
        break;
    }
}

// The empty handler ends the message here, so default processing does not pass it on to the parent
// window.
void CSystemPlanDialog::OnContextMenu(CWnd*, CPoint) {}

void CSystemPlanDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ApplyChildDialogScroll(m_hWnd, childscroll::Bar::Vertical, nSBCode, nPos);
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CSystemPlanDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ApplyChildDialogScroll(m_hWnd, childscroll::Bar::Horizontal, nSBCode, nPos);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CSystemPlanDialog::OnSetting()
{
    // The keys are released before the dialog opens, so pressing a plan's combination in its
    // hot-key box does not run the plan. LoadPlans registers them again from the files, however
    // the dialog was closed, as the dialog saves some changes at once.
    UnregisterPlanHotKeys();
    {
        CSystemPlanSetDialog dialog(this);
        dialog.DoModal();
    }
    LoadPlans();
}

// Timers and hot keys belong to the window handle, so they are released while it still exists.
void CSystemPlanDialog::OnDestroy()
{
    KillPollTimers();
    KillTimer(TIMER_PLAN_CLOCK);
    UnregisterPlanHotKeys();
    CDialog::OnDestroy();
}
