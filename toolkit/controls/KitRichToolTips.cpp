// KitRichToolTips.cpp: the markup, rich-edit and HTML tip windows: their
// size calculations and content drawing (see KitRichToolTips.h).
#include "toolkit/controls/KitRichToolTips.h"

#include <exdisp.h>
#include <mshtml.h>
#include <mshtmhst.h>

#include <algorithm>
#include <cstdio>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitMarkupCaption.h"

namespace {

// Local ids: under static linking the import libraries' ids are thunks.
const GUID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const GUID kIidWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const GUID kIidOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
const GUID kIidHtmlDocument2 = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
const GUID kIidHtmlTextContainer = {0x3050F230, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

constexpr UINT kBrowserControlId = 0xE900;

// The margins around the content: (mx, my) and the content rectangle.
void Margins(CKitToolTipContext* pContext, int& mx, int& my) {
    const RECT& m = pContext->GetMargin();
    // Each axis gets the context's two margins plus 3 pixels per side: margins of 2 and 2 give 10.
    // ContentRect takes off the same amounts, so a tip of content size plus mx and my leaves
    // exactly the measured area.
    mx = m.left + m.right + 6;
    my = m.top + m.bottom + 6;
}

CRect ContentRect(CKitToolTipContext* pContext, CRect rc) {
    const RECT& m = pContext->GetMargin();
    return CRect(rc.left + m.left + 3, rc.top + m.top + 3, rc.right - m.right - 3, rc.bottom - m.bottom - 3);
}

int MaxTipWidth(CKitToolTipContext* pContext) {
    const int w = pContext->GetMaxTipWidth();
    // A maximum of -1 means no limit was set, and the primary screen's width takes its place.
    return w == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : w;
}

HFONT NormalFont(CKitToolTipContext* pContext) { return static_cast<HFONT>(pContext->GetNormalFont()->GetSafeHandle()); }

// The document host: a dialog-like page with no border, no scroll bars and
// no context menu of its own.
class XDocHostUIHandler : public IDocHostUIHandler {
public:
    // The site pointer is borrowed. Reference counts do nothing here: the HTML tip creates this
    // handler and deletes it after the browser is gone.
    explicit XDocHostUIHandler(IOleClientSite* pSite) : m_pSite(pSite) {}
    // Forwarding to the site makes both objects answer as one COM identity.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // S_OK tells the browser that the host dealt with the menu, so its own does not appear.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override {
        pInfo->dwFlags = 0x4000D;  // dialog, no 3-D border, no scroll bars, themed
        pInfo->dwDoubleClick = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
    // S_FALSE means the host did not translate the key, which leaves it to the browser.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

private:
    IOleClientSite* m_pSite;
};

}  // namespace

// ---------------------------------------------------------------------------
// Markup tip

CKitToolTipContext::CMarkupToolTip::CMarkupToolTip(CKitToolTipContext* pContext)
    : CKitToolTipContextToolTip(pContext), m_pElement(nullptr), m_pMarkupContext(CreateMarkupContext(nullptr))
{
}

CKitToolTipContext::CMarkupToolTip::~CMarkupToolTip()
{
    // The element goes first, while the context it belongs to is still held.
    ReleaseMarkupElement(m_pElement);
    ReleaseMarkupContext(m_pMarkupContext);
}

// Parses the text and keeps the tree in m_pElement for DrawContent, so sizing has to come before
// drawing.
CSize CKitToolTipContext::CMarkupToolTip::CalcTipSize(TOOLITEM* pItem)
{
    // Dropped before the early return, so that an empty text cannot leave the previous tip's tree
    // behind.
    ReleaseMarkupElement(m_pElement);
    const CString text = GetToolText(pItem);
    if (text.IsEmpty())
        return CSize(0, 0);
    SetMarkupDefaultFont(m_pMarkupContext, NormalFont(m_pContext), m_pContext->GetTipTextColor());
    m_pElement = ParseMarkupText(m_pMarkupContext, text);
    // Text that does not parse is sized as plain text; DrawContent sees the same null element and
    // draws it the same way.
    if (m_pElement == nullptr)
        return CKitToolTipContextToolTip::CalcTipSize(pItem);
    int mx, my;
    Margins(m_pContext, mx, my);
    // Only the width is limited, and the margins come out of it: a maximum of 300 with mx 10
    // leaves 290 for the content.
    const SIZE size = MeasureMarkup(m_pElement, MaxTipWidth(m_pContext) - mx, 0x7FFFFFFF);
    return CSize(size.cx + mx, size.cy + my);
}

void CKitToolTipContext::CMarkupToolTip::DrawContent(CDC* pDC, TOOLITEM* pItem, CRect rc)
{
    if (m_pElement == nullptr) {
        CKitToolTipContextToolTip::DrawContent(pDC, pItem, rc);
        return;
    }
    const CRect content = ContentRect(m_pContext, rc);
    RenderMarkup(m_pElement, pDC->m_hDC, &content);
}

// ---------------------------------------------------------------------------
// Rich-edit tip

CKitToolTipContext::CRichEditToolTip::CRichEditToolTip(CKitToolTipContext* pContext)
    : CKitToolTipContextToolTip(pContext)
{
}

// Loads the text into m_render and measures it there. DrawContent ignores its item and draws what
// m_render holds, so this must run first for each tip.
CSize CKitToolTipContext::CRichEditToolTip::CalcTipSize(TOOLITEM* pItem)
{
    const CString text = GetToolText(pItem);
    if (m_render.GetTextServices() == nullptr || text.IsEmpty())
        return CSize(0, 0);
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, NormalFont(m_pContext));
    CHARFORMATW format = {};
    format.cbSize = sizeof(format);
    format.dwMask = 0x4000001F;
    format.crTextColor = m_pContext->GetTipTextColor();
    LOGFONTW font = {};
    if (::GetObjectW(NormalFont(m_pContext), sizeof(font), &font) != 0) {
        // The mask says which fields of the format count, so these bits are added only when the
        // font could be read and the height and face below are filled in.
        format.dwMask |= 0xA0000000;
        // Converts pixels to twips, 1440 to the inch. A font height of -12 at 96 dpi gives 180
        // twips, or 9 points; the minus sign turns the usual negative height positive.
        format.yHeight = -::MulDiv(font.lfHeight, 1440, ::GetDeviceCaps(dc.m_hDC, LOGPIXELSY));
        // Copies at most 31 characters; the zeroed structure supplies the terminator.
        wcsncpy(format.szFaceName, font.lfFaceName, LF_FACESIZE - 1);
    }
    // The old text is cleared and the default format set before the new text goes in, so the new
    // text takes this tip's font and colour.
    m_render.SetText(nullptr);
    m_render.SetDefaultCharFormat(&format);
    m_render.SetText(text);
    int mx, my;
    Margins(m_pContext, mx, my);
    const CSize size = m_render.GetTextExtent(&dc, MaxTipWidth(m_pContext) - mx);
    ::SelectObject(dc.m_hDC, oldFont);
    return CSize(size.cx + mx, size.cy + my);
}

