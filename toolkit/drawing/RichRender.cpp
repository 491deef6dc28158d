// RichRender.cpp: windowless rich-text rendering through the platform's
// rich-edit text services: the host's answers, setting RTF or plain text,
// the narrowest-width search and drawing.
#include "toolkit/drawing/RichRender.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/DC.h"

namespace {

// Local interface ids: the import libraries' ones resolve to thunks under
// static linking and give garbage.
const GUID kIidTextHost = {0xC5BDD8D0, 0xD26E, 0x11CE, {0xA8, 0x9E, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
// Asked of the object that CreateTextServices returns, in the constructor, to get the
// ITextServices pointer.
const GUID kIidTextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};

// What the stream callback reads from.
struct MemoryStream {
    // Borrowed from StreamIn's caller and not copied, so it has to stay valid until the stream-in
    // message returns.
    const BYTE* pData;
    size_t nSize;
    size_t nPosition;
};

}  // namespace

// ---------------------------------------------------------------------------
// The host

HRESULT CKitRichRender::XTextHost::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    // The two interfaces share one pointer. No reference is counted here, because the host's
    // AddRef does nothing and the host lives as long as its renderer.
    if (IsEqualGUID(riid, kIidTextHost) || IsEqualGUID(riid, IID_IUnknown)) {
        *ppv = static_cast<ITextHost*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CKitRichRender::XTextHost::TxGetViewInset(LPRECT prc) {
    if (prc != nullptr)
        ::SetRectEmpty(prc);
    return S_OK;
}

// The services get the address of the renderer's own record and no copy, so a format stored by
// SetDefaultCharFormat is also what later calls here return.
HRESULT CKitRichRender::XTextHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
    *ppCF = &m_pOwner->m_charFormat;
    return S_OK;
}

HRESULT CKitRichRender::XTextHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
    *ppPF = &m_pOwner->m_paraFormat;
    return S_OK;
}

HRESULT CKitRichRender::XTextHost::TxGetBackStyle(TXTBACKSTYLE* pStyle) {
    *pStyle = TXTBACK_TRANSPARENT;
    return S_OK;
}

HRESULT CKitRichRender::XTextHost::TxGetMaxLength(DWORD* pLength) {
    *pLength = 0x1000000;
    return S_OK;
}

HRESULT CKitRichRender::XTextHost::TxGetScrollBars(DWORD* pScrollBars) {
    *pScrollBars = 0;
    return S_OK;
}

// A position of -1 tells the services that no character is an underlined accelerator.
HRESULT CKitRichRender::XTextHost::TxGetAcceleratorPos(LONG* pcp) {
    *pcp = -1;
    return S_OK;
}

// Rich text, multi-line and word wrap.
HRESULT CKitRichRender::XTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pBits) {
    *pBits = dwMask & 0x403;
    return S_OK;
}

// The way back for measuring: the services report the size they would like during a layout, and
// GetTextExtent reads it from the owner's two fields after each TxDraw. Other notifications are
// accepted and ignored.
HRESULT CKitRichRender::XTextHost::TxNotify(DWORD nNotify, void* pv) {
    if (nNotify == EN_REQUESTRESIZE && pv != nullptr) {
        const REQRESIZE* pResize = static_cast<const REQRESIZE*>(pv);
        m_pOwner->m_nRequestedWidth = pResize->rc.right - pResize->rc.left;
        m_pOwner->m_nRequestedHeight = pResize->rc.bottom - pResize->rc.top;
    }
    return S_OK;
}

HRESULT CKitRichRender::XTextHost::TxGetSelectionBarWidth(LONG* pWidth) {
    *pWidth = 0;
    return S_OK;
}

// ---------------------------------------------------------------------------
// The renderer

