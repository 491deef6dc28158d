// The frame hook on a frame the system composes (glass) without a ribbon:
// the glass it extends into the client area (the caption, and with its
// switch on the top dock bar too, following that bar's height), and a
// hyperlink on a bar docked on the glass drawing its text for glass (seen in
// the records of a metafile: Wine composes no glass pixels), and a button's
// picture there drawn opaque (seen in the alpha of the pixels). Wine
// has no desktop composition, so a test site makes a hook that reports it on
// and records the glass margins it applies.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/message_pump.h"
#include "platform/ui/DC.h"
#include "tests/toolkit/commandbars/docking_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/state_icons.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

// A frame hook that finds the system composing the frame and records the
// glass top margins it applies.
class GlassHook : public CKitCommandBarsFrameHook {
public:
    std::vector<int> applied;

protected:
    BOOL QueryDwmEnabled() const override { return TRUE; }
    void ApplyGlassTopMargin(int nTop) override { applied.push_back(nTop); }
};

class GlassSite : public CKitCommandBarSite {
public:
    explicit GlassSite(CWnd* pFrame) : CKitCommandBarSite(pFrame) {}
    CKitCommandBarsFrameHook* CreateFrameHook() override { return new GlassHook(); }
};

class GlassFrame : public DockingFrame {
protected:
    void SetUp() override
    {
        DockingFrame::SetUp();
        site->EnableFrameTheme(TRUE);
        frame->RecalcLayout();
        testsupport::PumpMessages();
        ASSERT_TRUE(Hook()->IsDwmEnabled());
        ASSERT_TRUE(site->IsFrameThemed());
    }
    CKitCommandBarSite* MakeSite(CFrameWnd* pFrame) override { return new GlassSite(pFrame); }
    GlassHook* Hook() const { return static_cast<GlassHook*>(site->GetFrameHook()); }
    int TopDockHeight() const { return ScreenRect(Dock(barTop)).Height(); }
};

} // namespace

TEST_F(GlassFrame, TheGlassReachesOverTheTopDockBarWhenAsked)
{
    GlassHook* hook = Hook();
    const int caption = hook->GetCaptionHeight();
    ASSERT_GT(caption, 4);
    EXPECT_EQ(caption, hook->GetGlassTopMargin()) << "the hook draws the caption: its height";
    EXPECT_FALSE(hook->IsExtendOverSiteWindow());

    const int dock = TopDockHeight();
    ASSERT_GT(dock, 20) << "two rows of bars";
    hook->applied.clear();
    hook->SetExtendOverSiteWindow(TRUE);
    EXPECT_TRUE(hook->IsExtendOverSiteWindow());
    EXPECT_EQ(caption + dock, hook->GetGlassTopMargin());
    ASSERT_FALSE(hook->applied.empty());
    EXPECT_EQ(caption + dock, hook->applied.back()) << "applied at once";

    hook->SetExtendOverSiteWindow(FALSE);
    EXPECT_EQ(caption, hook->GetGlassTopMargin());
    EXPECT_EQ(caption, hook->applied.back());
}

// A third row of bars makes the top dock bar taller: its size change
// applies the glass again, over the new height.
TEST_F(GlassFrame, ATallerTopDockBarTakesTheGlassAlong)
{
    GlassHook* hook = Hook();
    hook->SetExtendOverSiteWindow(TRUE);
    const int caption = hook->GetCaptionHeight(), before = TopDockHeight();
    hook->applied.clear();
    CKitToolBar* third = AddBar(L"Windows", 3, 48300);
    frame->RecalcLayout();
    testsupport::PumpMessages();
    const int after = TopDockHeight();
    ASSERT_GT(after, before);
    ASSERT_FALSE(hook->applied.empty());
    EXPECT_EQ(caption + after, hook->applied.back());
    third->DestroyWindow();
}

// The records a drawing leaves in an enhanced metafile: plain text is one
// text record; text drawn for glass is composed in a buffer and copied back.
struct Records {
    int text = 0, copies = 0;
};

Records RecordsOfDrawing(CKitControl* pControl)
{
    HDC hDC = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    CDC dc;
    dc.Attach(hDC);
    pControl->Draw(&dc);
    dc.Detach();
    HENHMETAFILE hMeta = ::CloseEnhMetaFile(hDC);
    Records records;
    ::EnumEnhMetaFile(nullptr, hMeta,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam) -> int {
            auto* r = reinterpret_cast<Records*>(lParam);
            r->text += pRecord->iType == EMR_EXTTEXTOUTW;
            r->copies += pRecord->iType == EMR_BITBLT || pRecord->iType == EMR_STRETCHBLT
                || pRecord->iType == EMR_STRETCHDIBITS || pRecord->iType == EMR_SETDIBITSTODEVICE;
            return 1;
        },
        &records, nullptr);
    ::DeleteEnhMetaFile(hMeta);
    return records;
}

// The text of a hyperlink on a bar docked on the glass is drawn for glass
// (composed off screen and copied back); off the glass it is plain text.
TEST_F(GlassFrame, AHyperlinkOnTheGlassDrawsItsTextForGlass)
{
    auto* link = static_cast<CKitControlHyperlink*>(first->GetControls()->Add(new CKitControlHyperlink(), 48900));
    link->SetCaption(L"HHH Help");
    link->SetRect(CRect(2, 2, 100, 22));
    ASSERT_TRUE(CKitPaintManager::IsControlOnFrameGlass(link));
    const Records glass = RecordsOfDrawing(link);
    EXPECT_EQ(0, glass.text);
    EXPECT_EQ(1, glass.copies);
    first->SetPositionValue(barBottom);  // off the glass
    ASSERT_FALSE(CKitPaintManager::IsControlOnFrameGlass(link));
    const Records plain = RecordsOfDrawing(link);
    EXPECT_EQ(1, plain.text);
    EXPECT_EQ(0, plain.copies);
    first->SetPositionValue(barTop);
}

// A button's picture on a bar docked on the glass is drawn opaque: where it
// stands the pixels get alpha 255, or the glass would show through it. Off
// the glass it is drawn as on any face, and the picture keeps no mark of it.
TEST_F(GlassFrame, AButtonsPictureOnTheGlassIsDrawnOpaque)
{
    using toolkittest::StateIcons;
    StateIcons icons;
    icons.Manager()->InternalAddRef();  // the bar takes a reference
    first->SetImageManager(icons.Manager());
    CKitControl* button = first->GetControls()->Add(ControlTypeButton, StateIcons::kId);
    button->SetStyle(ButtonStyleIcon);
    button->SetRect(CRect(0, 0, 24, 22));
    ASSERT_TRUE(CKitPaintManager::IsControlOnFrameGlass(button));
    const struct {
        const char* what;
        int position;
        uint32_t alpha;
    } cases[] = {{"on the glass", barTop, 0xFF}, {"off the glass", barBottom, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        first->SetPositionValue(c.position);
        toolkittest::PixelCanvas canvas(24, 22, RGB(0, 0, 0));  // black with alpha 0, as the glass is
        first->GetPaintManager()->DrawControl(canvas.DC(), button, TRUE);
        EXPECT_EQ(StateIcons::kNormal, canvas.At(12, 11));
        EXPECT_EQ(c.alpha, canvas.RawAt(12, 11) >> 24);
        EXPECT_EQ(0u, canvas.RawAt(1, 11) >> 24) << "beside the picture the glass stays";
        EXPECT_FALSE(icons.Icon()->m_bDrawComposited);
    }
    first->SetPositionValue(barTop);
}
