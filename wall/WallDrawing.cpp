// WallDrawing.cpp: the painting of the current wall — each screen's face
// and outline, the aligning grid lines, and each window's face (colour,
// title bar, frame, name and info lines, the lock shade, the title-bar
// buttons), or in live-video mode the placement of each window's video child;
// and a screen drawn alone on a device context (CDrawScreenObj::Draw). Opaque
// faces are drawn with GDI; GDI+ draws the half-transparent faces of
// locked windows and turned screens. Screens and windows off the view or
// off the part being painted, and windows under 20 px, are skipped before
// anything is drawn for them. Also what a whole repaint draws again over the
// view's kept paint (ChangedPart), the kept background moved with the wall,
// or drawn straight where no face covers it after a zoom step.
#include "wall/DrawWndPage.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "wall/WallCanvas.h"
#include "wall/WallVideoServices.h"
#include "wall/WindowFace.h"
#include "platform/core/Resources.h"
#include "res/wall_view_ids.h"

#include <algorithm>
#include <cmath>
#include <gdiplus.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// 12-pixel regular fonts by face name, made on first use and kept: at most
// kMaxKeptFonts (a window's first caption names its face, so the names are
// as many as the operator types); when full, the least recently used half is
// let go. A font returned is used before the next call.
constexpr size_t kMaxKeptFonts = 32;

