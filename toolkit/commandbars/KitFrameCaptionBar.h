// KitFrameCaptionBar.h: CKitFrameCaptionBar, what the frame hook asks of a
// bar that draws the window's caption band itself (the ribbon, which lives
// above the command bars): whether it draws the caption now, how high the
// band is, its tab row for the glass, the edges beside the band, a fresh
// layout after the frame changed, and which of its parts lie on glass.
#pragma once
#include <windows.h>

class CDC;

class CKitFrameCaptionBar {
public:
    virtual ~CKitFrameCaptionBar() = default;

    // The bar is shown, docked at the top and shows its caption band.
    virtual BOOL IsFrameCaptionDrawn() const = 0;
    // The caption band's height, without the frame's border.
    virtual int GetFrameCaptionHeight() const = 0;
    // The tab row below the band (the glass covers it with a flat frame).
    virtual int GetFrameTabRowHeight() const = 0;
    // The 1-px edges beside the band, drawn into the frame's window DC.
    virtual void DrawFrameCaptionEdges(CDC* pDC) = 0;
    // The frame was recalculated: lay the band out again (the title, the
    // caption buttons).
    virtual void OnFrameRecalculated() = 0;
    // Whether a rectangle of the bar (client coordinates) lies on the
    // system's glass: the controls there draw their text and pictures for
    // glass. None by default.
    virtual BOOL IsRectOnFrameGlass(const RECT& rc) const
    {
        (void)rc;
        return FALSE;
    }
};
