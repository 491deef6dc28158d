// PortTreePanes.cpp: CPortTreePanes (see PortTreePanes.h).
#include "porttree/PortTreePanes.h"

#include "porttree/PortTreeFill.h"
#include "porttree/ZelTreeCtrl.h"

// Joins the two port trees to the main window by acting as the host of both. The constructor gives
// each tree its kind and registers this object, so it must outlive their use of it, as the trees
// and the image list must outlive it. Tree operations are passed on to the porttree functions,
// while windows and outside data come from m_windows, whose callbacks may be unset.
CPortTreePanes::CPortTreePanes(CZelTreeCtrl& sourceTree, CZelTreeCtrl& outputTree, CImageList& images)
    : m_source(sourceTree), m_output(outputTree), m_images(images)
{
    m_source.m_nTreeKind = CZelTreeCtrl::kSourceTree;
    m_output.m_nTreeKind = CZelTreeCtrl::kOutputTree;
    m_source.SetHost(this);
    m_output.SetHost(this);
}

void CPortTreePanes::FillSourceTree() { porttree::FillSourceTree(m_source, &m_images, m_windows.mainWindow); }

void CPortTreePanes::UpdateSourceTreeTexts() { porttree::UpdateSourceTreeTexts(m_source); }

void CPortTreePanes::RefreshOutputTree() { porttree::FillOutputTree(m_output, &m_images); }

void CPortTreePanes::UpdateOutputTreeTexts() { porttree::UpdateOutputTreeTexts(m_output); }

CString CPortTreePanes::AppendOutputCaption(const CString& text, int outputIndex)
{
    return porttree::AppendOutputCaption(text, outputIndex);
}

// Any kind other than the source tree's gets the output pane.
CWnd* CPortTreePanes::GetTreePane(int treeKind)
{
    return treeKind == CZelTreeCtrl::kSourceTree ? m_windows.sourcePane : m_windows.outputPane;
}

CWnd* CPortTreePanes::GetActiveView() { return m_windows.activeView ? m_windows.activeView() : nullptr; }

CWallViewHost* CPortTreePanes::GetWallView() { return m_windows.wallView ? m_windows.wallView() : nullptr; }

std::map<std::string, std::string> CPortTreePanes::GetFrontMatrixAssociations()
{
    return m_windows.frontMatrixLabels ? m_windows.frontMatrixLabels() : std::map<std::string, std::string>();
}

void CPortTreePanes::RefreshSources()
{
    if (m_windows.refreshSources)
        m_windows.refreshSources();
}

// Relies on the item count left by the last source fill, so it must run after it.
void CPortTreePanes::OnShowPortHelp() { porttree::RebuildPortPopups(m_source); }
