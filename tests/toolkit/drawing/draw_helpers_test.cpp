// Drawing primitives: gradients on both roads, clipping, the double buffer,
// DC guards, layout queries and the text helpers, checked on the pixels of a
// 32-bit DIB section.
#include <gtest/gtest.h>

#include "platform/ui/GdiObject.h"
#include "platform/ui/Wnd.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ResourceManager.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "platform/ui/Menu.h"
#include "tests/support/test_paths.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using toolkittest::PixelCanvas;

namespace {

// Takes the GradientFill entry point away for one test, so the slow road runs.
class WithoutGradientFill {
public:
    // The entry point belongs to the shared CKitDrawHelpers instance, so it is saved here and put
    // back by the destructor even when an ASSERT leaves the test early.
    WithoutGradientFill() : m_saved(CKitDrawHelpers::Instance().GetGradientFillEntry())
    {
        CKitDrawHelpers::Instance().SetGradientFillEntry(nullptr);
    }
    ~WithoutGradientFill() { CKitDrawHelpers::Instance().SetGradientFillEntry(m_saved); }

private:
    PFNKITGRADIENTFILL m_saved;
};

// The bytes of an installed TrueType font with every occurrence of its face
// in its name table replaced by another face of the same length, so the
// file installs as a family the system does not have. Empty when the font
// cannot be read.
std::vector<char> RenamedFontFile(const std::wstring& face, const std::wstring& newFace)
{
    std::vector<char> file;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    // At most LF_FACESIZE - 1 characters are copied into a zeroed struct, so the name stays
    // terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ old = ::SelectObject(hdc, font);
    // GDI substitutes another font when the requested face is missing. Reading back the selected
    // face keeps a substitute from being patched by mistake.
    wchar_t selected[LF_FACESIZE] = {};
    ::GetTextFaceW(hdc, LF_FACESIZE, selected);
    // Table 0 with a null buffer asks for the size of the whole font file. The size check after it
    // also rejects GDI_ERROR and anything too short to hold the 12-byte file header.
    const DWORD size = ::GetFontData(hdc, 0, 0, nullptr, 0);
    if (_wcsicmp(selected, face.c_str()) == 0 && size != GDI_ERROR && size > 12) {
        file.resize(size);
        // A partial read is thrown away, because an empty vector is how failure is reported.
        if (::GetFontData(hdc, 0, 0, file.data(), size) != size)
            file.clear();
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(font);
    ::DeleteDC(hdc);
    if (file.empty())
        return file;
    // TrueType numbers are stored high byte first, so they are put together by hand from bytes.
    auto u16 = [&file](size_t at) { return size_t(uint8_t(file[at])) << 8 | uint8_t(file[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    const size_t tables = u16(4);
    // The table directory follows the 12-byte header with 16 bytes per record. The second
    // condition keeps each record read inside the file even if the stored table count is too
    // large.
    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size(); ++i) {
        const size_t record = 12 + 16 * i;
        if (std::memcmp(&file[record], "name", 4) != 0)
            continue;
        // A record holds the table's offset at byte 8 and its length at byte 12. The end is cut to
        // the file size.
        const size_t begin = u32(record + 8), end = std::min(file.size(), begin + u32(record + 12));
        // The face as UTF-16 (big-endian) and as single bytes.
        std::string wide, narrow, newWide, newNarrow;
        // newFace is indexed by positions of face, so it must be at least as long; equal length
        // also keeps the table's size.
        for (size_t c = 0; c < face.size(); ++c) {
            // In the wide form 'T' becomes the bytes 00 54. This works only for characters that
            // fit in one byte.
            wide += {'\0', char(face[c])};
            newWide += {'\0', char(newFace[c])};
            narrow += char(face[c]);
            newNarrow += char(newFace[c]);
        }
        std::string table(file.begin() + long(begin), file.begin() + long(end));
        // Since both strings have the same length, the replacement shifts nothing and the string
        // offsets and lengths stored in the table stay valid.
        for (const auto& [from, to] : {std::pair{wide, newWide}, std::pair{narrow, newNarrow}})
            for (size_t at = table.find(from); at != std::string::npos; at = table.find(from, at + 1))
                table.replace(at, from.size(), to);
        std::copy(table.begin(), table.end(), file.begin() + long(begin));
    }
    return file;
}

} // namespace

// A font installed, and removed, while the program runs is seen at the next
// question.
TEST(DrawHelpers, FontExistsSeesAFontInstalledAndRemovedWhileRunning)
{
    // Both names have six letters, as RenamedFontFile needs.
    const std::wstring face = L"Tahoma", newFace = L"Qzwvxk";
    const std::vector<char> bytes = RenamedFontFile(face, newFace);
    ASSERT_FALSE(bytes.empty()) << "Tahoma (Debian's fonts-wine) cannot be read";
    const std::wstring path = testsupport::FreshTestFolder() + L"renamed.ttf";
    {
        // The inner scope closes the stream, so the whole file is on disk before GDI opens it.
        std::ofstream out(path.c_str(), std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_TRUE(FontExists(face.c_str()));
    EXPECT_TRUE(FontExists(L"tAHOMA"));  // any case
    // Asked before installation, so the TRUE that follows can come only from the new font, and an
    // answer remembered from this call would show up as a failure.
    EXPECT_FALSE(FontExists(newFace.c_str()));
    // FR_PRIVATE keeps the font to this process and has it dropped when the process ends. The
    // removal must pass the same flags to match.
    ASSERT_GT(::AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_TRUE(FontExists(newFace.c_str()));
    ASSERT_TRUE(::RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr));
    EXPECT_FALSE(FontExists(newFace.c_str()));
    EXPECT_FALSE(FontExists(nullptr));
}

// Without the native entry each column is a blend with weight 1 - x / 100 for the first colour. At
// x = 50 that gives 127.5, cut to 127, and at x = 99 it gives 252.45, cut to 252, so the second
// colour itself is never reached.
TEST(DrawHelpers, SlowGradientFollowsTheBlendFormula)
{
    WithoutGradientFill slow;
    PixelCanvas canvas(100, 10);
    CRect rc(0, 0, 100, 10);
    CKitDrawHelpers::Instance().GradientFillSimple(canvas.DC(), &rc, RGB(0, 0, 0), RGB(255, 0, 0), TRUE);
    EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(50, 5), RGB(127, 0, 0));
    EXPECT_EQ(canvas.At(99, 5), RGB(252, 0, 0));
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(canvas.At(x, 0), BlendColors(RGB(0, 0, 0), RGB(255, 0, 0), 1.0 - x / 100.0)) << x;

    PixelCanvas vertical(10, 100);
    CRect rcV(0, 0, 10, 100);
    // FALSE runs the gradient from top to bottom.
    CKitDrawHelpers::Instance().GradientFillSimple(vertical.DC(), &rcV, RGB(0, 0, 0), RGB(0, 0, 255), FALSE);
    EXPECT_EQ(vertical.At(5, 50), RGB(0, 0, 127));
}

TEST(DrawHelpers, TwoPartGradientMeetsAtTheBlendedMiddle)
{
    CKitPaintManagerColorGradient grc;
    // The factor is the weight of the first colour in the middle: 0.25 * 0 + 0.75 * 200 = 150, the
    // value expected at the seam.
    grc.SetStandardColors(RGB(0, 0, 0), RGB(200, 0, 0), 0.25f);
    // Runs once with the native entry point and once without it, and both must agree on where the
    // halves meet.
    for (bool native : {true, false}) {
        PFNKITGRADIENTFILL saved = CKitDrawHelpers::Instance().GetGradientFillEntry();
        if (!native)
            CKitDrawHelpers::Instance().SetGradientFillEntry(nullptr);
        PixelCanvas canvas(101, 10);
        CRect rc(0, 0, 101, 10);
        CKitDrawHelpers::Instance().GradientFill(canvas.DC(), &rc, grc, TRUE);
        // Restored before the checks, so the next pass and later tests start from the original
        // entry.
        CKitDrawHelpers::Instance().SetGradientFillEntry(saved);
        // Odd width: the first half [0, 51) is the wider one.
        EXPECT_EQ(canvas.At(51, 5), RGB(150, 0, 0)) << "native " << native;
        EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0)) << "native " << native;
        // Column 50 is the last of the first half and must still be short of the middle colour;
        // reaching 150 here would put the seam one column early.
        EXPECT_LT(GetRValue(canvas.At(50, 5)), 150) << "native " << native;
    }
}

TEST(DrawHelpers, EqualColoursAndHalfFactorAreOneFill)
{
    PixelCanvas canvas(20, 4);
    CRect rc(0, 0, 20, 4);
    // Equal ends leave nothing to blend, so both opposite corners must carry the exact colour.
    CKitDrawHelpers::Instance().GradientFillSimple(canvas.DC(), &rc, RGB(9, 8, 7), RGB(9, 8, 7), TRUE);
    EXPECT_EQ(canvas.At(0, 0), RGB(9, 8, 7));
    EXPECT_EQ(canvas.At(19, 3), RGB(9, 8, 7));

    // An empty rectangle draws nothing.
    CRect empty(5, 0, 5, 4);
    // The rectangle has zero width, left and right both being 5, so column 5 keeps the earlier
    // fill.
    CKitDrawHelpers::Instance().GradientFillSimple(canvas.DC(), &empty, 0, RGB(255, 0, 0), TRUE);
    EXPECT_EQ(canvas.At(5, 0), RGB(9, 8, 7));
}

TEST(DrawHelpers, ClippedGradientDrawsOnlyTheCutWithTheFullGradientsColours)
{
    WithoutGradientFill slow;
    CRect rc(0, 0, 100, 4);
    {
        // A clip beside the rectangle in the gradient direction: nothing.
        PixelCanvas canvas(220, 4);
        // The canvas reaches well past the 100-pixel rectangle, so colour drawn wrongly inside
        // this clip would be visible.
        CRect beside(150, 0, 200, 4);
        CKitDrawHelpers::Instance().GradientFillClipped(canvas.DC(), &rc, 0, RGB(255, 0, 0), TRUE, &beside);
        for (int x = 0; x < 220; x += 7)
            ASSERT_EQ(canvas.At(x, 1), RGB(255, 255, 255)) << x;
    }
    PixelCanvas full(100, 4), cut(100, 4);
    // The uncut gradient serves as the reference for the clipped one.
    CKitDrawHelpers::Instance().GradientFillSimple(full.DC(), &rc, RGB(0, 0, 0), RGB(200, 0, 0), TRUE);
    CRect clip(40, 0, 60, 4);
    CKitDrawHelpers::Instance().GradientFillClipped(cut.DC(), &rc, RGB(0, 0, 0), RGB(200, 0, 0), TRUE, &clip);
    EXPECT_EQ(cut.At(39, 1), RGB(255, 255, 255));
    EXPECT_EQ(cut.At(60, 1), RGB(255, 255, 255));
    // At x = 40 the full gradient has a red of about 200 * 0.4 = 80. The cut has to begin there
    // and not start over from black. The tolerances leave room for rounding in the clipped ends.
    EXPECT_NEAR(GetRValue(cut.At(40, 1)), GetRValue(full.At(40, 1)), 1);
    EXPECT_NEAR(GetRValue(cut.At(59, 1)), GetRValue(full.At(59, 1)), 3);
}

TEST(DrawHelpers, BufferDCWorksInTargetCoordinatesAndCopiesOnlyItsArea)
{
    PixelCanvas canvas(40, 40);
    {
        CKitBufferDC buffer(canvas.Handle(), CRect(10, 10, 30, 30));
        // Deliberately larger than the buffer's area, so that the points around it can show
        // whether anything spills over.
        buffer.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 255));
        // Target position (10, 10) is the first pixel of the buffer. A buffer using its own origin
        // would put this green dot elsewhere.
        buffer.FillSolidRect(10, 10, 1, 1, RGB(0, 255, 0));
        // Nothing reaches the target before the buffer closes.
        EXPECT_EQ(canvas.At(15, 15), RGB(255, 255, 255));
    }
    EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(29, 29), RGB(0, 0, 255));
    // The first four points lie just outside each edge. Right and bottom are exclusive, so 30 is
    // already outside while 29 was painted.
    for (auto [x, y] : {std::pair{9, 15}, {30, 15}, {15, 9}, {15, 30}, {0, 0}, {39, 39}})
        EXPECT_EQ(canvas.At(x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST(DrawHelpers, FontGuardRestoresTheFontOfBeforeTheFirstSelection)
{
    PixelCanvas canvas(4, 4);
    HGDIOBJ original = ::GetCurrentObject(canvas.Handle(), OBJ_FONT);
    // The fonts are declared outside the guard's scope, so they are deleted only after the DC has
    // its old font back.
    CFont first, second;
    first.CreatePointFont(90, L"Arial");
    second.CreatePointFont(120, L"Arial");
    {
        CKitFontDC guard(canvas.DC(), &first);
        // A second selection must not replace the remembered font: the destructor has to restore
        // the original, not first.
        guard.SetFont(&second);
        EXPECT_EQ(::GetCurrentObject(canvas.Handle(), OBJ_FONT), second.m_hObject);
    }
    EXPECT_EQ(::GetCurrentObject(canvas.Handle(), OBJ_FONT), original);
    CKitFontDC nothing(nullptr, &first);  // a null DC does nothing
    nothing.ReleaseFont();
}

TEST(DrawHelpers, PenAndBrushGuardsDrawAndRestore)
{
    PixelCanvas canvas(20, 20);
    HGDIOBJ pen = ::GetCurrentObject(canvas.Handle(), OBJ_PEN);
    HGDIOBJ brush = ::GetCurrentObject(canvas.Handle(), OBJ_BRUSH);
    // The slanted edge runs along x + y = 19, so (4, 4) is inside and (16, 16) is outside. The
    // corner (2, 2) checks that the outline has the same colour.
    DrawTriangle(canvas.DC(), {2, 2}, {17, 2}, {2, 17}, RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(16, 16), RGB(255, 255, 255));
    EXPECT_EQ(::GetCurrentObject(canvas.Handle(), OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(canvas.Handle(), OBJ_BRUSH), brush);
    {
        CKitPenDC guard(canvas.Handle(), RGB(0, 0, 255));
        // The colour changes while the guard's pen is selected. The line must use the new pen, and
        // the DC must still get back the pen it had before the guard.
        guard.SetColor(RGB(0, 255, 0));
        canvas.DC()->MoveTo(0, 19);
        canvas.DC()->LineTo(10, 19);
    }
    EXPECT_EQ(canvas.At(5, 19), RGB(0, 255, 0));
    EXPECT_EQ(::GetCurrentObject(canvas.Handle(), OBJ_PEN), pen);
}

TEST(DrawHelpers, LayoutQueries)
{
    PixelCanvas canvas(4, 4);
    EXPECT_FALSE(IsLayoutRtl(canvas.DC()));
    SetContextLayout(canvas.DC(), LAYOUT_RTL);
    EXPECT_TRUE(IsLayoutRtl(canvas.DC()));
    SetContextLayout(canvas.DC(), 0);
    // A null DC counts as left to right.
    EXPECT_FALSE(IsLayoutRtl(nullptr));
}

TEST(DrawHelpers, TextHelpers)
{
    // A doubled ampersand leaves one, and a single one is dropped. In "&&&x" the first two give
    // "&" and the third goes, leaving "&x".
    const std::pair<const wchar_t*, const wchar_t*> mnemonics[] = {
        {L"a&&b&c", L"a&bc"}, {L"&File", L"File"}, {L"end&", L"end"}, {L"&&&x", L"&x"}, {L"", L""}};
    for (auto [in, out] : mnemonics) {
        // The text is edited in place, so each literal is first copied into a writable buffer.
        wchar_t buffer[32];
        wcscpy(buffer, in);
        StripMnemonic(buffer);
        EXPECT_STREQ(buffer, out);
    }
    StripMnemonic(nullptr);
    // -1 is not null but cannot be read either, so the function has to test for both before
    // touching the text.
    StripMnemonic(reinterpret_cast<wchar_t*>(-1));

    // Three dots are cut only at the end and only when other text stands before them, so "..."
    // alone is kept.
    const std::pair<const wchar_t*, const wchar_t*> ellipses[] = {
        {L"Open...", L"Open"}, {L"...", L"..."}, {L"a..", L"a.."}, {L"x...y", L"x...y"}};
    for (auto [in, out] : ellipses) {
        wchar_t buffer[32];
        wcscpy(buffer, in);
        StripEllipsis(buffer);
        EXPECT_STREQ(buffer, out);
    }
    CString text(L"&Save && &Close");
    // Unlike StripMnemonic this removes doubled ampersands completely, which leaves the two spaces
    // that stood around "&&".
    StripAmpersands(text);
    EXPECT_STREQ(text, L"Save  Close");
}

TEST(DrawHelpers, ArrowKeysSwapOnlyInRightToLeftWindows)
{
    HWND rtl = ::CreateWindowExW(WS_EX_LAYOUTRTL, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
        nullptr, nullptr);
    ASSERT_NE(rtl, nullptr);
    CWnd* pWnd = CWnd::FromHandle(rtl);
    const std::pair<UINT, UINT> keys[] = {{VK_LEFT, VK_RIGHT}, {VK_RIGHT, VK_LEFT}, {VK_UP, VK_UP}, {'A', 'A'}};
    for (auto [in, out] : keys) {
        UINT key = in;
        // The key is changed through a reference, so it is set again before the null-window call.
        SwapArrowKeyForRtl(pWnd, key);
        EXPECT_EQ(key, out);
        key = in;
        SwapArrowKeyForRtl(nullptr, key);
        EXPECT_EQ(key, in);
    }
    ::DestroyWindow(rtl);
}

TEST(DrawHelpers, DpiHelperScalesAboveTheMinimum)
{
    // value, minimum DPI, screen DPI: scaled only while the minimum is below
    // the screen's DPI.
    const struct {
        // The factor is dpi / 96, rounded to the nearest whole number: 7 at 120 DPI is 8.75 and
        // gives 9, and -8 at 144 DPI gives -12.
        int value, minimum, dpi, scaled;
    } cases[] = {{100, 0, 96, 100}, {100, 0, 120, 125}, {100, 96, 120, 125}, {100, 119, 120, 125},
        {100, 120, 120, 100}, {100, 144, 120, 100}, {16, 0, 144, 24}, {-8, 0, 144, -12}, {7, 0, 120, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(CDpiHelper::ScaleForDpi(c.value, c.minimum, c.dpi), c.scaled)
            << c.value << " at " << c.dpi << " DPI, minimum " << c.minimum;
    // Both axes scale by the screen's own DPI, measured once.
    const int dpiX = CDpiHelper::Instance().GetDpiX(), dpiY = CDpiHelper::Instance().GetDpiY();
    // 960 is a multiple of 96, so the expected value is exact at whatever DPI the screen has.
    EXPECT_EQ(CDpiHelper::ScaleX(960, 0), 960 * dpiX / 96);
    EXPECT_EQ(CDpiHelper::ScaleY(960, 0), 960 * dpiY / 96);
    EXPECT_EQ(CDpiHelper::ScaleX(960, dpiX), 960);
}

TEST(DrawHelpers, TransparentBitmapUsesItsTopLeftPixel)
{
    PixelCanvas canvas(8, 8, RGB(255, 0, 255));
    canvas.SetRaw(3, 3, 0x00112233);
    CTransparentBitmap none(nullptr);
    // With no bitmap there is no pixel to take, and -1 reports that.
    EXPECT_EQ(none.GetTransparentColor(), COLORREF(-1));
    EXPECT_EQ(none.ConvertToIcon(), nullptr);
    // The canvas keeps its bitmap selected; a copy can be read.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(canvas.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    CTransparentBitmap bitmap(copy);
    EXPECT_EQ(bitmap.GetTransparentColor(), RGB(255, 0, 255));
    HICON icon = bitmap.ConvertToIcon();
    EXPECT_NE(icon, nullptr);
    ::DestroyIcon(icon);
    ::DeleteObject(copy);
}

TEST(DrawHelpers, ExcludeCornersLeavesTheFourCornerPixels)
{
    PixelCanvas canvas(10, 10);
    // The corners are taken out of the DC's clip region, so this has to come before the fill it
    // protects.
    CKitDrawHelpers::Instance().ExcludeCorners(canvas.DC(), CRect(0, 0, 10, 10));
    canvas.DC()->FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(9, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(0, 9), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(9, 9), RGB(255, 255, 255));
    // The direct neighbour of a corner is painted, which shows that only one pixel is cut away.
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 0));
}

TEST(DrawHelpers, ScrollBarDragRectangleWidensAcrossAndLengthensAlong)
{
    KIT_SCROLLBARPOSINFO pos = {};
    pos.pxLeft = 100;
    pos.pxRight = 117;
    pos.pxTop = 10;
    pos.pxBottom = 210;
    pos.fVert = TRUE;
    // The track struct points at pos, so changing pos.fVert below is enough for the second call.
    KIT_SCROLLBARTRACKINFO track = {};
    track.pSBInfo = &pos;
    CalcTrackDragRect(&track);
    int thumb = ::GetSystemMetrics(SM_CYVTHUMB);
    // The bar is 117 - 100 = 17 pixels wide. Across it the rectangle grows by eight widths on each
    // side, from -36 to 253; along it by two thumb lengths at each end.
    EXPECT_EQ(track.rcTrack.left, 100 - 8 * 17);
    EXPECT_EQ(track.rcTrack.right, 117 + 8 * 17);
    EXPECT_EQ(track.rcTrack.top, 10 - 2 * thumb);
    EXPECT_EQ(track.rcTrack.bottom, 210 + 2 * thumb);

    // For a horizontal bar pxLeft and pxRight are vertical positions, and pxTop and pxBottom
    // horizontal ones.
    pos.fVert = FALSE;
    CalcTrackDragRect(&track);
    int hthumb = ::GetSystemMetrics(SM_CXHTHUMB);
    EXPECT_EQ(track.rcTrack.top, 100 - 8 * 17);  // the axes exchanged
    EXPECT_EQ(track.rcTrack.left, 10 - 2 * hthumb);
}

TEST(DrawHelpers, PopupMenuFallsBackToThePlatformMenuWithoutPopupBars)
{
    // The default paint manager is made, but no popup bar is registered: the
    // menu goes to the platform, which answers 0 for a menu it cannot show
    // on no window.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_STRING, 100, L"Item");
    EXPECT_EQ(TrackToolkitPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, nullptr), 0);
    ASSERT_NE(CKitPaintManager::GetCurrent(), nullptr);
    EXPECT_EQ(CKitPaintManager::GetCurrent()->GetCurrentTheme(), 0);
}
