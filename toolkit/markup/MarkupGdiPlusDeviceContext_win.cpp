// MarkupGdiPlusDeviceContext_win.cpp: the GDI+ markup device context: the
// GDI+ flat API loaded from GdiPlus.dll at run time into one process-wide
// table (each entry looked up by name on first use), and anti-aliased
// ellipses, fills, frames, lines, polygons and paths drawn through it, with
// the GDI device context as the fallback when GDI+ cannot give a graphics.
#include "toolkit/markup/MarkupGdiPlus.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "toolkit/markup/MarkupBrushes.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

// Draws markup shapes through GDI+ entry points found by their position in this name list, whose
// order must match EntryIndex, or an address would be cast to another function's signature.
// StartMarkupGdiPlus has to run first, because GetGraphics gives nothing until startup has left a
// token in the shared table. A drawing method then makes a graphics, sets smoothing and pixel
// offset, builds temporary brushes and pens from the markup objects, draws, and deletes what it
// made. A missing entry or an object that could not be built skips that step without an error.
const char* const kEntryNames[GdiPlusApi::kEntryCount] = {
    "GdiplusStartup",      "GdiplusShutdown",     "GdipSetPixelOffsetMode", "GdipSetPageUnit",
    "GdipSetSmoothingMode", "GdipSetLinePresetBlend", "GdipCreateFromHDC2",  "GdipCreateFromHDC",
    "GdipCreatePath2",     "GdipCreateSolidFill", "GdipCreateLineBrush",    "GdipCreatePen1",
    "GdipCreatePen2",      "GdipDeleteGraphics",  "GdipDeleteBrush",        "GdipDeletePen",
    "GdipDeletePath",      "GdipDrawEllipse",     "GdipDrawLinesI",         "GdipDrawPolygonI",
    "GdipDrawPath",        "GdipDrawLineI",       "GdipFillEllipse",        "GdipFillPolygonI",
    "GdipFillRectangleI",  "GdipFillPath",        "GdipSetPenDashArray",    "GdipSetPenLineJoin",
    "GdipSetPenStartCap",  "GdipSetPenEndCap"};

// While set, this replaces both the library load in Startup and the name lookup in Resolve. Slots
// already filled keep their old address until Startup clears the table for a new first user.
GdiPlusApi::Resolver g_pfnResolver = nullptr;

// Passed by address to GdiplusStartup, so field order and types must keep the layout that function
// reads.
struct StartupInput {
    UINT32 GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};

// Two floats in the layout of the GDI+ point; DrawPath also reinterprets the markup path's points
// as an array of these.
struct PointF {
    float X, Y;
};

using Status = int;
using Ptr = void*;

// The entry point of the index, typed as F (null when missing).
template <class F>
F Entry(GdiPlusApi::EntryIndex index) {
    // The cast is unchecked: F has to repeat the export's exact parameters and the WINAPI
    // convention, or a 32-bit call would corrupt the stack.
    return reinterpret_cast<F>(GdiPlusApi::Instance().Resolve(index));
}