gp::Font* CachedFont(const std::wstring& face)
{
    struct Kept {
        std::unique_ptr<gp::Font> font;
        unsigned long long used = 0;
    };
    static std::map<std::wstring, Kept> fonts;
    static unsigned long long clock = 0;
    auto found = fonts.find(face);
    if (found != fonts.end()) {
        found->second.used = ++clock;
        return found->second.font.get();
    }
    if (fonts.size() >= kMaxKeptFonts) {
        std::vector<unsigned long long> uses;
        for (const auto& entry : fonts)
            uses.push_back(entry.second.used);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        const unsigned long long median = uses[uses.size() / 2];
        for (auto it = fonts.begin(); it != fonts.end();)
            it = it->second.used < median ? fonts.erase(it) : std::next(it);
    }
    auto font = std::make_unique<gp::Font>(face.c_str(), 12.0f, gp::FontStyleRegular, gp::UnitPixel);
    if (font->GetLastStatus() != gp::Ok)
        font = std::make_unique<gp::Font>(L"Arial", 12.0f, gp::FontStyleRegular, gp::UnitPixel);
    Kept& kept = fonts[face];
    kept.font = std::move(font);
    kept.used = ++clock;
    return kept.font.get();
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

gp::Color ToPlus(const FaceColour& c) { return gp::Color(c.a, c.r, c.g, c.b); }

gp::RectF ToPlus(const FaceBox& b) { return gp::RectF(b.x, b.y, b.width, b.height); }

// The screen texts, loaded once per interface language (tests switch it
// within one process).
const CString& ScreenText(UINT id, LPCTSTR fallback)
{
    static std::map<std::pair<UINT, LANGID>, CString> texts;
    const auto key = std::make_pair(id, AfxGetUILanguage());
    auto found = texts.find(key);
    if (found == texts.end()) {
        CString t;
        if (!t.LoadString(id))
            t = fallback;
        found = texts.emplace(key, t).first;
    }
    return found->second;
}

const CString& NoOutputText() { return ScreenText(IDS_SCREEN_NO_OUTPUT_PORT, L"Output Port:None"); }

const CString& OutputLabelText() { return ScreenText(IDS_SCREEN_OUTPUT_PORT, L"output port"); }

gp::RectF ToRectF(const ScreenRectF& r)
{
    return gp::RectF(r.X, r.Y, r.Width, r.Height);
}

// A float rectangle's pixels (its coordinates are whole numbers in practice:
// the view rectangles come from MulDiv).
CRect ToPixels(const ScreenRectF& r)
{
    const int left = static_cast<int>(std::lround(r.X)), top = static_cast<int>(std::lround(r.Y));
    return CRect(left, top, left + static_cast<int>(std::lround(r.Width)), top + static_cast<int>(std::lround(r.Height)));
}

// A rectangle outlined by a pen of the given width centred on its edges
// (as GDI+ strokes, without anti-aliasing): the band from edge - width / 2
// to edge + (width - 1) / 2 + 1 on each side.
void CentredOutline(CWallCanvas& canvas, const CRect& r, int width, const FaceColour& colour)
{
    const int before = width / 2, after = width - before;
    canvas.Border(CRect(r.left - before, r.top - before, r.right + after, r.bottom + after), width, colour);
}

// Whether two rectangles share a pixel (edges that only touch do not).
bool RectsMeet(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Cuts "cut" out of the pieces (rectangles apart from each other), which
// stay apart; false when more than "limit" are left.
bool CutOut(std::vector<CRect>& pieces, const CRect& cut, size_t limit)
{
    // Kept from call to call: a paint cuts thousands of times.
    static std::vector<CRect> left;
    left.clear();
    for (const CRect& p : pieces)
        AreaOutside(p, cut, left);
    pieces.swap(left);
    return pieces.size() <= limit;
}

// The parts of "rect" (within the part painted) that none of covers[from..]
// hides; false when they are too many to be worth copying one by one.
bool ShownParts(const CRect& rect, const CWallCanvas& canvas, const std::vector<CRect>& covers, size_t from,
                std::vector<CRect>& pieces)
{
    pieces.clear();
    CRect start = rect;
    if (!canvas.PaintsWhole())
        start.IntersectRect(&rect, &canvas.Area());
    if (start.IsRectEmpty())
        return true;
    pieces.push_back(start);
    for (size_t j = from; j < covers.size() && !pieces.empty(); ++j) {
        const CRect& c = covers[j];
        if (c.IsRectEmpty() || !RectsMeet(c, start))
            continue;
        if (!CutOut(pieces, c, 32))
            return false;
    }
    return true;
}

// The parts of "area" that none of "covers" (empty ones ignored) covers:
// for each band between the covers' top and bottom edges, the stretches
// between the covers across the whole band.
void UncoveredParts(const CRect& area, const std::vector<CRect>& covers, std::vector<CRect>& parts)
{
    parts.clear();
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Kept from call to call, as the cutting's list is.
    static std::vector<const CRect*> meeting, active;
    static std::vector<int> edges;
    static std::vector<std::pair<int, int>> spans;
    meeting.clear();
    active.clear();
    edges.assign({area.top, area.bottom});
    for (const CRect& c : covers) {
        if (c.right <= c.left || c.bottom <= c.top || !RectsMeet(c, area))
            continue;
        meeting.push_back(&c);
        if (c.top > area.top)
            edges.push_back(c.top);
        if (c.bottom < area.bottom)
            edges.push_back(c.bottom);
    }
    if (meeting.empty()) {
        parts.push_back(area);
        return;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(meeting.begin(), meeting.end(), [](const CRect* a, const CRect* b) { return a->top < b->top; });
    size_t next = 0;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        // The covers across this band: every edge is one of the bands'.
        active.erase(std::remove_if(active.begin(), active.end(), [top](const CRect* c) { return c->bottom <= top; }),
                     active.end());
        for (; next < meeting.size() && meeting[next]->top <= top; ++next)
            active.push_back(meeting[next]);
        spans.clear();
        for (const CRect* c : active)
            spans.emplace_back(std::max(c->left, area.left), std::min(c->right, area.right));
        std::sort(spans.begin(), spans.end());
        int x = area.left;
        for (const auto& [left, right] : spans) {
            if (left > x)
                parts.push_back(CRect(x, top, left, bottom));
            x = std::max(x, right);
        }
        if (x < area.right)
            parts.push_back(CRect(x, top, area.right, bottom));
    }
}

// The view's colour over "area" but where an upright screen meeting it
// lies: the screens' faces are filled over it (opaque, to their pixel
// rectangles) when the background is drawn.
void FillAroundScreens(CWallCanvas& canvas, const CRect& area, const CScreenArray& screenArray)
{
    // Kept from call to call, as the cutting's lists are.
    static std::vector<CRect> covers, parts;
    covers.clear();
    for (INT_PTR i = 0; i < screenArray.GetSize(); ++i) {
        const CDrawScreenObj& screen = *screenArray.GetAt(i);
        const CRect rect = ToPixels(screen.viewRect);
        if (screen.rotation % 360 == 0 && RectsMeet(rect, area))
            covers.push_back(rect);
    }
    // Past a few hundred screens (small on the view) cutting costs more
    // than filling twice.
    if (covers.size() > 256) {
        canvas.Fill(area, kViewFill);
        return;
    }
    UncoveredParts(area, covers, parts);
    for (const CRect& part : parts)
        canvas.Fill(part, kViewFill);
}

const FaceColour kBlack{255, 0, 0, 0};

} // namespace

// ---- Screens

CString CDrawScreenObj::OutputLine() const
{
    if (outputPort == -1)
        return NoOutputText();
    LPCWSTR port = nullptr;
    if (COutputManager* outputs = GetOutputManager())
        port = outputs->GetPortNameByNumber(outputPort);
    CString line;
    line.Format(L"%s%s", static_cast<LPCWSTR>(OutputLabelText()), port ? port : L"");
    return line;
}

void CDrawScreenObj::DrawScreen(CWallCanvas& canvas)
{
    if (rotation % 360 != 0) {
        if (gp::Graphics* g = canvas.Plus())
            DrawTurnedScreen(*g);
        return;
    }
    const CRect rect = ToPixels(viewRect);
    const FaceColour face = noOutput ? BlendOver(kScreenFill, kNoOutputShade) : kScreenFill;
    canvas.Fill(rect, face);
    if (selected)
        CentredOutline(canvas, rect, 5, kBlack);
    // Black text on either face, the dark shade of a screen without an
    // output port included.
    const FaceColour& text = kBlack;
    CWallCanvas::TextGround ground;
    ground.fill = face;
    const float bottom = viewRect.Y + viewRect.Height;
    FaceBox first{viewRect.X + 5, viewRect.Y + 5, viewRect.Width - 5, 20};
    if (CutTextBox(&first, bottom))
        canvas.Text(name, L"SimSun", first, text, &ground);
    FaceBox second{viewRect.X + 5, viewRect.Y + 20, viewRect.Width - 5, 20};
    if (CutTextBox(&second, bottom))
        canvas.Text(OutputLine(), L"SimSun", second, text, &ground);
}

void CDrawScreenObj::DrawTurnedScreen(Gdiplus::Graphics& g)
{
    const gp::RectF rect = ToRectF(viewRect);
    // The turn about the centre comes before whatever the graphics already
    // carries (the scroll offset), which is put back at the end.
    gp::Matrix base;
    g.GetTransform(&base);
    gp::Matrix turn;
    const float cx = rect.X + rect.Width / 2, cy = rect.Y + rect.Height / 2;
    turn.Translate(-cx, -cy, gp::MatrixOrderAppend);
    turn.Rotate(static_cast<float>(rotation), gp::MatrixOrderAppend);
    turn.Translate(cx, cy, gp::MatrixOrderAppend);
    turn.Multiply(&base, gp::MatrixOrderAppend);
    g.SetTransform(&turn);

    g.FillRectangle(CachedBrush(ToPlus(kScreenFill)), rect);
    if (noOutput)
        g.FillRectangle(CachedBrush(ToPlus(kNoOutputShade)), rect);
    if (selected)
        g.DrawRectangle(CachedPen(ToPlus(kBlack), 5.0f), rect);
    gp::Font* font = CachedFont(L"SimSun");
    const gp::SolidBrush& text = *CachedBrush(ToPlus(kBlack));
    const float bottom = rect.Y + rect.Height;
    DrawLine(g, name, font, text, gp::RectF(rect.X + 5, rect.Y + 5, rect.Width - 5, 20), bottom);
    DrawLine(g, OutputLine(), font, text, gp::RectF(rect.X + 5, rect.Y + 20, rect.Width - 5, 20), bottom);
    g.SetTransform(&base);
}

void CDrawScreenObj::DrawOutline(CWallCanvas& canvas)
{
    // A 1-pixel pen on the rectangle's edges: its right and bottom lines lie
    // on the pixels just past the face.
    const CRect rect = ToPixels(viewRect);
    canvas.Border(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), 1, kScreenOutline);
}