void CKitToolTipContext::CRichEditToolTip::DrawContent(CDC* pDC, TOOLITEM*, CRect rc)
{
    const CRect content = ContentRect(m_pContext, rc);
    m_render.DrawText(pDC, &content);
}

// ---------------------------------------------------------------------------
// HTML tip

DWORD CKitToolTipContext::CHTMLToolTip::s_nPageWaitMilliseconds = 3000;

HRESULT CKitToolTipContext::CHTMLToolTip::XOleClientSite::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    // The host handler forwards its queries here, so IUnknown is the same pointer whichever of the
    // two objects is asked.
    if (IsEqualGUID(riid, kIidOleClientSite) || IsEqualGUID(riid, kIidUnknown)) {
        *ppv = static_cast<IOleClientSite*>(this);
        return S_OK;
    }
    if (IsEqualGUID(riid, kIidDocHostUIHandler) && m_pOwner->m_pDocHostUIHandler != nullptr) {
        *ppv = m_pOwner->m_pDocHostUIHandler;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

CKitToolTipContext::CHTMLToolTip::CHTMLToolTip(CKitToolTipContext* pContext)
    : CKitToolTipContextToolTip(pContext), m_pBrowser(nullptr), m_xOleClientSite(this), m_pDocHostUIHandler(nullptr)
{
    ::OleInitialize(nullptr);
    // Made in the body because it needs the address of the site member, which is built by then.
    m_pDocHostUIHandler = new XDocHostUIHandler(&m_xOleClientSite);
}

CKitToolTipContext::CHTMLToolTip::~CHTMLToolTip()
{
    // The browser can call the site and the handler until it is closed, so it goes before the
    // handler, and OLE is shut down last.
    DestroyBrowser();
    delete static_cast<XDocHostUIHandler*>(m_pDocHostUIHandler);
    ::OleUninitialize();
}

// Can run repeatedly and on a partly built state. It leaves m_pBrowser null, which makes the next
// CalcTipSize create a new browser.
void CKitToolTipContext::CHTMLToolTip::DestroyBrowser()
{
    if (m_pBrowser != nullptr) {
        IOleObject* pObject = nullptr;
        if (SUCCEEDED(m_pBrowser->QueryInterface(kIidOleObject, reinterpret_cast<void**>(&pObject)))) {
            // Closed while its site is still attached; the site is then detached so the object
            // keeps no pointer into this tip.
            pObject->Close(OLECLOSE_NOSAVE);
            pObject->SetClientSite(nullptr);
            pObject->Release();
        }
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    // The host is a child of the tip window and may already have been destroyed with it.
    if (::IsWindow(m_wndHost.m_hWnd))
        m_wndHost.DestroyWindow();
}

// TRUE only once the start page has finished loading. Each failure path removes what was built, so
// m_pBrowser is non-null afterwards only on success.
BOOL CKitToolTipContext::CHTMLToolTip::CreateBrowser()
{
    // The 200 by 200 size is provisional; CalcTipSize resizes the host for each text.
    if (!m_wndHost.CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), this, kBrowserControlId))
        return FALSE;
    IOleObject* pObject = nullptr;
    if (FAILED(::CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, kIidOleObject,
            reinterpret_cast<void**>(&pObject))) || pObject == nullptr) {
        m_wndHost.DestroyWindow();
        return FALSE;
    }
    if (FAILED(pObject->QueryInterface(kIidWebBrowser2, reinterpret_cast<void**>(&m_pBrowser)))) {
        m_pBrowser = nullptr;
        pObject->Release();
        m_wndHost.DestroyWindow();
        return FALSE;
    }
    // The site has to be set before activation, since the browser asks it for the host handler.
    pObject->SetClientSite(&m_xOleClientSite);
    RECT rc = {0, 0, 200, 200};
    pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_xOleClientSite, 0, m_wndHost.m_hWnd, &rc);
    // Drops only the local reference; m_pBrowser keeps the object alive.
    pObject->Release();

    CString face = L"Arial";
    int size = 11;
    LOGFONTW font = {};
    if (::GetObjectW(NormalFont(m_pContext), sizeof(font), &font) != 0) {
        face = font.lfFaceName;
        // Font heights are usually negative, while the style needs a positive size: -12 becomes
        // 12.
        size = std::abs(font.lfHeight);
    }
    const COLORREF back = m_pContext->GetTipBackColor();
    wchar_t color[16];
    // Two hex digits per channel: RGB(255, 255, 225) gives #ffffe1.
    swprintf(color, 16, L"#%0.2x%0.2x%0.2x", GetRValue(back), GetGValue(back), GetBValue(back));
    CString address;
    // The start page carries the font styles and background colour. CalcTipSize later replaces
    // only the body's inner HTML, so these stay in force for each tip, as set when the browser was
    // created.
    address.Format(L"about:<head><style> body {font-family:%s; font-size:%i;}table {font-family:%s; font-size:%i;}"
                   L"</style></head><body topmargin=0 leftmargin=0 bottommargin=0 rightmargin=0 bgColor=%s></body>",
        static_cast<LPCWSTR>(face), size, static_cast<LPCWSTR>(face), size, color);
    BSTR url = ::SysAllocString(address);
    VARIANT empty;
    ::VariantInit(&empty);
    m_pBrowser->Navigate(url, &empty, &empty, &empty, &empty);
    ::SysFreeString(url);

    // A page that never completes (no browser engine, a hung load) must not
    // hold the user-interface thread: the wait is bounded.
    const DWORD start = ::GetTickCount();
    // Messages are pumped during the wait because the browser loads through this thread's queue;
    // without that the page could not complete.
    for (;;) {
        READYSTATE state = READYSTATE_UNINITIALIZED;
        if (SUCCEEDED(m_pBrowser->get_ReadyState(&state)) && state == READYSTATE_COMPLETE)
            return TRUE;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (::GetTickCount() - start >= s_nPageWaitMilliseconds)
            break;
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message is posted again so that the program's outer message loop also
            // receives it, and the wait ends.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    DestroyBrowser();
    return FALSE;
}

