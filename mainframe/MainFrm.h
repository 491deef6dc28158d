// MainFrm.h: CMainFrame, the application's main window — the ribbon, the
// status bar with the zoom indicator, the outlook panes with the source and
// output trees, the quick-scene and wall-screen tool bars, the wait box, the
// frame's messages and timers (link check, auto refresh) and the looks —
// plus the small bar classes it is built from (COutlookBar, CMYToolBar).
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "controls/WaittingMsg.h"
#include "mainframe/CommandRules.h"
#include "mainframe/FrameWorkers.h"
#include "platform/frame/FrameKeyboard.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/OutlookBar.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/RibbonStatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/ui/ImageList.h"
#include "porttree/PortTreePanes.h"
#include "porttree/ZelTreeCtrl.h"
#include "ports/ScreenPowerText.h"  // HexDigitValue
#include "wall/WallFrameServices.h"
#include "scenes/SystemPlanDialog.h"

class CBaseSceneManager;
class CGridView;
class CPreviewDlg;
class CDlgEchoMainWnd;
class CInCutDlg;
class CMainFrame;

// What the wall view and the wall model take from the main window: the
// user's level, the snap options, the synchronisation mode, the zoom
// indicator and the source tree's captions. The frame installs it for its
// life; the application's flags (preview, mode lock, restart) keep the
// default answers until the application object holds them.
class CMainFrameWallServices : public CWallFrameServices {
public:
    explicit CMainFrameWallServices(CMainFrame& frame) : m_frame(frame) {}
    int GetUserLevel() override;
    // The device's work-mode lock (the connection sets it, a disconnect clears it).
    int GetModeLock() override;
    SnapOptions GetSnapOptions() override;
    void SetSnapOptions(const SnapOptions& options) override;
    int GetSyncMode() override;
    // The preview flag is the decoders' ready flag (the echo needs them).
    int GetPreviewFlag() override;
    void SetZoomIndicator(double scale) override;
    void UpdateSourceTreeTexts() override;

private:
    CMainFrame& m_frame;
};

// The outlook pane of the main window: its pane-menu name is string 258, and
// loading its state answers success without reading, so it always starts as
// created.
class COutlookBar : public CMFCOutlookBar {
    DECLARE_DYNAMIC(COutlookBar)
public:
    void GetPaneName(CString& strName) const override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
};

// The main window's tool bars: a gripper and no borders.
class CMYToolBar : public CMFCToolBar {
    DECLARE_DYNAMIC(CMYToolBar)
public:
    BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bLocked = FALSE,
                     UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The logged-in user's level (2 administrator, 3 normal user, 5 scene user),
// which shapes the ribbon: the level of the current user (GetCurrentUser),
// 2 before anybody logged in. Setting it changes the current user's level.
int GetLoggedInUserLevel();
void SetLoggedInUserLevel(int level);

// Set once every record card's decoder runs (the preview start); closing
// the main window then stops the cards' RTSP channels. 0 at start.
int GetPreviewDecoderReady();
void SetPreviewDecoderReady(int ready);

class CMainFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- Structure
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Held while the frame is made and while a tool bar is filled in
    // (LayoutHold): made once when the last hold ends.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // F6 among the view, the bars, the panes and the status bar; Ctrl+Tab
    // among a pane's pages (MainFrmKeyboard.cpp).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CMFCRibbonBar& GetRibbonBar() { return m_wndRibbonBar; }
    CMFCRibbonStatusBar& GetStatusBar() { return m_wndStatusBar; }
    COutlookBar& GetSourcePane() { return m_wndSourcePane; }
    COutlookBar& GetOutputPane() { return m_wndOutputPane; }
    // The two port trees and their host.
    CZelTreeCtrl& GetSourceTree() { return m_wndSourceTree; }
    CZelTreeCtrl& GetOutputTree() { return m_wndOutputTree; }
    CPortTreePanes& GetTreePanes() { return m_treePanes; }
    CImageList& GetTreeImages() { return m_treeImages; }
    CMYToolBar& GetQuickSceneBar() { return m_wndQuickSceneBar; }
    // The plan runner's page: a page of the source pane.
    CSystemPlanDialog& GetSystemPlanPage() { return m_wndSystemPlan; }
    CMYToolBar& GetWallScreenBar() { return m_wndWallScreenBar; }
    CMFCRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    int GetWallSetState(int wall) const { return wall >= 0 && wall < 6 ? m_nWallSetState[wall] : 0; }

    // Calls scene n (1..128) on the current wall (the matrix store in work
    // mode 1); no check that it exists; the frame is invalidated. TRUE when
    // the scene was called (the store's result).
    BOOL CallScene(int n);