void CDrawScreenObj::Draw(HDC dc)
{
    if (!dc || !page || !StartWallGdiplus() || !page->IsRectVisible(CRect(GetViewRectInt())))
        return;
    gp::Graphics g(dc);
    g.SetSmoothingMode(gp::SmoothingModeAntiAlias);
    const gp::RectF rect = ToRectF(viewRect);
    if (noOutput)
        g.FillRectangle(CachedBrush(ToPlus(kNoOutputShade)), rect);
    if (selected)
        g.DrawRectangle(CachedPen(ToPlus(kBlack), 5.0f), rect);
    static gp::StringFormat* centred = [] {
        auto* f = new gp::StringFormat();
        f->SetAlignment(gp::StringAlignmentNear);
        f->SetLineAlignment(gp::StringAlignmentCenter);
        f->SetTrimming(gp::StringTrimmingNone);
        f->SetFormatFlags(gp::StringFormatFlagsNoWrap);
        return f;
    }();
    const CString face = GetLanguageText("DrawScreenObj", "strFont");
    gp::Font* font = CachedFont(static_cast<LPCWSTR>(face));
    const gp::SolidBrush* brush = CachedBrush(ToPlus(kBlack));
    CString port;
    if (outputPort == -1)
        port = GetLanguageText("DrawScreenObj", "strNoOutPort");
    else
        port.Format(L"%s%d", static_cast<LPCWSTR>(GetLanguageText("DrawScreenObj", "strOutPort")), outputPort);
    g.DrawString(name, -1, font, gp::RectF(rect.X + 5, rect.Y + 5, rect.Width - 5, 20), centred, brush);
    g.DrawString(port, -1, font, gp::RectF(rect.X + 5, rect.Y + 20, rect.Width - 5, 20), centred, brush);
}

// ---- Windows

void CDrawWndObj::FaceTexts(LPCWSTR portName, CString lines[6]) const
{
    lines[0] = name;
    lines[1].Format(L"%s%d", static_cast<LPCWSTR>(captions[2]), id);
    lines[2].Format(L"%s%s", static_cast<LPCWSTR>(captions[1]), portName);
    lines[3].Format(L"%s%d", static_cast<LPCWSTR>(captions[3]), layer);
    lines[4].Format(L"%s<%d,%d>", static_cast<LPCWSTR>(captions[4]), wallRect.left, wallRect.top);
    lines[5].Format(L"%s<%d*%d>", static_cast<LPCWSTR>(captions[5]), wallRect.Width(), wallRect.Height());
}