// 0xAABBGGRR (markup) to 0xAARRGGBB (GDI+).
uint32_t ToArgb(uint32_t color) {
    // Alpha and green stay in place while the lowest byte and the third byte trade places:
    // 0x80332211 becomes 0x80112233.
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

// The flag is separate from the result because 0 is also a valid colour value; callers create no
// brush or pen when it comes back false.
uint32_t BrushColor(CKitMarkupSolidColorBrush* pBrush, bool& bHasColor) {
    auto* pColor = MarkupCast<CKitMarkupColor>(pBrush->GetColorValue());
    bHasColor = pColor != nullptr;
    return pColor ? pColor->GetValue() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

GdiPlusApi& GdiPlusApi::Instance() {
    static GdiPlusApi api;
    return api;
}

void GdiPlusApi::SetResolver(Resolver pfnResolver) { g_pfnResolver = pfnResolver; }

// A found address is kept in its slot, while a failed lookup leaves null and is tried again on the
// next call. Callers must therefore test the result each time.
void* GdiPlusApi::Resolve(EntryIndex index) {
    if (m_slots[index]) return m_slots[index];
    if (g_pfnResolver) {
        m_slots[index] = g_pfnResolver(kEntryNames[index]);
    } else if (m_hModule) {
        m_slots[index] = reinterpret_cast<void*>(::GetProcAddress(m_hModule, kEntryNames[index]));
    }
    return m_slots[index];
}

// Counts users, so true and false calls must pair up. The count goes up even when loading or
// starting fails; the token then stays 0, and later users do not retry until the count has fallen
// back to 0.
void GdiPlusApi::Startup(bool bStart) {
    if (bStart) {
        if (++m_nRefCount != 1) return;
        // The resolver may have changed since the last shutdown, so no address from an earlier run
        // may survive. This must come before the kStartup lookup below, which fills a slot again.
        std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
        if (!g_pfnResolver) m_hModule = ::LoadLibraryW(L"GdiPlus.dll");
        if (!m_hModule && !g_pfnResolver) return;
        using Fn = Status(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
        StartupInput input = {1, nullptr, FALSE, FALSE};
        ULONG_PTR token = 0;
        // Status 0 is success. The token is stored just in that case, since a nonzero token is
        // what GetGraphics takes as proof that GDI+ is running.
        if (auto pfn = Entry<Fn>(kStartup); pfn && pfn(&token, &input, nullptr) == 0) m_token = token;
        return;
    }
    // A surplus stop call is ignored, so the count cannot go negative and spoil the next start.
    if (m_nRefCount <= 0) return;
    if (--m_nRefCount != 0) return;
    using Fn = void(WINAPI*)(ULONG_PTR);
    // Shutdown has to come before FreeLibrary, because the function being called lives in that
    // library. It is skipped when startup gave no token.
    if (m_token) {
        if (auto pfn = Entry<Fn>(kShutdown)) pfn(m_token);
    }
    if (m_hModule) ::FreeLibrary(m_hModule);
    // The cached addresses point into a library that may now be unmapped, so they are dropped
    // together with the module handle.
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    m_hModule = nullptr;
    m_token = 0;
}

void StartMarkupGdiPlus(bool bStart) { GdiPlusApi::Instance().Startup(bStart); }

void GdiPlusDeleteBrush(void* pBrush) {
    // A null brush is ignored, so a caller may pass on the result of a failed create.
    if (auto pfn = Entry<Status(WINAPI*)(Ptr)>(GdiPlusApi::kDeleteBrush); pfn && pBrush) pfn(pBrush);
}
void GdiPlusDeletePen(void* pPen) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr)>(GdiPlusApi::kDeletePen); pfn && pPen) pfn(pPen);
}
void GdiPlusDrawPath(void* pGraphics, void* pPen, void* pPath) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, Ptr)>(GdiPlusApi::kDrawPath)) pfn(pGraphics, pPen, pPath);
}
void GdiPlusFillPath(void* pGraphics, void* pBrush, void* pPath) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, Ptr)>(GdiPlusApi::kFillPath)) pfn(pGraphics, pBrush, pPath);
}
void GdiPlusSetPenDashArray(void* pPen, const float* pDashes, int nCount) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, const float*, INT)>(GdiPlusApi::kSetPenDashArray)) pfn(pPen, pDashes, nCount);
}
void GdiPlusSetPenEndCap(void* pPen, int nCap) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetPenEndCap)) pfn(pPen, nCap);
}
void GdiPlusSetPenLineJoin(void* pPen, int nJoin) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetPenLineJoin)) pfn(pPen, nJoin);
}
void GdiPlusSetPenStartCap(void* pPen, int nCap) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetPenStartCap)) pfn(pPen, nCap);
}
void GdiPlusSetPixelOffsetMode(void* pGraphics, int nMode) {
    // The mode stays on the graphics until it is set again, which is why methods that both fill
    // and stroke set it before each of the two.
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetPixelOffsetMode)) pfn(pGraphics, nMode);
}

namespace {

void SetSmoothing(void* pGraphics, int nMode) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetSmoothingMode)) pfn(pGraphics, nMode);
}

