// MarkupImage_win.cpp: the markup elements that show something of the
// window system: the image element (a picture from a file, a module
// resource or the context's image manager, read again at every measure) and
// the window container (a real window moved over the element's place).
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Image

namespace {

constexpr COLORREF kMaskGreen = 0x00FF00;

bool EndsWithIco(const wchar_t* lpszPath) {
    size_t n = wcslen(lpszPath);
    return n >= 3 && towlower(lpszPath[n - 3]) == L'i' && towlower(lpszPath[n - 2]) == L'c' &&
           towlower(lpszPath[n - 1]) == L'o';
}

}  // namespace

CKitMarkupImage::~CKitMarkupImage() { ReleaseImages(); }

void CKitMarkupImage::ReleaseImages() {
    TakeImage(nullptr);
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = nullptr;
}

// The chosen image is held by its own count: a manager that drops or replaces
// it (the context's manager cleared while the element shows) leaves the
// element drawing what it measured until the next measure.
void CKitMarkupImage::TakeImage(CKitImageManagerIcon* pImage) {
    if (pImage) pImage->InternalAddRef();
    if (m_pImage) m_pImage->InternalRelease();
    m_pImage = pImage;
}

// Every measure reads the source again: a file rewritten in place (even at
// the same size and write time), another resource module or a context given
// another manager or image shows at the next measure, and a new width picks
// its variant from what was just read.
void CKitMarkupImage::LoadSource(int nWidth) {
    auto* pSource = MarkupCast<CKitMarkupString>(GetValue(m_pSourceProperty));
    if (!pSource) return;
    const wchar_t* lpszSource = pSource->GetValue();
    UINT nCommand = 0;
    const bool bFile = wcsncmp(lpszSource, L"file://", 7) == 0, bResource = wcsncmp(lpszSource, L"res://", 6) == 0;
    if (!bFile && !bResource) nCommand = static_cast<UINT>(std::max(ReadLeadingInteger(lpszSource), 0));
    ReleaseImages();
    if (bFile || bResource) {
        DecodeSource(lpszSource, bFile);
    } else if (nCommand > 0 && GetMarkupContext()) {
        m_pImageManager = GetMarkupContext()->GetImageManager();
        if (m_pImageManager) m_pImageManager->InternalAddRef();
    }
    if (m_pImageManager && (bFile || bResource || nCommand > 0)) TakeImage(m_pImageManager->GetImage(nCommand, nWidth));
}

void CKitMarkupImage::DecodeSource(const wchar_t* lpszSource, bool bFile) {
    ++m_nDecodes;
    m_pImageManager = new CKitImageManager();
    m_pImageManager->SetMaskColor(kMaskGreen);
    const UINT id0 = 0;
    if (bFile) {
        const wchar_t* lpszPath = lpszSource + 7;
        if (EndsWithIco(lpszPath)) {
            m_pImageManager->SetIconsFromIcoFile(lpszPath, 0);
        } else {
            BOOL bAlpha = FALSE;
            if (HBITMAP hBitmap = CKitImageManager::LoadBitmapFromFile(lpszPath, &bAlpha)) {
                m_pImageManager->SetIconsFromBitmap(hBitmap, &id0, 1, CSize(0, 0), 0, bAlpha);
                ::DeleteObject(hBitmap);
            }
        }
        return;
    }
    const wchar_t* lpszName = lpszSource + 6;
    LPCWSTR lpszResource = lpszName[0] == L'#' ? MAKEINTRESOURCEW(ReadLeadingInteger(lpszName + 1)) : lpszName;
    BOOL bAlpha = FALSE;
    HMODULE hModule = AfxGetResourceHandle();
    if (HBITMAP hBitmap = CKitImageManager::LoadBitmapFromResource(hModule, lpszResource, &bAlpha)) {
        m_pImageManager->SetIconsFromBitmap(hBitmap, &id0, 1, CSize(0, 0), 0, bAlpha);
        ::DeleteObject(hBitmap);
    } else {
        m_pImageManager->SetIconFromResource(lpszResource, 0);
    }
}

MarkupSize CKitMarkupImage::ComputeImageSize(int nWidth, int nHeight) const {
    if (!m_pImage) return {};
    const int w = m_pImage->GetWidth(), h = m_pImage->GetHeight();
    auto* pStretch = MarkupCast<CKitMarkupEnum>(GetValue(m_pStretchProperty));
    const int stretch = pStretch ? pStretch->GetValue() : 0;
    const bool bWidth = nWidth <= 32000, bHeight = nHeight <= 32000;
    if (w == 0 || h == 0 || stretch == 0 || (!bWidth && !bHeight)) return {w, h};
    double sx = static_cast<double>(nWidth) / w, sy = static_cast<double>(nHeight) / h;
    if (!bHeight) sy = sx;
    else if (!bWidth) sx = sy;
    else if (stretch == 2) sx = sy = std::min(sx, sy);
    else if (stretch == 3) sx = sy = std::max(sx, sy);
    return {static_cast<int>(w * sx), static_cast<int>(h * sy)};
}

MarkupSize CKitMarkupImage::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    LoadSource(nWidth);
    return ComputeImageSize(nWidth, nHeight);
}

MarkupSize CKitMarkupImage::ArrangeOverride(int nWidth, int nHeight) { return ComputeImageSize(nWidth, nHeight); }

void CKitMarkupImage::OnRender(CKitMarkupDrawingContext* pDC) {
    if (!m_pImage) return;
    HDC hDC = pDC->GetDC();
    if (hDC) m_pImage->DrawIconImageSized(CDC::FromHandle(hDC), CPoint(0, 0), CSize(m_szRender.cx, m_szRender.cy));
    pDC->ReleaseDC(hDC);
}

// ---------------------------------------------------------------------------
// Window container

void CKitMarkupWindowContainer::OnRender(CKitMarkupDrawingContext*) {
    MarkupRect rc = GetMarkupContext() ? GetMarkupContext()->GetClientBoundingRect(this) : MarkupRect();
    if (!m_hWnd) return;
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
}

void CKitMarkupWindowContainer::HideHostedWindows(CKitMarkupDrawingContext*) {
    if (!m_hWnd) return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
}
