// MarkupContext.cpp: the context's life, object creation, delegates and
// context handlers, redraws, and the dispatch of the host window's mouse,
// cursor, capture and keyboard messages as routed events on the tree.
#include "toolkit/markup/MarkupContext.h"

#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupPlatform.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

// Window messages the context reads.
enum : unsigned {
    // These are the Win32 WM_ numbers as the host window receives them, so the values are fixed by
    // the platform.
    kDestroy = 0x0002,
    kSetFocus = 0x0007,
    kKillFocus = 0x0008,
    kSetCursor = 0x0020,
    kKeyDown = 0x0100,
    kMouseFirst = 0x0200,
    kMouseMove = 0x0200,
    kLButtonDown = 0x0201,
    kLButtonUp = 0x0202,
    kLButtonDblClk = 0x0203,
    kRButtonDown = 0x0204,
    kRButtonUp = 0x0205,
    kMouseWheel = 0x020A,
    kMouseLast = 0x020D,
    kCaptureChanged = 0x0215,
    kMouseLeave = 0x02A3,
};

// Mouse positions are signed 16-bit halves of lParam and can be negative while the mouse is
// captured: 0xFFFB must read as -5, not 65531.
int SignedLow(intptr_t value) { return static_cast<short>(value & 0xFFFF); }
int SignedHigh(intptr_t value) { return static_cast<short>((value >> 16) & 0xFFFF); }

// An element counts as inside itself. A null element is inside nothing.
bool IsInside(CKitMarkupObject* pElement, CKitMarkupObject* pAncestor) {
    for (CKitMarkupObject* p = pElement; p; p = p->GetLogicalParent()) {
        if (p == pAncestor) return true;
    }
    return false;
}

}  // namespace

// Lists the input elements from pElement up to the root, innermost first, skipping other objects
// on the way. Each gets a reference, so a handler that takes elements out of the tree cannot
// destroy one the loop has yet to reach. The caller must pass the list to ReleaseChain.
std::vector<CKitMarkupInputElement*> CollectChain(CKitMarkupObject* pElement) {
    std::vector<CKitMarkupInputElement*> chain;
    for (CKitMarkupObject* p = pElement; p; p = p->GetLogicalParent()) {
        if (auto* pInput = MarkupCast<CKitMarkupInputElement>(p)) {
            pInput->AddRef();
            chain.push_back(pInput);
        }
    }
    return chain;
}

void ReleaseChain(std::vector<CKitMarkupInputElement*>& chain) {
    for (CKitMarkupInputElement* p : chain) p->Release();
    chain.clear();
}

// ---------------------------------------------------------------------------
// Life

CKitMarkupContext::CKitMarkupContext(HWND__* hWndHost) : m_hWndHost(hWndHost) {
    InitializeMarkupTypes();
    m_pDefaultFont = MarkupCreateDefaultFont();
    // The navigation holds a plain pointer back to the context. A counted one would form a cycle,
    // and the context's count could never reach zero.
    m_pKeyboardNavigation = new CKitMarkupKeyboardNavigation(this);
    m_pTooltipContext = MarkupCreateTooltipContext(this);
    MarkupStartGdiPlus(true);
}

// Runs only when the count reaches zero. Each bound input element holds one reference, so none
// created by this context is still bound to it here.
CKitMarkupContext::~CKitMarkupContext() {
    MarkupReleaseImageManager(m_pImageManager);
    m_pKeyboardNavigation->Release();
    delete m_pHandlers;
    if (m_pDelegates) {
        for (auto& entry : *m_pDelegates) entry.second->Release();
        delete m_pDelegates;
    }
    // The fonts outlive the list head when someone still uses them.
    for (CKitMarkupFont* p = m_pFirstFont; p; p = p->m_pNextFont) p->m_pContext = nullptr;
    MarkupDestroyTooltipContext(m_pTooltipContext);
    MarkupFreeDefaultFont(m_pDefaultFont);
    MarkupStartGdiPlus(false);
}

long CKitMarkupContext::AddRef() { return ++m_nRefCount; }

long CKitMarkupContext::Release() {
    long count = m_nRefCount.load();
    do {
        if (count == 0) return 0;
    } while (!m_nRefCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) delete this;
    return count - 1;
}

