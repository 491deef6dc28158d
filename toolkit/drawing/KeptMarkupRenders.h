// KeptMarkupRenders.h: CKitKeptMarkupRenders, pictures of renders kept
// between drawings (the ribbon's markup, the native look's styled button
// backgrounds), each reused only while everything it was drawn from is the
// same. With the drawing services, below the command bars and the ribbon
// that both use it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/drawing/DibCanvas.h"

// A render blends its text's shapes over the pixels under its rectangle, with
// the system colours it names. A kept picture is keyed by the text, the
// rectangle's size and the pixels it was drawn over, and holds the system
// colours of the time: it is shown again only when all of them match, else
// the text is rendered afresh and kept. So a kept picture never
// outlives what it shows (a resize, a look, a colour or a state change all
// change one of those); it only saves rendering the same picture again.
// Only for texts that draw inside their rectangle, into memory DCs of 32-bit
// pictures without mirroring or a world transform (Draw answers FALSE for
// anything else).
class CKitKeptMarkupRenders {
public:
    using RenderFunction = std::function<void(HDC hDC, const RECT& rc)>;

    CKitKeptMarkupRenders() = default;
    ~CKitKeptMarkupRenders();
    CKitKeptMarkupRenders(const CKitKeptMarkupRenders&) = delete;
    CKitKeptMarkupRenders& operator=(const CKitKeptMarkupRenders&) = delete;

    // Draws the picture of strText over rc of hDC, from the kept one when it
    // matches, else by calling render on a copy of the pixels under rc (at
    // (0, 0, width, height)) and keeping the result. FALSE: nothing drawn,
    // the DC or the size cannot be kept; render directly.
    BOOL Draw(HDC hDC, const RECT& rc, const std::wstring& strText, const RenderFunction& render);
    // Lets every kept picture go.
    void Clear();
    int GetCount() const { return m_nKept; }
    // Draws that showed a kept picture, and renders made, since the start.
    int GetReuseCount() const { return m_nReused; }
    int GetRenderCount() const { return m_nRendered; }

private:
    struct CEntry {
        int cx = 0;
        int cy = 0;
        uint64_t hash = 0;            // of under
        std::vector<uint32_t> under;  // the pixels it was drawn over
        std::unique_ptr<CKitDibCanvas> picture;
    };
    static BOOL CanKeep(HDC hDC, int cx, int cy);
    BOOL PrepareScratch(HDC hDC, int cx, int cy);
    void ReleaseScratch();
    BOOL SystemColorsChanged();

    std::unordered_map<std::wstring, std::vector<CEntry>> m_entries;  // by text
    int m_nKept = 0;
    size_t m_nKeptPixels = 0;
    // Grown to the largest render: the pixels under it, read, and the
    // bitmap it is rendered on, like the DC's own.
    std::unique_ptr<CKitDibCanvas> m_pUnder;
    HDC m_hScratchDC = nullptr;
    HBITMAP m_hScratch = nullptr;
    HGDIOBJ m_hOldScratch = nullptr;
    std::vector<COLORREF> m_sysColors;         // those the kept pictures show
    int m_nReused = 0;
    int m_nRendered = 0;
};