bool CDrawWndObj::FaceMemoHolds(LPCWSTR port) const
{
    const FaceTextInputs& m = faceMemo.inputs;
    if (!faceMemo.made || m.id != id || m.source != source || m.layer != layer || m.selected != selected ||
        m.colour != colour || m.wallRect != wallRect || m.name.compare(name) != 0 || m.port.compare(port) != 0)
        return false;
    for (int k = 0; k < 6; ++k)
        if (m.captions[k] != captions[k])
            return false;
    return true;
}

namespace {

// Appends the decimal digits of "value" (a key's numbers: no formatting
// call per number).
void AppendNumber(std::wstring& text, long long value)
{
    wchar_t digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        text += L'-';
    while (count > 0)
        text += digits[--count];
}

} // namespace

unsigned long long CDrawWndObj::FaceLook(unsigned long long paint)
{
    const unsigned long long stamp = CurrentFaceTexts().stamp;
    faceMemo.checkedIn = paint;
    return stamp;
}

const CDrawWndObj::FaceTextMemo& CDrawWndObj::CurrentFaceTexts()
{
    // The paint's look at the windows checked the texts a moment ago: the
    // port's name and every string compared again would find them the same.
    if (faceMemo.made && faceMemo.checkedIn != 0 && page && faceMemo.checkedIn == page->FaceTextsCheckedIn() &&
        faceMemo.size == viewRect.Size())
        return faceMemo;
    LPCWSTR portName = nullptr;
    if (CInputManager* inputs = GetInputManager()) {
        const int index = inputs->FindIndexByNumber(source);
        if (index >= 0)
            portName = inputs->GetPortName(index, TRUE);
    }
    if (!portName)
        portName = L"";
    FaceTextMemo& m = faceMemo;
    const bool textsHold = FaceMemoHolds(portName);
    if (textsHold && m.size == viewRect.Size())
        return m;
    static unsigned long long stamps = 0;
    m.stamp = ++stamps;
    if (!textsHold) {
        FaceTextInputs now;
        now.name = name;
        now.port = portName;
        std::copy(std::begin(captions), std::end(captions), now.captions.begin());
        now.id = id;
        now.source = source;
        now.layer = layer;
        now.selected = selected;
        now.colour = colour;
        now.wallRect = wallRect;
        m.made = true;
        m.inputs = std::move(now);
        FaceTexts(m.inputs.port.c_str(), m.lines);
        // The face depends on nothing else: its size (the title bar and
        // buttons follow from it; the kept picture's own size), colour,
        // selection, font and texts.
        std::wstring& key = m.key;
        key.clear();
        AppendNumber(key, static_cast<unsigned long>(colour));
        key += L',';
        AppendNumber(key, selected);
        key += L',';
        key += static_cast<LPCWSTR>(captions[0]);
        for (const CString& line : m.lines) {
            key += L'\n';
            key.append(static_cast<LPCWSTR>(line), static_cast<size_t>(line.GetLength()));
        }
    }
    m.size = viewRect.Size();
    return m;
}

bool CDrawWndObj::IsOnView() const
{
    return page && viewRect.Width() >= kMinWindowSize && viewRect.Height() >= kMinWindowSize &&
           page->IsRectVisible(viewRect);
}

bool CDrawWndObj::PaintsOpaqueFace(const CWallCanvas& canvas, bool facesOnly) const
{
    // As DrawFace and Draw decide: an open face fills its rectangle first.
    if (locked || !canvas.Meets(viewRect))
        return false;
    return facesOnly || displayAreaCount <= 0;
}

void CDrawWndObj::DrawFace(CWallCanvas& canvas) { DrawFace(canvas, nullptr); }

void CDrawWndObj::DrawFace(CWallCanvas& canvas, const std::vector<CRect>* shown)
{
    if (canvas.Meets(viewRect) && IsOnView())
        DrawFaceOnView(canvas, shown);
}

void CDrawWndObj::DrawFaceOnView(CWallCanvas& canvas, const std::vector<CRect>* shown)
{
    if (!canvas.Meets(viewRect))
        return;
    if (locked) {
        // Everything of a locked face is half-transparent: GDI+ blends it.
        if (gp::Graphics* g = canvas.Plus())
            DrawLockedFace(*g);
        return;
    }
    const FaceTextMemo& texts = CurrentFaceTexts();
    page->faceCache.Draw(canvas, this, texts.key, viewRect,
                         [this, &texts](CWallCanvas& c) { DrawOpenFace(c, texts.lines); }, shown);
}

