// DCGuards.h: scope-bound guards that select a GDI object into a device
// context and put the previous one back (CKitBrushDC, CKitPenDC, CKitFontDC),
// the double buffer CKitBufferDC and the memory DC CKitCompatibleDC.
#pragma once
#include <windows.h>

#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

// A solid brush of one colour, selected for the guard's scope.
class CKitBrushDC {
public:
    CKitBrushDC(HDC hDC, COLORREF clr);
    virtual ~CKitBrushDC();
    CKitBrushDC(const CKitBrushDC&) = delete;
    CKitBrushDC& operator=(const CKitBrushDC&) = delete;

protected:
    CBrush m_brush;
    HDC m_hDC;
    HGDIOBJ m_hOldBrush;
};

// A one-pixel solid pen (made by the guard, or an existing one), selected
// for the guard's scope.
class CKitPenDC {
public:
    CKitPenDC(HDC hDC, COLORREF clr);
    CKitPenDC(CDC* pDC, CPen* pPen);
    virtual ~CKitPenDC();
    CKitPenDC(const CKitPenDC&) = delete;
    CKitPenDC& operator=(const CKitPenDC&) = delete;

    // Replaces the guard's pen by a new one of the colour.
    void SetColor(COLORREF clr);

protected:
    CPen m_pen;
    HDC m_hDC;
    HGDIOBJ m_hOldPen;
};

// Selects fonts into a DC; the destructor returns to the font that was
// there before the first SetFont. A null DC makes every operation a no-op.
class CKitFontDC {
public:
    CKitFontDC(CDC* pDC, CFont* pFont = nullptr);
    virtual ~CKitFontDC();
    CKitFontDC(const CKitFontDC&) = delete;
    CKitFontDC& operator=(const CKitFontDC&) = delete;

    void SetFont(CFont* pFont);
    void ReleaseFont();

protected:
    CDC* m_pDC;
    HGDIOBJ m_hOldFont;
};

// A double buffer in the target's own coordinates: drawing goes into a
// memory bitmap as large as the area's right and bottom, and the destructor
// copies only the area back to the target.
class CKitBufferDC : public CDC {
public:
    explicit CKitBufferDC(CPaintDC& paintDC);
    CKitBufferDC(HDC hDestDC, const RECT& rcPaint);
    ~CKitBufferDC() override;
    CKitBufferDC(const CKitBufferDC&) = delete;
    CKitBufferDC& operator=(const CKitBufferDC&) = delete;

    HDC GetDestDC() const { return m_hDestDC; }

protected:
    void Create(BOOL bMinimumSize, BOOL bClip);

    HDC m_hDestDC;
    CBitmap m_bitmap;
    RECT m_rect;
    HGDIOBJ m_hOldBitmap;
};

// A memory DC compatible with a reference DC (the screen when null) with a
// bitmap selected for the guard's scope.
class CKitCompatibleDC : public CDC {
public:
    CKitCompatibleDC(CDC* pDC, CBitmap* pBitmap);
    CKitCompatibleDC(CDC* pDC, HBITMAP hBitmap);
    ~CKitCompatibleDC() override;
    CKitCompatibleDC(const CKitCompatibleDC&) = delete;
    CKitCompatibleDC& operator=(const CKitCompatibleDC&) = delete;

protected:
    HGDIOBJ m_hOldBitmap;
};