CKitRichRender::CKitRichRender()
    : m_host(this), m_pServices(nullptr), m_charFormat(), m_paraFormat(), m_hLibrary(nullptr), m_nRequestedWidth(0),
      m_nRequestedHeight(0) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = 500;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    m_charFormat.cbSize = sizeof(CHARFORMATW);
    m_charFormat.dwMask = 0xE800000F;
    HDC hScreen = ::GetDC(nullptr);
    // Rich edit wants heights in twips, 1440 to the inch, while a font height in pixels is
    // negative when it means the character height. At 96 dpi a height of -12 gives MulDiv(-12,
    // 1440, 96) = -180, stored as 180 twips, which is 9 points.
    m_charFormat.yHeight = -::MulDiv(metrics.lfMessageFont.lfHeight, 1440, ::GetDeviceCaps(hScreen, LOGPIXELSY));
    ::ReleaseDC(nullptr, hScreen);
    m_charFormat.crTextColor = ::GetSysColor(COLOR_BTNTEXT);
    m_charFormat.bCharSet = 0;
    // Copies at most LF_FACESIZE - 1 characters. The last one stays zero from the member's value
    // initialisation, so the name is terminated even when it fills the array.
    wcsncpy(m_charFormat.szFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE - 1);
    m_paraFormat.cbSize = sizeof(PARAFORMAT);
    m_paraFormat.dwMask = 0x8001003F;
    m_paraFormat.wAlignment = PFA_LEFT;

    m_hLibrary = ::LoadLibraryW(L"RICHED20.dll");
    // From here on a failure just leaves m_pServices null. The object stays usable, and setting
    // text, measuring and drawing then do nothing or return zero.
    if (m_hLibrary == nullptr)
        return;
    auto pfnCreate = reinterpret_cast<PCreateTextServices>(
        reinterpret_cast<void*>(::GetProcAddress(m_hLibrary, "CreateTextServices")));
    IUnknown* pUnknown = nullptr;
    // The services may query the host while they are being created, so both format records are
    // filled in before this call.
    if (pfnCreate == nullptr || FAILED(pfnCreate(nullptr, &m_host, &pUnknown)) || pUnknown == nullptr)
        return;
    void* pServices = nullptr;
    if (SUCCEEDED(pUnknown->QueryInterface(kIidTextServices, &pServices)))
        m_pServices = static_cast<ITextServices*>(pServices);
    // The query above took its own reference for m_pServices, so the creation reference can go
    // whether or not the query succeeded.
    pUnknown->Release();
}

CKitRichRender::~CKitRichRender() {
    // The services' code lives in the loaded library, so they must be released before the library
    // is freed.
    if (m_pServices != nullptr)
        m_pServices->Release();
    if (m_hLibrary != nullptr)
        ::FreeLibrary(m_hLibrary);
}

// Copies a whole CHARFORMATW whatever the caller's cbSize says, so the argument must be a full
// record. The host hands out the copy from then on, and the message passes it to services that
// already exist. Null leaves the format as it was.
void CKitRichRender::SetDefaultCharFormat(const CHARFORMATW* pFormat) {
    if (pFormat == nullptr)
        return;
    std::memcpy(&m_charFormat, pFormat, sizeof(CHARFORMATW));
    if (m_pServices != nullptr) {
        LRESULT result = 0;
        m_pServices->TxSendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&m_charFormat), &result);
    }
}

// Hands out the next part of the MemoryStream behind the cookie. With 10 bytes and a buffer of 4
// the calls deliver 4, 4, 2 and then 0, and a count of 0 ends the reading. The return value 0
// means no error.
DWORD CALLBACK CKitRichRender::StreamInCallback(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG cb, LONG* pcb) {
    auto* pStream = reinterpret_cast<MemoryStream*>(dwCookie);
    const size_t nLeft = pStream->nSize - pStream->nPosition;
    const size_t n = std::min(nLeft, static_cast<size_t>(cb));
    std::memcpy(pBuffer, pStream->pData + pStream->nPosition, n);
    pStream->nPosition += n;
    *pcb = static_cast<LONG>(n);
    return 0;
}

