// BackupRestoreDlg.cpp: the backup and the restore — reading the processor
// into the set's files, and checking then sending a set back.
#include "admin/BackupRestoreDlg.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerPort.h"
#include "link/CommunicateManagerScene.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/SentMessageWait.h"
#include "platform/ui/DataExchange.h"
#include "res/users_ids.h"
#include "scenes/BaseSceneManager.h"

#include <shlobj.h>

#include <memory>

namespace {

// Both dialogs use a folder field and a wait box that runs on a second thread, and OK drives each
// of them through stages that stop at the first failure. The backup writes its files one by one
// while it reads the device, so a failed run can leave part of a set in the folder. The restore
// first loads the files into members, and RestoreWallLayouts, RestoreScenes and RestorePorts send
// from those members, so ReadAndCheckSet has to run before them. The ticks for device parameters
// and port names choose the stages in both directions. The hooks in g_neighbours reach the wait
// box and the views outside these dialogs.
BackupNeighbours g_neighbours;
constexpr UINT kAddress = CCommunicateCore::kConnectAddress;

CString BackupText(const char* key)
{
    return GetLanguageText("BackupAndRestoreDlg", key);
}

CString RestoreText(const char* key)
{
    return GetLanguageText("RestoreDlg", key);
}

// Takes ownership of the heap string made by StartWait, so the text lives as long as the call that
// shows it. The hook runs the box on this thread, which leaves the dialog's own thread free to
// block on the device; the thread ends when the hook returns.
DWORD WINAPI WaitThread(LPVOID parameter)
{
    std::unique_ptr<CString> text(static_cast<CString*>(parameter));
    if (g_neighbours.showWaitMessage)
        g_neighbours.showWaitMessage(TRUE, *text);
    return 0;
}

} // namespace

// Replaces the whole table, so a caller that wants to change one hook has to start from a copy of
// GetBackupNeighbours().
void SetBackupNeighbours(const BackupNeighbours& neighbours)
{
    g_neighbours = neighbours;
}

const BackupNeighbours& GetBackupNeighbours() { return g_neighbours; }

// ---------------------------------------------------------------------------
// The backup

BEGIN_MESSAGE_MAP(CBackupAndRestoreDlg, CDialog)
    ON_BN_CLICKED(IDC_CHECK_HARDWARE_PARAM, CBackupAndRestoreDlg::OnDeviceParamsClicked)
    ON_BN_CLICKED(IDC_BACKUP_BROWSE, CBackupAndRestoreDlg::OnBrowse)
END_MESSAGE_MAP()

CBackupAndRestoreDlg::CBackupAndRestoreDlg(CWnd* pParent) : CDialog(IDD_BACKUP_RESTORE, pParent) {}

// The ticks move only when UpdateData runs: TRUE copies the controls into the members, FALSE the
// members into the controls. The folder is not bound here; Folder() reads it from its control each
// time.
void CBackupAndRestoreDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHECK_HARDWARE_PARAM, m_bDeviceParams);
    DDX_Check(pDX, IDC_CHECK_PORT_NAMES, m_bPortNames);
    DDX_Check(pDX, IDC_CHECK_PROJECT, m_bProject);
}

BOOL CBackupAndRestoreDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The tick has to be set before the UpdateData(FALSE) below, which carries the members to the
    // check boxes.
    if (GetCommunicateCore()->IsConnected()) {
        m_bDeviceParams = 1;
        GetDlgItem(IDC_CHECK_HARDWARE_PARAM)->ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
    CString root = CSysConfManager().GetString(SysConfKeys::BackupRoot);
    // With no folder remembered, the field starts at the configuration folder instead of empty.
    SetDlgItemText(IDC_BACKUP_PATH, root.IsEmpty() ? GetConfigFolder() : root);
    return TRUE;
}

void CBackupAndRestoreDlg::OnDeviceParamsClicked()
{
    UpdateData(TRUE);
}

