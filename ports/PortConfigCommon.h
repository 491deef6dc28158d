// PortConfigCommon.h: what the input and the output port configuration
// share — the row colours, the slider's scroll rule, the timing controls
// (text, refresh combo, Delete button) of the selected timing, and
// CPortConfigDlgBase, the dialog half both derive from (port list look,
// slider and its tip, check buttons, result column, resets, timing list
// editing).
#pragma once

#include "device/ResolutionManager.h"
#include "platform/ui/Dialog.h"

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

class CInputManager;
class CKitListCtrl;

namespace portconfig {

constexpr COLORREF kRowText = RGB(0, 0, 0);
constexpr COLORREF kUnchecked = RGB(255, 255, 255);
constexpr COLORREF kChecked = RGB(124, 124, 114);
constexpr COLORREF kFailed = RGB(255, 0, 0);
constexpr COLORREF kSucceeded = RGB(100, 100, 255);

// A column of the port list: its text key, format and width.
struct ColumnSpec {
    const char* key;
    int format;
    int width;
};

// The new timing index for a slider scroll code.
int ScrollIndex(int code, int current, int position, int minimum, int maximum);

// Static 1057, the refresh combo 1038 and button 1042 for timing i.
void UpdateTimingControls(CDialog& dialog, CResolutionManager& timings, int index);

// The slider's range, ticks and position.
void SetSliderRange(CDialog& dialog, int count, int position);

// The state-image change of an LVN_ITEMCHANGED: +1 checked, -1 unchecked, 0 neither.
int CheckChange(const NMHDR* header);

} // namespace portconfig

// The dialog half the input and the output configuration share. A derived
// dialog owns the list control and its copy of the port model and hands
// them out through PortList and PortModel; rows map to port indexes
// through PortIndexOfRow.
class CPortConfigDlgBase : public CDialog {
public:
    // Relays to the tooltip; Esc and Enter do not close the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CResolutionManager& GetTimings() { return m_timings; }
    int GetCurrentTiming() const { return m_current; }

protected:
    // input: the input side ("<nX,...", its last applied timing), otherwise
    // the output side; section: the dialog's language texts.
    CPortConfigDlgBase(UINT idd, CWnd* pParent, bool input, const char* section, int resultColumn);

    virtual CKitListCtrl& PortList() = 0;
    virtual CInputManager& PortModel() = 0;
    // The port index of a list row; -1 for a row without a port.
    virtual int PortIndexOfRow(int row) const { return row; }
    // Esc or Enter was pressed (and swallowed).
    virtual void OnEscapeOrEnter() {}
    // The user checked or unchecked a row (after its colour changed).
    virtual void OnRowCheckChanged(int) {}

    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnListNothing(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnInvert();
    afx_msg void OnResetChannel();
    afx_msg void OnResetAll();
    afx_msg void OnAddTiming();
    afx_msg void OnDeleteTiming();
    afx_msg void OnEditTiming();
    DECLARE_MESSAGE_MAP()

    CString SectionText(const char* key) const;
    int Frame() const { return m_frame; }
    // The program's icon and the title from string titleId.
    void SetIconAndTitle(UINT titleId);
    // The tooltip of the timing slider.
    void CreateSliderTip();
    // Full-row selection, check boxes, grid lines and the row colours.
    void PrepareListLook();
    // A port's timing text; a valid timing the list lacks joins it as the user's own.
    CString TimingCellText(tagTiming timing);
    // The slider on the first port's timing, the last applied timing beside it.
    void ShowTimingOfFirstPort();
    void UpdateTimingControls(int index);
    void MoveSliderTo(int index);
    void ResetResultColumn();

    // Runs send on the port of every row (checked rows only when checkedOnly),
    // 10 ms apart; a port that answered takes the timing. accept (may be
    // empty) can refuse a port before its frame: then false and nothing shown.
    using PortStep = std::function<bool(int port)>;
    bool SendToRows(bool checkedOnly, const tagTiming& timing, const PortStep& accept, const PortStep& send);
    // Keeps text as the side's last applied timing and shows it.
    void RecordLastApplied(const CString& text);

    CResolutionManager m_timings;
    HWND m_tooltip = nullptr;
    int m_current = 0;
    bool m_bulk = false;  // an Invert is setting the checks

private:
    void SetAllChecks(int how);  // 1 on, 0 off, -1 invert
    void ResetRows(bool checkedOnly);
    void ShowResults(const std::vector<std::pair<int, bool>>& results, const CString& text);

    const bool m_input;
    const int m_frame;
    const char* m_section;
    const int m_resultColumn;
};
