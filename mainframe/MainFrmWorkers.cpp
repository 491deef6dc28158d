// MainFrmWorkers.cpp: the main window's worker threads — the scene read-out
// of the walls and of the matrix (command 35140), the placement of the
// record cards' pictures into the wall windows, and the start of the cards'
// decoders — with the command and the decoder-start step that run them.
//
// The threads talk to the processor on their own; everything they change in
// the wall model or the scene stores is done on the window's thread (the
// user-interface thread owns those objects and draws them meanwhile).
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerScene.h"
#include "mainframe/FrameWorkerRules.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/core/MessageBox.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "wall/GridView.h"
#include "wall/WallVideoServices.h"

#include <atomic>

namespace {

constexpr UINT kAddress = CSceneCommandSet::kConnectAddress;
constexpr int kFrameType = 1;
// The matrix scenes' group on the processor ("N") and in the headers.
constexpr int kMatrixHeaderGroup = 7;
// How long a worker waits for the wait box it is to close to come up.
constexpr DWORD kWaitBoxShowLimitMs = 5000;
// After the read-out's box closed: the stores settle before the scene
// lists are rebuilt from them.
constexpr DWORD kSceneReadoutSettleMs = 2000;

// The message of a decoder that cannot start (the usual cause: the program
// runs from a folder whose name the decoder cannot open).
constexpr wchar_t kDecoderFailedText[] = L"请将软件安装在英文目录！";

std::atomic<int> g_decoderStartFailed{0};

CString FrameText(const char* key) { return GetLanguageText("MainFrm", key); }

// Runs the call on the window's thread and waits for it; false (and nothing
// runs) when the window is gone.
bool OnFrameThread(HWND frame, const std::function<void()>& call)
{
    if (frame == nullptr || !::IsWindow(frame))
        return false;
    if (::GetWindowThreadProcessId(frame, nullptr) == ::GetCurrentThreadId())
        call();
    else
        ::SendMessageW(frame, WM_RUN_ON_WINDOW_THREAD, 0, reinterpret_cast<LPARAM>(&call));
    return true;
}

// The frame's wait box as a worker ends it: the result text, a pause, the
// close. The box is opened by the window's thread after the worker started,
// so a quick worker first waits for it to come up.
void EndWaitBox(CMainFrame& frame, CFrameWorkers& workers, const CString* result)
{
    if (result != nullptr) {
        frame.ShowWaitResult(*result);
        if (!workers.Pause(1000))
            return;
    }
    for (DWORD waited = 0; !frame.IsWaitMessageVisible() && waited < kWaitBoxShowLimitMs; waited += 10)
        if (!workers.Pause(10))
            return;
    frame.ShowWaitMessage(FALSE, CString());
}

// ---- Scene read-out -----------------------------------------------------------------------

struct SceneReadout {
    CBaseSceneManager* store;
    int deviceGroup;  // the letter the processor is asked with
    int headerGroup;  // the group the headers carry
    bool wholeStore;  // the matrix store is emptied whole
};

// Reads scenes 1 to 128 of one group into its store; 0, or -1 after a
// failed exchange (the scenes found before it stay).
int ReadStoredScenes(CMainFrame& frame, HWND window, CFrameWorkers& workers, const SceneReadout& readout)
{
    OnFrameThread(window, [&] {
        if (readout.wholeStore)
            readout.store->ClearAll();
        else
            readout.store->ClearGroup(readout.headerGroup);
    });
    CSceneCommandSet* link = GetSceneCommandSet();
    for (int n = 1; n <= kMaxSceneNumber; ++n) {
        if (workers.Stopping())
            return -1;
        int* values = nullptr;
        int count = 0;
        int result = link->CallSceneReadNames(kAddress, kFrameType, n, values, count, 1, 1, readout.deviceGroup, 0);
        if (result != 0) {
            delete[] values;
            if (!workers.Pause(1000))
                return -1;
            CString failed = FrameText("strLoadSceneFail");
            EndWaitBox(frame, workers, &failed);
            return -1;
        }
        const bool stored = frameworkers::IsStoredSceneList(values, count);
        delete[] values;
        if (!stored)
            continue;
        CString name;
        if (link->ReadSceneName(kAddress, kFrameType, n, readout.deviceGroup, name) != 0)
            name.Format(L"%s%d", FrameText("strScene").GetString(), n);
        const SceneRecord record = frameworkers::ReadoutSceneHeader(n, readout.headerGroup);
        OnFrameThread(window, [&] {
            auto* head = new CSceneHeadInfo(record);
            head->SetName(name);
            if (readout.store->AddScene(head) < 0)
                delete head;
        });
    }
    CString done = FrameText("strLoadSceneSuccess");
    EndWaitBox(frame, workers, &done);
    if (::IsWindow(window) && !workers.Stopping())
        ::SendMessageW(window, WM_SCENES_LOADED, 0, 0);
    return 0;
}

// ---- Preview placement --------------------------------------------------------------------

// One pass of the placement over every card, wall and window; on the
// window's thread, which owns the wall model.
void PlacePreviewPictures(int currentWall)
{
    CGridView* view = GetGridView();
    if (view == nullptr)
        return;
    CInputManager* inputs = GetInputManager();
    CWallVideoServices* video = GetWallVideoServices();
    const int cards = GetRecordCardCtrl()->cardCount;
    for (int card = 0; card < cards; ++card) {
        for (int wall = 0; wall < kWallCount; ++wall) {
            CWndArray* windows = view->page.GetWindowArray(wall);
            for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize(); ++i) {
                CDrawWndObj* window = windows->GetAt(i);
                // The pictures bound below are the video child's (a rebuilt
                // window may not have it yet); a split source's own binding
                // thread may still be at work.
                window->MakeVideoChild();
                window->FinishVideoThread();
                frameworkers::PlacementWindow seen;
                seen.wall = wall;
                seen.areaCount = inputs->GetDisplayAreaCount(window->source);
                window->splitType = inputs->GetPreviewChannel(window->source);
                window->previewCard = inputs->GetPreviewCard(window->source);
                seen.previewMode = window->splitType;
                seen.previewCard = window->previewCard;
                seen.videoBound = window->videoBound;
                const frameworkers::PlacementStep step = frameworkers::DecidePlacement(seen, card, currentWall);
                tagPortRect areas[kDisplayAreaCount] = {};
                if (step.bind != frameworkers::PlacementStep::None && inputs->CopyDisplayAreas(window->source, areas)) {
                    if (step.bind == frameworkers::PlacementStep::Quarters) {
                        for (int k = 0; k < step.quarters; ++k)
                            video->AddChannelWindow(card, RECT{areas[k].left, areas[k].top, areas[k].right,
                                                               areas[k].bottom},
                                                    window->pictures[k]);
                    } else {
                        video->AddChannelWindow(card, RECT{areas[0].left, areas[0].top, areas[0].right,
                                                           areas[0].bottom},
                                                window->videoWnd);
                        if (window->videoWnd != nullptr)
                            video->SetSingleVideo(window->videoWnd, 1);
                    }
                    window->videoBound = 1;
                }
                if (step.hide && window->videoWnd != nullptr)
                    ::ShowWindow(window->videoWnd, SW_HIDE);
            }
        }
    }
    view->RefreshWall();
}

} // namespace