    // The text followed by "(<port type name><port number>)" of output i of
    // the wall (or matrix) output manager.
    CString AppendOutputCaption(const CString& text, int i);
    CString AppendMatrixOutputCaption(const CString& text, int i);

    // ---- Trees (filled by their host, CPortTreePanes)
    void FillSourceTree();
    void UpdateSourceTreeTexts();
    void RefreshOutputTree();
    void UpdateOutputTreeTexts();

    // ---- Ribbon
    void CreateRibbon();
    void BuildApplicationMenu();
    void RefreshScenePanel();
    void RebuildDeviceRibbon();
    // The mode switch's caption names the mode it switches to: the matrix
    // ("strModeSwitch1") in wall mode, the wall ("strModeSwitch2") in matrix mode.
    void ShowModeSwitchCaption();
    // The ten quick-scene buttons named from the current group's scenes.
    void UpdateQuickSceneCaptions();

    // ---- Wait box and zoom (any thread)
    BOOL ShowWaitMessage(BOOL show, const CString& text);
    void ShowWaitResult(const CString& text);
    bool IsWaitMessageVisible();
    // Ends the modal wait box with result 0.
    void CloseWaitBox();
    CWaittingMsg& GetWaitBox() { return m_waitBox; }
    void SetZoomIndicator(double zoom);

    // ---- Record-card preview (MainFrmPreview.cpp)
    // Docks the preview pane at the bottom with a new preview dialog as its
    // only page; 1 on success, 0 when the pane could not be created.
    int CreatePreviewPane(COutlookBar& pane, UINT id, CPreviewDlg*& dialog, int width);
    COutlookBar& GetPreviewPane() { return m_wndPreviewPane; }
    CPreviewDlg* GetPreviewDlg() const { return m_pPreviewDlg; }
    CDlgEchoMainWnd* GetEchoWindow() const;
    // Entry points of the preview commands: open (or hide and show) the
    // preview pane, open and close the echo window.
    LRESULT OpenPreviewPane() { return OnRecordCardsReady(0, 0); }
    LRESULT OpenEchoWindow() { return OnStartEcho(0, 0); }
    LRESULT CloseEchoWindow() { return OnCloseEcho(0, 0); }
    void ClearPreviewBindings();
    BOOL StopRecordPreview();
    // The commands 35161 to 35164: the preview pane, live video in the wall
    // windows, the echo window, the echo settings.
    afx_msg void OnPreviewWindow();
    afx_msg void OnSyncToScreen();
    afx_msg void OnEchoWindow();
    afx_msg void OnEchoSettings();

    // ---- Worker threads (MainFrmWorkers.cpp)
    // The scene read-out (35140): a thread reads the processor's stored
    // scenes of the current wall (or the matrix) while the wait box runs.
    afx_msg void OnLoadScenes();
    // Starts every record card's decoder once, behind the wait box; false
    // when a decoder cannot start (the operator is told, the window closes).
    bool StartPreviewDecoders();
    // The record cards' pictures go into the wall windows, a second later,
    // on a thread of their own.
    void StartPreviewPlacement();
    CFrameWorkers& GetWorkers() { return m_workers; }
    // A card's decoder start (CreateD2DFactory unless a test puts another in).
    static std::function<bool(int card)> decoderStart;

    // ---- Looks
    UINT GetApplicationLook() const { return m_nAppLook; }
    // The look a new window is made in: the dark Office 2007 look (216)
    // unless a test puts another in. The look chosen later is written to the
    // profile ("ApplicationLook") but a new window does not take it up.
    static UINT creationLook;

    // ---- Link check and refresh state
    int GetLinkFailureCount() const { return m_nLinkFailures; }
    int m_nAutoRefreshOn;
    int m_nAutoRefreshInterval;
    // The snap options (commands 35174, 35175, 35181): at most one is set.
    int snapToWindows;
    int snapToGridLines;
    int snapToWindowsAndGridLines;
    // The synchronisation mode: 0 asynchronous, 2 to the back board; the
    // read-out's stage 1 stores the processor's ("GYNC" value 2).
    int m_nSyncMode;

    // ---- The command table (MainFrmCommands.cpp)
    // After the view, the message map and the application had their turn,
    // commands go through the table and update requests through the
    // command rules; an id in neither stays unhandled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    struct CommandRow;
    // The table's row of a command id, null when the table has none.
    static const CommandRow* FindCommand(UINT id);
    // What the command rules read, taken now.
    FrameCommandState CommandState() const;
    // Flips the view between matrix switching (1) and wall splicing (2)
    // and shows the bars, panes and zoom of the new mode (also run by the
    // connection dialog when the device fixes the work mode).
    void OnModeSwitch();
    CInCutDlg* GetInputCutDialog() const { return m_pInCutDlg; }

