// WallFlagTable.cpp: the wall on/off table, its toggle and the dialog of the
// selectable walls (see WallFlagTable.h).
#include "wall/WallFlagTable.h"

#include "app/ManagerAccessors.h"
#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerWall.h"
#include "platform/ui/DataExchange.h"


ManagerSingleton<CWallFlagTable> g_wallFlagTable;

CWallFlagTable* GetWallFlagTable() { return g_wallFlagTable.Get(); }

int CWallFlagTable::Refresh()
{
    // Emptying first means that on the early return below the table has no entries, so GetAt gives
    // 0 for every wall.
    values.clear();
    CWallCommandSet* link = GetWallCommandSet();
    const UINT address = CCommunicateCore::kConnectAddress;
    if (GetDeviceCommandSet()->GetFeature(address, 1, kFeature) != 0) {
        valid = false;
        return 0;
    }
    valid = true;
    // A value is pushed even when its read fails, which keeps each index equal to its wall number.
    for (int wall = 0; wall < 6; ++wall) {
        int value = 0;
        link->ReadWallState(address, 1, wall, value);
        values.push_back(value);
    }
    return 1;
}

int CWallFlagTable::GetAt(int wall) const
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295.
    return static_cast<unsigned>(wall) < values.size() ? values[static_cast<size_t>(wall)] : 0;
}

void ToggleWallOnOff(int wall)
{
    CWallFlagTable* table = GetWallFlagTable();
    const int old = table->GetAt(wall);
    // The table counts walls from 0 and the command from 1: wall 2 with value 0 sends (3, 1). Any
    // nonzero value sends 0.
    GetWallCommandSet()->SetWallPower(wall + 1, old == 0 ? 1 : 0);
    // Reading back, rather than flipping the stored value, keeps the table at what the processor
    // reports.
    table->Refresh();
}

void ReadWallSetState(int (&wallOn)[6])
{
    CSysConfManager settings;
    wallOn[0] = 1;
    // Starts at 1 because wall 1 has no stored setting; index 1 reads the key numbered 2.
    for (int i = 1; i < 6; ++i) {
        wchar_t key[16];
        std::swprintf(key, 16, SysConfKeys::WallSetStateFormat, i + 1);
        wallOn[i] = settings.GetInt(SysConfKeys::WallSetStateSection, key, SysConfKeys::WallSetStateDefault);
    }
}

IMPLEMENT_DYNAMIC(COpenCloseWallSetDlg, CDialog)

BEGIN_MESSAGE_MAP(COpenCloseWallSetDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1401, 1406, OnWallCheck)
END_MESSAGE_MAP()

COpenCloseWallSetDlg::COpenCloseWallSetDlg(CWnd* parent, int* enableFlags)
    : CDialog(IDD, parent), m_enableFlags(enableFlags)
{
}

void COpenCloseWallSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, 1401 + i, wallOn[i]);
}

BOOL COpenCloseWallSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ReadWallSetState(wallOn);
    if (m_enableFlags)
        for (int i = 0; i < 6; ++i)
            m_enableFlags[i] = wallOn[i];
    // The base OnInitDialog filled the boxes while wallOn was still all zeros, so they are filled
    // again from the settings.
    UpdateData(FALSE);
    return TRUE;
}

void COpenCloseWallSetDlg::OnWallCheck(UINT id)
{
    // Must come first: until this transfer wallOn holds the state from before the click.
    UpdateData(TRUE);
    // Box 1403 gives index 2, stored under the key numbered 3.
    const int i = static_cast<int>(id) - 1401;
    if (m_enableFlags)
        m_enableFlags[i] = wallOn[i];
    // Wall 1 is always selectable: its box writes nothing.
    if (i == 0)
        return;
    wchar_t key[16];
    std::swprintf(key, 16, SysConfKeys::WallSetStateFormat, i + 1);
    CSysConfManager settings;
    settings.SetInt(SysConfKeys::WallSetStateSection, key, wallOn[i]);
}