void CDrawWndObj::DrawOpenFace(CWallCanvas& canvas, const CString lines[6])
{
    const WindowFaceColours colours =
        WindowFaceColoursFor(GetRValue(colour), GetGValue(colour), GetBValue(colour), false, selected != 0);
    canvas.Fill(viewRect, colours.fill);
    // The gradient spans the whole window; only the title bar is filled.
    const CRect title = titleBar & viewRect;
    // The texts lie over the fill and the title's gradient (and the frame,
    // which the text's drawing looks after).
    CWallCanvas::TextGround ground;
    ground.fill = colours.fill;
    ground.gradient = title;
    ground.top = TitleGradientAt(colours.titleTop, colours.titleBottom, viewRect.top, viewRect.bottom, title.top + 0.5);
    ground.bottom =
        TitleGradientAt(colours.titleTop, colours.titleBottom, viewRect.top, viewRect.bottom, title.bottom - 0.5);
    canvas.VerticalGradient(title, ground.top, ground.bottom);
    canvas.Border(viewRect, 1, colours.frame);

    LPCWSTR face = captions[0];
    for (int k = 0; k < 6; ++k) {
        FaceBox box;
        if (WindowTextBox(k, titleBar.left, titleBar.top, titleBar.Width(), titleBar.Height(), viewRect.bottom, &box))
            canvas.Text(lines[k], face, box, k == 0 ? colours.name : colours.info, &ground);
    }
    const struct {
        int resource;
        const CRect& button;
    } buttons[] = {{IDB_WALL_WINDOW_CLOSE, closeButton},
                   {IDB_WALL_WINDOW_RESTORE, restoreButton},
                   {IDB_WALL_WINDOW_MAXIMIZE, maximizeButton},
                   {IDB_WALL_WINDOW_FIT, fitButton}};
    for (const auto& b : buttons)
        if (!b.button.IsRectEmpty())
            canvas.Picture(b.resource, b.button.left, b.button.top);
}

void CDrawWndObj::DrawLockedFace(Gdiplus::Graphics& g)
{
    g.SetSmoothingMode(gp::SmoothingModeHighSpeed);
    const WindowFaceColours colours =
        WindowFaceColoursFor(GetRValue(colour), GetGValue(colour), GetBValue(colour), true, selected != 0);
    const gp::Rect rect(viewRect.left, viewRect.top, viewRect.Width(), viewRect.Height());
    g.FillRectangle(CachedBrush(ToPlus(colours.fill)), rect);
    gp::LinearGradientBrush title(gp::Point(viewRect.left, viewRect.top - 1),
                                  gp::Point(viewRect.left, viewRect.bottom + 1), ToPlus(colours.titleTop),
                                  ToPlus(colours.titleBottom));
    g.FillRectangle(&title, gp::Rect(titleBar.left, titleBar.top, titleBar.Width(), titleBar.Height()));
    g.DrawRectangle(CachedPen(ToPlus(colours.frame), 1.0f),
                    gp::Rect(viewRect.left, viewRect.top, viewRect.Width() - 1, viewRect.Height() - 1));
    gp::Font* font = CachedFont(std::wstring(static_cast<LPCWSTR>(captions[0])));
    const CString* lines = CurrentFaceTexts().lines;
    for (int k = 0; k < 6; ++k) {
        FaceBox box;
        if (WindowTextBox(k, titleBar.left, titleBar.top, titleBar.Width(), titleBar.Height(), viewRect.bottom, &box))
            g.DrawString(lines[k], -1, font, ToPlus(box), NearFormat(),
                         CachedBrush(ToPlus(k == 0 ? colours.name : colours.info)));
    }
    g.FillRectangle(CachedBrush(ToPlus(kLockShade)), rect);
}

void CDrawWndObj::Draw(CWallCanvas& canvas, const std::vector<CRect>* shown)
{
    if (IsOnView())
        DrawOnView(canvas, shown);
}

void CDrawWndObj::DrawOnView(CWallCanvas& canvas, const std::vector<CRect>* shown)
{
    CInputManager* inputs = GetInputManager();
    if (displayAreaCount <= 0) {
        DrawFaceOnView(canvas, shown);
        return;
    }
    if (GetWallVideoServices()->GetPreviewMode() != 1)
        return;
    MakeVideoChild();  // a rebuilt window's, when its batch has not come yet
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
    if (!dc)
        return;
    CWallCanvas canvas(dc, nullptr, 0, 0, CPoint());
    Draw(canvas);
}

