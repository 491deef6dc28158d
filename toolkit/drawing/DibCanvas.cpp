// DibCanvas.cpp: making and releasing the canvas (see DibCanvas.h).
#include "toolkit/drawing/DibCanvas.h"

CKitDibCanvas::CKitDibCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;  // top-down: row 0 first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hDC = ::CreateCompatibleDC(nullptr);
    if (m_hBitmap == nullptr || pBits == nullptr || m_hDC == nullptr)
        return;
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    if (m_hOldBitmap != nullptr)
        m_pPixels = static_cast<uint32_t*>(pBits);
}

CKitDibCanvas::~CKitDibCanvas()
{
    if (m_hDC != nullptr) {
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
    }
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
}