    // ---- Wall commands (MainFrmWall.cpp)
    // Shows wall id - 35146 (35146 to 35151) in the view.
    void OnSelectWall(UINT id);
    // The walls the processor has: the last wall whose layout has rows (at
    // least wall 1). The wall-screen bar keeps the four wall buttons it is
    // made with and shows those of walls 5 and 6 only while the processor
    // has them; the on/off settings button stays after them.
    int GetProcessorWallCount() const;
    void ShowWallButtons();
    static constexpr int kFirstOptionalWallButton = 4;

    // ---- Screen power and the about box (MainFrmPower.cpp)
    // Sends the stored power-on (35137) or power-off (35138) list.
    afx_msg void OnScreensOn();
    afx_msg void OnScreensOff();
    // Queue one command on the screen-power port: the text's digit pairs as
    // bytes, or the text itself in the OEM code page.
    void SendHexToScreenPort(const CString& text);
    void SendTextToScreenPort(const CString& text);
    // The about box, modal (35167).
    afx_msg void OnAbout();

    // The link check's probe (CCommunicateCore::CheckLink unless a test
    // puts another in) and its period.
    static std::function<int()> linkProbe;
    static UINT linkCheckPeriod;
    // How many 3D-sync channels the device has; the ribbon's 3D-sync panel
    // follows it (the read-out's 3D-sync port count unless a test puts
    // another question in).
    static std::function<int()> threeDSyncPortCount;

