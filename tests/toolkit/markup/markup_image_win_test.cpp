// The image element: pictures from files, module resources and the image
// manager's command ids, sizes by "Stretch", and what a measure reads again.
#include <windows.h>

#include "markup_test_support.h"
#include "res/controls_ids.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/test_paths.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

struct ImageFixture {
    explicit ImageFixture(const std::wstring& markup) {
        context = new CKitMarkupContext();
        ParseMarkupIn(context, markup, tree);
    }
    ~ImageFixture() {
        if (tree.root) tree.root->Release();
        tree.root = nullptr;
        context->Release();
    }
    CKitMarkupImage* Image() const { return MarkupCast<CKitMarkupImage>(tree.root); }
    // A layout pass that measures the element (marked for it first, as a
    // change elsewhere in the tree would).
    MarkupSize Measure(int w, int h) {
        Image()->InvalidateMeasure();
        Image()->Measure(nullptr, w, h);
        return Image()->GetDesiredSize();
    }
    CKitMarkupContext* context;
    ParseResult tree;
};

}  // namespace

// Every measure reads a file or resource source again, a new width included.
TEST_F(MarkupTest, ImageDecodesItsSourceAtEveryMeasure) {
    std::wstring source = L"res://#" + std::to_wstring(IDB_WAIT_ICON);
    ImageFixture f(L"<Image Source='" + source + L"'/>");
    ASSERT_NE(f.Image(), nullptr) << Narrow(f.tree.error);
    const MarkupSize natural = f.Measure(300, 300);
    EXPECT_GT(natural.cx, 0);
    EXPECT_GT(natural.cy, 0);
    // Each measure decodes again, at the same width as at a new one.
    for (int width : {300, 200, 200}) {
        const int before = f.Image()->GetDecodeCount();
        EXPECT_EQ(f.Measure(width, 300), natural);
        EXPECT_GT(f.Image()->GetDecodeCount(), before) << width;
    }
    f.Image()->SetValue(CKitMarkupImage::m_pSourceProperty, CreateStringValue(L"0"));
    const int before = f.Image()->GetDecodeCount();
    EXPECT_EQ(f.Measure(300, 300), (MarkupSize{0, 0}));  // 0 loads nothing
    EXPECT_EQ(f.Image()->GetDecodeCount(), before);
    f.Image()->SetValue(CKitMarkupImage::m_pSourceProperty, CreateStringValue(source.c_str()));
    EXPECT_EQ(f.Measure(300, 300), natural);
    EXPECT_GT(f.Image()->GetDecodeCount(), before);
}

namespace {

// An image manager holding one grey picture of the size under the id.
CKitImageManager* ManagerWithPicture(UINT id, int width, int height) {
    auto* pManager = new CKitImageManager();
    std::vector<DWORD> pixels(size_t(width) * height, 0x00808080);
    HBITMAP hBitmap = ::CreateBitmap(width, height, 1, 32, pixels.data());
    pManager->SetIconsFromBitmap(hBitmap, &id, 1, CSize(0, 0), 0, FALSE);
    ::DeleteObject(hBitmap);
    return pManager;
}

// The colour the element draws at its picture's centre (drawn at its
// natural size on white).
COLORREF DrawnCentre(const ImageFixture& f) {
    CKitImageManagerIcon* pImage = f.Image()->GetImage();
    if (!pImage) return CLR_INVALID;
    toolkittest::PixelCanvas canvas(32, 32);
    pImage->DrawIconImageSized(canvas.DC(), CPoint(0, 0), CSize(pImage->GetWidth(), pImage->GetHeight()));
    return canvas.At(pImage->GetWidth() / 2, pImage->GetHeight() / 2);
}

// Reads the file's last write time into *pRead, or sets it from *pWrite.
bool WriteTime(const std::wstring& path, FILETIME* pRead, const FILETIME* pWrite) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = pRead ? ::GetFileTime(h, nullptr, nullptr, pRead) : ::SetFileTime(h, nullptr, nullptr, pWrite);
    ::CloseHandle(h);
    return ok != FALSE;
}

}  // namespace

