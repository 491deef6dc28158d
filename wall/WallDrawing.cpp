// WallDrawing.cpp: the painting of the current wall with GDI+ — each screen's
// face and outline, the aligning grid lines, and each window's face (colour,
// title bar, frame, name and info lines, the lock shade, the title-bar
// buttons), or in live-video mode the placement of each window's video child.
// Fonts, solid brushes, pens, the string format and the button bitmaps are
// made once and kept; screens and windows that are off the view, and windows
// under 20 px, are skipped before anything is made for them.
#include "wall/DrawWndPage.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "wall/WallVideoServices.h"
#include "res/wall_view_ids.h"

#include <algorithm>
#include <gdiplus.h>
#include <map>
#include <memory>
#include <string>

namespace gp = Gdiplus;

namespace {

// GDI+ is started once, on first paint, and left running: shutting it down
// while the process ends can hang on its background thread.
bool StartWallGdiplus()
{
    static const bool started = [] {
        gp::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return gp::GdiplusStartup(&token, &input, nullptr) == gp::Ok;
    }();
    return started;
}

// 12-pixel regular fonts by face name, made on first use and kept.
gp::Font* CachedFont(const std::wstring& face)
{
    static std::map<std::wstring, std::unique_ptr<gp::Font>> fonts;
    auto found = fonts.find(face);
    if (found != fonts.end())
        return found->second.get();
    auto font = std::make_unique<gp::Font>(face.c_str(), 12.0f, gp::FontStyleRegular, gp::UnitPixel);
    if (font->GetLastStatus() != gp::Ok)
        font = std::make_unique<gp::Font>(L"Arial", 12.0f, gp::FontStyleRegular, gp::UnitPixel);
    return fonts.emplace(face, std::move(font)).first->second.get();
}

// Near alignment both ways, no trimming, no wrapping.
const gp::StringFormat* NearFormat()
{
    static gp::StringFormat* format = [] {
        auto* f = new gp::StringFormat();
        f->SetAlignment(gp::StringAlignmentNear);
        f->SetLineAlignment(gp::StringAlignmentNear);
        f->SetTrimming(gp::StringTrimmingNone);
        f->SetFormatFlags(gp::StringFormatFlagsNoWrap);
        return f;
    }();
    return format;
}

// Draws a text line in its box, cut to end at bottom; a box left without
// height is not drawn.
void DrawLine(gp::Graphics& g, const wchar_t* text, gp::Font* font, const gp::Brush& brush, gp::RectF box,
              float bottom)
{
    if (box.Y + box.Height > bottom)
        box.Height = bottom - box.Y;
    if (box.Height <= 0.000001f)
        return;
    g.DrawString(text, -1, font, box, NearFormat(), &brush);
}

// Solid brushes and 1-pixel pens by colour, made on first use and kept.
gp::SolidBrush* CachedBrush(const gp::Color& colour)
{
    static std::map<gp::ARGB, std::unique_ptr<gp::SolidBrush>> brushes;
    std::unique_ptr<gp::SolidBrush>& brush = brushes[colour.GetValue()];
    if (!brush)
        brush = std::make_unique<gp::SolidBrush>(colour);
    return brush.get();
}

gp::Pen* CachedPen(const gp::Color& colour, float width)
{
    static std::map<std::pair<gp::ARGB, float>, std::unique_ptr<gp::Pen>> pens;
    std::unique_ptr<gp::Pen>& pen = pens[{colour.GetValue(), width}];
    if (!pen)
        pen = std::make_unique<gp::Pen>(colour, width);
    return pen.get();
}

// The title-bar button pictures (resources 363 to 366), turned once into
// GDI+ bitmaps without palette; null when a resource is missing.
gp::Bitmap* ButtonBitmap(int resourceId)
{
    static std::map<int, std::unique_ptr<gp::Bitmap>> bitmaps;
    auto found = bitmaps.find(resourceId);
    if (found != bitmaps.end())
        return found->second.get();
    std::unique_ptr<gp::Bitmap> bitmap;
    if (HBITMAP handle = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId))) {
        bitmap.reset(gp::Bitmap::FromHBITMAP(handle, nullptr));
        ::DeleteObject(handle);
        if (bitmap && bitmap->GetLastStatus() != gp::Ok)
            bitmap.reset();
    }
    return bitmaps.emplace(resourceId, std::move(bitmap)).first->second.get();
}

