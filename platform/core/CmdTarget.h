// CmdTarget.h: the message-map mechanism of the whole program, CCmdTarget
// (reference count, command routing through OnCmdMsg) and CCmdUI, the
// abstract face of a menu item, button or pane being asked for its state.
#pragma once
#include <windows.h>

#include "platform/core/Object.h"

/*
 * THE MESSAGE MAP
 *
 * Every class that handles commands or messages owns one static table of
 * entries, built by BEGIN_MESSAGE_MAP(theClass, baseClass) … END_MESSAGE_MAP()
 * in its source file and declared by DECLARE_MESSAGE_MAP() in its class. The
 * table is reached through two members that macro declares:
 *   static const AFX_MSGMAP* GetThisMessageMap();   this class's table
 *   virtual const AFX_MSGMAP* GetMessageMap() const; the object's real class's
 * An AFX_MSGMAP holds the entries and a function giving the base class's map
 * (baseClass::GetThisMessageMap), so the maps of a class and its bases form a
 * chain that ends at CCmdTarget, whose map has no entries and no base.
 *
 * Entry (AFX_MSGMAP_ENTRY):
 *   nMessage  the window message; WM_COMMAND for commands and control
 *             notifications sent by WM_COMMAND, WM_NOTIFY for notifications;
 *             reflected ones add WM_REFLECT_BASE (windows layer).
 *   nCode     the notification code: CN_COMMAND (0) for a command,
 *             CN_UPDATE_COMMAND_UI for its state query, BN_CLICKED etc. for
 *             control notifications, the NMHDR code for WM_NOTIFY stored as
 *             its low WORD (those codes are negative and OnCmdMsg receives
 *             them in the low word of MAKELONG(code, WM_NOTIFY), so ON_NOTIFY
 *             entries write (WORD)(int)code); 0 for plain window messages.
 *   nID, nLastID  the command / control id range the entry covers (equal for
 *             a single id; 0 for window messages).
 *   nSig      the handler's signature (an AfxSig value below): it tells the
 *             dispatcher how to crack the arguments and what the handler
 *             returns. For ON_REGISTERED_MESSAGE the windows layer stores the
 *             address of the UINT holding the registered message number here
 *             and matches nMessage == 0xC000 (see AfxFindMessageEntry).
 *   pfn       the handler, a member function of the class cast to AFX_PMSG
 *             (void (CCmdTarget::*)()). The entry macros first static_cast
 *             the member to its exact expected type, so a handler with the
 *             wrong parameters or a class not derived from CCmdTarget fails to
 *             compile; the dispatcher casts pfn back to that type for nSig.
 * A table ends with an entry whose nSig is AfxSig_end.
 *
 * Lookup: the first entry in the most derived table that matches wins; only
 * when a table has none is its base's table searched. AfxFindMessageEntry
 * does the match of one table; callers walk the chain.
 *
 * Commands (this file): CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)
 * walks the chain for (WM_COMMAND, nCode, nID), or for (HIWORD(nCode),
 * LOWORD(nCode), nID) when nCode carries a message in its high word (the
 * windows layer passes MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra,
 * and reflected WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY the same way), and
 * calls the handler through AfxDispatchCmdMsg for the command signatures
 * below. With pHandlerInfo it only reports the handler (DoUpdate uses that to
 * ask "is there a command handler at all?"). Routing between objects (frame →
 * view → document → application) is done by overriding OnCmdMsg.
 *
 * Extending for windows: the windows layer adds its window-message entry
 * macros (ON_WM_PAINT, ON_MESSAGE, ON_REGISTERED_MESSAGE, ON_NOTIFY,
 * ON_BN_CLICKED, ON_CONTROL_REFLECT, …) to this same table format and numbers
 * its own signatures from AfxSig_WindowFirst upward, so no value collides with
 * the command signatures here. CWnd::OnWndMsg finds a plain window message
 * with AfxFindMessageEntry(entries, message, 0, 0) along the chain and cracks
 * wParam/lParam once there by its signature; WM_COMMAND and WM_NOTIFY go on
 * to OnCommand/OnNotify, which offer the child its reflection and then call
 * OnCmdMsg as above.
 */

class CCmdTarget;
class CCmdUI;

// Handler pointers in tables are stored in this one type; the real type
// follows from the entry's signature.
#define AFX_MSG_CALL
typedef void (AFX_MSG_CALL CCmdTarget::*AFX_PMSG)();

