// The image manager: shared strips, icon lookup by width, state images,
// generated faded, disabled and shadow images, .ico files, bitmap strips
// with separators, drawing, persistence and PNG decoding.
#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <functional>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "tests/support/process_memory.h"
#include "tests/support/test_paths.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ImageManager.h"

using toolkittest::PixelCanvas;
using toolkittest::SolidIcon;

namespace {

// A bottom-up 32-bit bitmap filled with one BGRA value.
HBITMAP Solid32(int width, int height, uint32_t bgra)
{
    // The value is written as one 32-bit number, so 0xFF102030 is alpha 0xFF, red 0x10, green
    // 0x20, blue 0x30. The caller owns the handle and must delete it.
    BYTE* bits = nullptr;
    HBITMAP h = CreateDIBSection32(nullptr, width, height, &bits);
    for (int i = 0; i < width * height; ++i)
        reinterpret_cast<uint32_t*>(bits)[i] = bgra;
    return h;
}

// Files a one-colour square image under an id. The manager keeps its own copy, so the wrapper is
// cleared and the source bitmap deleted before returning.
BOOL FileAlpha(CKitImageManager& manager, UINT id, int size, uint32_t bgra)
{
    HBITMAP h = Solid32(size, size, bgra);
    CKitImageManagerImage image(h);
    BOOL ok = manager.SetIcon(image, id);
    image.Clear();
    ::DeleteObject(h);
    return ok;
}

uint32_t FirstPixel(CKitImageManagerImage& image)
{
    // GDI may still hold drawing in its batch, so it is flushed before the memory is read. Without
    // bits the marker value is returned, which matches none of the expected pixels.
    LPBYTE bits = image.GetBits();
    ::GdiFlush();
    return bits != nullptr ? *reinterpret_cast<uint32_t*>(bits) : 0xDEADu;
}

// An .ico file with one 32-bit entry per size.
std::vector<BYTE> IcoFile(const std::vector<int>& sizes)
{
    // The file header is a zero word, type 1 for icons and the entry count, low bytes first. The
    // count is written as a single byte.
    std::vector<BYTE> file = {0, 0, 1, 0, static_cast<BYTE>(sizes.size()), 0};
    std::vector<std::vector<BYTE>> images;
    for (int s : sizes) {
        // The image is a 40-byte header, the 32-bit pixels and a one-bit mask. Mask rows are
        // padded to 4 bytes, so s * 4 is right for widths up to 32; wider icons would need more.
        std::vector<BYTE> image(40 + s * s * 4 + s * 4, 0);
        BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(image.data());
        h->biSize = 40;
        h->biWidth = s;
        // Icon images give the height of colour part and mask together, hence twice the size.
        h->biHeight = 2 * s;
        h->biPlanes = 1;
        h->biBitCount = 32;
        for (int i = 0; i < s * s; ++i)
            reinterpret_cast<uint32_t*>(image.data() + 40)[i] = 0xFF0000FF;
        images.push_back(image);
    }
    // Image data starts after the 6-byte header and 16 bytes per entry. With two sizes the first
    // offset is 38.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        uint32_t bytes = static_cast<uint32_t>(images[i].size());
        // Planes and bit depth are filled in here. Bytes 8 to 11 take the data length and bytes 12
        // to 15 the offset, copied in below.
        BYTE entry[16] = {static_cast<BYTE>(sizes[i]), static_cast<BYTE>(sizes[i]), 0, 0, 1, 0, 32, 0};
        memcpy(entry + 8, &bytes, 4);
        memcpy(entry + 12, &offset, 4);
        file.insert(file.end(), entry, entry + 16);
        offset += bytes;
    }
    for (auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

// Writes into a fresh test folder and closes the file before returning, so the caller can pass the
// path straight to a loader.
std::wstring WriteFile(const std::wstring& name, const std::vector<BYTE>& bytes)
{
    std::wstring path = testsupport::FreshTestFolder() + name;
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    return path;
}

} // namespace

TEST(ImageManager, EqualSizedImagesShareOneStripAndReuseFreedCells)
{
    CKitImageManager manager;
    for (UINT id = 1; id <= 3; ++id)
        ASSERT_TRUE(FileAlpha(manager, id, 16, 0xFF102030));
    CKitImageManagerResource* strip = manager.GetResource(CSize(16, 16));
    EXPECT_EQ(strip->GetUsedWidth(), 48);
    // The filed image refers to a cell in the strip. Cells are 16 wide, so the second one starts
    // at 16.
    KIT_IMAGERESOURCE_INFO* cell2 = manager.GetImage(2, 16)->GetNormalIcon().GetCell();
    ASSERT_NE(cell2, nullptr);
    EXPECT_EQ(cell2->rc.left, 16);
    EXPECT_TRUE(cell2->bAlpha);
    EXPECT_EQ(manager.GetImage(2, 16)->GetNormalIcon().m_hBitmap, nullptr);  // no bitmap of its own

    // Clearing returns the cell to the strip without narrowing it. The next image of that size
    // must take the gap at 16 and not widen the strip to 64.
    manager.GetImage(2, 16)->Clear(TRUE);
    EXPECT_EQ(strip->GetFreeCellCount(), 1);
    ASSERT_TRUE(FileAlpha(manager, 4, 16, 0xFF405060));
    EXPECT_EQ(manager.GetImage(4, 16)->GetNormalIcon().GetCell()->rc.left, 16);
    EXPECT_EQ(strip->GetUsedWidth(), 48);

    // Freeing every cell drops the strip; the next one starts over.
    for (UINT id : {1u, 3u, 4u})
        manager.GetImage(id, 16)->Clear(TRUE);
    // The strip object itself stays usable after its bitmap is gone, which is why the same pointer
    // can be asked again after the next image is filed.
    EXPECT_EQ(strip->GetColorStrip(), nullptr);
    EXPECT_EQ(strip->GetUsedWidth(), 0);
    ASSERT_TRUE(FileAlpha(manager, 5, 16, 0xFF000000));
    EXPECT_EQ(strip->GetUsedWidth(), 16);
}

// Room made for several pictures at once: the strip is widened once, keeps
// what it held, and the cells go out left to right with no copy per picture.
TEST(ImageManager, ReservedCellsGoOutLeftToRightWithoutWideningAgain)
{
    CKitImageManager manager;
    ASSERT_TRUE(FileAlpha(manager, 1, 16, 0xFF102030));
    CKitImageManagerResource* strip = manager.GetResource(CSize(16, 16));
    // One used cell plus three reserved ones make 4 * 16 = 64 pixels.
    strip->Reserve(3);
    EXPECT_EQ(strip->GetUsedWidth(), 64);
    EXPECT_EQ(strip->GetFreeCellCount(), 3);
    // Widening has to make a new bitmap, so an unchanged handle after three more images shows that
    // the pixels were not copied again.
    const HBITMAP widened = strip->GetColorStrip();
    for (UINT id = 2; id <= 4; ++id)
        ASSERT_TRUE(FileAlpha(manager, id, 16, 0xFF405060));
    EXPECT_EQ(strip->GetColorStrip(), widened);
    EXPECT_EQ(strip->GetUsedWidth(), 64);
    // The free cells are handed out from the left: id 2 at 16, id 3 at 32, id 4 at 48.
    for (UINT id = 2; id <= 4; ++id)
        EXPECT_EQ(manager.GetImage(id, 16)->GetNormalIcon().GetCell()->rc.left, int(id - 1) * 16) << id;

    strip->Reserve(1);  // none free: one more cell
    EXPECT_EQ(strip->GetUsedWidth(), 80);
    strip->Reserve(1);  // one free already
    EXPECT_EQ(strip->GetUsedWidth(), 80);
    // Extracting copies the cell into an image whose pixels can be read. It checks that the first
    // picture survived both widenings.
    CKitImageManagerImage first;
    strip->Extract(manager.GetImage(1, 16)->GetNormalIcon().GetCell(), &first);
    EXPECT_EQ(FirstPixel(first), 0xFF102030u);

    // Reserved cells left unused do not keep the strip once its pictures go.
    for (UINT id = 1; id <= 4; ++id)
        manager.GetImage(id, 16)->Clear(TRUE);
    EXPECT_EQ(strip->GetColorStrip(), nullptr);
    EXPECT_EQ(strip->GetUsedWidth(), 0);
}

TEST(ImageManager, SharingOffGivesOwnHandlesAndRefusedStripsFallBack)
{
    CKitImageManager manager;
    HICON icon = SolidIcon(16, RGB(0, 128, 0));
    CKitImageManagerImage image(icon, TRUE);
    manager.SetIcon(image, 7);
    // With sharing on, the icon lives only in a strip cell and has no handle of its own; with
    // sharing off it is the other way round.
    EXPECT_NE(manager.GetImage(7, 16)->GetNormalIcon().GetCell(), nullptr);
    EXPECT_EQ(manager.GetImage(7, 16)->GetNormalIcon().GetIcon(), nullptr);

    CKitImageManager unshared;
    // Has to be set before filing, because storage is chosen when the image is copied in.
    unshared.m_bUseResources = FALSE;
    unshared.SetIcon(image, 7);
    EXPECT_EQ(unshared.GetImage(7, 16)->GetNormalIcon().GetCell(), nullptr);
    EXPECT_NE(unshared.GetImage(7, 16)->GetNormalIcon().GetIcon(), nullptr);

    // A bitmap whose pixels do not fill the strip's cell is refused by the
    // strip; the copy falls back to a bitmap of its own instead of losing it.
    HBITMAP h = Solid32(16, 16, 0xFF000000);
    CKitImageManagerImage odd(h);
    // Claims 20 pixels of width for a bitmap that has 16, so the cell and the bitmap no longer
    // agree.
    odd.m_nWidth = 20;
    // Filing must still succeed, and under the claimed width of 20.
    EXPECT_TRUE(manager.SetIcon(odd, 8));
    EXPECT_FALSE(manager.GetImage(8, 20)->GetNormalIcon().IsEmpty());
    EXPECT_EQ(manager.GetImage(8, 20)->GetNormalIcon().GetCell(), nullptr);
    EXPECT_NE(manager.GetImage(8, 20)->GetNormalIcon().m_hBitmap, nullptr);
    image.Clear();
    odd.Clear();
    ::DeleteObject(h);
    ::DestroyIcon(icon);
}

TEST(ImageManager, LookupByWidth)
{
    CKitImageManager manager;
    FileAlpha(manager, 9, 16, 0xFF000000);
    FileAlpha(manager, 9, 32, 0xFF000000);
    // The set now holds the widths 16 and 32, which the look-ups below choose between.
    CKitImageManagerIconSet* set = manager.GetIconSet(9);
    ASSERT_NE(set, nullptr);
    // FALSE accepts an exact width only, and TRUE the nearest one. 24 is 8 away from both 16 and
    // 32.
    EXPECT_EQ(set->GetIcon(24, FALSE), nullptr);
    EXPECT_EQ(set->GetIcon(24, TRUE)->GetWidth(), 16);  // a tie goes to the smaller width
    // Two widths have a special meaning: 0 asks for the smallest icon and 1 for the largest, even
    // without nearest matching.
    EXPECT_EQ(set->GetIcon(0, FALSE)->GetWidth(), 16);
    EXPECT_EQ(set->GetIcon(1, FALSE)->GetWidth(), 32);
    EXPECT_EQ(set->GetIcon(30, TRUE)->GetWidth(), 32);
    EXPECT_TRUE(manager.IsIconAvailable(9, 32));
    EXPECT_FALSE(manager.IsIconAvailable(9, 24));
    EXPECT_EQ(manager.GetImage(10, 16), nullptr);

    // A state image before the normal one is refused and files nothing.
    HBITMAP h = Solid32(16, 16, 0xFF000000);
    CKitImageManagerImage hot(h);
    // Id 11 has no normal image that the hot one could belong to. The null set below shows that
    // the refusal leaves no empty entry behind.
    EXPECT_FALSE(manager.SetIcon(hot, 11, CSize(0, 0), kitImageHot));
    EXPECT_EQ(manager.GetIconSet(11), nullptr);
    hot.Clear();
    ::DeleteObject(h);
}

// A size registered on demand loads before exactly the look-ups whose
// answer it changes, once, and not before the others.
TEST(ImageManager, ASizeOnDemandLoadsBeforeTheLookUpsItChanges)
{
    // Each case is one look-up, run against a fresh manager, and whether it has to trigger the
    // pending load.
    struct Case {
        const char* lookUp;
        std::function<void(CKitImageManager&)> run;
        bool loads;
    };
    // Command 9 has width 32 loaded and 16 pending. Width 20 is 4 from 16 but 12 from 32, so the
    // pending size would win. 24 is equally far from both, and ties go to the smaller width, so it
    // must load as well. The largest stays 32 either way, so that look-up may not load.
    const Case cases[] = {
        {"the present size", [](CKitImageManager& m) { m.GetImage(9, 32); }, false},
        {"the present size, available", [](CKitImageManager& m) { m.IsIconAvailable(9, 32); }, false},
        {"the largest", [](CKitImageManager& m) { m.GetImage(9, 1); }, false},
        {"another command", [](CKitImageManager& m) { m.GetImage(10, 16); }, false},
        {"the pending size", [](CKitImageManager& m) { m.GetImage(9, 16); }, true},
        {"the pending size, available", [](CKitImageManager& m) { m.IsIconAvailable(9, 16); }, true},
        {"the smallest", [](CKitImageManager& m) { m.GetImage(9, 0); }, true},
        {"nearer the pending size", [](CKitImageManager& m) { m.GetImage(9, 20); }, true},
        {"as near to both", [](CKitImageManager& m) { m.GetImage(9, 24); }, true},
        {"the whole set", [](CKitImageManager& m) { m.GetIconSet(9); }, true},
        {"every set", [](CKitImageManager& m) { m.GetIconSets(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookUp);
        CKitImageManager manager;
        FileAlpha(manager, 9, 32, 0xFF000000);
        FileAlpha(manager, 10, 16, 0xFF000000);
        int loads = 0;
        // The loader runs inside a look-up and files its image into the same manager, so the
        // manager has to allow being changed at that point. It captures locals by reference, which
        // is fine as the manager lives no longer than they do.
        manager.SetIconOnDemand(9, 16, [&] {
            ++loads;
            FileAlpha(manager, 9, 16, 0xFF000000);
        });
        c.run(manager);
        EXPECT_EQ(loads, c.loads ? 1 : 0);
        // Where the case itself did not load the size, this look-up does. The final count of one
        // therefore holds for each case and shows that a loader is not run again.
        EXPECT_EQ(manager.GetImage(9, 16)->GetWidth(), 16);  // loaded now if not before
        EXPECT_EQ(manager.GetImage(9, 16)->GetWidth(), 16);
        EXPECT_EQ(loads, 1);
    }
    // Removing everything drops what was pending.
    CKitImageManager manager;
    bool loaded = false;
    manager.SetIconOnDemand(9, 16, [&] { loaded = true; });
    // The null image shows the pending size is forgotten, and the untouched flag that its loader
    // was dropped without being run.
    manager.RemoveAll();
    EXPECT_EQ(manager.GetImage(9, 16), nullptr);
    EXPECT_FALSE(loaded);
}

TEST(ImageManager, IcoFileFilesEveryWidthUnderOneId)
{
    std::wstring path = WriteFile(L"two.ico", IcoFile({16, 32}));
    CKitImageManager manager;
    ASSERT_TRUE(manager.SetIconsFromIcoFile(path.c_str(), 20));
    EXPECT_TRUE(manager.IsIconAvailable(20, 16));
    EXPECT_TRUE(manager.IsIconAvailable(20, 32));
    // Availability means an exact width, while GetImage settles for the nearest one, so 24 is
    // unavailable here and still gives the 16 icon below.
    EXPECT_FALSE(manager.IsIconAvailable(20, 24));
    EXPECT_EQ(manager.GetImage(20, 24)->GetWidth(), 16);
    EXPECT_EQ(manager.GetImage(20, 0)->GetWidth(), 16);
    EXPECT_EQ(manager.GetImage(20, 1)->GetWidth(), 32);
    EXPECT_TRUE(manager.GetImage(20, 32)->IsAlpha());

    // Only the asked size.
    CKitImageManager only32;
    // With a size given, the other entries of the file are skipped.
    ASSERT_TRUE(only32.SetIconsFromIcoFile(path.c_str(), 21, CSize(32, 32)));
    EXPECT_FALSE(only32.IsIconAvailable(21, 16));
}

TEST(ImageManager, DamagedIcoFilesFailWithoutCopying)
{
    // Each case spoils one field of this valid file. The only entry starts at byte 6 and the image
    // header at 6 + 16 = 22, which is where the numbers below come from.
    std::vector<BYTE> good = IcoFile({16});
    struct Case {
        const wchar_t* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // Ten bytes hold the file header but only 4 of the entry's 16.
    cases.push_back({L"short.ico", std::vector<BYTE>(good.begin(), good.begin() + 10)});  // directory cut
    std::vector<BYTE> type2 = good;
    // Byte 2 is the low byte of the file type, and 2 is the type of cursor files.
    type2[2] = 2;
    cases.push_back({L"type.ico", type2});
    std::vector<BYTE> beyond = good;
    // Adding the image's 1128 bytes to this offset passes the largest signed 32-bit number, so a
    // signed 32-bit sum would not catch it.
    uint32_t offset = 0x7FFFFFF0;
    memcpy(beyond.data() + 6 + 12, &offset, 4);  // data beyond the end
    cases.push_back({L"far.ico", beyond});
    std::vector<BYTE> big = good;
    // In 32 bits 0xFFFFFFF0 + 22 wraps round to 6, which looks as if it lay inside the file.
    // Length and offset have to be checked without that wrap.
    uint32_t bytes = 0xFFFFFFF0;
    memcpy(big.data() + 6 + 8, &bytes, 4);  // a size larger than the file
    cases.push_back({L"big.ico", big});
    std::vector<BYTE> header = good;
    uint32_t headerSize = 5000;
    memcpy(header.data() + 22, &headerSize, 4);  // header length out of range
    cases.push_back({L"header.ico", header});
    std::vector<BYTE> wide = good;
    int32_t width = 100000;
    // Changes biWidth in the image header while the directory entry still says 16, so the header
    // has to be checked against the data on its own.
    memcpy(wide.data() + 22 + 4, &width, 4);  // pixels would run past the data
    cases.push_back({L"wide.ico", wide});
    for (const Case& c : cases) {
        CKitImageManager manager;
        EXPECT_FALSE(manager.SetIconsFromIcoFile(WriteFile(c.name, c.bytes).c_str(), 1)) << c.name;
        // A failed load must not leave an empty or partly filled set behind.
        EXPECT_EQ(manager.GetIconSet(1), nullptr) << c.name;
    }
}

TEST(ImageManager, StateImagesFallBack)
{
    CKitImageManager manager;
    FileAlpha(manager, 1, 16, 0xFF000000);
    CKitImageManagerIcon* icon = manager.GetImage(1, 16);
    // Addresses are compared because the fallback has to return the very same image object, not an
    // equal copy.
    EXPECT_EQ(&icon->GetIconImageByState(kitImagePressed), &icon->GetNormalIcon());
    HBITMAP h = Solid32(16, 16, 0xFF112233);
    CKitImageManagerImage hot(h);
    ASSERT_TRUE(manager.SetIcon(hot, 1, CSize(16, 16), kitImageHot));
    // With a hot image present, the checked state falls back to it instead of the normal image.
    EXPECT_EQ(&icon->GetIconImageByState(kitImageChecked), &icon->GetHotIcon());
    EXPECT_NE(&icon->GetHotIcon(), &icon->GetNormalIcon());
    // FALSE only looks, while TRUE generates the image when it is missing. The two empty checks
    // therefore have to come before the call with TRUE.
    EXPECT_TRUE(icon->GetDisabledIcon(FALSE).IsEmpty());
    EXPECT_FALSE(icon->HasDisabledIcon());
    EXPECT_FALSE(icon->GetDisabledIcon(TRUE).IsEmpty());
    hot.Clear();
    ::DeleteObject(h);
}

TEST(ImageManager, GeneratedImagesHaveTheirPixelValues)
{
    CKitImageManager manager;
    // Images in strip cells have no bitmap of their own, and FirstPixel needs one to read.
    manager.m_bUseResources = FALSE;  // keep bitmaps of their own to read back
    FileAlpha(manager, 1, 4, 0xFF000000);  // opaque black
    CKitImageManagerIcon* icon = manager.GetImage(1, 4);
    // Asking for the faded icon generates it. Black rises to 76 in each colour channel and the
    // alpha stays at 255.
    EXPECT_EQ(FirstPixel(icon->GetFadedIcon()), 0xFF4C4C4Cu);  // (76, 76, 76, 255)

    // Luminance 0.25: (0.299 r + 0.587 g + 0.114 b) / 255 = 0.25 for grey 64 (63.75 rounds up a hair).
    FileAlpha(manager, 2, 4, 0xFF404040);
    CKitImageManagerIcon* grey = manager.GetImage(2, 4);
    uint32_t disabled = FirstPixel(grey->GetDisabledIcon());
    EXPECT_EQ(disabled & 0xFF, 127u);
    EXPECT_EQ(disabled >> 24, 0xFFu);

    // Two-colour mode: white becomes the light colour, black the dark one.
    FileAlpha(manager, 3, 4, 0xFFFFFFFF);
    CKitImageManagerIcon* white = manager.GetImage(3, 4);
    // The light colour comes first and the dark one second. RGB(10, 20, 30) reads back as 0x0A141E
    // because a DIB pixel holds red in the higher byte, the reverse of a COLORREF.
    white->CreateDisabledIcon(RGB(10, 20, 30), RGB(200, 150, 100));
    EXPECT_EQ(FirstPixel(white->GetDisabledIcon()), 0xFF0A141Eu);
    icon->CreateDisabledIcon(RGB(10, 20, 30), RGB(200, 150, 100));
    EXPECT_EQ(FirstPixel(icon->GetDisabledIcon()), 0xFFC89664u);

    // Shadow: 75 % of highlight colour 31 times alpha.
    EXPECT_FALSE(icon->GetShadowIcon().IsEmpty());
    EXPECT_EQ(FirstPixel(icon->GetShadowIcon()) >> 24, 0xFFu);

    // Changing a state image drops the generated ones.
    HBITMAP h = Solid32(4, 4, 0xFF000000);
    CKitImageManagerImage hot(h);
    // The generated images are derived from the filed ones, so they would be out of date after
    // this call.
    icon->SetHotIcon(hot);
    // Reads the slot directly. GetFadedIcon would generate the image again and hide whether it had
    // been dropped.
    EXPECT_TRUE(icon->GetImage(CKitImageManagerIcon::imageFaded).IsEmpty());
    hot.Clear();
    ::DeleteObject(h);
}

TEST(ImageManager, ClassicIconGreysUnderItsMask)
{
    CKitImageManager manager;
    HICON hIcon = SolidIcon(8, RGB(64, 64, 64));
    CKitImageManagerImage image(hIcon, TRUE);
    manager.SetIcon(image, 1);
    CKitImageManagerIcon* icon = manager.GetImage(1, 8);
    // The test is about the path for icons without an alpha channel, so it stops if this one was
    // taken for an alpha icon.
    ASSERT_FALSE(icon->IsAlpha());
    PixelCanvas canvas(10, 10);
    // Drawn at (1, 1) with size 8, the icon covers pixels 1 to 8. The point (4, 4) must show the
    // same 127 that grey 64 gives for alpha images, and (0, 0) must stay untouched.
    icon->DrawIconImageScaled(canvas.DC(), CPoint(1, 1), icon->GetDisabledIcon(), CSize(8, 8));
    EXPECT_EQ(canvas.At(4, 4), RGB(127, 127, 127));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    image.Clear();
    ::DestroyIcon(hIcon);
}

TEST(ImageManager, DrawingScalesAndClipsAlphaImages)
{
    CKitImageManager manager;
    FileAlpha(manager, 1, 16, 0xFF0000FF);  // opaque blue
    CKitImageManagerIcon* icon = manager.GetImage(1, 16);
    PixelCanvas canvas(40, 40);
    // The height is left at 0, and the picture still has to come out 32 pixels high, double its
    // stored size.
    icon->DrawIconImageScaled(canvas.DC(), CPoint(0, 0), icon->GetNormalIcon(), CSize(32, 0));
    EXPECT_EQ(canvas.At(31, 31), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(32, 32), RGB(255, 255, 255));

    // A bitmap image at y = -4 draws its lower 12 rows at the top.
    CKitImageManager plain;
    // Without sharing the image keeps its own bitmap, so Draw is tested on that and not on a strip
    // cell.
    plain.m_bUseResources = FALSE;
    HBITMAP h = Solid32(16, 16, 0xFF00FF00);
    CKitImageManagerImage green(h);
    plain.SetIcon(green, 1);
    PixelCanvas clipped(20, 20);
    plain.GetImage(1, 16)->GetNormalIcon().Draw(clipped.DC(), 0, -4, 16, 16, FALSE);
    EXPECT_EQ(clipped.At(5, 11), RGB(0, 255, 0));
    EXPECT_EQ(clipped.At(5, 12), RGB(255, 255, 255));
    green.Clear();
    ::DeleteObject(h);

    // Right-to-left mirroring in mode 2 only for RTL DCs.
    PixelCanvas rtl(4, 4);
    EXPECT_FALSE(manager.IsDrawReverse(rtl.DC()));
    ::SetLayout(rtl.Handle(), LAYOUT_RTL);
    EXPECT_TRUE(manager.IsDrawReverse(rtl.DC()));
    // 0 turns mirroring off altogether, even on the DC that was mirrored a moment ago.
    manager.m_nDrawReverse = 0;
    EXPECT_FALSE(manager.IsDrawReverse(rtl.DC()));
}

TEST(ImageManager, BitmapStripsWithSeparators)
{
    // 32 pixels hold two 16-pixel images for three ids. The 0 is then a separator that uses up no
    // image, so 11 gets the second one.
    HBITMAP two = Solid32(32, 16, 0xFF000000);
    const UINT ids[] = {10, 0, 11};
    CKitImageManager manager;
    ASSERT_TRUE(manager.SetIconsFromBitmap(two, ids, 3, CSize(16, 16), 0, TRUE));
    EXPECT_NE(manager.GetIconSet(10), nullptr);
    EXPECT_NE(manager.GetIconSet(11), nullptr);
    EXPECT_EQ(manager.GetIconSet(0), nullptr);

    HBITMAP three = Solid32(48, 16, 0xFF000000);
    CKitImageManager all;
    // No size is given, so it has to be worked out from the bitmap: 48 pixels for three images is
    // 16 each.
    ASSERT_TRUE(all.SetIconsFromBitmap(three, ids, 3, CSize(0, 0), 0, TRUE));
    EXPECT_NE(all.GetIconSet(0), nullptr);  // count equals the images: 0 is filed
    EXPECT_NE(all.GetIconSet(11), nullptr);
    CKitImageManager odd;
    // Cells of 20 pixels do not divide a 48-pixel strip evenly; 8 would be left over.
    EXPECT_FALSE(odd.SetIconsFromBitmap(three, nullptr, 0, CSize(20, 16), 0, TRUE));

    // Non-alpha strips go through an image list with the top-left mask colour.
    CKitImageManager classic;
    // Without an id array the images are numbered from 0, so the third of them is found under 2.
    EXPECT_TRUE(classic.SetIconsFromBitmap(three, nullptr, 3, CSize(16, 16), 0, FALSE));
    EXPECT_NE(classic.GetIconSet(2), nullptr);
    ::DeleteObject(two);
    ::DeleteObject(three);
}

TEST(ImageManager, SerialisedStreamAndReadBack)
{
    CKitImageManager manager;
    FileAlpha(manager, 5, 16, 0xFF0000FF);
    CMemFile file;
    {
        // Closing the archive writes its buffered rest to the file, so the length is taken only
        // after this scope.
        CArchive ar(&file, CArchive::store);
        manager.Serialize(ar);
    }
    ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    // The 5 is the id filed above. The 21 counts the characters of the text that follows, each
    // stored as two bytes, low byte first.
    std::vector<BYTE> prefix = {1, 0, 5, 0, 0, 0, 0xFF, 0xFE, 0xFF, 21};
    for (wchar_t ch : std::wstring(L"CKitImageManagerIcons")) {
        prefix.push_back(static_cast<BYTE>(ch));
        prefix.push_back(0);
    }
    const BYTE iconHead[] = {1, 0, 16, 0, 0, 0, 16, 0, 0, 0, 38, 0, 0, 0, 52, 0, 40, 0, 0, 0};
    prefix.insert(prefix.end(), iconHead, iconHead + sizeof(iconHead));
    // Checked first so that the loop cannot read past the end of a stream that is too short.
    ASSERT_GE(bytes.size(), prefix.size());
    for (size_t i = 0; i < prefix.size(); ++i)
        ASSERT_EQ(bytes[i], prefix[i]) << "byte " << i;
    EXPECT_EQ(manager.m_nCustomID, 0x10AAAu);

    CKitImageManager target;
    // An image already in the target shows that loading replaces the contents and does not merge
    // with them.
    FileAlpha(target, 99, 16, 0xFF000000);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        target.Serialize(ar);
    }
    EXPECT_EQ(target.GetIconSet(99), nullptr);  // reading replaces the sets
    ASSERT_NE(target.GetImage(5, 16), nullptr);
    PixelCanvas canvas(20, 20);
    target.GetImage(5, 16)->DrawIconImage(canvas.DC(), CPoint(2, 2));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));

    // A wrong check text aborts loading with the archive exception.
    std::vector<BYTE> damaged = bytes;
    // Ten bytes stand before the text, so index 10 is its first character.
    damaged[10] = 'X';
    CMemFile bad;
    bad.Write(damaged.data(), static_cast<UINT>(damaged.size()));
    bad.SeekToBegin();
    CArchive ar(&bad, CArchive::load);
    CKitImageManager victim;
    bool thrown = false;
    try {
        victim.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause has to be read before Delete, which frees the exception object.
        thrown = e->m_cause == CArchiveException::badClass;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(ImageManager, SizesWaitingToLoadAreStoredWithTheRest)
{
    CKitImageManager manager;
    FileAlpha(manager, 5, 16, 0xFF0000FF);
    // A command known so far only by a size that loads on first use.
    manager.SetIconOnDemand(6, 16, [&manager] { FileAlpha(manager, 6, 16, 0xFF00FF00); });
    // Command 5 has one size loaded and one pending, while command 6 has nothing but a pending
    // one. Storing has to run both loaders, or the first would lose a size and the second its
    // whole set.
    manager.SetIconOnDemand(5, 32, [&manager] { FileAlpha(manager, 5, 32, 0xFF0000FF); });
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager.Serialize(ar);
    }
    file.SeekToBegin();
    CKitImageManager target;
    {
        CArchive ar(&file, CArchive::load);
        target.Serialize(ar);
    }
    ASSERT_NE(target.GetIconSet(6), nullptr);
    // FALSE asks for the exact width, so a neighbouring size cannot stand in for one that was not
    // stored.
    EXPECT_NE(target.GetIconSet(6)->GetIcon(16, FALSE), nullptr);
    ASSERT_NE(target.GetIconSet(5), nullptr);
    EXPECT_NE(target.GetIconSet(5)->GetIcon(32, FALSE), nullptr);
}

TEST(ImageManager, DamagedStoredBitmapHeaderFailsLikeDamagedData)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // WriteCount puts the header length first, which is what ReadDIB reads first.
        ar.WriteCount(2000);  // header length beyond 40 + 1024
        BYTE junk[16] = {};
        ar.Write(junk, sizeof(junk));
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    bool thrown = false;
    try {
        // ReadDIB is static and reads straight from the archive, so the damaged data needs no
        // surrounding manager stream.
        CKitImageManagerIcon::ReadDIB(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// A stored bitmap whose pixel size lies: the reader took the claimed size
// (up to 4 GB) before it read a byte. A claim beyond what the header's 16 x
// 16 x 32 bits can hold is refused as damaged; a claim the header allows but
// the stream does not hold costs no more than the stream.
TEST(ImageManager, StoredPixelSizeIsBoundedByTheHeaderAndTheStream)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = 16;
    header.biHeight = 16;
    header.biPlanes = 1;
    header.biBitCount = 32;
    struct Case {
        // The pixel size written to the stream, as against held, the number of pixel bytes that
        // really follow it.
        DWORD claimed;
        DWORD held;
        UINT cause;
    };
    // The header allows 16 * 16 * 4 = 1024 bytes. One byte more is refused as badIndex, while
    // exactly 1024 passes that check and then runs out of data after 64 bytes.
    const Case cases[] = {
        {0xFFFFFFF0u, 64, CArchiveException::badIndex},
        {16 * 16 * 4 + 1, 64, CArchiveException::badIndex},
        {16 * 16 * 4, 64, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteCount(sizeof header);
            ar.Write(&header, sizeof header);
            ar.WriteCount(c.claimed);
            std::vector<BYTE> pixels(c.held, 0x7F);
            ar.Write(pixels.data(), c.held);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        UINT cause = 0;
        // The exception is caught inside the measured call, so an oversized buffer would be
        // counted even if the read failed afterwards.
        size_t growth = testsupport::MemoryGrowthDuring([&] {
            try {
                CKitImageManagerIcon::ReadDIB(ar);
            } catch (CArchiveException* e) {
                cause = e->m_cause;
                e->Delete();
            }
        });
        EXPECT_EQ(c.cause, cause);
        // Far below the nearly 4 GB of the largest claim, with room for allocations that have
        // nothing to do with it.
        EXPECT_LE(growth, 20 * testsupport::kMegabyte);
    }
}

// A stored header of 40 bytes that calls for a colour table (1, 4 or 8 bits,
// or bit-fields masks) made the platform read the table past the bytes
// read, up to 1 KB beyond them. Such a header is damaged data; one whose
// table was stored whole makes its bitmap.
TEST(ImageManager, StoredHeaderMustHoldItsColourTable)
{
    struct Case {
        WORD bits;
        DWORD compression;
        DWORD used;   // biClrUsed
        DWORD table;  // bytes stored after the 40-byte header
        // A refused header must throw badIndex and give no bitmap; the others must give one
        // without throwing.
        bool refused;
    };
    // A table takes 4 bytes per colour: 8 for 1 bit, 64 for 4 bits and 1024 for 8 bits, unless
    // biClrUsed says less, as 16 colours need 64. Bit-fields need three masks, 12 bytes, and
    // biClrUsed counts at 32 bits too. The refused rows have no table or one that is a single
    // entry short.
    const Case cases[] = {
        {1, BI_RGB, 0, 0, true},      {4, BI_RGB, 0, 0, true},        {8, BI_RGB, 0, 0, true},
        {4, BI_RGB, 0, 60, true},     {8, BI_RGB, 0, 1020, true},     {8, BI_RGB, 16, 60, true},
        {32, BI_BITFIELDS, 0, 0, true}, {32, BI_RGB, 3, 8, true},
        {1, BI_RGB, 0, 8, false},     {4, BI_RGB, 0, 64, false},      {8, BI_RGB, 0, 1024, false},
        {8, BI_RGB, 16, 64, false},   {32, BI_BITFIELDS, 0, 12, false}, {32, BI_RGB, 0, 0, false},
        {24, BI_RGB, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression << ", used " << c.used
                                        << ", table " << c.table);
        std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + c.table, 0);
        auto* info = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
        info->biSize = sizeof(BITMAPINFOHEADER);
        info->biWidth = 16;
        info->biHeight = 16;
        info->biPlanes = 1;
        info->biBitCount = c.bits;
        info->biCompression = c.compression;
        info->biClrUsed = c.used;
        if (c.compression == BI_BITFIELDS) {
            const DWORD masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
            // The copy is limited to the table's size, because the case with no table has no room
            // for masks in the vector.
            memcpy(header.data() + sizeof(BITMAPINFOHEADER), masks, std::min<size_t>(c.table, sizeof masks));
        }
        // Rows are rounded up to 4 bytes: one of 16 pixels takes 4 bytes at 1 bit and 48 at 24
        // bits, times 16 rows. The pixel data is complete in each case, so only the colour table
        // can be the reason for a refusal.
        const DWORD pixels = (16 * c.bits + 31) / 32 * 4 * 16;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // The count covers header and table together, so a short table can be noticed from
            // this length alone.
            ar.WriteCount(static_cast<DWORD>(header.size()));
            ar.Write(header.data(), static_cast<UINT>(header.size()));
            ar.WriteCount(pixels);
            std::vector<BYTE> bits(pixels, 0x5A);
            ar.Write(bits.data(), pixels);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        UINT cause = 0;
        HBITMAP made = nullptr;
        try {
            made = CKitImageManagerIcon::ReadDIB(ar);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        if (c.refused) {
            EXPECT_EQ(static_cast<UINT>(CArchiveException::badIndex), cause);
            EXPECT_EQ(nullptr, made);
        } else {
            EXPECT_EQ(0u, cause);
            EXPECT_NE(nullptr, made);
        }
        // ReadDIB hands the bitmap over to the caller, who has to delete it.
        if (made)
            ::DeleteObject(made);
    }
}

namespace {
// libpng calls this for each piece of output. The io pointer is the vector handed to
// png_set_write_fn.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// A vector has nothing to flush. The function is still passed because libpng replaces a null one
// with its default, which treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// A 2x1 palette PNG: entry 0 red and fully transparent, entry 1 blue opaque.
std::vector<BYTE> PalettePng(bool withTransparency)
{
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 2);
    // A transparency list may be shorter than the palette, and entries beyond its end are opaque.
    // One byte therefore makes entry 0 transparent and leaves entry 1 alone.
    png_byte alpha[1] = {0};
    if (withTransparency)
        png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    // The pixels are palette indices, one byte each at 8 bits: first entry 0, then entry 1.
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
} // namespace

TEST(ImageManager, PngDecoding)
{
    std::vector<BYTE> data = PalettePng(true);
    // The file reads directly from the vector's buffer, so the vector has to stay unchanged until
    // Detach.
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CKitGraphicBitmapPng png;
    ASSERT_TRUE(png.LoadFromStream(&file));
    EXPECT_TRUE(png.IsAlpha());
    DIBSECTION ds = {};
    ::GetObjectW(png.m_hObject, sizeof(ds), &ds);
    EXPECT_EQ(ds.dsBm.bmWidth, 2);
    const uint32_t* pixels = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    EXPECT_EQ(pixels[0], 0x00FF0000u);  // red, alpha 0, not premultiplied
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    // The vector keeps owning the buffer; its contents are used again below.
    file.Detach();

    std::vector<BYTE> opaque = PalettePng(false);
    CMemFile file2(opaque.data(), static_cast<UINT>(opaque.size()));
    CKitGraphicBitmapPng png2;
    ASSERT_TRUE(png2.LoadFromStream(&file2));
    // Without a transparency list the same picture must not be reported as having alpha.
    EXPECT_FALSE(png2.IsAlpha());
    file2.Detach();

    // Cut data: a failed load, no exception through libpng.
    std::vector<BYTE> cut(data.begin(), data.begin() + data.size() / 2);
    CMemFile file3(cut.data(), static_cast<UINT>(cut.size()));
    CKitGraphicBitmapPng png3;
    EXPECT_FALSE(png3.LoadFromStream(&file3));
    // A failed load must leave no bitmap handle behind. The same object is then used for another
    // try below.
    EXPECT_EQ(png3.m_hObject, nullptr);
    file3.Detach();
    // These bytes do not begin with the PNG signature, so the data must be refused.
    std::vector<BYTE> notPng = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    CMemFile file4(notPng.data(), static_cast<UINT>(notPng.size()));
    EXPECT_FALSE(png3.LoadFromStream(&file4));
    file4.Detach();

    // Through the file loader, as an alpha bitmap.
    std::wstring path = WriteFile(L"p.png", data);
    BOOL alpha = FALSE;
    // The loader reports alpha through the second argument and leaves the bitmap to the caller to
    // delete.
    HBITMAP h = CKitImageManager::LoadBitmapFromFile(path.c_str(), &alpha);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(alpha);
    ::DeleteObject(h);
}