void CDrawWndPage::Draw(CWallCanvas& canvas, const std::vector<unsigned char>* onView)
{
    const int wall = GetCurWall();
    CScreenArray* screenArray = GetScreenArray(wall);
    CWndArray* windowArray = GetWindowArray(wall);
    // The view's visible part, asked of the system once for the paint
    // rather than once for each window.
    const CRect visible = GetVisibleRect();
    if (!screenArray || !windowArray) {
        canvas.Fill(canvas.PaintsWhole() ? visible : canvas.Area(), kViewFill);
        return;
    }
    const VisibleDuringPaint held(*this, visible);

    // Modes 2 and 4 paint every window's face; otherwise windows with live
    // video place their video child instead. Faces outside the part being
    // painted are skipped (their video children are placed all the same).
    const int mode = GetWallVideoServices()->GetPreviewMode();
    const bool faces = mode == 2 || mode == 4;
    // An open face paints its whole rectangle opaque, so whatever is drawn
    // before it there (faces under it) is lost: on a busy wall most of each
    // face is. What is wholly hidden is not drawn, and a kept face is
    // copied only where it shows. Whether each window is on the view is
    // worked out once a paint (by ChangedPart when it comes first), and each
    // window on it asks for its live-video areas then: whether it shows its
    // face, for the hidden parts and for its paint, goes by that.
    CInputManager* inputs = GetInputManager();
    const INT_PTR windowCount = windowArray->GetSize();
    const bool found = onView && onView->size() == static_cast<size_t>(windowCount);
    std::vector<unsigned char> own;
    if (!found) {
        own.resize(static_cast<size_t>(windowCount));
        for (INT_PTR i = 0; i < windowCount; ++i) {
            CDrawWndObj* window = windowArray->GetAt(i);
            own[static_cast<size_t>(i)] = window->IsOnView();
            if (own[static_cast<size_t>(i)] && !faces && inputs)
                window->displayAreaCount = inputs->GetDisplayAreaCount(window->source);
        }
    }
    const std::vector<unsigned char>& on = found ? *onView : own;
    // After the look at the windows of this paint, the faces' texts it
    // checked are drawn as they are.
    struct FacesChecked {
        unsigned long long& now;
        FacesChecked(unsigned long long& checked, unsigned long long paint) : now(checked) { now = paint; }
        ~FacesChecked() { now = 0; }
    } facesChecked(m_facesCheckedIn, found ? m_wholePaints : 0);
    std::vector<CRect> covers(static_cast<size_t>(windowCount));
    for (INT_PTR i = 0; i < windowCount && !drawHidden; ++i) {
        CDrawWndObj* window = windowArray->GetAt(i);
        if (on[static_cast<size_t>(i)] && window->PaintsOpaqueFace(canvas, faces))
            covers[static_cast<size_t>(i)] = window->viewRect;
    }
    if (!LayBackground(canvas, wall, *screenArray, visible, covers)) {
        canvas.Fill(canvas.PaintsWhole() ? visible : canvas.Area(), kViewFill);
        DrawBackground(canvas, wall, *screenArray, visible);
    }
    std::vector<CRect> shown;
    for (INT_PTR i = 0; i < windowCount; ++i) {
        if (!on[static_cast<size_t>(i)])
            continue;
        CDrawWndObj* window = windowArray->GetAt(i);
        const std::vector<CRect>* parts = nullptr;
        if (!covers[static_cast<size_t>(i)].IsRectEmpty() &&
            ShownParts(window->viewRect, canvas, covers, static_cast<size_t>(i) + 1, shown)) {
            if (shown.empty()) {
                faceCache.Keep(window);
                continue;
            }
            parts = &shown;
        }
        if (faces)
            window->DrawFaceOnView(canvas, parts);
        else
            window->DrawOnView(canvas, parts);
    }
    if (canvas.PaintsWhole())
        faceCache.EndPaint();
}

void CDrawWndPage::DrawBackground(CWallCanvas& canvas, int wall, const CScreenArray& screenArray, const CRect& visible)
{
    // A screen off the part being painted draws nothing (a turned one is
    // kept: its picture may reach past its rectangle; a selected screen's
    // outline reaches 3 pixels past it).
    const bool cull = !visible.IsRectEmpty();
    CRect painted = visible;
    if (!canvas.PaintsWhole() && cull) {
        CRect area = canvas.Area();
        area.InflateRect(3, 3);
        painted.IntersectRect(&visible, &area);
    }
    for (INT_PTR i = 0; i < screenArray.GetSize(); ++i) {
        CDrawScreenObj* screen = screenArray.GetAt(i);
        if (cull && !ScreenMeets(*screen, painted))
            continue;
        screen->DrawScreen(canvas);
        screen->DrawOutline(canvas);
    }
    if (view && view->GetShowGridLines())
        DrawGridLines(canvas, wall, cull ? visible : CRect());
}

bool CDrawWndPage::ScreenMeets(const CDrawScreenObj& screen, const CRect& rect)
{
    const ScreenRectF& r = screen.viewRect;
    return screen.rotation % 360 != 0 ||
           !(r.X > rect.right || r.Y > rect.bottom || r.X + r.Width < rect.left || r.Y + r.Height < rect.top);
}