// Half offset for even thicknesses, default for odd ones: one-pixel lines
// fall on pixel centres.
void SetOffsetByParity(void* pGraphics, int nThickness) {
    // Thickness 2 gives mode 4, thickness 1 or 3 gives mode 0; a thickness of 0 counts as even.
    GdiPlusSetPixelOffsetMode(pGraphics, nThickness % 2 == 0 ? 4 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The device context

CKitMarkupDeviceContext* CreateMarkupGdiPlusDeviceContext(HDC hDC, HDC hAttribDC) {
    // Creation succeeds whether or not GDI+ is started, since that is tested anew at each drawing
    // call. The caller receives the new object.
    return new CKitMarkupGdiPlusDeviceContext(hDC, hAttribDC);
}

// Makes a new graphics on each call, which the caller must hand to ReleaseGraphics. Null tells the
// drawing methods to use the base class instead.
void* CKitMarkupGdiPlusDeviceContext::GetGraphics() {
    if (!GdiPlusApi::Instance().GetToken()) return nullptr;
    void* pGraphics = nullptr;
    if (m_hDC == m_hAttribDC) {
        if (auto pfn = Entry<Status(WINAPI*)(HDC, Ptr*)>(GdiPlusApi::kCreateFromHDC)) pfn(m_hDC, &pGraphics);
    } else if (auto pfn = Entry<Status(WINAPI*)(HDC, HANDLE, Ptr*)>(GdiPlusApi::kCreateFromHDC2)) {
        pfn(m_hDC, m_hAttribDC, &pGraphics);
    }
    // The pointer is still null when the entry is missing or when creation failed, so one test
    // covers both.
    if (!pGraphics) return nullptr;
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, int)>(GdiPlusApi::kSetPageUnit)) pfn(pGraphics, 2);
    SetSmoothing(pGraphics, 2);
    GdiPlusSetPixelOffsetMode(pGraphics, 4);
    return pGraphics;
}

void CKitMarkupGdiPlusDeviceContext::ReleaseGraphics(void* pGraphics) {
    if (auto pfn = Entry<Status(WINAPI*)(Ptr)>(GdiPlusApi::kDeleteGraphics); pfn && pGraphics) pfn(pGraphics);
}

// Builds a new GDI+ brush that the caller frees with GdiPlusDeleteBrush. Null comes back for a
// solid brush without a colour, a gradient without stops and a brush of another kind. The
// rectangle matters to gradients alone: it is the area their relative points are scaled to.
void* CKitMarkupGdiPlusDeviceContext::CreateGdiPlusBrush(CKitMarkupBrush* pBrush, const MarkupRect& rc) {
    void* pResult = nullptr;
    if (auto* pSolid = MarkupCast<CKitMarkupSolidColorBrush>(pBrush)) {
        bool bHasColor = false;
        uint32_t color = BrushColor(pSolid, bHasColor);
        if (!bHasColor) return nullptr;
        if (auto pfn = Entry<Status(WINAPI*)(uint32_t, Ptr*)>(GdiPlusApi::kCreateSolidFill)) pfn(ToArgb(color), &pResult);
        return pResult;
    }
    auto* pGradient = MarkupCast<CKitMarkupLinearGradientBrush>(pBrush);
    if (!pGradient) return nullptr;
    std::vector<MarkupGradientStopRecord> stops = SortGradientStops(pGradient);
    if (stops.empty()) return nullptr;
    const CKitMarkupPoint start = pGradient->GetStartPoint(), end = pGradient->GetEndPoint();
    const float w = static_cast<float>(rc.Width()), h = static_cast<float>(rc.Height());
    // Start and end are fractions of the rectangle. For a rectangle from (10, 20) to (110, 70),
    // start (0, 0) and end (1, 0.5) become the points (10, 20) and (110, 45).
    const PointF p1{static_cast<float>(rc.left) + w * static_cast<float>(start.X),
                    static_cast<float>(rc.top) + h * static_cast<float>(start.Y)};
    const PointF p2{static_cast<float>(rc.left) + w * static_cast<float>(end.X),
                    static_cast<float>(rc.top) + h * static_cast<float>(end.Y)};
    auto argbOf = [](const MarkupGradientStopRecord& s) {
        return (static_cast<uint32_t>(s.reserved) << 24) | (static_cast<uint32_t>(s.red) << 16) |
               (static_cast<uint32_t>(s.green) << 8) | s.blue;
    };
    auto pfnCreate = Entry<Status(WINAPI*)(const PointF*, const PointF*, uint32_t, uint32_t, int, Ptr*)>(
        GdiPlusApi::kCreateLineBrush);
    if (!pfnCreate) return nullptr;
    // The two end colours are a first setting; if the preset blend below cannot be applied, the
    // brush still runs from the first stop's colour to the last one's.
    pfnCreate(&p1, &p2, argbOf(stops.front()), argbOf(stops.back()), 3, &pResult);
    if (!pResult) return nullptr;
    // GDI+ wants blend positions that begin at 0 and end at 1, so the first and last colours are
    // repeated there. Stops at 0.25 and 0.75 give the positions 0, 0.25, 0.75, 1, and the outer
    // quarters are plain colour.
    std::vector<uint32_t> colors{argbOf(stops.front())};
    std::vector<float> positions{0};
    for (const MarkupGradientStopRecord& s : stops) {
        colors.push_back(argbOf(s));
        positions.push_back(static_cast<float>(s.offset));
    }
    colors.push_back(argbOf(stops.back()));
    positions.push_back(1);
    if (auto pfn = Entry<Status(WINAPI*)(Ptr, const uint32_t*, const float*, INT)>(GdiPlusApi::kSetLinePresetBlend)) {
        pfn(pResult, colors.data(), positions.data(), static_cast<INT>(colors.size()));
    }
    return pResult;
}