// Puts the text into the live page, then searches for the narrowest host window that shows it no
// taller than at a width of 650. The browser is created on first use and kept for later tips; a
// size of (0, 0) reports any failure or an empty text.
CSize CKitToolTipContext::CHTMLToolTip::CalcTipSize(TOOLITEM* pItem)
{
    if (m_pBrowser == nullptr && !CreateBrowser())
        return CSize(0, 0);
    const CString text = GetToolText(pItem);
    if (text.IsEmpty())
        return CSize(0, 0);
    IDispatch* pDispatch = nullptr;
    IHTMLDocument2* pDocument = nullptr;
    IHTMLElement* pBody = nullptr;
    if (FAILED(m_pBrowser->get_Document(&pDispatch)) || pDispatch == nullptr)
        return CSize(0, 0);
    HRESULT hr = pDispatch->QueryInterface(kIidHtmlDocument2, reinterpret_cast<void**>(&pDocument));
    // Each interface is released as soon as the next has been requested, so the early returns leak
    // nothing.
    pDispatch->Release();
    if (FAILED(hr) || pDocument == nullptr)
        return CSize(0, 0);
    hr = pDocument->get_body(&pBody);
    pDocument->Release();
    if (FAILED(hr) || pBody == nullptr)
        return CSize(0, 0);
    BSTR html = ::SysAllocString(text);
    pBody->put_innerHTML(html);
    ::SysFreeString(html);
    IHTMLTextContainer* pContainer = nullptr;
    hr = pBody->QueryInterface(kIidHtmlTextContainer, reinterpret_cast<void**>(&pContainer));
    pBody->Release();
    if (FAILED(hr) || pContainer == nullptr)
        return CSize(0, 0);
    // The height at this width, h0, is the target that the trial widths below are compared with.
    m_wndHost.MoveWindow(0, 0, 650, 200);
    long h0 = 0;
    pContainer->get_scrollHeight(&h0);
    int best = m_pContext->GetMaxTipWidth();
    if (best == -1)
        best = ::GetSystemMetrics(SM_CXSCREEN);
    // Doubling the limit makes the first trial the limit itself: for 300 the range is 0 to 600 and
    // mid is 300.
    int lo = 0, hi = 2 * best;
    long previous = h0;
    do {
        const int mid = (lo + hi) / 2;
        m_wndHost.MoveWindow(0, 0, mid, static_cast<int>(previous));
        long h = 0, w = 0;
        pContainer->get_scrollHeight(&h);
        pContainer->get_scrollWidth(&w);
        previous = h;
        if (w > mid) {
            // Content wider than the window, such as a long unbroken word: if it is also too tall,
            // a wider window is tried; otherwise the width the content reports is taken and the
            // search ends.
            if (h > h0) {
                lo = mid + 1;
            } else {
                best = static_cast<int>(w);
                break;
            }
        } else if (h > h0) {
            // Wrapping made the text taller than h0, so this width is too narrow.
            lo = mid + 1;
        } else {
            // This width fits, so it is recorded and a narrower one tried. If 180 is the least
            // that fits and the limit is 300, the trials go 300, 149, 224, 186, 167 and on until
            // best is 180.
            hi = mid - 1;
            best = mid;
        }
    } while (lo <= hi);
    pContainer->Release();
    const RECT& margin = m_pContext->GetMargin();
    // Uses the same offset of margin plus 3 as ContentRect, so the page sits inside the size
    // returned below.
    m_wndHost.MoveWindow(margin.left + 3, margin.top + 3, best, static_cast<int>(h0));
    int mx, my;
    Margins(m_pContext, mx, my);
    return CSize(best + mx, static_cast<int>(h0) + my);
}
