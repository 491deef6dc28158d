// DCGuards.cpp: the DC guards and the double buffer (see DCGuards.h).
#include "toolkit/drawing/DCGuards.h"

#include <algorithm>

CKitBrushDC::CKitBrushDC(HDC hDC, COLORREF clr) : m_hDC(hDC)
{
    m_brush.CreateSolidBrush(clr);
    m_hOldBrush = ::SelectObject(m_hDC, m_brush.m_hObject);
}

CKitBrushDC::~CKitBrushDC()
{
    ::SelectObject(m_hDC, m_hOldBrush);
    m_brush.DeleteObject();
}

CKitPenDC::CKitPenDC(HDC hDC, COLORREF clr) : m_hDC(hDC)
{
    m_pen.CreatePen(PS_SOLID, 1, clr);
    m_hOldPen = ::SelectObject(m_hDC, m_pen.m_hObject);
}

CKitPenDC::CKitPenDC(CDC* pDC, CPen* pPen) : m_hDC(pDC->GetSafeHdc())
{
    m_hOldPen = ::SelectObject(m_hDC, pPen->GetSafeHandle());
}

CKitPenDC::~CKitPenDC()
{
    ::SelectObject(m_hDC, m_hOldPen);
    m_pen.DeleteObject();
}

void CKitPenDC::SetColor(COLORREF clr)
{
    ::SelectObject(m_hDC, m_hOldPen);
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, clr);
    m_hOldPen = ::SelectObject(m_hDC, m_pen.m_hObject);
}

CKitFontDC::CKitFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC), m_hOldFont(nullptr)
{
    if (pFont != nullptr)
        SetFont(pFont);
}

CKitFontDC::~CKitFontDC()
{
    ReleaseFont();
}

void CKitFontDC::SetFont(CFont* pFont)
{
    if (m_pDC == nullptr || pFont == nullptr)
        return;
    // Selecting the font already selected changes nothing but costs (under
    // Wine a font selection looks the font up again); nor is there anything
    // to put back for it.
    if (::GetCurrentObject(m_pDC->m_hDC, OBJ_FONT) == pFont->m_hObject) {
        if (m_hOldFont == nullptr)
            m_hOldFont = pFont->m_hObject;
        return;
    }
    HGDIOBJ hReplaced = ::SelectObject(m_pDC->m_hDC, pFont->m_hObject);
    if (m_hOldFont == nullptr)
        m_hOldFont = hReplaced;
}

void CKitFontDC::ReleaseFont()
{
    if (m_pDC != nullptr && m_hOldFont != nullptr) {
        if (::GetCurrentObject(m_pDC->m_hDC, OBJ_FONT) != m_hOldFont)
            ::SelectObject(m_pDC->m_hDC, m_hOldFont);
        m_hOldFont = nullptr;
    }
}

CKitBufferDC::CKitBufferDC(CPaintDC& paintDC) : m_hDestDC(paintDC.m_hDC), m_rect(paintDC.m_ps.rcPaint),
    m_hOldBitmap(nullptr)
{
    Create(TRUE, TRUE);
}

CKitBufferDC::CKitBufferDC(HDC hDestDC, const RECT& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint),
    m_hOldBitmap(nullptr)
{
    Create(FALSE, FALSE);
}

void CKitBufferDC::Create(BOOL bMinimumSize, BOOL bClip)
{
    if (!Attach(::CreateCompatibleDC(m_hDestDC)))
        return;
    // Right and bottom, not width and height: the memory DC keeps the
    // target's coordinates unchanged.
    int cx = bMinimumSize ? std::max<int>(m_rect.right, 1) : m_rect.right;
    int cy = bMinimumSize ? std::max<int>(m_rect.bottom, 1) : m_rect.bottom;
    m_bitmap.Attach(::CreateCompatibleBitmap(m_hDestDC, cx, cy));
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    if (bClip) {
        HRGN hRgn = ::CreateRectRgnIndirect(&m_rect);
        ::SelectClipRgn(m_hDC, hRgn);
        ::DeleteObject(hRgn);
    }
}

CKitBufferDC::~CKitBufferDC()
{
    if (m_hDC != nullptr) {
        if (m_hDestDC != nullptr) {
            ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                m_rect.bottom - m_rect.top, m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        }
        ::SelectObject(m_hDC, m_hOldBitmap);
    }
    m_bitmap.DeleteObject();
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

CKitCompatibleDC::CKitCompatibleDC(CDC* pDC, CBitmap* pBitmap) : CKitCompatibleDC(pDC,
    static_cast<HBITMAP>(pBitmap->GetSafeHandle()))
{
}

CKitCompatibleDC::CKitCompatibleDC(CDC* pDC, HBITMAP hBitmap) : m_hOldBitmap(nullptr)
{
    Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
    if (m_hDC != nullptr)
        m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKitCompatibleDC::~CKitCompatibleDC()
{
    if (m_hDC != nullptr) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(Detach());
    }
}