void CBackupAndRestoreDlg::OnBrowse()
{
    BROWSEINFOW info = {};
    info.hwndOwner = m_hWnd;
    wchar_t display[MAX_PATH] = {};
    info.pszDisplayName = display;
    info.lpszTitle = L"";
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    wchar_t path[MAX_PATH] = {};
    // A cancelled browse gives a null list, and a shell item without a file system path makes the
    // conversion fail; both end in the message of the else branch and leave the field unchanged.
    if (chosen && ::SHGetPathFromIDListW(chosen, path)) {
        CString text = path;
        AfxShowMessageBox(m_hWnd, BackupText("strNotice") + L" " + text, nullptr, MB_OK);
        if (!(text.GetLength() == 3 && text[1] == L':'))
            text += L"\\";
        SetDlgItemText(IDC_BACKUP_PATH, text);
    } else {
        AfxShowMessageBox(m_hWnd, BackupText("strMessBox10"), nullptr, MB_OK);
    }
    // The shell allocates the item list with the COM task allocator and leaves it to the caller to
    // free, also when the path conversion failed.
    if (chosen)
        ::CoTaskMemFree(chosen);
}

CString CBackupAndRestoreDlg::Folder()
{
    CString folder;
    GetDlgItemText(IDC_BACKUP_PATH, folder);
    return folder;
}

