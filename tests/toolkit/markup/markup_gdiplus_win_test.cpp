// The GDI+ device context through a recording GDI+ seam: the flat-API table
// resolves every export name to a fake that writes the call into a log, so
// the calls, their order and their arguments are checked exactly; and the
// table's start-up count shared by the markup contexts.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "markup_test_support.h"
#include "toolkit/markup/MarkupGdiPlus.h"

namespace {

// Turns drawn markup into a text log of flat GDI+ calls and checks that log line by line. The
// suite installs Resolve as the resolver, Render parses, lays out and draws one tree, and the
// fakes append their lines to g_log. Calls then cuts out the lines of one graphics up to a drawing
// call, and LastBefore reads which setting was in force at that point. The log is shared by the
// whole file, so it has to be cleared before each scenario.
std::vector<std::string> g_log;
int g_nextObject = 0x100;

void Log(const std::string& line) { g_log.push_back(line); }
// Hands out 0x100, 0x101 and so on as handles. The fakes never dereference them, so they need only
// be non-null and different from one another.
void* NewObject() { return reinterpret_cast<void*>(static_cast<uintptr_t>(g_nextObject++)); }
template <class... A>
std::string Join(const char* name, A... args) {
    // Writes the name and then each argument after a space, so FillEllipse with 2, 2, 96, 46 gives
    // "FillEllipse 2 2 96 46". Default stream formatting prints the float 96.0 as "96", and the
    // expected texts rely on that.
    std::ostringstream out;
    out << name;
    ((out << ' ' << args), ...);
    return out.str();
}

// The token 7 is what the start-up test looks for again in the shutdown line.
int WINAPI FakeStartup(ULONG_PTR* pToken, const void*, void*) { *pToken = 7; Log("Startup"); return 0; }
void WINAPI FakeShutdown(ULONG_PTR token) { Log(Join("Shutdown", token)); }
int WINAPI FakeSetPixelOffsetMode(void*, int mode) { Log(Join("PixelOffset", mode)); return 0; }
int WINAPI FakeSetPageUnit(void*, int unit) { Log(Join("PageUnit", unit)); return 0; }
int WINAPI FakeSetSmoothingMode(void*, int mode) { Log(Join("Smoothing", mode)); return 0; }
int WINAPI FakeCreateFromHDC(HDC, void** pp) { *pp = NewObject(); Log("CreateFromHDC"); return 0; }
// Its log line begins with the same text as that of FakeCreateFromHDC, so the prefix test in Calls
// recognises either way of creating a graphics.
int WINAPI FakeCreateFromHDC2(HDC, HANDLE, void** pp) { *pp = NewObject(); Log("CreateFromHDC2"); return 0; }
int WINAPI FakeCreateSolidFill(uint32_t argb, void** pp) {
    *pp = NewObject();
    char text[32];
    // Eight padded hex digits keep the alpha byte visible even when it is small or zero.
    snprintf(text, sizeof(text), "SolidFill %08x", argb);
    Log(text);
    return 0;
}
int WINAPI FakeCreatePen1(uint32_t argb, float width, int unit, void** pp) {
    *pp = NewObject();
    char text[48];
    // The %g format drops trailing zeros, so a width of 4.0f is logged as "4" and the whole line
    // reads "Pen1 ff0000ff 4 0".
    snprintf(text, sizeof(text), "Pen1 %08x %g %d", argb, width, unit);
    Log(text);
    return 0;
}
// Serves both brushes and pens and logs nothing, so releasing them adds no lines between the
// drawing calls.
int WINAPI FakeDelete(void*) { return 0; }
int WINAPI FakeDeleteGraphics(void*) { Log("DeleteGraphics"); return 0; }
int WINAPI FakeFillEllipse(void*, void*, float x, float y, float w, float h) { Log(Join("FillEllipse", x, y, w, h)); return 0; }
int WINAPI FakeDrawEllipse(void*, void*, float x, float y, float w, float h) { Log(Join("DrawEllipse", x, y, w, h)); return 0; }
int WINAPI FakeDrawLineI(void*, void*, int x1, int y1, int x2, int y2) { Log(Join("DrawLineI", x1, y1, x2, y2)); return 0; }
int WINAPI FakeFillRectangleI(void*, void*, int x, int y, int w, int h) { Log(Join("FillRectangleI", x, y, w, h)); return 0; }

void* Resolve(const char* name) {
    // The fakes differ in signature, so they are stored as untyped pointers and the compiler can't
    // check them against their callers. Parameters and the WINAPI convention must match the real
    // export: on 32-bit x86 a mismatch would corrupt the stack.
    const std::pair<const char*, void*> table[] = {
        {"GdiplusStartup", reinterpret_cast<void*>(&FakeStartup)},
        {"GdiplusShutdown", reinterpret_cast<void*>(&FakeShutdown)},
        {"GdipSetPixelOffsetMode", reinterpret_cast<void*>(&FakeSetPixelOffsetMode)},
        {"GdipSetPageUnit", reinterpret_cast<void*>(&FakeSetPageUnit)},
        {"GdipSetSmoothingMode", reinterpret_cast<void*>(&FakeSetSmoothingMode)},
        {"GdipCreateFromHDC", reinterpret_cast<void*>(&FakeCreateFromHDC)},
        {"GdipCreateFromHDC2", reinterpret_cast<void*>(&FakeCreateFromHDC2)},
        {"GdipCreateSolidFill", reinterpret_cast<void*>(&FakeCreateSolidFill)},
        {"GdipCreatePen1", reinterpret_cast<void*>(&FakeCreatePen1)},
        {"GdipDeleteBrush", reinterpret_cast<void*>(&FakeDelete)},
        {"GdipDeletePen", reinterpret_cast<void*>(&FakeDelete)},
        {"GdipDeleteGraphics", reinterpret_cast<void*>(&FakeDeleteGraphics)},
        {"GdipFillEllipse", reinterpret_cast<void*>(&FakeFillEllipse)},
        {"GdipDrawEllipse", reinterpret_cast<void*>(&FakeDrawEllipse)},
        {"GdipDrawLineI", reinterpret_cast<void*>(&FakeDrawLineI)},
        {"GdipFillRectangleI", reinterpret_cast<void*>(&FakeFillRectangleI)},
    };
    for (const auto& entry : table) {
        if (strcmp(entry.first, name) == 0) return entry.second;
    }
    // A name without a row resolves to null, so an export that the drawing code starts to use
    // needs a fake and a row here.
    return nullptr;
}

// The log lines from the first one naming the drawing call backwards to the
// graphics' creation.
std::vector<std::string> Calls(const std::string& drawCall) {
    std::vector<std::string> calls;
    for (const std::string& line : g_log) {
        // A new graphics starts the list afresh, which keeps settings made on an earlier graphics
        // out of the result. Clearing comes before the push, so the creation line itself stays as
        // the first entry.
        if (line.rfind("CreateFromHDC", 0) == 0) calls.clear();
        calls.push_back(line);
        // Matching by prefix lets the caller leave out the arguments. The list ends with the
        // drawing call, which is why the tests read it through back().
        if (line.rfind(drawCall, 0) == 0) return calls;
    }
    // The call was never made. The tests assert that the list isn't empty before they use back().
    return {};
}

// The last value a setting had before the drawing call.
std::string LastBefore(const std::vector<std::string>& calls, const std::string& setting) {
    std::string value;
    for (const std::string& line : calls) {
        // The added space makes the whole setting name match, and the rest of the line is the
        // value: "Pen1 ff0000ff 4 0" gives "ff0000ff 4 0". A setting that was never made gives an
        // empty string.
        if (line.rfind(setting + " ", 0) == 0) value = line.substr(setting.size() + 1);
    }
    return value;
}

class GdiPlusSeam : public MarkupTest {
protected:
    static void SetUpTestSuite() {
        // The static function here hides the one of the base class, so the base set-up has to be
        // called by name.
        MarkupTest::SetUpTestSuite();
        // Has to happen before a test creates a context, because creating the first context is
        // what starts GDI+ up through the table.
        GdiPlusApi::SetResolver(&Resolve);
    }
    void Render(const wchar_t* markup, int w, int h) {
        // Lets one test render several times, with the log holding just the latest run.
        g_log.clear();
        CKitMarkupContext* pContext = new CKitMarkupContext();
        ParseResult r;
        ParseMarkupIn(pContext, markup, r);
        // A failed assertion leaves Render but not the calling test, which then finds no drawing
        // call in the log.
        ASSERT_NE(r.root, nullptr) << Narrow(r.error);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        {
            // The inner scope ends the drawing context while the device context still exists;
            // DeleteDC follows after it.
            CKitMarkupDrawingContext dc(pContext, hDC);
            auto* pRoot = MarkupCast<CKitMarkupUIElement>(r.root);
            pRoot->Measure(&dc, w, h);
            pRoot->Arrange({0, 0, w, h});
            pRoot->Render(&dc);
        }
        ::DeleteDC(hDC);
        r.root->Release();
        r.root = nullptr;
        pContext->Release();
    }
};

}  // namespace

