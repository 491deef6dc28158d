// MarkupContext.h: CKitMarkupContext, the environment a markup tree lives in:
// it creates the tree's objects (binding input elements to itself), caches
// fonts, knows the host window, turns the host's mouse, cursor, capture and
// keyboard messages into routed events on the tree, and redraws parts of the
// host when elements change. No Windows header (window-system calls go
// through MarkupPlatform.h; fonts and tooltips are MarkupContext_win.cpp's).
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "toolkit/markup/MarkupDrawing.h"

class CKitImageManager;
class CKitMarkupDelegate;
class CKitMarkupInputElement;
class CKitMarkupKeyboardNavigation;
class CKitMarkupObject;
class CKitMarkupRoutedEventArgs;
class CKitMarkupType;
class CKitMarkupUIElement;
struct MarkupHandlerMap;
struct tagTOOLINFOW;

class CKitMarkupContext {
public:
    // The tooltip context that asks the tree for tips (MarkupPlatform_win.cpp).
    class CTooltipContext;

    // Runs InitializeMarkupTypes (once per process).
    explicit CKitMarkupContext(HWND__* hWndHost = nullptr);
    CKitMarkupContext(const CKitMarkupContext&) = delete;
    CKitMarkupContext& operator=(const CKitMarkupContext&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKitMarkupContext();
    // True when the message was handled (*pResult set when it gives one).
    virtual bool OnWndMsg(CKitMarkupUIElement* pRoot, unsigned message, uintptr_t wParam, intptr_t lParam,
                          intptr_t* pResult);
    virtual void InvalidateVisual(CKitMarkupObject* pElement);
    virtual void InvalidateHost(CKitMarkupObject* pElement);

    long AddRef();
    // A count already at 0 is left alone; at 0 the context deletes itself.
    long Release();
    long GetRefCount() const { return m_nRefCount.load(); }

    // A new object of the type (one reference) or null; an input element is
    // bound to this context, which it holds a reference on.
    CKitMarkupObject* CreateMarkupObject(CKitMarkupType* pType);
    // Called by an input element that is being destroyed.
    void OnElementReleased(CKitMarkupInputElement* pElement);

    // A font matching height, weight, italic, quality, escapement,
    // orientation and face (one more reference), else a new one.
    CKitMarkupFont* GetFont(const tagLOGFONTW* pLogFont);
    const tagLOGFONTW* GetDefaultFont() const { return m_pDefaultFont; }
    // Copies the description (MarkupPlatform_win.cpp).
    void SetDefaultFont(const tagLOGFONTW* pLogFont);
    uint32_t GetDefaultTextColor() const { return m_clrDefaultText; }
    void SetDefaultTextColor(uint32_t clr) { m_clrDefaultText = clr; }

    void CaptureMouse(CKitMarkupInputElement* pElement);
    void ReleaseMouseCapture();
    CKitMarkupInputElement* GetCapturedElement() const { return m_pCapturedElement; }
    CKitMarkupInputElement* GetHoveredElement() const { return m_pHoveredElement; }

    // The element's rectangle in host coordinates (empty when it is no visual
    // and no framework content element).
    MarkupRect GetClientBoundingRect(CKitMarkupObject* pElement) const;

    // Delegates by name (the context holds one reference on each).
    CKitMarkupDelegate* LookupDelegate(const wchar_t* lpszName) const;
    // Takes over the reference; a delegate already under the name is released.
    void AddDelegate(const wchar_t* lpszName, CKitMarkupDelegate* pDelegate);
    // Context-level handlers, run for routed events nobody handled.
    void AddContextHandler(CKitMarkupObject* pEvent, CKitMarkupDelegate* pDelegate);
    void RaiseContextEvent(CKitMarkupInputElement* pElement, CKitMarkupRoutedEventArgs* pArgs);

    // The owner's image manager, else the toolkit's shared one (win only).
    CKitImageManager* GetImageManager() const;
    void SetImageManager(CKitImageManager* pImageManager);

    // The tool identifier (the element) and the tool information of the
    // innermost hovered element whose ToolTip is a text; -1 when none.
    intptr_t OnToolHitTest(const MarkupPointI& point, tagTOOLINFOW* pToolInfo);
    // The element that supplies the tip: the innermost element on the
    // hovered chain whose ToolTip is a text, or null.
    CKitMarkupInputElement* FindToolTipElement() const;

    HWND__* GetHostWindow() const { return m_hWndHost; }
    void SetHostWindow(HWND__* hWnd) { m_hWndHost = hWnd; }
    bool IsGdiPlusEnabled() const { return m_bUseGdiPlus; }
    void SetGdiPlusEnabled(bool bEnabled) { m_bUseGdiPlus = bEnabled; }
    CKitMarkupKeyboardNavigation* GetKeyboardNavigation() const { return m_pKeyboardNavigation; }

    // The routed-event dispatch of the host's mouse messages.
    void SetMouseOver(CKitMarkupInputElement* pElement, int x, int y);
    void HandleMouseMove(CKitMarkupUIElement* pRoot, int x, int y);
    bool HandleMouseButton(unsigned message, uintptr_t wParam, intptr_t lParam);
    bool HandleMouseWheel(int nDelta);
    bool HandleSetCursor();

private:
    HWND__* m_hWndHost;
    uint32_t m_clrDefaultText = 0;
    tagLOGFONTW* m_pDefaultFont = nullptr;
    CKitMarkupInputElement* m_pHoveredElement = nullptr;
    CKitMarkupInputElement* m_pCapturedElement = nullptr;
    CKitMarkupUIElement* m_pHoverRoot = nullptr;
    CKitMarkupFont* m_pFirstFont = nullptr;
    CKitMarkupFont* m_pLastFont = nullptr;
    MarkupHandlerMap* m_pHandlers = nullptr;
    std::map<std::wstring, CKitMarkupDelegate*>* m_pDelegates = nullptr;
    CKitMarkupKeyboardNavigation* m_pKeyboardNavigation = nullptr;
    CTooltipContext* m_pTooltipContext = nullptr;
    std::atomic<long> m_nRefCount{1};
    CKitImageManager* m_pImageManager = nullptr;
    bool m_bUseGdiPlus = true;

    friend class CKitMarkupFont;
};

// The chain from the element through its logical parents: every input
// element met, innermost first, each with one more reference.
std::vector<CKitMarkupInputElement*> CollectChain(CKitMarkupObject* pElement);
void ReleaseChain(std::vector<CKitMarkupInputElement*>& chain);
