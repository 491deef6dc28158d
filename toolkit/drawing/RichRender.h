// RichRender.h: CKitRichRender draws and measures rich text (RTF or plain
// Unicode) without a window, by hosting the platform's windowless rich-edit
// text services ("RICHED20.dll", loaded at run time). Its nested XTextHost
// answers the services as a transparent, multi-line, word-wrapping host.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"

// Lays out, measures and draws formatted text on a device context with no window behind it. The
// constructor loads the rich-edit library and creates the text services with the nested host as
// their partner; the services then call the host back for formats and settings. Text goes in by
// SetText, which streams it from memory, and DrawText paints it into a rectangle. GetTextExtent
// draws at trial widths and reads the size that the host's TxNotify has stored in the renderer.
// Text has to be set before measuring or drawing, and without services these calls do nothing or
// return zero.
class CDC;

class CKitRichRender : public CCmdTarget {
public:
    // Most answers are refusals or do nothing, since there is no window, caret, scroll bar, timer
    // or input context to act on. The remaining ones supply formats and layout settings from the
    // owner or as constants.
    class XTextHost : public ITextHost {
    public:
        explicit XTextHost(CKitRichRender* pOwner) : m_pOwner(pOwner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        // The host is a member of its renderer and goes with it, so references are not counted and
        // Release deletes nothing.
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HDC TxGetDC() override { return nullptr; }
        INT TxReleaseDC(HDC) override { return 0; }
        WINBOOL TxShowScrollBar(INT, WINBOOL) override { return 0; }
        WINBOOL TxEnableScrollBar(INT, INT) override { return 0; }
        WINBOOL TxSetScrollRange(INT, LONG, INT, WINBOOL) override { return 0; }
        WINBOOL TxSetScrollPos(INT, INT, WINBOOL) override { return 0; }
        void TxInvalidateRect(LPCRECT, WINBOOL) override {}
        void TxViewChange(WINBOOL) override {}
        WINBOOL TxCreateCaret(HBITMAP, INT, INT) override { return 0; }
        WINBOOL TxShowCaret(WINBOOL) override { return 0; }
        WINBOOL TxSetCaretPos(INT, INT) override { return 0; }
        WINBOOL TxSetTimer(UINT, UINT) override { return 0; }
        void TxKillTimer(UINT) override {}
        void TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
        void TxSetCapture(WINBOOL) override {}
        void TxSetFocus() override {}
        void TxSetCursor(HCURSOR, WINBOOL) override {}
        WINBOOL TxScreenToClient(LPPOINT) override { return 0; }
        WINBOOL TxClientToScreen(LPPOINT) override { return 0; }
        HRESULT TxActivate(LONG*) override { return E_FAIL; }
        HRESULT TxDeactivate(LONG) override { return E_FAIL; }
        // There is no client area to report; TxDraw is given the bounds with each call instead.
        HRESULT TxGetClientRect(LPRECT) override { return E_FAIL; }
        HRESULT TxGetViewInset(LPRECT prc) override;
        HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
        HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
        COLORREF TxGetSysColor(int nIndex) override { return ::GetSysColor(nIndex); }
        HRESULT TxGetBackStyle(TXTBACKSTYLE* pStyle) override;
        HRESULT TxGetMaxLength(DWORD* pLength) override;
        HRESULT TxGetScrollBars(DWORD* pScrollBars) override;
        HRESULT TxGetPasswordChar(TCHAR*) override { return S_FALSE; }
        HRESULT TxGetAcceleratorPos(LONG* pcp) override;
        HRESULT TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
        HRESULT OnTxCharFormatChange(const CHARFORMATW*) override { return E_FAIL; }
        HRESULT OnTxParaFormatChange(const PARAFORMAT*) override { return E_FAIL; }
        HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pBits) override;
        HRESULT TxNotify(DWORD nNotify, void* pv) override;
        HIMC TxImmGetContext() override { return nullptr; }
        void TxImmReleaseContext(HIMC) override {}
        HRESULT TxGetSelectionBarWidth(LONG* pWidth) override;

    private:
        // Not owned. It is the renderer that contains this host, so it is valid for the host's
        // whole life.
        CKitRichRender* m_pOwner;
    };

    CKitRichRender();
    ~CKitRichRender() override;

    void SetDefaultCharFormat(const CHARFORMATW* pFormat);
    // Rich text when it starts with '{' and reads as such, else plain text;
    // the services' answer (0 without services).
    LRESULT SetText(LPCWSTR lpszText);
    // The narrowest layout no taller than at the maximum width.
    CSize GetTextExtent(CDC* pDC, int nMaxWidth);
    void DrawText(CDC* pDC, LPCRECT lpRect);
    // Null when the library or the services could not be had. No reference is added, so the caller
    // must not release it, nor use it after the renderer is gone.
    ITextServices* GetTextServices() const { return m_pServices; }
    XTextHost* GetHost() { return &m_host; }

    static DWORD CALLBACK StreamInCallback(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG cb, LONG* pcb);

    // The services keep this member's address, so a renderer must stay at one place in memory and
    // not be copied.
    XTextHost m_host;
    ITextServices* m_pServices;
    CHARFORMATW m_charFormat;
    PARAFORMAT m_paraFormat;
    HMODULE m_hLibrary;
    // Size from the latest EN_REQUESTRESIZE, written by the host and reset to 0 when GetTextExtent
    // begins.
    int m_nRequestedWidth;
    int m_nRequestedHeight;

private:
    LRESULT StreamIn(const void* pData, size_t nBytes, WPARAM nFormat);
};