// Notification codes of OnCmdMsg for commands.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports instead of calling, when asked with pHandlerInfo.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// pExtra of OnCmdMsg for WM_NOTIFY entries.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Handler signatures of command entries. Names: AfxSigCmd_<returns><takes>.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSigCmd_v,        // void ()                          ON_COMMAND
    AfxSigCmd_b,        // BOOL ()  — handled when TRUE
    AfxSigCmd_RANGE,    // void (UINT nID)                  ON_COMMAND_RANGE
    AfxSigCmd_EX,       // BOOL (UINT nID)                  ON_COMMAND_EX(_RANGE)
    AfxSigCmdUI,        // void (CCmdUI*)                   ON_UPDATE_COMMAND_UI(_RANGE)
    AfxSigNotify_v,     // void (NMHDR*, LRESULT*)          ON_NOTIFY
    AfxSigNotify_b,     // BOOL (NMHDR*, LRESULT*)          ON_NOTIFY_REFLECT_EX
    AfxSigNotify_RANGE, // void (UINT, NMHDR*, LRESULT*)    ON_NOTIFY_RANGE
    AfxSigNotify_EX,    // BOOL (UINT, NMHDR*, LRESULT*)    ON_NOTIFY_EX(_RANGE)
    AfxSig_WindowFirst = 64  // the windows layer's window-message signatures
};

// The first entry of one table (not its bases) for the message, code and id;
// null when there is none.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry,
    UINT nMsg, UINT nCode, UINT nID);

// Calls a command-signature handler; TRUE when the command counts as handled.
BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn,
    void* pExtra, UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Inside the table ThisClass names the class and TheBaseClass its base; the
// table is built on first use inside a member function, so protected and
// private handlers are allowed.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The same for a class template: theClass<type_name> derives from baseClass
// (which may use type_name).
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass) \
    template <typename type_name> \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
    template <typename type_name> \
    const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() \
    { \
        typedef theClass<type_name> ThisClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, nullptr} \
        }; \
        static const AFX_MSGMAP messageMap = { \
            &TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// Checks the handler's type and stores it as AFX_PMSG.
#define AFX_MSG_HANDLER(type, memberFxn) \
    reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::memberFxn))

// void memberFxn()
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSigCmd_v, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(), memberFxn)},
// BOOL memberFxn(UINT nID): FALSE lets routing go on to the next target.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSigCmd_EX, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)},
// void memberFxn(UINT nID) for every id in [id, idLast]
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSigCmd_RANGE, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)},
// BOOL memberFxn(UINT nID) for every id in [id, idLast]
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSigCmd_EX, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)},
// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSigCmdUI, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), memberFxn)},
// void memberFxn(CCmdUI* pCmdUI) for every id in [id, idLast] (pCmdUI->m_nID)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSigCmdUI, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), memberFxn)},

// The root of everything that receives commands; reference counted.
// The count starts at 1 (the creator's reference). InternalRelease of the
// last reference calls OnFinalRelease, which deletes the object.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Finds the handler of a command (or notification, see above) in this
    // object's map chain and calls it; TRUE when handled. With pHandlerInfo
    // it only reports the handler and calls nothing.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Reference count. Each returns the new count. Release of an object whose
    // count is already 0 does nothing and returns 0.
    DWORD InternalAddRef();
    DWORD InternalRelease();
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    // At the last release: deletes the object.
    virtual void OnFinalRelease();

    long m_dwRef;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// One user-interface item (menu item, tool button, pane) asked for its state
// by the command's update handler. The windows layer's menu, tool-bar and
// status-bar forms override the virtual operations; the base ones only note
// that the enabled state was set.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // Asks pTarget's update handler for this item; when there is none and
    // bDisableIfNoHndler is set, the item is enabled exactly when a command
    // handler exists. Items with id 0 are separators and are not asked.
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Call from an update handler to let the item be offered to the next
    // target in the route as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    UINT m_nID;
    UINT m_nIndex;  // index of the item in its menu or bar
    void* m_pMenu;  // the menu (CMenu*) for menu items, else null
    void* m_pSubMenu;  // the submenu an item stands for, else null
    void* m_pOther;  // the control (CWnd*) for bar items, else null
    UINT m_nIndexMax;  // number of items in the menu or bar
    void* m_pParentMenu;  // the parent menu of a popup's items, else null
    BOOL m_bEnableChanged;  // Enable was called during the update
    BOOL m_bContinueRouting;
};