// Builds a new pen that the caller frees with GdiPlusDeletePen; without a stroke, a stroke brush
// or a colour it returns null and the outline is skipped. The thickness is passed on unchecked, so
// a caller that wants no outline at 0 must test for that itself.
void* CKitMarkupGdiPlusDeviceContext::CreateGdiPlusPen(const MarkupStrokeStyle* pStroke, const MarkupRect& rc) {
    if (!pStroke || !pStroke->pBrush) return nullptr;
    void* pPen = nullptr;
    const float width = static_cast<float>(pStroke->nThickness);
    if (auto* pSolid = MarkupCast<CKitMarkupSolidColorBrush>(pStroke->pBrush)) {
        bool bHasColor = false;
        uint32_t color = BrushColor(pSolid, bHasColor);
        if (!bHasColor) return nullptr;
        if (auto pfn = Entry<Status(WINAPI*)(uint32_t, float, int, Ptr*)>(GdiPlusApi::kCreatePen1)) {
            pfn(ToArgb(color), width, 0, &pPen);
        }
    } else {
        void* pBrush = CreateGdiPlusBrush(pStroke->pBrush, rc);
        if (!pBrush) return nullptr;
        if (auto pfn = Entry<Status(WINAPI*)(Ptr, float, int, Ptr*)>(GdiPlusApi::kCreatePen2)) pfn(pBrush, width, 0, &pPen);
        // The brush was needed just to create the pen and is deleted whether or not that worked.
        GdiPlusDeleteBrush(pBrush);
    }
    if (!pPen) return nullptr;
    if (CKitMarkupDoubleCollection* pDashes = pStroke->pDashArray) {
        std::vector<float> dashes;
        for (int i = 0; i < pDashes->GetCount(); ++i) dashes.push_back(pDashes->GetAt(i));
        // Dash values alternate between dash and gap, so a single value is doubled to serve as
        // both: {3} becomes {3, 3}. An empty collection leaves the line solid.
        if (dashes.size() == 1) dashes.push_back(dashes[0]);
        if (!dashes.empty()) GdiPlusSetPenDashArray(pPen, dashes.data(), static_cast<int>(dashes.size()));
    }
    // A join or cap of 0 leaves the new pen's own setting untouched.
    if (pStroke->nLineJoin) GdiPlusSetPenLineJoin(pPen, pStroke->nLineJoin);
    if (pStroke->nStartCap) GdiPlusSetPenStartCap(pPen, pStroke->nStartCap);
    if (pStroke->nEndCap) GdiPlusSetPenEndCap(pPen, pStroke->nEndCap);
    return pPen;
}

