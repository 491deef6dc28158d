// Start-up cost of the main window's frame: creating and showing a frame with
// a ribbon, a status bar, two docking panes and a tool bar, up to the first
// paint of every bar and pane.
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>

#include "platform/frame/FrameWndEx.h"
#include "platform/frame/OutlookBar.h"
#include "platform/frame/RibbonBar.h"
#include "platform/frame/RibbonStatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"

namespace {

class CBenchFrame : public CFrameWndEx {
public:
    CMFCRibbonBar m_ribbon;
    CMFCRibbonApplicationButton m_appButton;
    CMFCRibbonStatusBar m_status;
    CMFCOutlookBar m_outlook;
    CTreeCtrl m_tree;
    CDockablePane m_bottom;
    CListCtrl m_list;
    CMFCToolBar m_toolBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWndEx::OnCreate(lpCreateStruct) == -1 || !m_ribbon.Create(this))
            return -1;
        m_ribbon.SetApplicationButton(&m_appButton, CSize(45, 45));
        m_ribbon.AddMainCategory(L"System", 0, 0)->Add(new CMFCRibbonButton(1, L"Open"));
        HICON hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        for (int c = 0; c < 4; ++c) {
            CMFCRibbonCategory* pCategory = m_ribbon.AddCategory(L"Category", 0, 0);
            for (int p = 0; p < 5; ++p) {
                CMFCRibbonPanel* pPanel = pCategory->AddPanel(L"Panel", hIcon);
                for (int e = 0; e < 4; ++e)
                    pPanel->Add(new CMFCRibbonButton(UINT(32000 + c * 100 + p * 10 + e), L"Command", hIcon));
            }
        }
        if (!m_status.Create(this))
            return -1;
        m_status.AddElement(new CMFCRibbonStatusBarPane(0, L"Ready", TRUE), L"State");
        m_status.AddExtendedElement(new CMFCRibbonButton(2, L"100%"), L"Zoom");
        auto* pSlider = new CMFCRibbonSlider(3, 150);
        pSlider->SetZoomButtons();
        m_status.AddExtendedElement(pSlider, L"Slider");
        EnableDocking(CBRS_ALIGN_ANY);
        if (!m_outlook.Create(L"Sources", this, CRect(0, 0, 280, 32000), 185, WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return -1;
        m_outlook.SetMode2003();
        m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 10, 10), &m_outlook, 1000);
        for (int i = 0; i < 40; ++i)
            m_tree.InsertItem(L"Input");
        m_outlook.GetUnderlyingWindow()->AddTab(&m_tree, L"Source List");
        DockPane(&m_outlook);
        if (!m_bottom.Create(L"Ports", this, CRect(0, 0, 200, 200), TRUE, 1429, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
            return -1;
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 180), &m_bottom, 1);
        DockPane(&m_bottom);
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER))
            return -1;
        TBBUTTON buttons[4] = {};
        for (int i = 0; i < 4; ++i) {
            buttons[i].idCommand = 33009 + i;
            buttons[i].iBitmap = I_IMAGENONE;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].iString = -1;
        }
        ::SendMessageW(m_toolBar.GetToolBarCtrl(), TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
        m_toolBar.EnableTextLabels(TRUE);
        for (int i = 0; i < 4; ++i)
            m_toolBar.SetButtonText(i, L"Scene");
        DockPane(&m_toolBar);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

void BM_CreateAndShowFrame(benchmark::State& state)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    KitInstallRibbonFacadeBackEnd();  // the ribbon as the program shows it
    for (auto _ : state) {
        auto* pFrame = new CBenchFrame;
        if (!pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1280, 800))) {
            state.SkipWithError("frame creation failed");
            return;
        }
        pFrame->ShowWindow(SW_SHOW);
        ::RedrawWindow(pFrame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        state.PauseTiming();
        pFrame->DestroyWindow();  // deletes itself
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndShowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
