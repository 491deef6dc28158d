// AuxData.h: CKitAuxData, the toolkit's process-wide cache of system fonts,
// cursors, colours and metrics, built once on first use; the list, header
// and edit controls take their normal and bold fonts from it.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/GdiObject.h"

class CKitAuxData {
public:
    static CKitAuxData& AFXAPI Instance();

    CKitAuxData();
    virtual ~CKitAuxData();
    CKitAuxData(const CKitAuxData&) = delete;
    CKitAuxData& operator=(const CKitAuxData&) = delete;

    // Rebuilds colours, metrics, cursors and fonts from the system.
    void UpdateSysColors();
    void UpdateSysMetrics();
    void LoadSysCursors();
    void LoadSysFonts();
    // The face the vertical fonts use for a menu font of this face.
    static CString AFXAPI VerticalFace(LPCWSTR lpszMenuFace);

    // Colours (from the colour manager, in this order): 15, 16, 21, 20, 22,
    // 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19, then 30 to 49.
    COLORREF m_colors[40];
    // Cursors: drag, drag-copy, no-drop, hand, split horizontal, split
    // vertical, size-all.
    HCURSOR m_hcurDragMove, m_hcurDragCopy, m_hcurDragNone, m_hcurHand, m_hcurVSplitBar, m_hcurHSplitBar,
        m_hcurMove;
    int cxSmIcon, cySmIcon, cxSize, cySize, cxHThumb, cyVThumb, cyMenuItem;
    CFont font, fontBold, fontULine, fontVert, fontVertBold, fontIconTitle, fontIconTitleBold, fontMarlettIcon,
        fontStatus, fontSmCaption;
    BOOL bWin95, bWin98, bWinNT4, bWin2K, bWinXP;
    DWORD nComCtlVersion;

protected:
    // Creates a font from a LOGFONT, replacing only the given fields.
    static BOOL CreateFont(CFont& font, const LOGFONT& source, LONG nWeight = -1, BYTE bUnderline = 0xFF,
        LONG nOrientation = -1, LONG nEscapement = -1);
};