void DrawButton(gp::Graphics& g, int resourceId, const CRect& button)
{
    if (button.IsRectEmpty())
        return;
    if (gp::Bitmap* bitmap = ButtonBitmap(resourceId))
        g.DrawImage(bitmap, gp::Rect(button.left, button.top, button.Width(), button.Height()));
}

// The screen texts, loaded once.
const CString& NoOutputText()
{
    static const CString text = [] {
        CString t;
        if (!t.LoadString(135))
            t = L"Output Port:None";
        return t;
    }();
    return text;
}

const CString& OutputLabelText()
{
    static const CString text = [] {
        CString t;
        if (!t.LoadString(136))
            t = L"output port";
        return t;
    }();
    return text;
}

gp::RectF ToRectF(const ScreenRectF& r)
{
    return gp::RectF(r.X, r.Y, r.Width, r.Height);
}

} // namespace

// ---- Screens

void CDrawScreenObj::DrawScreen(Gdiplus::Graphics& g)
{
    const gp::RectF rect = ToRectF(viewRect);
    // The turn about the centre comes before whatever the graphics already
    // carries (the scroll offset), which is put back at the end.
    gp::Matrix base;
    g.GetTransform(&base);
    const bool turned = rotation % 360 != 0;
    if (turned) {
        gp::Matrix turn;
        const float cx = rect.X + rect.Width / 2, cy = rect.Y + rect.Height / 2;
        turn.Translate(-cx, -cy, gp::MatrixOrderAppend);
        turn.Rotate(static_cast<float>(rotation), gp::MatrixOrderAppend);
        turn.Translate(cx, cy, gp::MatrixOrderAppend);
        turn.Multiply(&base, gp::MatrixOrderAppend);
        g.SetTransform(&turn);
    }

    g.FillRectangle(CachedBrush(gp::Color(255, 128, 128, 128)), rect);
    if (noOutput)
        g.FillRectangle(CachedBrush(gp::Color(200, 35, 35, 35)), rect);
    if (selected)
        g.DrawRectangle(CachedPen(gp::Color(255, 0, 0, 0), 5.0f), rect);
    gp::Font* font = CachedFont(L"SimSun");
    const gp::SolidBrush& black = *CachedBrush(gp::Color(255, 0, 0, 0));
    const float bottom = rect.Y + rect.Height;
    DrawLine(g, name, font, black, gp::RectF(rect.X + 5, rect.Y + 5, rect.Width - 5, 20), bottom);
    CString second;
    if (outputPort == -1) {
        second = NoOutputText();
    } else {
        LPCWSTR port = nullptr;
        if (COutputManager* outputs = GetOutputManager())
            port = outputs->GetPortNameByNumber(outputPort);
        second.Format(L"%s%s", static_cast<LPCWSTR>(OutputLabelText()), port ? port : L"");
    }
    DrawLine(g, second, font, black, gp::RectF(rect.X + 5, rect.Y + 20, rect.Width - 5, 20), bottom);
    if (turned)
        g.SetTransform(&base);
}

void CDrawScreenObj::DrawOutline(Gdiplus::Graphics& g)
{
    g.DrawRectangle(CachedPen(gp::Color(255, 10, 28, 155), 1.0f), ToRectF(viewRect));
}

// ---- Windows