// The stream record can live on the stack because the message returns only after the reading is
// done. Needs m_pServices, which SetText has checked. The result is the services' count of
// characters read.
LRESULT CKitRichRender::StreamIn(const void* pData, size_t nBytes, WPARAM nFormat) {
    MemoryStream stream = {static_cast<const BYTE*>(pData), nBytes, 0};
    EDITSTREAM editStream = {reinterpret_cast<DWORD_PTR>(&stream), 0, &CKitRichRender::StreamInCallback};
    LRESULT result = 0;
    m_pServices->TxSendMessage(EM_STREAMIN, nFormat, reinterpret_cast<LPARAM>(&editStream), &result);
    return result;
}

LRESULT CKitRichRender::SetText(LPCWSTR lpszText) {
    if (m_pServices == nullptr)
        return 0;
    if (lpszText == nullptr || *lpszText == 0) {
        m_pServices->TxSetText(L"");
        return 0;
    }
    // RTF is read as narrow text, so the wide string is converted to the ANSI code page first. The
    // count n includes the final zero, which strlen leaves out again. If the conversion fails, n
    // is 0 and the buffer holds just a zero, so nothing is streamed.
    if (lpszText[0] == L'{') {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, lpszText, -1, nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<size_t>(std::max(n, 1)), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, lpszText, -1, narrow.data(), n, nullptr, nullptr);
        const LRESULT result = StreamIn(narrow.data(), std::strlen(narrow.c_str()), SF_RTF);
        // A text that merely begins with a brace yields no characters as RTF, and then goes on to
        // be read as plain text.
        if (result > 0)
            return result;
    }
    return StreamIn(lpszText, std::wcslen(lpszText) * sizeof(wchar_t), SF_TEXT | SF_UNICODE);
}

// Searches by halving for a narrow width that needs no more height than nMaxWidth does. Each probe
// is a real layout whose size arrives through TxNotify. A maximum of 0 runs no probe and returns
// an empty size.
CSize CKitRichRender::GetTextExtent(CDC* pDC, int nMaxWidth) {
    if (m_pServices == nullptr || pDC == nullptr)
        return CSize(0, 0);
    LRESULT result = 0;
    // Without this mask the services send no EN_REQUESTRESIZE, and the requested size would stay
    // 0.
    m_pServices->TxSendMessage(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE, &result);
    m_nRequestedWidth = m_nRequestedHeight = 0;
    // Starting high at twice the maximum makes the first probe nMaxWidth itself, whose height
    // becomes the reference. For 200 the first probe is 200; it is accepted, high becomes 199 and
    // the next probe is 99. If that is too tall, low becomes 100 and 149 follows.
    int low = 0, high = 2 * nMaxWidth, reference = 0;
    bool bFirst = true;
    auto layout = [this, pDC](int nWidth) {
        RECTL bounds = {0, 0, nWidth, 1};
        RECT update = {0, 0, 0, 0};
        m_pServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->m_hDC, nullptr, &bounds, nullptr, &update,
            nullptr, 0, 0);
    };
    while (low < high) {
        const int probe = (low + high) / 2;
        layout(probe);
        if (bFirst) {
            reference = m_nRequestedHeight;
            bFirst = false;
        }
        if (m_nRequestedHeight > reference)
            low = probe + 1;
        else
            high = probe - 1;
    }
    // The last probe was too tall, so the requested size is not the one to return. Since high is
    // always one below the last accepted width, high + 1 lays that width out again.
    if (m_nRequestedHeight > reference)
        layout(high + 1);
    return CSize(m_nRequestedWidth, m_nRequestedHeight);
}

void CKitRichRender::DrawText(CDC* pDC, LPCRECT lpRect) {
    if (m_pServices == nullptr || pDC == nullptr || lpRect == nullptr)
        return;
    RECTL bounds = {lpRect->left, lpRect->top, lpRect->right, lpRect->bottom};
    m_pServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->m_hDC, nullptr, &bounds, nullptr, nullptr,
        nullptr, 0, 0);
}
