// ResolutionEditDlg.cpp: the custom timing editor (see ResolutionEditDlg.h).
#include "ports/ResolutionEditDlg.h"

#include "app/LanguageText.h"
#include "device/Timing.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "ports/TimingEditRules.h"

#include <commctrl.h>

// Lets the user edit a copy of one timing, with the mode deciding which fields respond. Each edit
// notification goes through ChangeWith, which reads the controls into the members, applies that
// field's rule, recomputes the pixel clock and writes everything back. The initialising flag keeps
// that write-back, and the set-up before it, from being taken for user input. The summary values
// are members apart from the timing, so the add-mode rules copy them into it. OK checks the timing
// before closing, except when deleting.
IMPLEMENT_DYNAMIC(CResolutionEditDlg, CDialog)

BEGIN_MESSAGE_MAP(CResolutionEditDlg, CDialog)
    ON_WM_SHOWWINDOW()
    ON_EN_CHANGE(1110, OnHorizontalPixelsChange)
    ON_EN_CHANGE(1111, OnVerticalLinesChange)
    ON_EN_CHANGE(1112, OnRefreshChange)
    ON_EN_CHANGE(1120, OnHorizontalTotalChange)
    ON_EN_CHANGE(1121, OnVerticalTotalChange)
    ON_BN_CLICKED(1155, OnDefaultSetting)
END_MESSAGE_MAP()

namespace {

// Spin control, its range (the edit before it is its buddy).
struct SpinRange {
    int id, low, high;
};
constexpr SpinRange kSpins[] = {{1109, 0, 10000}, {1126, 0, 10000}, {1127, 0, 120},   {1128, 0, 10000},
                                {1129, 0, 10100}, {1130, 0, 10100}, {1131, 0, 10100}, {1132, 0, 10100},
                                {1133, 0, 10100}, {1134, 0, 10100}, {1135, 0, 10100}, {1136, 0, 120}};

void EnableIds(HWND dialog, std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        ::EnableWindow(::GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

} // namespace

CResolutionEditDlg::CResolutionEditDlg(const tagTiming& start, int editMode, CWnd* parent)
    : CDialog(IDD, parent), timing(start), horizontalPixels(start.hActive), verticalLines(start.vActive),
      refreshRate(start.refresh), mode(editMode), initialising(1)
{
    // Only a new timing gets derived blanking; modify and delete start from the figures they were
    // given.
    if (mode == ModeAdd)
        timingedit::ApplyReducedBlanking(timing);
}

void CResolutionEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1110, horizontalPixels);
    DDX_Text(pDX, 1111, verticalLines);
    DDX_Text(pDX, 1112, refreshRate);
    DDX_Text(pDX, 1114, timing.hActive);
    DDX_Text(pDX, 1115, timing.vActive);
    DDX_Text(pDX, 1116, timing.hFrontPorch);
    DDX_Text(pDX, 1117, timing.vFrontPorch);
    DDX_Text(pDX, 1118, timing.hSyncWidth);
    DDX_Text(pDX, 1119, timing.vSyncWidth);
    DDX_Text(pDX, 1120, timing.hTotal);
    DDX_Text(pDX, 1121, timing.vTotal);
    // The combo indices pass through local ints and reach the timing only when saving. Index 0 is
    // "N" and 1 is "P", the order in which OnInitDialog adds them.
    int hPolarity = timing.hSyncPolarity, vPolarity = timing.vSyncPolarity;
    DDX_CBIndex(pDX, 1123, hPolarity);
    DDX_CBIndex(pDX, 1124, vPolarity);
    if (pDX->m_bSaveAndValidate) {
        timing.hSyncPolarity = hPolarity;
        timing.vSyncPolarity = vPolarity;
    }
    DDX_Text(pDX, 1125, timing.refresh);
}

BOOL CResolutionEditDlg::OnInitDialog()
{
    // The combo entries exist before the exchange selects them.
    for (int id : {1123, 1124}) {
        ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"N"));
        ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"P"));
    }
    for (LPCWSTR scan : {L"Interlaced", L"Non-interlaced"})
        ::SendDlgItemMessageW(m_hWnd, 1113, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scan));
    CDialog::OnInitDialog();
    if (HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                      16, 16, LR_DEFAULTCOLOR)))
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ShowPixelClock();
    for (const SpinRange& spin : kSpins)
        ::SendDlgItemMessageW(m_hWnd, spin.id, UDM_SETRANGE32, spin.low, spin.high);
    ::SendDlgItemMessageW(m_hWnd, 1113, CB_SETCURSEL, 0, 0);
    // Cleared last, because filling the edits and setting the spin ranges can raise change
    // notifications that must not run the rules.
    initialising = 0;
    return TRUE;
}

void CResolutionEditDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
    if (!bShow)
        return;
    static const char* const kOkKeys[] = {"strIDOKText1", "strIDOKText2", "strIDOKText3"};
    // OnOK sets reserved3 to 1 on added timings, so the button that loads a standard timing is
    // offered only for timings without that mark.
    const bool defaultShown = mode == ModeModify && timing.reserved3 == 0;
    ::ShowWindow(::GetDlgItem(m_hWnd, 1155), defaultShown ? SW_SHOW : SW_HIDE);
    // The mode indexes kOkKeys, so the key order must follow the Mode values 0 to 2, and the range
    // test keeps any other mode from reading past the array.
    if (mode >= ModeAdd && mode <= ModeDelete)
        ::SetDlgItemTextW(m_hWnd, IDOK, GetLanguageText("ResolutionEditDlg", kOkKeys[mode]));
    EnableControls();
}

// The summary fields open only for adding and the detail fields only for modifying; the active
// size and refresh in the detail part stay read-only. Delete mode therefore disables all three
// groups.
void CResolutionEditDlg::EnableControls()
{
    EnableIds(m_hWnd, {1110, 1109, 1111, 1126, 1112, 1127}, mode == ModeAdd);
    EnableIds(m_hWnd, {1114, 1128, 1115, 1129, 1125, 1136}, false);
    EnableIds(m_hWnd, {1116, 1130, 1117, 1131, 1118, 1132, 1119, 1133, 1120, 1134, 1121, 1135, 1123, 1124},
              mode == ModeModify);
}

// The refresh factor is the summary value refreshRate, not timing.refresh.
void CResolutionEditDlg::RecomputePixelClock()
{
    timing.pixelClock = timingedit::PixelClockRounded(timing.hTotal, timing.vTotal, refreshRate);
}

// The clock text is not part of DoDataExchange, so whoever changes the clock calls this as well.
void CResolutionEditDlg::ShowPixelClock()
{
    CString text;
    // The clock is stored in hundredths of the figure shown: 14850 appears as "148.5000".
    text.Format(L"%3.4f", timing.pixelClock * 0.01);
    ::SetDlgItemTextW(m_hWnd, 1154, text);
}

template <typename Rule>
void CResolutionEditDlg::ChangeWith(int requiredMode, Rule rule)
{
    if (initialising || mode != requiredMode)
        return;
    // Text that does not convert stops here, before the rule runs or the clock changes.
    if (!UpdateData(TRUE))
        return;
    rule();
    RecomputePixelClock();
    // Writing the edits sends EN_CHANGE again; without the flag a handler would re-enter this
    // method from its own write-back.
    initialising = 1;
    UpdateData(FALSE);
    initialising = 0;
    ShowPixelClock();
}

void CResolutionEditDlg::OnHorizontalPixelsChange()
{
    ChangeWith(ModeAdd, [this] {
        // The active size is set first, because the blanking rule receives nothing but the timing.
        timing.hActive = horizontalPixels;
        timingedit::ApplyReducedHorizontal(timing);
    });
}

void CResolutionEditDlg::OnVerticalLinesChange()
{
    ChangeWith(ModeAdd, [this] {
        timing.vActive = verticalLines;
        timingedit::ApplyReducedVertical(timing);
    });
}

void CResolutionEditDlg::OnRefreshChange()
{
    // A new refresh rate leaves the blanking alone; only the pixel clock follows.
    ChangeWith(ModeAdd, [this] { timing.refresh = refreshRate; });
}

void CResolutionEditDlg::OnHorizontalTotalChange()
{
    ChangeWith(ModeModify, [this] {
        // The blanking is what the total leaves beside the active part: 2200 - 1920 gives 280.
        // Subtracting in 64 bits keeps extreme entries from overflowing before Saturated takes the
        // result.
        timing.hBlank = timingedit::Saturated(static_cast<int64_t>(timing.hTotal) - timing.hActive);
    });
}

void CResolutionEditDlg::OnVerticalTotalChange()
{
    ChangeWith(ModeModify, [this] {
        timing.vBlank = timingedit::Saturated(static_cast<int64_t>(timing.vTotal) - timing.vActive);
    });
}

void CResolutionEditDlg::OnDefaultSetting()
{
    if (mode != ModeModify)
        return;
    // The lookup uses the active size and refresh, which modify mode does not let the user change.
    // An invalid result leaves the edited timing as it is.
    const tagTiming standard = FindStandardTiming(timing.hActive, timing.vActive, timing.refresh);
    if (!timing::IsValid(standard))
        return;
    timing = standard;
    RecomputePixelClock();
    initialising = 1;
    UpdateData(FALSE);
    initialising = 0;
    ShowPixelClock();
}

void CResolutionEditDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (mode == ModeAdd)
        timing.reserved3 = 1;
    // Deletion closes before the check, so a timing that breaks the rules can still be removed.
    if (mode == ModeDelete) {
        EndDialog(IDOK);
        return;
    }
    const timingedit::TimingCheck check = timingedit::CheckTiming(timing);
    if (check != timingedit::TimingCheck::Ok) {
        // The application's plain box: an OK button and no icon.
        AfxShowMessageBox(::GetActiveWindow(), timingedit::TimingCheckText(check), nullptr, MB_OK);
        // Returning without EndDialog keeps the dialog open with the entered values.
        return;
    }
    EndDialog(IDOK);
}