void CDrawWndObj::DrawFace(Gdiplus::Graphics& g)
{
    if (!page || !page->IsRectVisible(viewRect) || viewRect.Width() < kMinWindowSize ||
        viewRect.Height() < kMinWindowSize)
        return;
    g.SetSmoothingMode(gp::SmoothingModeHighSpeed);
    const BYTE a = locked ? 100 : 255;
    const BYTE r = GetRValue(colour), gr = GetGValue(colour), b = GetBValue(colour);
    const gp::Rect rect(viewRect.left, viewRect.top, viewRect.Width(), viewRect.Height());

    g.FillRectangle(CachedBrush(gp::Color(a, r, gr, b)), rect);

    // The gradient spans the whole window; only the title bar is filled.
    const gp::Color top = selected ? gp::Color(a, 188, 188, 255) : gp::Color(a, 48, 48, 105);
    const gp::Color end = selected ? gp::Color(a, 188, 188, 205) : gp::Color(a, 48, 48, 65);
    gp::LinearGradientBrush title(gp::Point(viewRect.left, viewRect.top - 1),
                                  gp::Point(viewRect.left, viewRect.bottom + 1), top, end);
    g.FillRectangle(&title, gp::Rect(titleBar.left, titleBar.top, titleBar.Width(), titleBar.Height()));

    g.DrawRectangle(CachedPen(gp::Color(a, 114, 115, 153), 1.0f),
                    gp::Rect(viewRect.left, viewRect.top, viewRect.Width() - 1, viewRect.Height() - 1));

    gp::Font* font = CachedFont(std::wstring(static_cast<LPCWSTR>(captions[0])));
    const float bottom = static_cast<float>(viewRect.bottom);
    const gp::RectF nameBox(titleBar.left + 2.0f, titleBar.top + 1.0f, titleBar.Width() - 2.0f,
                            titleBar.Height() - 1.0f);
    DrawLine(g, name, font, *CachedBrush(gp::Color(a, 255, 250, 220)), nameBox, bottom);

    gp::Color infoColour(a, 0, 0, 0);
    if (r + gr < 128 || locked)
        infoColour = gp::Color(a, 240, 240, 240);
    else if (b > 192)
        infoColour = gp::Color(a, 64, 64, 0);
    const gp::SolidBrush& info = *CachedBrush(infoColour);
    LPCWSTR portName = nullptr;
    if (CInputManager* inputs = GetInputManager()) {
        const int index = inputs->FindIndexByNumber(source);
        if (index >= 0)
            portName = inputs->GetPortName(index, TRUE);
    }
    CString lines[5];
    lines[0].Format(L"%s%d", static_cast<LPCWSTR>(captions[2]), id);
    lines[1].Format(L"%s%s", static_cast<LPCWSTR>(captions[1]), portName ? portName : L"");
    lines[2].Format(L"%s%d", static_cast<LPCWSTR>(captions[3]), layer);
    lines[3].Format(L"%s<%d,%d>", static_cast<LPCWSTR>(captions[4]), wallRect.left, wallRect.top);
    lines[4].Format(L"%s<%d*%d>", static_cast<LPCWSTR>(captions[5]), wallRect.Width(), wallRect.Height());
    for (int k = 1; k <= 5; ++k) {
        gp::RectF box = nameBox;
        box.Y += 16.0f * k;
        DrawLine(g, lines[k - 1], font, info, box, bottom);
    }
    if (locked) {
        g.FillRectangle(CachedBrush(gp::Color(100, 110, 135, 90)), rect);
        return;
    }
    DrawButton(g, IDB_WALL_WINDOW_CLOSE, closeButton);
    DrawButton(g, IDB_WALL_WINDOW_RESTORE, restoreButton);
    DrawButton(g, IDB_WALL_WINDOW_MAXIMIZE, maximizeButton);
    DrawButton(g, IDB_WALL_WINDOW_FIT, fitButton);
}

void CDrawWndObj::Draw(Gdiplus::Graphics& g)
{
    if (!page || !page->IsRectVisible(viewRect) || viewRect.Width() < kMinWindowSize ||
        viewRect.Height() < kMinWindowSize)
        return;
    CInputManager* inputs = GetInputManager();
    displayAreaCount = inputs->GetDisplayAreaCount(source);
    if (displayAreaCount <= 0) {
        DrawFace(g);
        return;
    }
    if (GetWallVideoServices()->GetPreviewMode() != 1)
        return;
    if (!inputs->GetDisplayAreas(source) || !videoWnd || !::IsWindow(videoWnd))
        return;
    HWND insertAfter = HWND_TOP;
    if (CDrawWndObj* above = GetNextWindow())
        if (above->videoWnd && ::IsWindow(above->videoWnd))
            insertAfter = above->videoWnd;
    const CPoint scroll = page->GetView() ? page->GetView()->GetScrollPosition() : CPoint();
    ::SetWindowPos(videoWnd, insertAfter, titleBar.left - scroll.x, titleBar.top - scroll.y, titleBar.Width(),
                   viewRect.Height(), SWP_SHOWWINDOW);
    const int w = titleBar.Width(), h = viewRect.Height();
    auto place = [](HWND picture, int x, int y, int width, int height) {
        if (picture)
            ::MoveWindow(picture, x, y, width, height, TRUE);
    };
    if (splitType == 18) {
        place(pictures[0], 0, 0, static_cast<int>(w / 2.0), h);
        place(pictures[1], static_cast<int>(w / 2.0), 0, static_cast<int>(w / 2.0), h);
    } else if (splitType == 20 && pictures[0] && pictures[1] && pictures[2] && pictures[3]) {
        place(pictures[0], 0, 0, w / 4, h);
        place(pictures[1], w / 4 - 1, 0, static_cast<int>(w / 4.0 + 1), h);
        place(pictures[2], w / 2 - 1, 0, static_cast<int>(w / 4.0 + 1), h);
        place(pictures[3], 3 * w / 4 - 1, 0, static_cast<int>(w / 4.0 + 3), h);
    }
}

