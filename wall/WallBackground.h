// WallBackground.h: CWallBackground, the wall view's background kept as one
// picture — the view's colour, the screens, the aligning grid and the wall's
// outline, everything under the windows — with the look it was drawn from,
// or owed when a paint at a new scale drew that look straight onto the view.
#pragma once

#include "platform/core/Geometry.h"
#include "wall/DrawScreenObj.h"
#include "wall/WallCanvas.h"

#include <windows.h>

#include <string>
#include <vector>

// What a screen shows on the background.
struct WallScreenLook {
    // The screen's place in its wall's list.
    int index = -1;
    ScreenRectF rect;
    int rotation = 0, selected = 0, noOutput = 0, outputPort = 0;
    std::wstring name, port;
    bool operator==(const WallScreenLook&) const = default;
};

// Everything the background is drawn from: the part of the view it covers
// (the scroll position and the client size), the interface language (the
// screens' texts), the aligning grid and the screens drawn, in order.
struct WallBackgroundLook {
    CRect visible;
    LANGID language = 0;
    bool grid = false;
    CRect gridArea;
    int columns = 0, rows = 0;
    std::vector<WallScreenLook> screens;
    bool operator==(const WallBackgroundLook&) const = default;
};

// A paint copies the kept picture where it paints instead of drawing the
// screens and the grid again: a drag step or a repaint of a busy wall then
// draws only the faces. The picture is drawn again when the look gathered
// for a paint differs from the one it was drawn from (the layout, the
// scale, a scroll, a resize, a screen's look, the grid), compared rather
// than tracked as the members are set from many places. Where the look is
// the same moved (a resize that centres the wall again, a scroll), the
// picture is moved and only what newly shows is drawn.
class CWallBackground {
public:
    // The look to gather for this paint (the last one's, its strings and
    // list kept so that gathering makes nothing new).
    WallBackgroundLook& Next() { return m_next; }
    // Whether the picture shows the look gathered; if not, the gathered look
    // becomes the picture's and the picture must be drawn (DrawOn) again.
    bool Shows();
    // The same without taking the gathered look.
    bool Holds() const { return m_drawn && m_next == m_kept; }
    // Whether the gathered look is the picture's (or the owed look's) with
    // everything moved by "shift" (the wall placed elsewhere in the view),
    // the part of the view it covers aside: where the moved picture and the gathered look's part
    // meet, the moved picture shows the gathered look. A turned screen
    // (drawn smoothed, not known to show the same moved) does not hold.
    bool HoldsMoved(CPoint shift) const;
    // For a gathered look that HoldsMoved: the picture is moved by "shift"
    // to the gathered look's part of the view and the look taken; "parts"
    // gets where nothing of it showed before (to be drawn through DrawOn,
    // then Drawn). False when the picture cannot be made (then it is drawn
    // again whole at the next paint).
    bool Move(CPoint shift, std::vector<CRect>& parts);
    // The memory context of a picture of the look's size, origin at the
    // look's visible top-left corner in view coordinates; null when it
    // cannot be made (the paint then draws everything itself).
    HDC DrawOn();
    // The picture drawn (after DrawOn).
    void Drawn();
    const CWallPaintBuffer& Picture() const { return m_picture; }
    // The next paint draws the picture again.
    void Forget()
    {
        m_drawn = false;
        m_owed = false;
    }

    // A whole paint after a change of scale draws the background straight
    // onto the view, only where no face covers it: drawing the whole
    // picture and copying it out cost more than all the faces of a busy
    // wall. The picture is then owed: the look taken (Shows) is the one the
    // view shows, and the next paint that needs the picture draws it whole.
    // Whether the gathered look shows the screens at another size than the
    // picture's look (a zoom step); false where no screen is in both.
    bool Rescaled() const;
    // Whether a screen of the gathered look is turned (drawn smoothed
    // through GDI+, it is drawn only into the picture).
    bool Turns() const;
    // After Shows returned false: the look taken was drawn straight onto the view.
    void DrawnStraight() { m_owed = true; }
    // Whether the look taken was drawn straight onto the view only.
    bool Owed() const { return m_owed; }
    // Whether the gathered look is the one taken.
    bool Same() const { return m_next == m_kept; }

private:
    WallBackgroundLook m_kept, m_next;
    CWallPaintBuffer m_picture;
    bool m_drawn = false;
    bool m_owed = false;
};