std::function<bool(int card)> CMainFrame::decoderStart;

// ---- Scene read-out (35140) ----------------------------------------------------------------

void CMainFrame::OnLoadScenes()
{
    CGridView* view = GetGridView();
    const bool matrix = view != nullptr && view->GetWorkMode() == 1;
    SceneReadout readout{GetBaseSceneManager(), view != nullptr ? view->GetCurWall() : 0, 0, false};
    if (matrix)
        readout = SceneReadout{GetMartixSceneManager(), kMatrixSceneGroup, kMatrixHeaderGroup, true};
    else
        readout.headerGroup = readout.deviceGroup;
    HWND window = m_hWnd;
    if (!m_workers.Start([this, window, readout] { ReadStoredScenes(*this, window, m_workers, readout); }))
        return;
    ShowWaitMessage(TRUE, FrameText("strLoadingScene"));
    ::Sleep(kSceneReadoutSettleMs);
    RefreshScenePanel();
    if (m_wndQuickSceneBar.m_hWnd != nullptr)
        for (int i = 0; i < 10 && i < m_wndQuickSceneBar.GetCount(); ++i)
            m_wndQuickSceneBar.InvalidateButton(i);
}

// ---- Decoder start -------------------------------------------------------------------------

bool CMainFrame::StartPreviewDecoders()
{
    if (GetPreviewDecoderReady())
        return true;
    g_decoderStartFailed = 0;
    const int cards = GetRecordCardCtrl()->cardCount;
    bool started = m_workers.Start([this, cards] {
        for (int card = 0; card < cards; ++card) {
            const bool ready = decoderStart ? decoderStart(card) : CreateD2DFactory();
            if (!ready) {
                g_decoderStartFailed = 1;
                EndWaitBox(*this, m_workers, nullptr);
                return;
            }
        }
        SetPreviewDecoderReady(1);
        if (!m_workers.Pause(1000))
            return;
        CString done = FrameText("strProcessVlcStarted");
        EndWaitBox(*this, m_workers, &done);
    });
    if (!started)
        return false;
    ShowWaitMessage(TRUE, FrameText("strProcessVlcStaring"));
    if (g_decoderStartFailed) {
        // The preview cannot run in this installation: the operator is told
        // why and the program ends through its own close, on this thread,
        // so every store and connection is put away as at a normal exit.
        AfxMessageBox(kDecoderFailedText, MB_OK);
        PostMessage(WM_CLOSE);
        return false;
    }
    ::Sleep(1000);
    return true;
}

// ---- Preview placement ---------------------------------------------------------------------

void CMainFrame::StartPreviewPlacement()
{
    CGridView* view = GetGridView();
    const int currentWall = view != nullptr ? view->GetCurWall() : 0;
    HWND window = m_hWnd;
    m_workers.Start([this, window, currentWall] {
        if (m_workers.Pause(1000))
            OnFrameThread(window, [currentWall] { PlacePreviewPictures(currentWall); });
    });
}

LRESULT CMainFrame::OnPlacePreviewWindows(WPARAM, LPARAM)
{
    StartPreviewPlacement();
    return 0;
}