// ---- The wall

bool CDrawWndPage::StartGdiplus() { return StartWallGdiplus(); }

void CDrawWndPage::Draw(HDC dc)
{
    if (!dc || !StartWallGdiplus())
        return;
    gp::Graphics g(dc);
    Draw(g);
}

void CDrawWndPage::Draw(Gdiplus::Graphics& g)
{
    if (!StartWallGdiplus())
        return;
    const int wall = GetCurWall();
    CScreenArray* screenArray = GetScreenArray(wall);
    CWndArray* windowArray = GetWindowArray(wall);
    if (!screenArray || !windowArray)
        return;

    // A screen off the visible part draws nothing (a turned one is kept:
    // its picture may reach past its rectangle).
    const CRect visible = GetVisibleRect();
    const bool cull = !visible.IsRectEmpty();
    for (INT_PTR i = 0; i < screenArray->GetSize(); ++i) {
        CDrawScreenObj* screen = screenArray->GetAt(i);
        const ScreenRectF& r = screen->viewRect;
        if (cull && screen->rotation % 360 == 0 &&
            (r.X > visible.right || r.Y > visible.bottom || r.X + r.Width < visible.left ||
             r.Y + r.Height < visible.top))
            continue;
        screen->DrawScreen(g);
        screen->DrawOutline(g);
    }

    if (view && view->GetShowGridLines()) {
        const CRect area = HasActiveArea(wall) ? ActiveAreaView(wall) : drawRect;
        g.DrawRectangle(CachedPen(gp::Color(255, 0, 0, 0), 4.0f),
                        gp::Rect(area.left, area.top, area.Width(), area.Height()));
        gp::Pen dotted(gp::Color(255, 50, 28, 55), 1.0f);
        dotted.SetDashStyle(gp::DashStyleDot);
        const int rows = layout.alignLines2, columns = layout.alignLines1;
        // Only the visible stretch of each line is drawn: a dotted line is
        // drawn dot by dot, and a large wall's lines run far off the view.
        const float x0 = static_cast<float>(cull ? std::max(area.left, visible.left - 1) : area.left);
        const float x1 = static_cast<float>(cull ? std::min(area.right, visible.right + 1) : area.right);
        const float y0 = static_cast<float>(cull ? std::max(area.top, visible.top - 1) : area.top);
        const float y1 = static_cast<float>(cull ? std::min(area.bottom, visible.bottom + 1) : area.bottom);
        for (int i = 0; rows >= 1 && i <= rows; ++i) {
            const float y = area.top + static_cast<float>(i) * area.Height() / rows;
            if (y >= y0 - 1 && y <= y1 + 1 && x0 < x1)
                g.DrawLine(&dotted, x0, y, x1, y);
        }
        for (int j = 0; columns >= 1 && j <= columns; ++j) {
            const float x = area.left + static_cast<float>(j) * area.Width() / columns;
            if (x >= x0 - 1 && x <= x1 + 1 && y0 < y1)
                g.DrawLine(&dotted, x, y0, x, y1);
        }
    }

    // Modes 2 and 4 paint every window's face; otherwise windows with live
    // video place their video child instead.
    const int mode = GetWallVideoServices()->GetPreviewMode();
    const bool faces = mode == 2 || mode == 4;
    for (INT_PTR i = 0; i < windowArray->GetSize(); ++i) {
        if (faces)
            windowArray->GetAt(i)->DrawFace(g);
        else
            windowArray->GetAt(i)->Draw(g);
    }
}