// Starts from an inverted rectangle so that the first point replaces all four sides. Points (2, 3)
// and (10, 7) give 2, 3, 10, 7. With no points the inverted rectangle itself is returned, so
// callers should pass at least one.
MarkupRect CKitMarkupGdiPlusDeviceContext::GetPointsBounds(const MarkupPointI* pPoints, int nCount) {
    MarkupRect rc{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
    for (int i = 0; i < nCount; ++i) {
        rc.left = std::min(rc.left, pPoints[i].x), rc.top = std::min(rc.top, pPoints[i].y);
        rc.right = std::max(rc.right, pPoints[i].x), rc.bottom = std::max(rc.bottom, pPoints[i].y);
    }
    return rc;
}

void CKitMarkupGdiPlusDeviceContext::DrawEllipse(const MarkupRect& rc, const MarkupStrokeStyle* pStroke,
                                                 CKitMarkupBrush* pFill) {
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::DrawEllipse(rc, pStroke, pFill);
        return;
    }
    // GetGraphics is virtual, so the modes the ellipse depends on are set again here.
    SetSmoothing(g, 2);
    GdiPlusSetPixelOffsetMode(g, 4);
    // A missing stroke or a negative thickness counts as 0, and the ellipse then fills the whole
    // rectangle.
    const int t = std::max(0, pStroke ? pStroke->nThickness : 0);
    // The shape is inset by half the thickness because a pen draws centred on its line. In a 20 by
    // 10 rectangle at the origin, thickness 2 gives x 1, y 1, width 18, height 8, and the stroke's
    // outer edge touches the rectangle.
    const float x = static_cast<float>(rc.left) + t / 2.0f, y = static_cast<float>(rc.top) + t / 2.0f;
    const float w = static_cast<float>(rc.Width() - t), h = static_cast<float>(rc.Height() - t);
    if (pFill) {
        // The brush is scaled to the full rectangle, not the inset one, so a gradient's position
        // does not shift with the thickness.
        if (void* pBrush = CreateGdiPlusBrush(pFill, rc)) {
            if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, float, float, float, float)>(GdiPlusApi::kFillEllipse)) {
                pfn(g, pBrush, x, y, w, h);
            }
            GdiPlusDeleteBrush(pBrush);
        }
    }
    // Drawn after the fill, which reaches to the middle of the stroke and would otherwise cover
    // its inner half.
    if (t > 0) {
        if (void* pPen = CreateGdiPlusPen(pStroke, rc)) {
            if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, float, float, float, float)>(GdiPlusApi::kDrawEllipse)) {
                pfn(g, pPen, x, y, w, h);
            }
            GdiPlusDeletePen(pPen);
        }
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush) {
    // An opaque colour on straight pixel edges needs neither blending nor anti-aliasing, so plain
    // GDI does it without creating a graphics.
    if (IsOpaqueSolidBrush(pBrush) && m_hDC) {
        CKitMarkupDeviceContext::FillRectangle(rc, pBrush);
        return;
    }
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::FillRectangle(rc, pBrush);
        return;
    }
    // If the brush cannot be made nothing is painted; the GDI fallback is taken just for a missing
    // graphics.
    if (void* pGpBrush = CreateGdiPlusBrush(pBrush, rc)) {
        SetSmoothing(g, 1);
        GdiPlusSetPixelOffsetMode(g, 4);
        if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, INT, INT, INT, INT)>(GdiPlusApi::kFillRectangleI)) {
            pfn(g, pGpBrush, rc.left, rc.top, rc.Width(), rc.Height());
        }
        GdiPlusDeleteBrush(pGpBrush);
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::FillFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush,
                                               const CKitMarkupThickness* pThickness) {
    // The null test belongs here because the code below reads the four sides from pThickness.
    if ((IsOpaqueSolidBrush(pBrush) && m_hDC) || !pThickness) {
        CKitMarkupDeviceContext::FillFrame(rc, pBrush, pThickness);
        return;
    }
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::FillFrame(rc, pBrush, pThickness);
        return;
    }
    SetSmoothing(g, 1);
    // One brush scaled to the outer rectangle serves the four strips, so a gradient runs on
    // unbroken from side to side.
    if (void* pGpBrush = CreateGdiPlusBrush(pBrush, rc)) {
        auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, INT, INT, INT, INT)>(GdiPlusApi::kFillRectangleI);
        const int l = pThickness->left, t = pThickness->top, r = pThickness->right, b = pThickness->bottom;
        const int w = rc.Width(), h = rc.Height();
        if (pfn) {
            // Left and right take the full height, top and bottom just the width between them, so
            // no corner is painted twice and a translucent colour stays even. A 100 by 50 frame of
            // thickness 5 has side strips 5 by 50 and top and bottom strips 90 by 5.
            if (l > 0) pfn(g, pGpBrush, rc.left, rc.top, l, h);
            if (r > 0) pfn(g, pGpBrush, rc.right - r, rc.top, r, h);
            if (t > 0) pfn(g, pGpBrush, rc.left + l, rc.top, w - l - r, t);
            if (b > 0) pfn(g, pGpBrush, rc.left + l, rc.bottom - b, w - l - r, b);
        }
        GdiPlusDeleteBrush(pGpBrush);
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke) {
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::DrawLine(x1, y1, x2, y2, pStroke);
        return;
    }
    // Horizontal and vertical lines use mode 1, as the straight-edged fills do; slanted ones need
    // the smoothing of mode 2.
    SetSmoothing(g, x1 == x2 || y1 == y2 ? 1 : 2);
    // Without a stroke the value 1 merely picks an offset, since no pen is created and nothing is
    // drawn.
    SetOffsetByParity(g, pStroke ? pStroke->nThickness : 1);
    // The rectangle runs from the first point to the second and is not sorted, so left may exceed
    // right for a line drawn leftwards.
    if (void* pPen = CreateGdiPlusPen(pStroke, {x1, y1, x2, y2})) {
        if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, INT, INT, INT, INT)>(GdiPlusApi::kDrawLineI)) {
            pfn(g, pPen, x1, y1, x2, y2);
        }
        GdiPlusDeletePen(pPen);
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::Polyline(const MarkupPointI* pPoints, int nCount,
                                              const MarkupStrokeStyle* pStroke) {
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::Polyline(pPoints, nCount, pStroke);
        return;
    }
    SetSmoothing(g, 2);
    SetOffsetByParity(g, pStroke ? pStroke->nThickness : 1);
    if (void* pPen = CreateGdiPlusPen(pStroke, GetPointsBounds(pPoints, nCount))) {
        if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, const POINT*, INT)>(GdiPlusApi::kDrawLinesI)) {
            // The cast relies on MarkupPointI being laid out like POINT, two 32-bit integers with
            // x first.
            pfn(g, pPen, reinterpret_cast<const POINT*>(pPoints), nCount);
        }
        GdiPlusDeletePen(pPen);
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::Polygon(const MarkupPointI* pPoints, int nCount,
                                             const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill) {
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::Polygon(pPoints, nCount, pStroke, pFill);
        return;
    }
    SetSmoothing(g, 2);
    const MarkupRect bounds = GetPointsBounds(pPoints, nCount);
    if (pFill) {
        if (void* pBrush = CreateGdiPlusBrush(pFill, bounds)) {
            // Fill and outline need different offsets: with thickness 1 the area is filled in mode
            // 4, then the outline is drawn in mode 0.
            GdiPlusSetPixelOffsetMode(g, 4);
            if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, const POINT*, INT, int)>(GdiPlusApi::kFillPolygonI)) {
                pfn(g, pBrush, reinterpret_cast<const POINT*>(pPoints), nCount, 0);
            }
            GdiPlusDeleteBrush(pBrush);
        }
    }
    if (pStroke && pStroke->nThickness > 0) {
        if (void* pPen = CreateGdiPlusPen(pStroke, bounds)) {
            SetOffsetByParity(g, pStroke->nThickness);
            if (auto pfn = Entry<Status(WINAPI*)(Ptr, Ptr, const POINT*, INT)>(GdiPlusApi::kDrawPolygonI)) {
                pfn(g, pPen, reinterpret_cast<const POINT*>(pPoints), nCount);
            }
            GdiPlusDeletePen(pPen);
        }
    }
    ReleaseGraphics(g);
}

