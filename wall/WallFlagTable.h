// WallFlagTable.h: CWallFlagTable, the processor's on/off value of each of
// the six walls as last read ("RRPE", when "GFNS" 784 says the feature is
// there), the toggle of the current wall's value ("<WRPE,%d,%d>"), and
// COpenCloseWallSetDlg, the dialog in which the operator chooses which of
// walls 2 to 6 can be selected ("WallSetState" in "sys.ini").
#pragma once

#include "app/ManagerAccessors.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CWallFlagTable {
public:
    // "GFNS" code of the wall on/off feature.
    static constexpr int kFeature = 784;

    // Reads every value again: 1 once read (a failed "RRPE" counts as 0);
    // 0, not valid and empty when the processor lacks the feature (or does
    // not answer).
    int Refresh();
    // The wall's value; 0 outside the values read.
    int GetAt(int wall) const;

    bool valid = false;
    std::vector<int> values;
};

// The one table, made on first use; the shutdown deletes it.
CWallFlagTable* GetWallFlagTable();
extern ManagerSingleton<CWallFlagTable> g_wallFlagTable;

// The main window's toggle (ID_WALL_POWER): the current wall's value
// flipped on the processor, then the table read again.
void ToggleWallOnOff(int wall);

// Which walls the operator can select, as "sys.ini" keeps them: wall 1
// always, walls 2 to 6 as "wall2" to "wall6" of "WallSetState" say.
void ReadWallSetState(int (&wallOn)[6]);

// The dialog: six check boxes (1401 to 1406, the first hidden). Each click
// takes effect at once: the main window's enable flags follow the boxes,
// and walls 2 to 6 are written to "sys.ini" as "wall2" to "wall6".
class COpenCloseWallSetDlg : public CDialog {
    DECLARE_DYNAMIC(COpenCloseWallSetDlg)
public:
    static constexpr UINT IDD = 421;
    // enableFlags: the main window's six wall-enable flags (null: none kept).
    explicit COpenCloseWallSetDlg(CWnd* parent = nullptr, int* enableFlags = nullptr);

    int wallOn[6] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnWallCheck(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    int* m_enableFlags;
};