TEST_F(GdiPlusSeam, EllipseFillsFirstThenDrawsInsideItsBox) {
    Render(L"<Ellipse Width='100' Height='50' Fill='Red' Stroke='Blue' StrokeThickness='4'/>", 100, 50);
    const std::vector<std::string> calls = Calls("DrawEllipse");
    ASSERT_FALSE(calls.empty());
    // The stroke is centred on the outline, so half of its width of 4 is taken off each side: the
    // origin moves to 2, 2 and the size becomes 100 - 4 = 96 by 50 - 4 = 46.
    EXPECT_EQ(calls.back(), "DrawEllipse 2 2 96 46");
    EXPECT_EQ(LastBefore(calls, "PixelOffset"), "4");
    EXPECT_EQ(LastBefore(calls, "Smoothing"), "2");
    EXPECT_EQ(LastBefore(calls, "SolidFill"), "ffff0000");  // red, as 0xAARRGGBB
    EXPECT_EQ(LastBefore(calls, "Pen1"), "ff0000ff 4 0");
    // The list stops at DrawEllipse, so finding the fill anywhere in it proves that the fill came
    // first.
    auto fill = std::find(calls.begin(), calls.end(), "FillEllipse 2 2 96 46");
    EXPECT_NE(fill, calls.end());
}