// Every measure looks at the source again: a file written anew (even with
// only other pixels), or a context given another image manager, shows at the
// next measure.
TEST_F(MarkupTest, ImageMeasureSeesAChangedFileAndAnotherImageManager) {
    const std::wstring path = testsupport::FreshTestFolder() + L"picture.bmp";
    auto grey = [](int, int) { return 0x808080u; };
    testsupport::WriteBitmap(path, 8, 6, grey);
    ImageFixture file(L"<Image Source='file://" + path + L"'/>");
    ASSERT_NE(file.Image(), nullptr) << Narrow(file.tree.error);
    EXPECT_EQ(file.Measure(300, 300), (MarkupSize{8, 6}));
    EXPECT_EQ(DrawnCentre(file), RGB(0x80, 0x80, 0x80));
    // Rewritten with other pixels at the same size and write time: the next
    // measure shows them.
    FILETIME written = {};
    ASSERT_TRUE(WriteTime(path, &written, nullptr));
    testsupport::WriteBitmap(path, 8, 6, [](int, int) { return 0x2040C0u; });
    ASSERT_TRUE(WriteTime(path, nullptr, &written));
    EXPECT_EQ(file.Measure(200, 300), (MarkupSize{8, 6}));
    EXPECT_EQ(DrawnCentre(file), RGB(0x20, 0x40, 0xC0));
    testsupport::WriteBitmap(path, 12, 10, grey);
    EXPECT_EQ(file.Measure(300, 300), (MarkupSize{12, 10}));
    ASSERT_TRUE(::DeleteFileW(path.c_str()));
    EXPECT_EQ(file.Measure(300, 300), (MarkupSize{0, 0}));  // gone: nothing to show

    ImageFixture id(L"<Image Source='7'/>");
    ASSERT_NE(id.Image(), nullptr) << Narrow(id.tree.error);
    CKitImageManager* pFirst = ManagerWithPicture(7, 16, 16);
    CKitImageManager* pSecond = ManagerWithPicture(7, 24, 20);
    id.context->SetImageManager(pFirst);
    EXPECT_EQ(id.Measure(300, 300), (MarkupSize{16, 16}));
    id.context->SetImageManager(pSecond);
    EXPECT_EQ(id.Measure(300, 300), (MarkupSize{24, 20}));
    id.context->SetImageManager(nullptr);
    pFirst->InternalRelease();
    pSecond->InternalRelease();
}

TEST_F(MarkupTest, ImageStretchesByTheBoundedSides) {
    std::wstring source = L"res://#" + std::to_wstring(IDB_WAIT_ICON);
    ImageFixture uniform(L"<Image Stretch='Uniform' Source='" + source + L"'/>");
    ASSERT_NE(uniform.Image(), nullptr) << Narrow(uniform.tree.error);
    const MarkupSize natural = uniform.Image()->ComputeImageSize(0x7FFFFFFF, 0x7FFFFFFF);
    uniform.Measure(0x7FFFFFFF, 0x7FFFFFFF);
    const MarkupSize own = uniform.Image()->ComputeImageSize(0x7FFFFFFF, 0x7FFFFFFF);
    ASSERT_GT(own.cx, 0);
    (void)natural;
    // Only the width bounded (an unbounded stack): the width factor alone.
    EXPECT_EQ(uniform.Image()->ComputeImageSize(own.cx * 2, 0x7FFFFFFF), (MarkupSize{own.cx * 2, own.cy * 2}));
    EXPECT_EQ(uniform.Image()->ComputeImageSize(own.cx * 2, own.cy), own);
    for (const wchar_t* text : {L"-3", L"abc"}) {
        ImageFixture none(std::wstring(L"<Image Source='") + text + L"'/>");
        EXPECT_EQ(none.Measure(100, 100), (MarkupSize{0, 0})) << Narrow(text);
    }
}

// The element holds the image it measured by its own count: a context
// manager emptied while the element shows leaves that image alive for the
// element's drawing until the next measure.
TEST_F(MarkupTest, ImageKeepsWhatItMeasuredAfterTheManagerDropsIt) {
    ImageFixture f(L"<Image Source='7'/>");
    ASSERT_NE(f.Image(), nullptr) << Narrow(f.tree.error);
    CKitImageManager* pManager = ManagerWithPicture(7, 16, 16);
    f.context->SetImageManager(pManager);
    EXPECT_EQ(f.Measure(40, 40), (MarkupSize{16, 16}));
    CKitImageManagerIcon* pImage = f.Image()->GetImage();
    ASSERT_NE(pImage, nullptr);
    pImage->InternalAddRef();  // the test's own look after the manager lets go
    pManager->RemoveAll();
    EXPECT_EQ(pImage->m_dwRef, 2);  // the test's and the element's
    EXPECT_EQ(f.Image()->ComputeImageSize(40, 40), (MarkupSize{16, 16}));
    f.context->SetImageManager(nullptr);
    pManager->InternalRelease();
    f.Image()->SetValue(CKitMarkupImage::m_pSourceProperty, CreateStringValue(L"0"));
    f.Measure(40, 40);
    EXPECT_EQ(pImage->m_dwRef, 1);  // given back at the next measure
    pImage->InternalRelease();
}