bool CDrawWndPage::LayBackground(CWallCanvas& canvas, int wall, const CScreenArray& screenArray, const CRect& visible,
                                 const std::vector<CRect>& covers)
{
    if (!canvas.HasPixels() || visible.IsRectEmpty())
        return false;
    GatherBackgroundLook(wall, screenArray, visible);
    // Where open faces cover it, the background is painted over: it is
    // copied (or drawn) only where none does.
    CRect area = visible;
    if (!canvas.PaintsWhole())
        area &= canvas.Area();
    std::vector<CRect> parts;
    UncoveredParts(area, covers, parts);
    const bool rescaled = background.Rescaled() && !background.Turns();
    const bool owedSame = background.Owed() && background.Same();
    if (!background.Shows()) {
        if (canvas.PaintsWhole() && rescaled) {
            // A zoom step: the picture would be drawn whole to be copied
            // where little of it shows. It is drawn straight where no face
            // covers it (what reaches further is painted over), and owed.
            canvas.LimitTo(&parts);
            FillAroundScreens(canvas, visible, screenArray);
            DrawBackground(canvas, wall, screenArray, visible);
            canvas.LimitTo(nullptr);
            background.DrawnStraight();
            return true;
        }
        // Drawn for part of the view (a drag step before a whole repaint
        // came), the new background reaches the kept paint only there: the
        // rest of it shows the old one, so the next whole repaint draws all
        // (not so for the look a whole paint drew straight: the view shows it).
        if (!canvas.PaintsWhole() && !owedSame)
            paintRecord.Forget();
        if (!DrawBackgroundPicture(wall, screenArray, visible))
            return false;
    }
    for (const CRect& part : parts)
        if (!canvas.CopyFrom(background.Picture(), visible.TopLeft(), part))
            return false;
    return true;
}

bool CDrawWndPage::DrawBackgroundPicture(int wall, const CScreenArray& screenArray, const CRect& visible)
{
    HDC dc = background.DrawOn();
    if (!dc)
        return false;
    const CWallPaintBuffer& picture = background.Picture();
    CWallCanvas whole(dc, picture.Bits(), picture.Width(), picture.Height(), visible.TopLeft());
    FillAroundScreens(whole, visible, screenArray);
    DrawBackground(whole, wall, screenArray, visible);
    whole.Pixels();  // its drawing finished before it is copied
    background.Drawn();
    return true;
}

void CDrawWndPage::GatherBackgroundLook(int wall, const CScreenArray& screenArray, const CRect& visible)
{
    // What the picture shows, gathered as a whole paint would draw it.
    WallBackgroundLook& look = background.Next();
    look.visible = visible;
    look.language = AfxGetUILanguage();
    look.grid = view && view->GetShowGridLines();
    look.gridArea = look.grid ? (HasActiveArea(wall) ? ActiveAreaView(wall) : drawRect) : CRect();
    look.columns = look.grid ? layout.alignLines1 : 0;
    look.rows = look.grid ? layout.alignLines2 : 0;
    COutputManager* outputs = GetOutputManager();
    size_t count = 0;
    for (INT_PTR i = 0; i < screenArray.GetSize(); ++i) {
        const CDrawScreenObj& screen = *screenArray.GetAt(i);
        if (!ScreenMeets(screen, visible))
            continue;
        if (look.screens.size() <= count)
            look.screens.emplace_back();
        WallScreenLook& s = look.screens[count++];
        s.index = static_cast<int>(i);
        s.rect = screen.viewRect;
        s.rotation = screen.rotation;
        s.selected = screen.selected;
        s.noOutput = screen.noOutput;
        s.outputPort = screen.outputPort;
        s.name.assign(screen.name);
        LPCWSTR port = screen.outputPort != -1 && outputs ? outputs->GetPortNameByNumber(screen.outputPort) : nullptr;
        s.port.assign(port ? port : L"");
    }
    look.screens.resize(count);
}

void CDrawWndPage::ChangedPart(const CRect& visible, WallRedraw& redraw, std::vector<unsigned char>* onView)
{
    const int wall = GetCurWall();
    CScreenArray* screenArray = GetScreenArray(wall);
    CWndArray* windowArray = GetWindowArray(wall);
    const int mode = GetWallVideoServices()->GetPreviewMode();
    const bool faces = mode == 2 || mode == 4;
    const VisibleDuringPaint held(*this, visible);
    const unsigned long long paint = ++m_wholePaints;
    // Where the wall moved in the view (placed again in a resized view) or
    // the view scrolled, the kept picture serves moved, if its background
    // shows the same moved.
    const CPoint origin = drawRect.TopLeft();
    const CPoint shift = paintRecord.ShiftFor(origin);
    bool usable = screenArray && windowArray && !visible.IsRectEmpty();
    bool backgroundMoves = false;
    if (usable) {
        GatherBackgroundLook(wall, *screenArray, visible);
        if (background.Owed()) {
            // The last paint drew its look straight onto the view: where
            // the look gathered is that one (moved or not), the kept paint
            // serves and the picture is drawn now, whole, for the look
            // gathered.
            usable = background.HoldsMoved(shift) && !background.Shows() &&
                     DrawBackgroundPicture(wall, *screenArray, visible);
        } else if (!background.Holds()) {
            backgroundMoves = (shift != CPoint() || visible != paintRecord.KeptVisible()) &&
                              background.HoldsMoved(shift);
            usable = backgroundMoves;
        }
    }
    // Each window as the paint would show it (its live-video areas asked
    // as the paint asks them). Every face is kept through this paint: what
    // the kept faces hold of windows gone is let go now, as a paint of
    // everything would.
    std::vector<WallWindowShown>& shown = paintRecord.Next();
    shown.clear();
    if (onView)
        onView->clear();
    CInputManager* inputs = GetInputManager();
    for (INT_PTR i = 0; windowArray && i < windowArray->GetSize(); ++i) {
        CDrawWndObj* window = windowArray->GetAt(i);
        WallWindowShown entry;
        entry.window = window;
        entry.rect = window->viewRect;
        entry.titleBar = window->titleBar;
        entry.locked = window->locked != 0;
        const bool on = window->IsOnView();
        if (onView)
            onView->push_back(on);
        if (on) {
            if (!faces && inputs)
                window->displayAreaCount = inputs->GetDisplayAreaCount(window->source);
            if (faces || window->displayAreaCount <= 0) {
                entry.kind = WallWindowShown::kFace;
                entry.look = window->FaceLook(paint);
                faceCache.Keep(window);
            } else if (mode == 1) {
                // The paint places the window's video child: it runs whole.
                entry.kind = WallWindowShown::kVideo;
                usable = false;
            }
        }
        shown.push_back(entry);
    }
    faceCache.EndPaint();
    paintRecord.Changed(visible, origin, mode, usable, redraw);
    if (backgroundMoves && redraw.moved)
        MoveBackground(wall, *screenArray, visible, redraw.shift);
}

