// KitStatusBar.cpp: the references a status bar and its panes keep on their
// markup, images and image manager, and the message box of a message bar
// (see KitStatusBar.h).
#include "toolkit/commandbars/KitStatusBar.h"

#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ImageManager.h"

// Manages what a status bar, its panes and a message bar hold, and finds panes and buttons by
// index or id. Images and image managers are counted by their setters, while a markup element or
// context arrives with a reference the caller hands over, so setters that look alike follow two
// ownership rules. Passing null to a counting setter only releases, which the destructors use.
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
    // The new image is referenced before the old one is released, so setting the image already
    // held cannot drop its last reference.
    if (pImage != nullptr)
        pImage->InternalAddRef();
    if (m_pImage != nullptr)
        m_pImage->InternalRelease();
    m_pImage = pImage;
}

CKitStatusBar::CKitStatusBar() = default;

CKitStatusBar::~CKitStatusBar()
{
    // Cleared by hand: the vector would otherwise outlive this body, and the panes would go after
    // the markup context and image manager.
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

CKitMessageBarButton* CKitMessageBar::AddButton(UINT nId, const CRect& rc)
{
    m_arrButtons.push_back(std::make_unique<CKitMessageBarButton>(nId, rc));
    return m_arrButtons.back().get();
}

CKitMessageBarButton* CKitMessageBar::GetButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetButtonCount() ? m_arrButtons[static_cast<size_t>(nIndex)].get() : nullptr;
}

CKitMessageBarButton* CKitMessageBar::FindButton(UINT nId) const
{
    for (const auto& button : m_arrButtons)
        if (button->GetId() == nId)
            return button.get();
    return nullptr;
}

CRect CKitMessageBar::GetMessageRect() const
{
    CRect rc = m_rcClient;
    rc.left += m_rcMargins.left;
    rc.top += m_rcMargins.top;
    rc.right -= m_rcMargins.right;
    rc.bottom -= m_rcMargins.bottom;
    // A client of (0, 0, 200, 24) with margins of 4 gives (4, 4, 196, 20), and with a close button
    // (4, 4, 178, 20).
    if (FindButton(SC_CLOSE) != nullptr)
        rc.right -= 18;
    return rc;
}
