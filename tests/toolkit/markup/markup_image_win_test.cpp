// The image element: pictures from module resources and the image
// manager's command ids, sizes by "Stretch", and decoding once per source.
#include <windows.h>

#include "markup_test_support.h"
#include "res/controls_ids.h"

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
    MarkupSize Measure(int w, int h) {
        Image()->Measure(nullptr, w, h);
        return Image()->GetDesiredSize();
    }
    CKitMarkupContext* context;
    ParseResult tree;
};

}  // namespace

TEST_F(MarkupTest, ImageDecodesOncePerSource) {
    std::wstring source = L"res://#" + std::to_wstring(IDB_WAIT_ICON);
    ImageFixture f(L"<Image Source='" + source + L"'/>");
    ASSERT_NE(f.Image(), nullptr) << Narrow(f.tree.error);
    const MarkupSize natural = f.Measure(300, 300);
    EXPECT_GT(natural.cx, 0);
    EXPECT_GT(natural.cy, 0);
    f.Measure(200, 300);
    f.Measure(100, 300);
    EXPECT_EQ(f.Image()->GetDecodeCount(), 1);  // a new width only picks a variant
    f.Image()->SetValue(CKitMarkupImage::m_pSourceProperty, CreateStringValue(L"0"));
    EXPECT_EQ(f.Measure(300, 300), (MarkupSize{0, 0}));  // 0 loads nothing
    EXPECT_EQ(f.Image()->GetDecodeCount(), 2);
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
