// PortTreePanes.h: CPortTreePanes, the main window's side of its two port
// trees in one object: it fills and re-captions them (PortTreeFill.h),
// answers their questions as their host (panes, active view, wall view,
// front-matrix labels) and rebuilds the source pop-ups when the main window
// gets the show-port-help message. The main window holds one, points it at
// its trees, pane windows and views, and forwards its tree operations.
#pragma once

#include "porttree/PortTreeHost.h"

#include <functional>

class CImageList;
class CZelTreeCtrl;

class CPortTreePanes : public CPortTreeHost {
public:
    struct Windows {
        CWnd* mainWindow = nullptr;  // gets the show-port-help message
        CWnd* sourcePane = nullptr;  // the pop-ups are placed beside these
        CWnd* outputPane = nullptr;
        std::function<CWnd*()> activeView;        // the main window's active view
        std::function<CWallViewHost*()> wallView;    // that view when it is the wall view
        std::function<std::map<std::string, std::string>()> frontMatrixLabels;  // may be empty
        std::function<void()> refreshSources;  // may be empty: no re-read
    };

    // The trees get their kinds (0 source, 1 output) and this host.
    CPortTreePanes(CZelTreeCtrl& sourceTree, CZelTreeCtrl& outputTree, CImageList& images);
    void SetWindows(const Windows& windows) { m_windows = windows; }

    // ---- CPortTreeHost
    void FillSourceTree() override;
    void UpdateSourceTreeTexts() override;
    void RefreshOutputTree() override;
    void UpdateOutputTreeTexts() override;
    CString AppendOutputCaption(const CString& text, int outputIndex) override;
    CWnd* GetTreePane(int treeKind) override;
    CWnd* GetActiveView() override;
    CWallViewHost* GetWallView() override;
    std::map<std::string, std::string> GetFrontMatrixAssociations() override;
    void RefreshSources() override;

    // The main window's handler of the show-port-help message.
    void OnShowPortHelp();

private:
    CZelTreeCtrl& m_source;
    CZelTreeCtrl& m_output;
    CImageList& m_images;
    Windows m_windows;
};