void CDrawWndPage::MoveBackground(int wall, const CScreenArray& screenArray, const CRect& visible, CPoint shift)
{
    std::vector<CRect> parts;
    if (!background.Move(shift, parts))
        return;
    HDC dc = background.DrawOn();
    if (!dc)
        return;
    const CWallPaintBuffer& picture = background.Picture();
    for (const CRect& part : parts) {
        ::IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        {
            CWallCanvas canvas(dc, picture.Bits(), picture.Width(), picture.Height(), visible.TopLeft(), part);
            FillAroundScreens(canvas, part, screenArray);
            DrawBackground(canvas, wall, screenArray, visible);
            canvas.Pixels();  // its drawing finished before the clip goes
        }
        ::SelectClipRgn(dc, nullptr);
    }
    background.Drawn();
}

CDrawWndPage::VisibleDuringPaint::VisibleDuringPaint(CDrawWndPage& page, const CRect& visible) : m_page(page)
{
    m_page.m_paintVisible = visible;
    m_page.m_paintVisibleKnown = true;
}

CDrawWndPage::VisibleDuringPaint::~VisibleDuringPaint() { m_page.m_paintVisibleKnown = false; }

void CDrawWndPage::ForgetKeptPaint()
{
    faceCache.Clear();
    background.Forget();
    paintRecord.Forget();
}

void CDrawWndPage::DrawGridLines(CWallCanvas& canvas, int wall, const CRect& visible)
{
    const CRect area = HasActiveArea(wall) ? ActiveAreaView(wall) : drawRect;
    // A wall without size (no layout yet) has nothing to outline.
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    CentredOutline(canvas, area, 4, kBlack);
    const int rows = layout.alignLines2, columns = layout.alignLines1;
    // Only the visible stretch of each line is drawn: a large wall's lines
    // run far off the view.
    const bool cull = !visible.IsRectEmpty();
    // A dotted line's first dot lies an even number of pixels from the
    // area's edge wherever the stretch starts: the dots stay in place on
    // the wall as the view scrolls, and a picture moved with the wall
    // meets what is drawn beside it dot for dot.
    const auto evenFrom = [](int edge, int start) { return edge + (start - edge) / 2 * 2; };
    const int x0 = cull ? evenFrom(area.left, std::max(area.left, visible.left - 1)) : area.left;
    const int x1 = cull ? std::min(area.right, visible.right + 1) : area.right;
    const int y0 = cull ? evenFrom(area.top, std::max(area.top, visible.top - 1)) : area.top;
    const int y1 = cull ? std::min(area.bottom, visible.bottom + 1) : area.bottom;
    HDC dc = canvas.Gdi();
    // A dotted 1-pixel pen: every other pixel; made once.
    static const HPEN dotted = [] {
        LOGBRUSH brush{BS_SOLID, RGB(50, 28, 55), 0};
        return ::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    }();
    HGDIOBJ oldPen = ::SelectObject(dc, dotted);
    for (int i = 0; rows >= 1 && i <= rows; ++i) {
        const int y = static_cast<int>(std::lround(area.top + static_cast<double>(i) * area.Height() / rows));
        if (y >= y0 - 1 && y <= y1 + 1 && x0 < x1) {
            ::MoveToEx(dc, x0, y, nullptr);
            ::LineTo(dc, x1, y);
        }
    }
    for (int j = 0; columns >= 1 && j <= columns; ++j) {
        const int x = static_cast<int>(std::lround(area.left + static_cast<double>(j) * area.Width() / columns));
        if (x >= x0 - 1 && x <= x1 + 1 && y0 < y1) {
            ::MoveToEx(dc, x, y0, nullptr);
            ::LineTo(dc, x, y1);
        }
    }
    ::SelectObject(dc, oldPen);
}
