// MarkupGdiPlus.h: the process-wide table of the GDI+ flat API (loaded from
// GdiPlus.dll at run time, each entry looked up by name on first use) and
// the GDI+ markup device context drawn through it.
#pragma once

#include <cstdint>

#include "toolkit/markup/MarkupDrawing.h"

struct HINSTANCE__;

class GdiPlusApi {
public:
    enum EntryIndex {
        kStartup, kShutdown, kSetPixelOffsetMode, kSetPageUnit, kSetSmoothingMode, kSetLinePresetBlend,
        kCreateFromHDC2, kCreateFromHDC, kCreatePath2, kCreateSolidFill, kCreateLineBrush, kCreatePen1,
        kCreatePen2, kDeleteGraphics, kDeleteBrush, kDeletePen, kDeletePath, kDrawEllipse, kDrawLinesI,
        kDrawPolygonI, kDrawPath, kDrawLineI, kFillEllipse, kFillPolygonI, kFillRectangleI, kFillPath,
        kSetPenDashArray, kSetPenLineJoin, kSetPenStartCap, kSetPenEndCap, kEntryCount
    };
    // Looks an export name up in place of GdiPlus.dll (a recording seam for
    // tests); set while no markup context exists. Null: the real library.
    using Resolver = void* (*)(const char* lpszName);

    static GdiPlusApi& Instance();
    static void SetResolver(Resolver pfnResolver);
    // true: one more user (the first loads and starts GDI+); false: one
    // fewer (the last shuts it down and frees the library).
    void Startup(bool bStart);
    void* Resolve(EntryIndex index);
    uintptr_t GetToken() const { return m_token; }
    int GetRefCount() const { return m_nRefCount; }
    HINSTANCE__* GetModule() const { return m_hModule; }

private:
    HINSTANCE__* m_hModule = nullptr;
    uintptr_t m_token = 0;
    int m_nRefCount = 0;
    void* m_slots[kEntryCount] = {};
};

void StartMarkupGdiPlus(bool bStart);
void GdiPlusDeleteBrush(void* pBrush);
void GdiPlusDeletePen(void* pPen);
void GdiPlusDrawPath(void* pGraphics, void* pPen, void* pPath);
void GdiPlusFillPath(void* pGraphics, void* pBrush, void* pPath);
void GdiPlusSetPenDashArray(void* pPen, const float* pDashes, int nCount);
void GdiPlusSetPenEndCap(void* pPen, int nCap);
void GdiPlusSetPenLineJoin(void* pPen, int nJoin);
void GdiPlusSetPenStartCap(void* pPen, int nCap);
void GdiPlusSetPixelOffsetMode(void* pGraphics, int nMode);

// Shapes, fills, frames and paths anti-aliased through GDI+; text, fonts,
// clipping and the viewport are the GDI base's. Every operation falls back
// to the GDI one when no graphics can be made.
class CKitMarkupGdiPlusDeviceContext : public CKitMarkupDeviceContext {
public:
    using CKitMarkupDeviceContext::CKitMarkupDeviceContext;
    void DrawEllipse(const MarkupRect& rc, const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill) override;
    void FillFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush, const CKitMarkupThickness* pThickness) override;
    void FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush) override;
    void DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke) override;
    void Polyline(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke) override;
    void Polygon(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke,
                 CKitMarkupBrush* pFill) override;
    void DrawPath(const MarkupPathPoints* pPath, const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill) override;
    // A graphics over the output DC (page unit pixel, high quality, half
    // pixel offset), or null when GDI+ is not started.
    virtual void* GetGraphics();
    virtual void ReleaseGraphics(void* pGraphics);

    void* CreateGdiPlusBrush(CKitMarkupBrush* pBrush, const MarkupRect& rc);
    void* CreateGdiPlusPen(const MarkupStrokeStyle* pStroke, const MarkupRect& rc);
    static MarkupRect GetPointsBounds(const MarkupPointI* pPoints, int nCount);
};
