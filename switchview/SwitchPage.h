// SwitchPage.h: CSwitchPage, the matrix switch page the wall view shows in
// work mode 1 — matrix inputs as rows, matrix outputs as columns, a mark
// where an output shows an input. It paints the title bar, the band of
// vertical output names and the bottom bar, keeps the shared layout and the
// two scroll positions, pages inputs and outputs, applies the processor's
// routing lists, fills the matrix output tree and reads the port volumes.
// Its children draw and hit-test the grid: the source strip (inputs), the
// head strip (output columns) and the selection strip (the cells).
//
// The routing lives in the matrix port managers; the page and its strips
// read it at every paint and never keep a copy.
#pragma once

#include "platform/ui/ScrollBar.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "controls/BnItem.h"
#include "switchview/SwitchHeadBar.h"
#include "switchview/SwitchLayout.h"
#include "switchview/SwitchSelectBar.h"
#include "switchview/SwitchSourceBar.h"
#include "wall/SwitchPageBase.h"

#include <map>

class CPortHelpText;

// The first visible output and the first visible input of the switch page
// (0-based indexes into the matrix output and input lists), shared by the
// page and its strips; never negative. User-interface thread only.
extern int g_nFirstVisibleOutput;
extern int g_nFirstVisibleInput;

class CSwitchPage : public CSwitchPageBase {
    DECLARE_DYNAMIC(CSwitchPage)
public:
    static constexpr UINT kSourceBarId = 485;
    static constexpr UINT kSelectBarId = 486;
    static constexpr UINT kHeadBarId = 487;
    static constexpr UINT kScrollBarId = 1124;
    static constexpr UINT kLastInputPageId = 498;
    static constexpr UINT kNextInputPageId = 499;

    CSwitchPage();
    ~CSwitchPage() override;

    // ---- CSwitchPageBase
    void SetViewRect(int left, int top, int right, int bottom) override;
    void RecalcLayout() override;
    void UpdateLayout() override;
    BOOL CreatePage(CWnd* view) override;
    void ApplyRouting(const int* list, int length) override;
    void ReadFromDevice(unsigned steps, MatrixReadoutData& data) const override;
    void RunReadoutSteps(unsigned steps, const MatrixReadoutData* data = nullptr) override;
    void OnOutputTreeNotify(UINT code) override;
    CWnd* GetOutputTree() override { return &m_outputTree; }

    // ---- Attributes
    const tagSwitchLayout& GetLayout() const { return m_layout; }
    RECT GetViewRect() const { return m_viewRect; }
    CSwitchHeadBar* GetHeadBar();
    CSwitchSourceBar* GetSourceBar();
    CSwitchSelectBar* GetSelectBar();
    CScrollBar& GetScrollBar() { return m_scrollBar; }

    // ---- Operations
    // Refills the tree with the matrix outputs, captioned with their type
    // and the names of "PortName.ini".
    static void FillMatrixOutputTree(CTreeCtrl& tree);
    // Per input (output): features 832 and 833, "RADV", feature 832's
    // answer, stored in the matrix port manager. No window is touched.
    static void ReadInputVolumes(int count);
    static void ReadOutputVolumes(int count);
    void DrawOutputLabels();
    void UpdateScrollBar();
    void ShowFirstInputPage();
    void ShowPreviousInputPage();
    void ShowNextInputPage();
    void ShowLastInputPage();
    void ShowFirstOutputPage();
    void ShowPreviousOutputPage();
    void ShowNextOutputPage();
    void ShowLastOutputPage();
    // Shows (at the screen position x, y of its top left corner) or hides the port pop-up.
    void ShowPortPopup(BOOL show, int x, int y);
    bool IsPortPopupVisible() const;
    void InvalidatePortPopup();
    void SetPopupPort(int portIndex, int kind);
    // The source strip makes one of its row pop-ups the page's current one.
    void SetPortPopup(CPortHelpText* popup) { m_pPortPopup = popup; }
    CPortHelpText* GetPortPopup() const { return m_pPortPopup; }
    // After an output change: head strip columns, scroll bar, cells, labels.
    void OnOutputsScrolled(bool setScrollBar);
    // Redraws a strip now (invalidate, update now, erase).
    static void RedrawNow(CWnd& wnd);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnLastInputPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextInputPage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnInputsScrolled();
    void PlaceBottomButtons();
    void DrawOutputLabels(void* graphics);
    RECT ScrollBarRect() const;
    // Reads the matrix outputs' names of "PortName.ini" into m_outputNames.
    void LoadOutputNames();

    CSwitchSourceBar m_sourceBar;
    RECT m_viewRect{0, 0, 800, 600};
    tagSwitchLayout m_layout;
    CSwitchHeadBar m_headBar;
    CSwitchSelectBar m_selectBar;
    CScrollBar m_scrollBar;
    CBnItem m_lastInputPage;
    CBnItem m_nextInputPage;
    CToolTipCtrl m_toolTip;
    CPortHelpText* m_pPortPopup = nullptr;
    // The page's own pop-up (created on first use), as opposed to a row's.
    CPortHelpText* m_pOwnPopup = nullptr;
    CTreeCtrl m_outputTree;
    // The names of "PortName.ini" by output port number, read at every
    // relayout, tree fill and rename rather than at every paint (a read
    // opens the file).
    std::map<int, CString> m_outputNames;
};

// Registers CSwitchPage as the wall view's switch page (SetSwitchPageFactory).
void RegisterSwitchPage();