CKitMarkupObject* CKitMarkupContext::CreateMarkupObject(CKitMarkupType* pType) {
    CKitMarkupObject* pObject = pType ? pType->CreateObject() : nullptr;
    if (CKitMarkupInputElement* pElement = MarkupCast<CKitMarkupInputElement>(pObject)) {
        // An input element keeps its context alive: the reference counted here is given back in
        // OnElementReleased. Other objects are not bound by this method.
        pElement->SetMarkupContext(this);
        AddRef();
    }
    return pObject;
}

// Must run before an input element goes away, because the hover and capture members are plain
// pointers without references.
void CKitMarkupContext::OnElementReleased(CKitMarkupInputElement* pElement) {
    if (m_pHoveredElement == pElement) m_pHoveredElement = nullptr;
    if (m_pHoverRoot == pElement) m_pHoverRoot = nullptr;
    if (m_pCapturedElement == pElement) {
        // Cleared before the capture is released: Windows sends WM_CAPTURECHANGED during that
        // call, and OnWndMsg would otherwise raise an event on the element that is going away.
        m_pCapturedElement = nullptr;
        MarkupReleaseCapture();
    }
    pElement->SetMarkupContext(nullptr);
    // Stays last, as it may delete this context.
    Release();
}

// ---------------------------------------------------------------------------
// Delegates, handlers and redraws

CKitMarkupDelegate* CKitMarkupContext::LookupDelegate(const wchar_t* lpszName) const {
    // The pointer returned is borrowed; the map keeps the reference.
    if (!m_pDelegates || !lpszName) return nullptr;
    auto it = m_pDelegates->find(lpszName);
    return it == m_pDelegates->end() ? nullptr : it->second;
}

void CKitMarkupContext::AddDelegate(const wchar_t* lpszName, CKitMarkupDelegate* pDelegate) {
    if (!lpszName || !pDelegate) {
        // The method takes over the caller's reference in every case, so it is released even when
        // there is no name to store it under. A second delegate under a name replaces the first.
        if (pDelegate) pDelegate->Release();
        return;
    }
    if (!m_pDelegates) m_pDelegates = new std::map<std::wstring, CKitMarkupDelegate*>();
    CKitMarkupDelegate*& slot = (*m_pDelegates)[lpszName];
    if (slot) slot->Release();
    slot = pDelegate;
}

void CKitMarkupContext::AddContextHandler(CKitMarkupObject* pEvent, CKitMarkupDelegate* pDelegate) {
    if (!pEvent || !pDelegate) {
        // As in AddDelegate, the caller's reference is used up even when the event is missing.
        if (pDelegate) pDelegate->Release();
        return;
    }
    if (!m_pHandlers) m_pHandlers = new MarkupHandlerMap();
    m_pHandlers->Add(pEvent, pDelegate);
}

void CKitMarkupContext::RaiseContextEvent(CKitMarkupInputElement* pElement, CKitMarkupRoutedEventArgs* pArgs) {
    if (m_pHandlers) InvokeHandlers(m_pHandlers, pElement, pArgs);
}

// Adds the visual's own offset and those of all its visual ancestors to its bounding rectangle. A
// rectangle at (0, 0) in a visual offset by (5, 5), inside a parent offset by (20, 0), ends up at
// (25, 5). Without a visual the result is an empty rectangle.
MarkupRect CKitMarkupContext::GetClientBoundingRect(CKitMarkupObject* pElement) const {
    CKitMarkupObject* p = pElement;
    if (p && !MarkupCast<CKitMarkupVisual>(p) && p->IsKindOf(CKitMarkupFrameworkContentElement::type)) {
        // A content element stands in for its nearest framework element.
        do {
            p = p->GetLogicalParent();
        } while (p && !MarkupCast<CKitMarkupFrameworkElement>(p));
    }
    auto* pVisual = MarkupCast<CKitMarkupVisual>(p);
    if (!pVisual) return {};
    MarkupRect rc = pVisual->GetBoundingRect();
    for (CKitMarkupObject* q = pVisual; q; q = q->GetLogicalParent()) {
        if (auto* pAncestor = MarkupCast<CKitMarkupVisual>(q)) {
            rc.Offset(pAncestor->GetVisualOffset().x, pAncestor->GetVisualOffset().y);
        }
    }
    return rc;
}

