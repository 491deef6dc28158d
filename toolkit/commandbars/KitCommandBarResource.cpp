// KitCommandBarResource.cpp: buttons of any command bar from a tool-bar
// resource (the ids, the original controls, the images) and from a list of
// ids that the site window may supply or change.
#include "toolkit/commandbars/KitCommandBar.h"

#include <vector>

#include "platform/core/Resources.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/drawing/ImageManager.h"

namespace {
const WORD kToolBarResourceType = 241;
}  // namespace

BOOL CKitCommandBar::LoadToolBarResource(UINT nIDResource, BOOL bLoadIcons)
{
    m_pControls->RemoveAll();
    HMODULE hModule = AfxGetResourceHandle();
    if (LOWORD(nIDResource) == 0 || hModule == nullptr)
        return FALSE;
    HRSRC hRsrc = ::FindResourceW(hModule, MAKEINTRESOURCEW(nIDResource), MAKEINTRESOURCEW(kToolBarResourceType));
    HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hModule, hRsrc) : nullptr;
    const WORD* data = hData != nullptr ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
    if (data == nullptr)
        return FALSE;
    // The count is checked against the resource's size before any id is
    // read: a truncated resource adds nothing.
    const size_t words = ::SizeofResource(hModule, hRsrc) / sizeof(WORD);
    if (words < 4 || words < 4 + static_cast<size_t>(data[3]))
        return FALSE;
    const CSize szBitmap(data[1], data[2]);
    std::vector<UINT> ids(data + 4, data + 4 + data[3]);
    BOOL bResult = SetButtons(ids.data(), static_cast<int>(ids.size()));
    // The program's own buttons: what a reset brings back, what decides
    // whether the bar is worth saving, and what a stored layout is measured
    // against when the program's default bar changes.
    m_pControls->CreateOriginalControls();
    if (bLoadIcons) {
        std::vector<UINT> commands;
        for (UINT id : ids) {
            if (id != 0)
                commands.push_back(id);
        }
        CKitImageManager* pImageManager = GetImageManager();
        if (pImageManager == nullptr ||
            !pImageManager->SetIconsFromBitmapResource(MAKEINTRESOURCEW(nIDResource), commands.data(),
                static_cast<int>(commands.size()), szBitmap, 0))
            bResult = FALSE;
        if (szBitmap.cx != 16)
            m_szIcons = szBitmap;
    }
    return bResult;
}

BOOL CKitCommandBar::SetButtons(const UINT* pIds, int nCount)
{
    m_pControls->RemoveAll();
    CWnd* pSiteWindow = GetSiteWindow();
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < nCount; ++i) {
        if (pIds[i] == 0) {
            bBeginGroup = TRUE;
            continue;
        }
        KIT_CREATECONTROL record = {};
        record.nId = static_cast<int>(pIds[i]);
        record.bToolBar = TRUE;
        record.nIndex = i;
        record.pCommandBar = this;
        record.strCaption = m_strTitle;
        record.controlType = ControlTypeButton;
        record.buttonStyle = 0;
        CKitControl* pControl = nullptr;
        const BOOL bAnswered = pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr &&
            pSiteWindow->SendMessage(WM_CMDBAR_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&record)) != 0;
        if (bAnswered && record.pControl != nullptr)
            pControl = m_pControls->Add(record.pControl, record.nId);
        else
            pControl = m_pControls->Add(record.controlType, record.nId);
        if (pControl == nullptr)
            continue;
        if (record.buttonStyle != pControl->GetStyle()) {
            pControl->SetStyle(record.buttonStyle);
            pControl->DelayLayout();
        }
        if (record.controlType == ControlTypePopup && record.nId != pControl->GetIconId()) {
            pControl->SetIconId(record.nId);
            pControl->RedrawParent(TRUE);
        }
        if (bBeginGroup) {
            pControl->SetBeginGroup(TRUE);
            bBeginGroup = FALSE;
        }
        record.pControl = pControl;
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_CMDBAR_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&record));
    }
    return TRUE;
}
