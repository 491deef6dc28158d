// KitStatusBar.cpp: the references a status bar and its panes keep on their
// markup, images and image manager (see KitStatusBar.h).
#include "toolkit/commandbars/KitStatusBar.h"

#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ImageManager.h"

CKitStatusBarPane::CKitStatusBarPane(CKitStatusBar* pStatusBar, int nIndex) : m_pStatusBar(pStatusBar), m_nIndex(nIndex)
{
}

CKitStatusBarPane::~CKitStatusBarPane()
{
    ReleaseMarkupElement(m_pMarkup);
    SetImage(nullptr);
}

void CKitStatusBarPane::SetMarkupElement(CKitMarkupUIElement* pElement)
{
    ReleaseMarkupElement(m_pMarkup);
    m_pMarkup = pElement;
}

void CKitStatusBarPane::SetImage(CKitImageManagerIcon* pImage)
{
    if (pImage != nullptr)
        pImage->InternalAddRef();
    if (m_pImage != nullptr)
        m_pImage->InternalRelease();
    m_pImage = pImage;
}

CKitStatusBar::CKitStatusBar() = default;

CKitStatusBar::~CKitStatusBar()
{
    m_arrPanes.clear();
    ReleaseMarkupContext(m_pMarkupContext);
    SetImageManager(nullptr);
}

CKitStatusBarPane* CKitStatusBar::AddPane()
{
    m_arrPanes.push_back(std::make_unique<CKitStatusBarPane>(this, GetPaneCount()));
    return m_arrPanes.back().get();
}

CKitStatusBarPane* CKitStatusBar::GetPane(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_arrPanes[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CKitStatusBar::SetMarkupContext(CKitMarkupContext* pContext)
{
    ReleaseMarkupContext(m_pMarkupContext);
    m_pMarkupContext = pContext;
}

void CKitStatusBar::SetImageManager(CKitImageManager* pImageManager)
{
    if (pImageManager != nullptr)
        pImageManager->InternalAddRef();
    if (m_pImageManager != nullptr)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}