void CKitMarkupGdiPlusDeviceContext::DrawPath(const MarkupPathPoints* pPath, const MarkupStrokeStyle* pStroke,
                                              CKitMarkupBrush* pFill) {
    void* g = GetGraphics();
    if (!g) {
        CKitMarkupDeviceContext::DrawPath(pPath, pStroke, pFill);
        return;
    }
    SetSmoothing(g, 2);
    void* pGpPath = nullptr;
    // A null or empty path leaves pGpPath null, so nothing is drawn but the graphics is still
    // released.
    if (pPath && pPath->nCount > 0) {
        if (auto pfn = Entry<Status(WINAPI*)(const PointF*, const BYTE*, INT, int, Ptr*)>(GdiPlusApi::kCreatePath2)) {
            // GDI+ reads nCount points and nCount type bytes, so both arrays must have at least
            // that many entries.
            pfn(reinterpret_cast<const PointF*>(pPath->pPoints), pPath->pTypes, pPath->nCount, 0, &pGpPath);
        }
    }
    if (pGpPath) {
        if (pFill) {
            GdiPlusSetPixelOffsetMode(g, 4);
            if (void* pBrush = CreateGdiPlusBrush(pFill, pPath->rcBounds)) {
                GdiPlusFillPath(g, pBrush, pGpPath);
                GdiPlusDeleteBrush(pBrush);
            }
        }
        if (pStroke && pStroke->nThickness > 0) {
            // A nonzero hint carried by the path replaces the usual half offset, for the outline
            // but not for the fill above.
            GdiPlusSetPixelOffsetMode(g, pPath->nPixelOffsetHint ? pPath->nPixelOffsetHint : 4);
            if (void* pPen = CreateGdiPlusPen(pStroke, pPath->rcBounds)) {
                GdiPlusDrawPath(g, pPen, pGpPath);
                GdiPlusDeletePen(pPen);
            }
        }
        if (auto pfn = Entry<Status(WINAPI*)(Ptr)>(GdiPlusApi::kDeletePath)) pfn(pGpPath);
    }
    ReleaseGraphics(g);
}