void CKitMarkupContext::InvalidateVisual(CKitMarkupObject* pElement) {
    if (!m_hWndHost) return;
    MarkupRect rc = GetClientBoundingRect(pElement);
    MarkupInvalidateHost(m_hWndHost, &rc);
}

// The element is ignored: no rectangle is passed on, whereas InvalidateVisual gives the element's
// own.
void CKitMarkupContext::InvalidateHost(CKitMarkupObject*) {
    if (m_hWndHost) MarkupInvalidateHost(m_hWndHost, nullptr);
}

void CKitMarkupContext::CaptureMouse(CKitMarkupInputElement* pElement) {
    if (m_pCapturedElement == pElement) return;
    // Capture is taken before the member changes. A WM_CAPTURECHANGED arriving during the call
    // then concerns the element that had the capture and cannot clear the new one.
    MarkupSetCapture(m_hWndHost);
    m_pCapturedElement = pElement;
}

void CKitMarkupContext::ReleaseMouseCapture() {
    // Cleared first, so a capture message sent during the release finds no element and raises no
    // lost capture event.
    m_pCapturedElement = nullptr;
    MarkupReleaseCapture();
}

// Only a string counts as a tooltip. An element with another value or none is passed over, and the
// nearest ancestor with a string answers.
CKitMarkupInputElement* CKitMarkupContext::FindToolTipElement() const {
    for (CKitMarkupObject* p = m_pHoveredElement; p; p = p->GetLogicalParent()) {
        auto* pElement = MarkupCast<CKitMarkupInputElement>(p);
        if (pElement && MarkupCast<CKitMarkupString>(pElement->GetValue(CKitMarkupInputElement::m_pToolTipProperty))) {
            return pElement;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Mouse dispatch

void CKitMarkupContext::SetMouseOver(CKitMarkupInputElement* pElement, int x, int y) {
    // Moves within the same element end here, so enter and leave are raised only on a change.
    if (pElement == m_pHoveredElement) return;
    if (!pElement) m_pHoverRoot = nullptr;
    // Both chains run from the inside out, so shared ancestors sit at their ends and are cut off
    // there. From [Text, Button, Panel] to [Image, Panel], Text and Button get leave and Image
    // gets enter. Moving from Button to its own child raises only enter, on the child.
    std::vector<CKitMarkupInputElement*> oldChain = CollectChain(m_pHoveredElement);
    std::vector<CKitMarkupInputElement*> newChain = CollectChain(pElement);
    // Common ancestors get no events.
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
        oldChain.back()->Release();
        newChain.back()->Release();
        oldChain.pop_back();
        newChain.pop_back();
    }
    auto* pLeave =
        new CKitMarkupMouseEventArgs(CKitMarkupInputElement::m_pMouseLeaveEvent, m_pHoveredElement, m_hWndHost, x, y);
    auto* pEnter = new CKitMarkupMouseEventArgs(CKitMarkupInputElement::m_pMouseEnterEvent, pElement, m_hWndHost, x, y);
    // Set after pLeave has taken the old element and before any handler runs, so handlers that ask
    // already see the new state.
    m_pHoveredElement = pElement;
    // One argument object serves the whole walk. Attached handlers come first, then the element's
    // own method, and whichever marks it handled ends the walk for the elements further out.
    for (CKitMarkupInputElement* p : oldChain) {
        p->RaiseEvent(pLeave);
        if (pLeave->IsHandled()) break;
        p->OnMouseLeave(pLeave);
        if (pLeave->IsHandled()) break;
    }
    for (CKitMarkupInputElement* p : newChain) {
        p->RaiseEvent(pEnter);
        if (pEnter->IsHandled()) break;
        p->OnMouseEnter(pEnter);
        if (pEnter->IsHandled()) break;
    }
    pLeave->Release();
    pEnter->Release();
    ReleaseChain(oldChain);
    ReleaseChain(newChain);
}

void CKitMarkupContext::HandleMouseMove(CKitMarkupUIElement* pRoot, int x, int y) {
    CKitMarkupInputElement* pHit = pRoot->InputHitTest(x, y);
    // While an element has the capture it is the only one that can be hovered: a hit on it or on
    // anything inside it counts as the element itself, and a hit elsewhere counts as none.
    if (m_pCapturedElement) pHit = IsInside(pHit, m_pCapturedElement) ? m_pCapturedElement : nullptr;
    if (pHit != m_pHoveredElement) {
        SetMouseOver(pHit, x, y);
        // The member is read again because handlers run by SetMouseOver may have changed it.
        // Windows reports a mouse leave only once per request, so tracking is asked for anew.
        if (m_pHoveredElement) {
            MarkupTrackMouseLeave(m_hWndHost);
            if (!HandleSetCursor()) MarkupSetArrowCursor();
        }
    }
    // Remembers that a hover is active, so OnWndMsg can end it when it is later called without a
    // root.
    m_pHoverRoot = m_pHoveredElement ? pRoot : nullptr;
    if (!m_pHoveredElement) return;
    auto* pArgs =
        new CKitMarkupMouseEventArgs(CKitMarkupInputElement::m_pMouseMoveEvent, m_pHoveredElement, m_hWndHost, x, y);
    std::vector<CKitMarkupInputElement*> chain = CollectChain(m_pHoveredElement);
    for (CKitMarkupInputElement* p : chain) {
        p->RaiseEvent(pArgs);
        if (pArgs->IsHandled()) break;
        p->OnMouseMove(pArgs);
        if (pArgs->IsHandled()) break;
    }
    ReleaseChain(chain);
    pArgs->Release();
}

bool CKitMarkupContext::HandleMouseButton(unsigned message, uintptr_t, intptr_t lParam) {
    // The capturing element comes before the hovered one, so a button released outside it is still
    // reported to it.
    CKitMarkupInputElement* pTarget = m_pCapturedElement ? m_pCapturedElement : m_pHoveredElement;
    if (!pTarget) return false;
    using Handler = void (CKitMarkupInputElement::*)(CKitMarkupMouseButtonEventArgs*);
    CKitMarkupRoutedEvent* pEvent = nullptr;
    Handler handler = nullptr;
    switch (message) {
        case kLButtonDown:
        // A window class with double clicks enabled gets this message in place of the second
        // press, so it is treated as one more press.
        case kLButtonDblClk:
            pEvent = CKitMarkupInputElement::m_pMouseLeftButtonDownEvent;
            handler = &CKitMarkupInputElement::OnMouseLeftButtonDown;
            break;
        case kLButtonUp:
            pEvent = CKitMarkupInputElement::m_pMouseLeftButtonUpEvent;
            handler = &CKitMarkupInputElement::OnMouseLeftButtonUp;
            break;
        case kRButtonDown:
            pEvent = CKitMarkupInputElement::m_pMouseRightButtonDownEvent;
            handler = &CKitMarkupInputElement::OnMouseRightButtonDown;
            break;
        case kRButtonUp:
            pEvent = CKitMarkupInputElement::m_pMouseRightButtonUpEvent;
            handler = &CKitMarkupInputElement::OnMouseRightButtonUp;
            break;
        default:
            return false;
    }
    auto* pArgs =
        new CKitMarkupMouseButtonEventArgs(pEvent, pTarget, m_hWndHost, SignedLow(lParam), SignedHigh(lParam));
    std::vector<CKitMarkupInputElement*> chain = CollectChain(pTarget);
    for (CKitMarkupInputElement* p : chain) {
        p->RaiseEvent(pArgs);
        if (pArgs->IsHandled()) break;
        (p->*handler)(pArgs);
        if (pArgs->IsHandled()) break;
    }
    ReleaseChain(chain);
    // Read before Release, which may destroy the arguments.
    bool bHandled = pArgs->IsHandled();
    pArgs->Release();
    return bHandled;
}

bool CKitMarkupContext::HandleMouseWheel(int nDelta) {
    if (!m_pHoveredElement) return false;
    auto* pArgs = new CKitMarkupMouseWheelEventArgs(m_pHoveredElement, nDelta);
    std::vector<CKitMarkupInputElement*> chain = CollectChain(m_pHoveredElement);
    for (CKitMarkupInputElement* p : chain) {
        // The wheel goes straight to the elements' methods, from the hovered one outwards; no
        // routed event is raised here.
        p->OnMouseWheel(pArgs);
        if (pArgs->IsHandled()) break;
    }
    ReleaseChain(chain);
    bool bHandled = pArgs->IsHandled();
    pArgs->Release();
    return bHandled;
}

bool CKitMarkupContext::HandleSetCursor() {
    if (!m_pHoveredElement) return false;
    auto* pArgs = new CKitMarkupQueryCursorEventArgs(m_pHoveredElement);
    std::vector<CKitMarkupInputElement*> chain = CollectChain(m_pHoveredElement);
    bool bSet = false;
    for (CKitMarkupInputElement* p : chain) {
        p->OnQueryCursor(pArgs);
        // The first element that handles the query decides, even with a null cursor. In that case
        // the result is false and the caller falls back to its own cursor.
        if (pArgs->IsHandled()) {
            if (pArgs->m_hCursor) MarkupSetCursor(pArgs->m_hCursor);
            bSet = pArgs->m_hCursor != nullptr;
            break;
        }
    }
    ReleaseChain(chain);
    pArgs->Release();
    return bSet;
}

bool CKitMarkupContext::OnWndMsg(CKitMarkupUIElement* pRoot, unsigned message, uintptr_t wParam, intptr_t lParam,
                                 intptr_t* pResult) {
    if (!m_hWndHost) return false;
    if (!pRoot) {
        // The tree has been taken away while something was hovered, so the leave events are still
        // sent.
        if (m_pHoverRoot) SetMouseOver(nullptr, -1, -1);
        return false;
    }
    if (message == kDestroy || message == kMouseLeave) SetMouseOver(nullptr, -1, -1);
    // The hover is updated before the tooltip filter below sees the message, so FindToolTipElement
    // already answers for the new element. The move itself ends in the default case and stays
    // unhandled for the host.
    if (message == kMouseMove) HandleMouseMove(pRoot, SignedLow(lParam), SignedHigh(lParam));
    if ((message >= kMouseFirst && message <= kMouseLast) || message == kMouseLeave) {
        MarkupFilterTooltipMessage(m_pTooltipContext, m_hWndHost, message, wParam, lParam);
    }
    switch (message) {
        case kSetCursor:
            if (!HandleSetCursor()) return false;
            // A result of 1 for WM_SETCURSOR tells Windows that the cursor is set and stops
            // further processing.
            if (pResult) *pResult = 1;
            return true;
        case kLButtonDown:
        case kLButtonUp:
        case kLButtonDblClk:
        case kRButtonDown:
        case kRButtonUp:
            return HandleMouseButton(message, wParam, lParam);
        case kMouseWheel:
            // The high word of wParam is the signed wheel distance: 0xFF88 reads as -120, one
            // notch towards the user.
            if (!HandleMouseWheel(SignedHigh(static_cast<intptr_t>(wParam)))) return false;
            if (pResult) *pResult = 1;
            return true;
        case kSetFocus:
        case kKillFocus:
        case kKeyDown:
            return m_pKeyboardNavigation->OnWndMsg(pRoot, message, wParam, lParam);
        case kCaptureChanged:
            if (CKitMarkupInputElement* pCaptured = m_pCapturedElement) {
                // Keeps the element alive through its own handlers, which may drop the last other
                // reference.
                pCaptured->AddRef();
                auto* pArgs = new CKitMarkupMouseEventArgs(CKitMarkupInputElement::m_pLostMouseCaptureEvent, pCaptured,
                                                           m_hWndHost);
                pCaptured->RaiseEvent(pArgs);
                if (!pArgs->IsHandled()) pCaptured->OnLostMouseCapture(pArgs);
                pArgs->Release();
                // Cleared only after the handlers, which still find the element as the captured
                // one, but before the Release. If that was the last reference, OnElementReleased
                // then has no capture to give up.
                m_pCapturedElement = nullptr;
                pCaptured->Release();
            }
            return false;
        default:
            return false;
    }
}
