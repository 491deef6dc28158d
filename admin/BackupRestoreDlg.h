// BackupRestoreDlg.h: CBackupAndRestoreDlg, the system backup dialog that
// copies the processor's layouts, scenes and port settings and the port
// names into a folder, and CRestoreDlg, which sends such a set back.
#pragma once

#include "admin/BackupSet.h"
#include "platform/ui/Dialog.h"

#include <string>

// What the dialogs ask of the main window and the wall view; those register
// here. Unset entries do nothing.
struct BackupNeighbours {
    void (*showWaitMessage)(BOOL show, const CString& text) = nullptr;  // runs the wait box on the caller's thread
    void (*showWaitResult)(const CString& text) = nullptr;
    void (*readWallLayout)() = nullptr;      // the start-up's wall layout read
    void (*redrawSwitchPage)() = nullptr;
    void (*refreshPortTrees)() = nullptr;    // output tree and source tree
};
void SetBackupNeighbours(const BackupNeighbours& neighbours);
const BackupNeighbours& GetBackupNeighbours();

class CBackupAndRestoreDlg : public CDialog {
public:
    explicit CBackupAndRestoreDlg(CWnd* pParent = nullptr);

    BOOL BackupScenes();
    BOOL BackupWallLayouts();
    BOOL BackupPorts();
    BOOL BackupPortNames();

    int m_bDeviceParams = 1;
    int m_bPortNames = 1;
    int m_bProject = 0;
    // The pauses around the work (2000 ms before, 1000 ms after).
    DWORD m_startPause = 2000, m_resultPause = 1000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDeviceParamsClicked();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

    CString Folder();
    bool FolderExists();
    // Starts the wait box's thread with "text", and closes it with "result".
    void StartWait(const CString& text);
    void EndWait(const CString& result);
    // Writes a file of the set; false (and the failure logged) when any byte
    // did not reach it.
    bool WriteSetFile(const std::wstring& name, const std::string& bytes);
    void ShowBackupError(const char* key);

private:
    HANDLE m_waitThread = nullptr;
};

class CRestoreDlg : public CBackupAndRestoreDlg {
public:
    explicit CRestoreDlg(CWnd* pParent = nullptr);

    // Reads and checks the whole set and the processor before anything is
    // sent; false after showing why.
    BOOL ReadAndCheckSet();
    BOOL RestoreWallLayouts();
    BOOL RestoreScenes();
    BOOL RestorePorts();
    BOOL RestorePortNames();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool ReadSetFile(const std::wstring& name, std::string& bytes);
    void ShowRestoreError(const char* key);
    bool CountNames(const CString& iniPath, bool inputs, int& count);

    CString m_folder;
    WallLayoutFile m_layouts[kBackupWalls];
    std::vector<SaveSceneInfo> m_scenes[kBackupWalls];
    std::vector<tagPortBackup> m_inputs, m_outputs;
    int m_sceneRecords = 0;
};