// The directory bit is tested as well as the existence, so a plain file at that path does not
// count as a folder.
bool CBackupAndRestoreDlg::FolderExists()
{
    DWORD attributes = ::GetFileAttributesW(Folder());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The thread gets its own heap copy, because the caller's text is usually a temporary that may be
// gone before the thread reads it. The handle is kept for EndWait, which has to follow before the
// next StartWait.
void CBackupAndRestoreDlg::StartWait(const CString& text)
{
    m_waitThread = ::CreateThread(nullptr, 0, WaitThread, new CString(text), 0, nullptr);
}

// Shows the result for m_resultPause milliseconds, then asks the box to close and waits up to 5000
// ms for its thread. It blocks the dialog's thread for that time, so callers show their closing
// message or end the dialog only after it.
void CBackupAndRestoreDlg::EndWait(const CString& result)
{
    if (g_neighbours.showWaitResult)
        g_neighbours.showWaitResult(result);
    ::Sleep(m_resultPause);
    if (g_neighbours.showWaitMessage)
        g_neighbours.showWaitMessage(FALSE, CString());
    if (m_waitThread) {
        // The box's end hands the activation back to this dialog, a window
        // of this thread: the box's thread sends that here. Answered only
        // later, inside the next message box's loop, it took the activation
        // from that box and left it under this dialog, which the box had
        // disabled: neither Enter nor a click reached it. So it is answered
        // while waiting, and what is still queued once the thread ended too.
        WaitAnsweringSentMessages(m_waitThread, SentMessageWait::AnswerOnly, 5000);
        // With PM_NOREMOVE and PM_QS_SENDMESSAGE the peek delivers messages sent from other
        // threads and takes no posted message out of the queue.
        MSG pending;
        ::PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::CloseHandle(m_waitThread);
        // The dialog stays open after a failure, so the next attempt must find no closed handle
        // here.
        m_waitThread = nullptr;
    }
}

// CREATE_ALWAYS empties an existing file, so a shorter new set leaves no old bytes at the end.
// That matters because ParseLayoutFile accepts only the exact length.
bool CBackupAndRestoreDlg::WriteSetFile(const std::wstring& name, const std::string& bytes)
{
    std::wstring path = std::wstring(Folder()) + name;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // No bytes is a valid result, for example for a wall without scene windows: the file is made
    // with length zero, and ParseRecords reads it back as no records.
    bool ok = bytes.empty() ||
              (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    // CloseHandle stands first in the expression, so the handle is released after a failed write
    // too, and a failed close also counts as a failed file.
    ok = ::CloseHandle(file) && ok;
    return ok;
}

void CBackupAndRestoreDlg::ShowBackupError(const char* key)
{
    AfxShowMessageBox(m_hWnd, BackupText(key), BackupText("strMessBox2"), MB_ICONERROR);
}

void CBackupAndRestoreDlg::OnOK()
{
    UpdateData(TRUE);
    if (!GetCommunicateCore()->IsConnected()) {
        AfxShowMessageBox(m_hWnd, BackupText("strMessBox1"), BackupText("strMessBox2"), MB_ICONINFORMATION);
        return;
    }
    StartWait(BackupText("strProcessBackuping"));
    ::Sleep(m_startPause);
    bool ok = true;
    // The stages run in this order and the first failure skips the rest. Without the tick, ok
    // keeps its value and the names stage can still run.
    if (m_bDeviceParams)
        ok = BackupScenes() && BackupWallLayouts() && BackupPorts();
    if (ok && m_bPortNames)
        ok = BackupPortNames();
    // A failure leaves the dialog open, so the operator can choose another folder and try again.
    if (!ok) {
        // The folder is remembered only for a complete set.
        EndWait(BackupText("strProcessFail"));
        return;
    }
    EndWait(BackupText("strProcessSuccess"));
    CSysConfManager().SetString(SysConfKeys::BackupRoot, Folder());
    EndDialog(IDOK);
}

// Asks for every scene number of every wall, 6 x 128 = 768 calls, with a pause of 10 ms after each
// successful one, so a full run takes more than seven seconds. One file is written per wall; a
// failed call ends the backup with the files of earlier walls already replaced.
BOOL CBackupAndRestoreDlg::BackupScenes()
{
    if (!FolderExists()) {
        AfxShowMessageBox(m_hWnd, BackupText("strMessBox3"), nullptr, MB_OK);
        return FALSE;
    }
    for (int wall = 0; wall < kBackupWalls; ++wall) {
        std::vector<SaveSceneInfo> records;
        for (int scene = 0; scene < kBackupScenes; ++scene) {
            int* values = nullptr;
            int* contents = nullptr;
            int count = 0;
            int result = GetSceneCommandSet()->CallScene(kAddress, 1, scene, values, count, contents, 1, 1, wall, 0, 1);
            // The arrays are taken over before the result is tested, so the early return frees
            // them as well.
            std::unique_ptr<int[]> ownValues(values), ownContents(contents);
            if (result != 0)
                return FALSE;
            ::Sleep(10);
            // Contents come only from a processor that pages its scenes.
            for (int at = 0, window = 0; values && at + 9 <= count; at += 9, ++window) {
                // Each window takes nine values, and a first value other than 1 ends the list.
                // With count 20 the groups at 0 and 9 are read; the one at 18 would need 27
                // values, so a cut group is never touched.
                if (values[at] != 1)
                    break;
                SaveSceneInfo info;
                info.scene = scene;
                info.window = values[at + 1];
                info.source = values[at + 2];
                info.layer = values[at + 3];
                info.value = values[at + 4];
                info.left = values[at + 5];
                info.top = values[at + 6];
                info.right = values[at + 7];
                info.bottom = values[at + 8];
                // Contents lie in groups of five in window order: window 2 takes entries 10 to 14.
                // Without the array the record keeps its default contents.
                for (int c = 0; c < 5 && contents; ++c)
                    info.contents[c] = contents[window * 5 + c];
                records.push_back(info);
            }
        }
        // The file is written even when the wall gave no records, because ReadAndCheckSet requires
        // a scene file for every wall.
        if (!WriteSetFile(SceneFileName(wall), RecordBytes(records)))
            return FALSE;
    }
    return TRUE;
}

BOOL CBackupAndRestoreDlg::BackupWallLayouts()
{
    if (!FolderExists()) {
        AfxShowMessageBox(m_hWnd, BackupText("strMessBox3"), nullptr, MB_OK);
        return FALSE;
    }
    for (int wall = 0; wall < kBackupWalls; ++wall) {
        // Each wall starts from the defaults: a wall the processor does not
        // describe never repeats the wall before it.
        tagSpliceModel model;
        if (GetWallCommandSet()->ReadSpliceConfigN(0, 0, model, wall) == -1)
            return FALSE;
        std::vector<tagSpliceScreen> screens;
        // The product is formed in 64 bits because the two factors are checked only on the next
        // line; an int product of unchecked values could overflow.
        long long count = static_cast<long long>(model.columns) * model.rows;
        // These are the limits ParseLayoutFile applies, so the backup stops here instead of
        // writing a layout the restore would refuse.
        if (model.columns < 0 || model.columns > kMaxSpliceCount || model.rows < 0 || model.rows > kMaxSpliceCount)
            return FALSE;
        for (int n = 0; n < count; ++n) {
            tagSpliceScreen screen;
            // Screens are numbered from 1, so 3 columns and 2 rows give 1 to 6. The number is set
            // before GetOutputParams, as nothing else in that call differs from screen to screen.
            screen.number = n + 1;
            GetWallCommandSet()->GetOutputParams(kAddress, 1, wall, screen);
            // Cleared after the read, so the stored code is 0 whatever the device reported; moved
            // above the call, it could be overwritten.
            screen.resolutionCode = 0;
            screens.push_back(screen);
        }
        if (!WriteSetFile(LayoutFileName(wall), LayoutFileBytes(model, screens)))
            return FALSE;
    }
    return TRUE;
}

// Finishes and writes the inputs before it reads the outputs. Record i always belongs to position
// i of its manager, and RestorePorts relies on that order.
BOOL CBackupAndRestoreDlg::BackupPorts()
{
    CInputManager* inputs = GetInputManager();
    CInputManager* outputs = GetOutputManager();
    std::vector<tagPortBackup> in(static_cast<size_t>(inputs->GetCount()));
    std::vector<tagPortBackup> out(static_cast<size_t>(outputs->GetCount()));
    for (size_t i = 0; i < in.size(); ++i) {
        tagPortBackup& r = in[i];
        // The record goes to the file as raw bytes, so the padding and the settings a port does
        // not have must be zero. This has to come before the first field is filled.
        std::memset(&r, 0, sizeof r);
        r.port = inputs->GetPortRecord(static_cast<int>(i));
        UINT port = static_cast<UINT>(r.port.portNumber);
        // The device calls take 2 for an input and 3 for an output, here and in the restore.
        if (GetDeviceCommandSet()->GetCardType(port, 2, r.cardType) == -1) {
            ShowBackupError("strMessBox4");
            return FALSE;
        }
        int mode3 = 0;
        // The mode is asked for only with card type 128. A failed read is no backup error:
        // HasAnalogueSettings then says no, and the port is stored without these settings.
        bool mode3Read = r.cardType == 128 && GetPortCommandSet()->GetPortMode3(port, 2, mode3) != -1;
        if (!HasAnalogueSettings(r.cardType, mode3Read, mode3))
            continue;
        if (GetPortCommandSet()->ReadPositionParams2(port, 2, r.brightness, r.contrast) == -1) {
            ShowBackupError("strMessBox5");
            return FALSE;
        }
        // Values outside the stored range are pulled to its edge, so a reading of 130 is kept as
        // 100.
        r.brightness = ClampValue(r.brightness, 0, 100);
        r.contrast = ClampValue(r.contrast, 0, 100);
        if (GetPortCommandSet()->ReadPositionParams1(port, 2, r.sampling) == -1) {
            ShowBackupError("strMessBox6");
            return FALSE;
        }
        if (GetPortCommandSet()->ReadPhase(port, 2, r.phase) == -1) {
            ShowBackupError("strMessBox7");
            return FALSE;
        }
        r.phase = ClampValue(r.phase, 0, 32);
        int colorSpace = 0;
        if (GetPortCommandSet()->ReadInputColorSpace(port, 2, colorSpace) == -1) {
            ShowBackupError("strMessBox8");
            return FALSE;
        }
        // The file holds the table index, not the device's code: 240 is stored as 1, and
        // RestorePorts turns it back with ColorSpaceCode.
        r.colorSpaceIndex = ColorSpaceIndex(colorSpace);
    }
    if (!FolderExists()) {
        AfxShowMessageBox(m_hWnd, BackupText("strMessBox3"), nullptr, MB_OK);
        return FALSE;
    }
    if (!WriteSetFile(kInPortFile, RecordBytes(in)))
        return FALSE;
    // Outputs store only their port record and card type; the remaining fields stay zero.
    for (size_t j = 0; j < out.size(); ++j) {
        tagPortBackup& r = out[j];
        std::memset(&r, 0, sizeof r);
        r.port = outputs->GetPortRecord(static_cast<int>(j));
        if (GetDeviceCommandSet()->GetCardType(static_cast<UINT>(r.port.portNumber), 3, r.cardType) == -1) {
            ShowBackupError("strMessBox9");
            return FALSE;
        }
    }
    return WriteSetFile(kOutPortFile, RecordBytes(out));
}

BOOL CBackupAndRestoreDlg::BackupPortNames()
{
    // The old names file is removed first, since entries beyond the present ports would otherwise
    // remain: ten old names under eight new ones would still be counted as ten by CountNames. A
    // file that does not exist yet makes the deletion fail harmlessly, so its result is not used.
    CString path = Folder() + kPortNameFile;
    ::DeleteFileW(path);
    CSysConfManager names;
    if (!names.SetFilePath(path))
        return FALSE;
    CInputManager* inputs = GetInputManager();
    CInputManager* outputs = GetOutputManager();
    for (int i = 0; i < inputs->GetCount(); ++i) {
        CString name;
        inputs->CopyPortName(i, name);
        if (!names.SetInPortName(i, name))
            return FALSE;
    }
    for (int j = 0; j < outputs->GetCount(); ++j) {
        CString name;
        outputs->CopyPortName(j, name);
        if (!names.SetOutPortName(j, name))
            return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// The restore

CRestoreDlg::CRestoreDlg(CWnd* pParent) : CBackupAndRestoreDlg(pParent)
{
    m_bDeviceParams = 1;
    m_bPortNames = 1;
}

// Calls CDialog's version and not the backup dialog's, so with no remembered folder the path stays
// empty instead of showing the configuration folder.
BOOL CRestoreDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    // The base constructor gives this dialog the backup's template, so the title, the button and
    // the labels are replaced with restore texts.
    SetWindowText(RestoreText("strTitle"));
    SetDlgItemText(IDOK, RestoreText("strIDOKText"));
    SetDlgItemText(IDC_BACKUP_GROUP, RestoreText("strIDStaticText"));
    SetDlgItemText(IDC_CHECK_HARDWARE_PARAM, RestoreText("strIDC_CHECK_HARDWARE_PARAMText"));
    SetDlgItemText(IDC_BACKUP_PATH_LABEL, RestoreText("strRestorePath"));
    m_folder = CSysConfManager().GetString(SysConfKeys::BackupRoot);
    SetDlgItemText(IDC_BACKUP_PATH, m_folder);
    return TRUE;
}

void CRestoreDlg::ShowRestoreError(const char* key)
{
    AfxShowMessageBox(m_hWnd, RestoreText(key), RestoreText("strMessBox2"), MB_ICONERROR);
}

bool CRestoreDlg::ReadSetFile(const std::wstring& name, std::string& bytes)
{
    std::wstring path = std::wstring(m_folder) + name;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // The limit of 64 MiB is tested before the buffer is allocated, and it also keeps the size
    // within the DWORD that ReadFile takes.
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart <= (64ll << 20);
    DWORD read = 0;
    if (ok) {
        bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
        // A short read counts as a failure. An empty file succeeds with no bytes and is left to
        // the parser: ParseRecords takes it as no records, ParseLayoutFile refuses it.
        ok = bytes.empty() || (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                               read == bytes.size());
    }
    ::CloseHandle(file);
    return ok;
}

bool CRestoreDlg::CountNames(const CString& iniPath, bool inputs, int& count)
{
    CSysConfManager names;
    if (!names.SetFilePath(iniPath))
        return false;
    count = 0;
    // The count ends at the first empty name or at kMaxPortRecords, so names at 0, 1 and 2 with
    // none at 3 give 3.
    while (count < kMaxPortRecords &&
           !(inputs ? names.GetInPortName(count) : names.GetOutPortName(count)).IsEmpty())
        ++count;
    return true;
}

BOOL CRestoreDlg::ReadAndCheckSet()
{
    // Everything is read and compared first: a set that does not fit this
    // processor, or a missing or cut file, changes nothing on it.
    CInputManager* inputs = GetInputManager();
    CInputManager* outputs = GetOutputManager();
    if (m_bDeviceParams) {
        std::string bytes;
        // All six walls are loaded into the members before the device is asked for anything, and
        // one file that is absent or does not parse ends the check.
        for (int wall = 0; wall < kBackupWalls; ++wall) {
            if (!ReadSetFile(LayoutFileName(wall), bytes) || !ParseLayoutFile(bytes, m_layouts[wall]))
                return FALSE;
            if (!ReadSetFile(SceneFileName(wall), bytes) ||
                !ParseRecords(bytes, kMaxSceneRecords, m_scenes[wall]))
                return FALSE;
        }
        if (!ReadSetFile(kInPortFile, bytes) || !ParseRecords(bytes, kMaxPortRecords, m_inputs))
            return FALSE;
        if (!ReadSetFile(kOutPortFile, bytes) || !ParseRecords(bytes, kMaxPortRecords, m_outputs))
            return FALSE;
        // RestorePorts puts record i back at position i, so both counts must equal those of the
        // managers.
        if (static_cast<int>(m_inputs.size()) != inputs->GetCount() ||
            static_cast<int>(m_outputs.size()) != outputs->GetCount()) {
            ShowRestoreError("strMessBox4");
            return FALSE;
        }
        int cardType = -1;  // a failed read keeps the previous port's type
        for (size_t i = 0; i < m_inputs.size(); ++i) {
            GetDeviceCommandSet()->GetCardType(static_cast<UINT>(m_inputs[i].port.portNumber), 2, cardType);
            // The settings belong to a kind of card, so a port whose card now differs from the
            // stored one refuses the whole set.
            if (cardType != m_inputs[i].cardType) {
                ShowRestoreError("strMessBox9");
                return FALSE;
            }
        }
        for (size_t j = 0; j < m_outputs.size(); ++j) {
            GetDeviceCommandSet()->GetCardType(static_cast<UINT>(m_outputs[j].port.portNumber), 3, cardType);
            if (cardType != m_outputs[j].cardType) {
                ShowRestoreError("strMessBox10");
                return FALSE;
            }
        }
    }
    if (m_bPortNames) {
        CString path = m_folder + kPortNameFile;
        // A set without its names file holds no names: counted as none (and
        // not created in the set's folder by the count).
        const bool present = ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
        int count = 0;
        // Without the file the count stays 0, which passes only when there are no inputs; with
        // eight inputs, 0 differs from 8 and the set is refused.
        if ((present && !CountNames(path, true, count)) || count != inputs->GetCount()) {
            ShowRestoreError("strMessBox11");
            return FALSE;
        }
        count = 0;
        if ((present && !CountNames(path, false, count)) || count != outputs->GetCount()) {
            ShowRestoreError("strMessBox12");
            return FALSE;
        }
    }
    return TRUE;
}

// Sends each wall's model before its screens. A refused model ends the restore there, with the
// earlier walls already changed.
BOOL CRestoreDlg::RestoreWallLayouts()
{
    for (int wall = 0; wall < kBackupWalls; ++wall) {
        WallLayoutFile& layout = m_layouts[wall];
        if (GetWallCommandSet()->WriteSpliceConfigN(0, 0, layout.model, 1, wall) != 0)
            return FALSE;
        for (tagSpliceScreen& screen : layout.screens)
            GetWallCommandSet()->SetOutputParams(kAddress, 1, wall, screen);
    }
    return TRUE;
}

// Empties the manager's list of each wall before sending that wall's scenes, so a caller has to
// reload the manager afterwards, as OnOK does on success and on failure.
BOOL CRestoreDlg::RestoreScenes()
{
    CBaseSceneManager* scenes = GetBaseSceneManager();
    for (int wall = 0; wall < kBackupWalls; ++wall) {
        scenes->ClearGroup(wall);
        m_sceneRecords = static_cast<int>(m_scenes[wall].size());
        // The grouped copy lives until the loop ends, so the pointers collected below stay valid
        // during SaveScene as long as the group is not resized.
        for (std::vector<SaveSceneInfo>& scene : ScenesInSendOrder(m_scenes[wall])) {
            // A scene number without stored windows is passed over, so no SaveScene call goes out
            // for it.
            if (scene.empty())
                continue;
            std::vector<SaveSceneInfo*> windows;
            for (SaveSceneInfo& info : scene)
                windows.push_back(&info);
            if (GetSceneCommandSet()->SaveScene(kAddress, 1, wall, windows) != 0)
                return FALSE;
        }
    }
    return TRUE;
}

BOOL CRestoreDlg::RestorePorts()
{
    CInputManager* inputs = GetInputManager();
    CInputManager* outputs = GetOutputManager();
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        tagPortBackup& r = m_inputs[i];
        inputs->SetPortRecord(r.port, static_cast<int>(i));
        UINT port = static_cast<UINT>(r.port.portNumber);
        int mode3 = 0;
        // The set does not store this mode, so it is read from the device again to decide, by the
        // same rule as the backup, whether the analogue settings are sent.
        bool mode3Read = r.cardType == 128 && GetPortCommandSet()->GetPortMode3(port, 2, mode3) != -1;
        if (!HasAnalogueSettings(r.cardType, mode3Read, mode3))
            continue;
        GetPortCommandSet()->WritePositionParams2(port, 2, r.brightness, r.contrast);
        GetPortCommandSet()->WritePositionParams1(port, 2, r.sampling);
        int phase = r.phase;
        GetPortCommandSet()->WritePhase(port, 2, phase);
        // Turns the stored index back into the device's code, for example 1 into 240.
        GetPortCommandSet()->WriteInputColorSpace(port, 2, ColorSpaceCode(r.colorSpaceIndex));
    }
    for (size_t j = 0; j < m_outputs.size(); ++j)
        outputs->SetPortRecord(m_outputs[j].port, static_cast<int>(j));
    // The trees are refreshed once, after both managers hold the restored records.
    if (g_neighbours.refreshPortTrees)
        g_neighbours.refreshPortTrees();
    return TRUE;
}

// Copies each name from the set's file both into the manager and into the device's names file,
// through one settings manager per file. The loops run over the managers' counts, which
// ReadAndCheckSet has matched with the number of names in the set.
BOOL CRestoreDlg::RestorePortNames()
{
    CSysConfManager names;
    if (!names.SetFilePath(m_folder + kPortNameFile))
        return FALSE;
    CInputManager* inputs = GetInputManager();
    CInputManager* outputs = GetOutputManager();
    // The device's names file through the settings manager, as every other
    // reader and writer of it: a file missing now is made UTF-16 first, so
    // names in any script survive (the bare profile functions make an ANSI
    // file, which turns them into question marks).
    CSysConfManager deviceNames;
    deviceNames.SetFilePath(GetPortNameFilePath());
    for (int i = 0; i < inputs->GetCount(); ++i) {
        // Names as long as the port record holds (127 characters) survive.
        CString name = names.GetInPortName(i).Left(kPortNameLength - 1);
        inputs->SetPortName(i, name);
        CString type;
        // The type is written in hexadecimal without a prefix, so card type 128 becomes "80".
        type.Format(L"%x", inputs->GetCardType(i));
        // The name as backed up, byte for byte: a backed-up name already
        // carries its caption when the operator gave it, and one caption
        // more at each round trip grew every name.
        deviceNames.SetInPortName(i, name);
        deviceNames.SetPortType(i, type);
    }
    for (int j = 0; j < outputs->GetCount(); ++j) {
        CString name = names.GetOutPortName(j).Left(kPortNameLength - 1);
        outputs->SetPortName(j, name);
        deviceNames.SetOutPortName(j, name);
    }
    if (g_neighbours.refreshPortTrees)
        g_neighbours.refreshPortTrees();
    return TRUE;
}

void CRestoreDlg::OnOK()
{
    UpdateData(TRUE);
    // The folder is read once, before any stage, and the check and the names stage both build
    // their paths from this copy.
    GetDlgItemText(IDC_BACKUP_PATH, m_folder);
    if (!GetCommunicateCore()->IsConnected()) {
        AfxShowMessageBox(m_hWnd, RestoreText("strMessBox1"), RestoreText("strMessBox2"), MB_ICONINFORMATION);
        return;
    }
    StartWait(RestoreText("strProcessRestoring"));
    ::Sleep(m_startPause);
    bool ok = ReadAndCheckSet();
    if (ok && m_bDeviceParams) {
        // Runs only after the whole set has passed the check; the first stage that fails skips the
        // following ones.
        ok = RestoreWallLayouts() && RestoreScenes() && RestorePorts();
        // The scenes' names and icons live in the store file, which the
        // restore does not change: the emptied lists take it again, as at
        // a start. Left empty, they hid every scene until a restart, and a
        // scene saved meanwhile wrote the empty lists over the file.
        GetBaseSceneManager()->Reload();
    }
    if (ok && m_bPortNames)
        ok = RestorePortNames();
    if (!ok) {
        EndWait(RestoreText("strProcessFail"));
        return;
    }
    // After a complete restore the program's own state is read again from the device: first the
    // wall layout, then the windows of all walls, and then the page is redrawn. The wait box stays
    // up until this is done.
    if (g_neighbours.readWallLayout)
        g_neighbours.readWallLayout();
    GetBaseSceneManager()->ReadAllWallWindows();
    if (g_neighbours.redrawSwitchPage)
        g_neighbours.redrawSwitchPage();
    EndWait(RestoreText("strProcessSuccess"));
    AfxShowMessageBox(m_hWnd, RestoreText("strMessBox3"), RestoreText("strMessBox2"), MB_ICONINFORMATION);
    EndDialog(IDOK);
}
