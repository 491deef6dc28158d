// DrawScreenObj.h: CDrawScreenObj, one screen (one output) of a wall — its
// number, output port, caption, rectangles on the wall and on the view and
// its rotation — and "SOPS", the command that tells the processor a screen's
// output and rectangle, and its painting on the wall view or alone on a
// device context.
#pragma once

#include "link/CommandRecords.h"
#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"

#include <windows.h>

class CDrawWndPage;
class CWallCanvas;
namespace Gdiplus {
class Graphics;
}

// Rectangles as x, y, width, height (the drawing takes them as GDI+ rects).
struct ScreenRectF {
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const ScreenRectF&) const = default;
};
struct ScreenRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

class CDrawScreenObj : public CCmdTarget {
public:
    explicit CDrawScreenObj(CDrawWndPage* page);
    ~CDrawScreenObj() override;
    CDrawScreenObj(const CDrawScreenObj&) = delete;
    CDrawScreenObj& operator=(const CDrawScreenObj&) = delete;

    // The screen alone on a device context, with the language file's
    // captions: the no-output shade, the selection frame and the two text
    // lines, unturned, nothing at all when it lies off the view. The wall's
    // own painting uses DrawScreen and DrawOutline instead.
    virtual void Draw(HDC dc);
    // The screen's menu (the wall's active area) at the cursor.
    virtual void OnContextMenu(int x, int y);
    // The same menu opened at a screen point (the keyboard's, at the screen).
    void ShowContextMenuAt(POINT screen);
    virtual void Select(int x, int y);
    // A chosen menu command: ID_ACTIVE_AREA_DIALOG the active-area dialog
    // (by the view), ID_ACTIVE_AREA_RESET the wall's active area reset on
    // the processor.
    void OnContextCommand(UINT command);

    void SetNumber(int value) { number = value; }
    void SetSelected(int flag) { selected = flag; }
    void SetOutPort(int port);
    void SetName(LPCWSTR text);
    void SetViewRectF(float x, float y, float width, float height);
    void SetWallRect(int x, int y, int width, int height);
    void SetRotation(int degrees) { rotation = degrees; }
    ScreenRect GetRect() const { return wallRect; }
    int GetScreenIndex() const { return number; }
    // The page's painting of the screen: its face turned by the rotation
    // about its centre, then its outline (never turned).
    void DrawScreen(CWallCanvas& canvas);
    void DrawOutline(CWallCanvas& canvas);
    // The second text line: the output port's name, or that there is none.
    CString OutputLine() const;
    // The view rectangle from the wall rectangle and the page's scale and origin.
    void UpdateViewRect();
    // "SOPS" with number, wall letter, output (0 for none), x, y, right - 1,
    // bottom - 1: 0 on "RTOK", -1 otherwise.
    int SendScreenParams();
    // The record "SOPS" sends for this screen.
    tagSpliceScreen ScreenParams() const;
    // The view rectangle as integers (truncated), as the load check compares it.
    RECT GetViewRectInt() const;

    CDrawWndPage* page;
    int number;
    int outputPort;
    int selected;
    int noOutput;
    WCHAR name[64];
    ScreenRectF viewRect;
    ScreenRect wallRect;
    int rotation;

private:
    // The face of a screen whose rotation is not a multiple of 360 degrees.
    void DrawTurnedScreen(Gdiplus::Graphics& g);
};