TEST_F(GdiPlusSeam, LinesPickSmoothingAndPixelOffsetByShape) {
    // A level line, with Y1 equal to Y2, and one unit thick.
    Render(L"<Line X1='0' Y1='5' X2='50' Y2='5' Stroke='Black' StrokeThickness='1'/>", 60, 20);
    std::vector<std::string> calls = Calls("DrawLineI");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "DrawLineI 0 5 50 5");
    EXPECT_EQ(LastBefore(calls, "Smoothing"), "1");
    EXPECT_EQ(LastBefore(calls, "PixelOffset"), "0");

    // A sloped line, two units thick, gets the settings that the ellipse had. Render has emptied
    // the log, so Calls can't find the level line again.
    Render(L"<Line X1='0' Y1='0' X2='50' Y2='30' Stroke='Black' StrokeThickness='2'/>", 60, 40);
    calls = Calls("DrawLineI");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(LastBefore(calls, "Smoothing"), "2");
    EXPECT_EQ(LastBefore(calls, "PixelOffset"), "4");
}

TEST_F(GdiPlusSeam, TranslucentFramesFillEachSideOnceAndOpaqueFillsStayGdi) {
    // With a width of 20 and a thickness of 3 the right side starts at 17, and the top and bottom
    // fill the 14 between the sides. An overlap would blend the half-transparent colour twice and
    // show darker corners.
    Render(L"<Border BorderThickness='3' BorderBrush='#80FF0000' Background='Lime' Width='20' Height='10'/>", 20, 10);
    std::vector<std::string> rects;
    for (const std::string& line : g_log) {
        if (line.rfind("FillRectangleI", 0) == 0) rects.push_back(line);
    }
    // Left, right, top, bottom without overlap; the opaque background is GDI's.
    EXPECT_EQ(rects, (std::vector<std::string>{"FillRectangleI 0 0 3 10", "FillRectangleI 17 0 3 10",
                                               "FillRectangleI 3 0 14 3", "FillRectangleI 3 7 14 3"}));
}

TEST_F(GdiPlusSeam, ContextsShareOneStartUp) {
    g_log.clear();
    CKitMarkupContext* pFirst = new CKitMarkupContext();
    CKitMarkupContext* pSecond = new CKitMarkupContext();
    // Holds only if no context is left alive from before; otherwise GDI+ would be running already
    // and the count would be 0.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Startup"), 1);
    pFirst->Release();
    // One of the two contexts is still alive, so the token stays valid.
    EXPECT_EQ(GdiPlusApi::Instance().GetToken(), 7u);
    pSecond->Release();
    // The last release shuts GDI+ down with the token that start-up gave, and the stored token
    // goes back to 0.
    EXPECT_EQ(g_log.back(), "Shutdown 7");
    EXPECT_EQ(GdiPlusApi::Instance().GetToken(), 0u);
}
