// CmdTarget.cpp: message-map lookup, command dispatch by signature, the
// reference count of CCmdTarget, and CCmdUI's update protocol.
#include "platform/core/CmdTarget.h"

#include "platform/core/Debug.h"

// Commands and notifications enter through OnCmdMsg, which turns the code into a message and code
// pair, walks the target's chain of tables and hands the matching entry to the dispatcher, which
// restores the handler's real type and calls it. A CCmdUI takes the same path with itself as the
// extra argument, then may go through it again just to ask whether a command handler exists.
// Object lifetime rests on an interlocked count, and the release that brings it to zero deletes
// the object.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry,
    UINT nMsg, UINT nCode, UINT nID)
{
    // The end mark is recognised by nSig alone, so a table without it would be read past its end.
    // Both id bounds are inclusive and the first match wins, so a single-id entry must stand
    // before a range that covers it.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode
            && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn,
    void* pExtra, UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // This comes before pExtra is used, because a query may carry an extra argument that does not
    // fit the signature: DoUpdate passes a CCmdUI while asking about a plain command.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    switch (nSig) {
    case AfxSigCmd_v:
        (pTarget->*pfn)();
        return TRUE;
    case AfxSigCmd_b:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSigCmd_RANGE:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSigCmd_EX:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSigCmdUI: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        ASSERT(pCmdUI != nullptr && pCmdUI->m_bContinueRouting == FALSE);
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
        // A handler that called ContinueRouting yields FALSE here, so the caller can offer the
        // item to another target. The flag is then cleared because the assertion above expects it
        // clear on the next dispatch.
        BOOL handled = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        return handled;
    }
    case AfxSigNotify_v:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(
            notify->pNMHDR, notify->pResult);
        return TRUE;
    case AfxSigNotify_b:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(
            notify->pNMHDR, notify->pResult);
    case AfxSigNotify_RANGE:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
        return TRUE;
    case AfxSigNotify_EX:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
    default:
        // A window-message signature in a command lookup: a wrong table entry.
        AfxAssertFailedLine(__FILE__, __LINE__, "unknown command signature");
        (void)nCode;
        return FALSE;
    }
}

// ---- CCmdTarget ------------------------------------------------------------

CCmdTarget::CCmdTarget() : m_dwRef(1) {}

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A code with a message in its high word comes from WM_NOTIFY or a
    // reflection; everything else is a WM_COMMAND code.
    UINT nMsg = WM_COMMAND;
    UINT code = UINT(nCode);
    // CN_UPDATE_COMMAND_UI is 0xFFFFFFFF, so its high word is not zero and it must be excluded by
    // name. For a notification, 0x004EFFFE splits into message 0x004E (WM_NOTIFY) and code 0xFFFE.
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(code) != 0) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID);
        // The walk ends at the first match even if its handler returns FALSE; base class tables
        // are not tried after that.
        if (entry != nullptr)
            return AfxDispatchCmdMsg(this, nID, int(code), entry->pfn, pExtra, entry->nSig,
                pHandlerInfo);
    }
    return FALSE;
}

DWORD CCmdTarget::InternalAddRef()
{
    return DWORD(::InterlockedIncrement(&m_dwRef));
}

DWORD CCmdTarget::InternalRelease()
{
    // Counting down from 0 would wrap and let a second "last release" delete
    // the object again.
    long count = m_dwRef;
    for (;;) {
        if (count == 0)
            return 0;
        // The decrement is stored only if the count is still the one just tested; otherwise the
        // loop retries with the value another thread left.
        long seen = ::InterlockedCompareExchange(&m_dwRef, count - 1, count);
        if (seen == count)
            break;
        count = seen;
    }
    if (count - 1 == 0)
        OnFinalRelease();
    // The object may be gone by now, so only the local count is used.
    return DWORD(count - 1);
}

DWORD CCmdTarget::ExternalAddRef()
{
    return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease()
{
    return InternalRelease();
}

void CCmdTarget::OnFinalRelease()
{
    // The object must have been created with new if its count can reach zero.
    delete this;
}

// ---- CCmdUI ----------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr),
      m_nIndexMax(0), m_pParentMenu(nullptr), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE)
{
}

void CCmdUI::Enable(BOOL)
{
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int) {}

void CCmdUI::SetRadio(BOOL bOn)
{
    // Going through the virtual SetCheck lets a derived class that overrides only that one support
    // radio items too.
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR) {}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return;  // separators and invalid ids
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    // An Enable call made by a handler that then continued routing is kept, since m_bEnableChanged
    // blocks the default.
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        // Passing info makes this a query, so the command itself does not run.
        BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
    }
}