    // Runs the call on this window's thread and waits for it (the read-out
    // and other workers reach the frame, the view and the trees this way).
    void RunOnWindowThread(const std::function<void()>& call);
    // Queues the call to this window's thread and returns at once (dropped
    // when the window is gone).
    void PostToWindowThread(std::function<void()> call);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg LRESULT OnInitStageDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScenesLoaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowPortHelp(WPARAM wParam, LPARAM lParam);
    // lParam: the text (const CString*).
    // lParam: the call (const std::function<void()>*).
    afx_msg LRESULT OnRunOnWindowThread(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPostOnWindowThread(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRibbonCategoryChanged(WPARAM wParam, LPARAM lParam);
    // The preview messages 0x414 to 0x418 and 0x855 (no parameters).
    afx_msg LRESULT OnStartEcho(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRecordCardsReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseEcho(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRtspErrors(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRebuildVideoWindows(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPlacePreviewWindows(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHighlightRibbonListItem(WPARAM wParam, LPARAM lParam);
    // wParam: the look command (210..218).
    afx_msg void OnApplicationLook(UINT id);
    afx_msg void OnWallOnOffSettings();
    afx_msg void OnWallPower();
    afx_msg void OnSnapToWindows();
    afx_msg void OnSnapToGridLines();
    afx_msg void OnSnapToWindowsAndGridLines();
    // The input and output port configuration dialogs (32907, 32908).
    afx_msg void OnInputSetup();
    afx_msg void OnOutputSetup();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStatusBar();
    BOOL CreateTreeImages();
    BOOL CreateOutlookPane(COutlookBar& pane, UINT id, int width, CZelTreeCtrl& tree, UINT treeId,
                           const char* tabKey, BOOL detachable);
    BOOL CreateSourcePane();
    BOOL CreateOutputPane();
    BOOL CreateWallScreenBar();
    BOOL CreateQuickSceneBar();
    // The scene store and group the quick scenes and the scene lists use.
    CBaseSceneManager* CurrentSceneStore(int* group) const;
    void OnLinkCheckTimer();
    // Counts a good or failed link check; the third failure in a row
    // disconnects and says so.
    void OnLinkCheckResult(int good);
    // The refresh command, or after the running stage when one runs.
    void OnAutoRefreshTimer();
    // Registers what the layers below ask of this window (read-out, backup
    // and restore, the connection dialog); cleared when the window goes.
    void RegisterNeighbours();
    void UnregisterNeighbours();
    HICON PanelIcon(int index);
    HICON LoadFrameIcon(UINT id, int size);

    // Holds the frame's layouts for its scope: every text and picture a tool
    // bar is given asks the frame to lay itself out (and to measure the
    // ribbon), though nothing reads the places until the bar is filled in.
    // The layout asked for meanwhile is made once, when the last hold ends.
    class LayoutHold {
    public:
        explicit LayoutHold(CMainFrame& frame);
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        CMainFrame& m_frame;
    };
    int m_layoutHolds = 0;
    BOOL m_layoutHeld = FALSE;
    // From the ribbon's notice that a tab is being chosen (not vetoed) to
    // its notice that the tab changed: the layouts the ribbon asks for
    // meanwhile are put off to the idle pass, and the frame's answer to the
    // category change, which comes first, lays the frame out once with the
    // panes it shows (and clears the one put off).
    BOOL m_tabChanging = FALSE;
    void NoteRibbonTabNotice(int nCode, void* pExtra, BOOL bAnswered);

    CMFCRibbonBar m_wndRibbonBar;
    CMFCRibbonApplicationButton m_MainButton;
    CImageList m_PanelImages;
    CMFCRibbonStatusBar m_wndStatusBar;
    COutlookBar m_wndSourcePane;
    COutlookBar m_wndOutputPane;
    COutlookBar m_wndPreviewPane;
    CZelTreeCtrl m_wndSourceTree;
    CZelTreeCtrl m_wndOutputTree;
    CImageList m_treeImages;
    CPortTreePanes m_treePanes;
    CSystemPlanDialog m_wndSystemPlan;
    CMYToolBar m_wndQuickSceneBar;
    CMYToolBar m_wndWallScreenBar;
    CFrameKeyboard m_frameKeys;
    CWaittingMsg m_waitBox;
    int m_nWallSetState[6];
    CMFCRibbonCategory* m_pMainCategory;
    UINT m_nAppLook;
    int m_nLinkFailures;
    // A close came while the wait box ran (its modal loop is this window's
    // member's) or a stage's thread still used this window: the window is
    // hidden and goes once both are over.
    bool m_closeAfterStage = false;
    CArray<HICON, HICON> m_icons;  // loaded for the ribbon, destroyed with the frame
    // One icon per picture of the panel strip, shared by the panels showing it.
    std::map<int, HICON> m_panelIcons;
    CPreviewDlg* m_pPreviewDlg = nullptr;
    // The pane holding the preview is shown (and its video windows bound).
    int m_bPreviewShown = 0;
    // placeInMatrixMode: the placement starts in matrix mode too (0x415).
    void ShowOrHidePreviewPane(bool placeInMatrixMode);
    LRESULT OpenNewPreviewPane();
    // Steps shared by 35163 and 0x414: the echo region, the decoders, the window.
    LRESULT StartEcho();
    void DestroyEchoWindow();
    // Ends the echo window and the channels that fed it.
    void EndEchoPreview();
    // Stops every record card's channel; the next start begins them again.
    void StopPreviewChannels();
    // The switch page's source strip makes its pop-ups anew.
    void RecreateSourceStripPopups();
    // A box of the RTSP channels' errors is open.
    bool m_rtspErrorsShowing = false;
    CMainFrameWallServices m_wallServices;

    void ToggleSnap(SnapOption which);

    // ---- The table's handlers (MainFrmCommands.cpp)
    void OnCaptionBarOption();
    void OnViewCaptionBar();
    void TogglePane(CBasePane& pane);
    void OnViewSourcePane();
    void OnSceneOpen();
    void OnSceneSave();
    void OnRefresh();
    void OnSceneLoop();
    void OnSceneEdit();
    void OnTestPattern();
    void OnBackup();
    void OnRestore();
    void OnEmptyCommand();
    void OnUser();
    void OnZoomLabel();
    void OnZoomSlider();
    void OnUserChange();
    void OnQuickScene(UINT id);
    void OnSceneButton(UINT id);
    void OnOutputPane();
    void OnAutoAlign();
    void OnInputCut();
    void OnPortReset();
    void OnPowerSettings();
    void OnViewQuickSceneBar();
    void OnViewStatusBar();
    void OnSetActiveArea();
    void OnResetActiveArea();
    void OnRecordSettings();
    void OnUnmapOutputs();
    void OnIpCardSettings();
    void OnAutoRefresh();
    void OnBatch();
    void OnSyncToBoard();
    void OnAsync();
    void OnBlendSettings();
    void On3DSyncCard();
    void OnLogo();
    void OnNetworkCamera();
    void OnSyncSettings();
    void OnConnect();
    // Sends "SYNC" 1, target, -1, -1 unless the mode is the target already;
    // only an accepted command changes the mode.
    void SetSyncTarget(int target);
    void RedrawQuickSceneButtons();
    CMFCRibbonSlider* ZoomSlider();
    // The modeless input crop dialog, created on first use (it clears the
    // pointer when its window goes).
    CInCutDlg* m_pInCutDlg = nullptr;
    // The wall-screen bar's buttons of walls 2 to 6 follow the wall-enable flags.
    void ApplyWallSetState();
    // The view's work mode, 2 (wall) without a view.
    int ViewWorkMode() const;

    // Last member: its threads are stopped and waited for before the
    // members they use go.
    CFrameWorkers m_workers;
};
