// The skinned look's gallery painter, on a real gallery of a tool bar drawn
// from our test skin: the look puts it in place of the plain painter with
// its metrics and colours; labels, background and frame; the in-bar button
// column in every state; the light and dark scroll bar (arrows, glyphs,
// thumb, gripper, pressed page areas); a missing vertical background
// leaves the bar undrawn while a horizontal bar without its background is
// the plain painter's; a missing up button leaves the column undrawn. Saved
// as one sheet.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/gallery_fixture.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/commandbars/scroll_owner.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"
#include "toolkit/ribbon/ResourceGalleryTheme.h"

using namespace rangemath;
using G = toolkittest::GallerySkinColors;
using toolkittest::PixelCanvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kLabelLine = RGB(197, 197, 197);

class SkinnedGallery : public gallerytest::GalleryFixture {
protected:
    // Loads our skin with the gallery pictures but those named missing and
    // gives the bar the skinned look.
    void UseSkin(
        std::initializer_list<std::wstring> missing = {}, const std::string& ini = toolkittest::ResourceSkinIni())
    {
        skin.SetIni(ini);
        toolkittest::AddGalleryPictures(skin, missing);
        ASSERT_TRUE(skin.Load());
        theme = dynamic_cast<CKitResourceTheme*>(CKitPaintManager::CreateTheme(5));
        ASSERT_NE(nullptr, theme);
        bar->SetPaintManager(theme);  // the bar keeps the reference
        paint = dynamic_cast<CKitControlGalleryResourceTheme*>(theme->GetGalleryPaintManager());
        ASSERT_NE(nullptr, paint);
    }
    // The gallery as it draws itself, on white.
    PixelCanvas& Draw()
    {
        const CRect rc = gallery->GetRect();
        if (canvas == nullptr)
            canvas = std::make_unique<PixelCanvas>(rc.right + 4, rc.bottom + 4);
        canvas->Fill(kWhite);
        gallery->Draw(canvas->DC());
        return *canvas;
    }

    toolkittest::SkinModule skin;
    CKitResourceTheme* theme = nullptr;
    CKitControlGalleryResourceTheme* paint = nullptr;
    std::unique_ptr<PixelCanvas> canvas;
};

// Twenty entries in rows of two: 200 high in an items area of 100.
const char kTall[] = "IIIIIIIIIIIIIIIIIIII";

TEST_F(SkinnedGallery, TheLookPutsItsGalleryPainterInPlace)
{
    UseSkin();
    EXPECT_EQ(21, paint->m_cyPopupUp);
    EXPECT_EQ(19, paint->m_cyPopupDown);
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), paint->m_cxVScroll);
    EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL), paint->m_cyHScroll);
    EXPECT_EQ(G::selected, paint->m_clrControlGallerySelected);
    EXPECT_EQ(G::normal, paint->m_clrControlGalleryNormal);
    EXPECT_EQ(G::border, paint->m_clrControlGalleryBorder);
    // The in-bar column's geometry follows the taller up button.
    AddGallery(kTall, 100, TRUE);
    const KIT_SCROLLBARGEOMETRY* g = gallery->GetScrollBarInfo();
    EXPECT_EQ(g->pxTop + 21, g->pxUpArrow);
    EXPECT_EQ(g->pxTop + 40, g->pxPopup);
}

TEST_F(SkinnedGallery, LabelsBackgroundFrameAndSeparator)
{
    UseSkin();
    AddGallery("LIIILI", 80);
    PixelCanvas& c = Draw();
    const CRect label = gallery->GetItemDrawRect(0);
    EXPECT_EQ(theme->GetColor(56), c.At(label.left + 3, label.top + 2));
    EXPECT_EQ(kLabelLine, c.At(label.left + 3, label.bottom - 1));
    // The caption in the menu text colour, 10 px in from the left.
    const COLORREF text = theme->GetColor(COLOR_KIT_MENUBAR_TEXT);
    EXPECT_GT(c.Pixels().CountColor(CRect(label.left + 10, label.top, label.left + 40, label.bottom), text), 0);
    EXPECT_EQ(0, c.Pixels().CountColor(CRect(label.left, label.top, label.left + 10, label.bottom), text));

    // The face beside a half row, by the gallery's state and its bar.
    const CRect halfRow = gallery->GetItemDrawRect(3);
    const CPoint face(halfRow.right + 10, halfRow.top + 5);
    struct Case {
        const char* what;
        int selected;
        BOOL enabled;
        int position;
        COLORREF expected;
    } cases[] = {
        {"at rest", 0, TRUE, barTop, G::normal},
        {"selected", 1, TRUE, barTop, G::selected},
        {"selected but disabled", 1, FALSE, barTop, G::normal},
        {"on a popup", 1, TRUE, barPopup, theme->GetColor(COLOR_KIT_MENUBAR_FACE)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bar->SetPositionValue(k.position);
        gallery->SetEnabled(k.enabled);
        gallery->OnSetSelected(k.selected);
        EXPECT_EQ(k.expected, Draw().At(face.x, face.y));
    }
    bar->SetPositionValue(barTop);
    gallery->SetEnabled(TRUE);
    gallery->OnSetSelected(0);

    // Borders: a frame in the skin's border colour.
    gallery->ShowBorders(TRUE);
    Layout();
    const CRect rc = gallery->GetRect();
    EXPECT_EQ(G::border, Draw().At(rc.left, rc.top + 10));
    EXPECT_EQ(G::border, Draw().At(rc.left + 10, rc.bottom - 1));
    EXPECT_EQ(G::border, Draw().At(rc.left + 10, rc.top));
    // A suppressed background leaves what was there.
    gallery->ShowBorders(FALSE);
    gallery->SetTransparent(TRUE);
    Layout();
    EXPECT_EQ(kWhite, Draw().At(face.x, face.y));
}

// A skin without the gallery colours: the members stay unset and the face
// and frame keep the plain colours instead of an invalid one.
TEST_F(SkinnedGallery, ASkinWithoutTheGalleryColoursKeepsThePlainFace)
{
    std::string ini = toolkittest::ResourceSkinIni();
    for (const char* key : {"ControlGallerySelected", "ControlGalleryNormal", "ControlGalleryBorder"}) {
        const size_t at = ini.find(key);
        ASSERT_NE(std::string::npos, at);
        ini.erase(at, ini.find("\r\n", at) + 2 - at);
    }
    UseSkin({}, ini);
    EXPECT_EQ(COLORREF(-1), paint->m_clrControlGalleryNormal);
    EXPECT_EQ(COLORREF(-1), paint->m_clrControlGalleryBorder);
    AddGallery("IIII", 60);
    gallery->ShowBorders(TRUE);
    Layout();
    const CRect rc = gallery->GetRect();
    const CRect entry = gallery->GetItemDrawRect(1);
    for (int selected : {0, 1}) {
        gallery->OnSetSelected(selected);
        PixelCanvas& c = Draw();
        EXPECT_EQ(theme->GetColor(COLOR_KIT_MENUBAR_FACE), c.At(entry.right + 5, entry.top + 5)) << selected;
        EXPECT_EQ(theme->GetColor(52), c.At(rc.left, rc.top + 10)) << selected;
    }
}

TEST_F(SkinnedGallery, BottomSeparatorOnAPopupBar)
{
    UseSkin();
    bar->SetType(barTypePopup);
    AddGallery("IIII", 40);
    bar->GetControls()->Add(new CKitControlButton(), 201);
    Layout();
    ASSERT_TRUE(gallery->HasBottomSeparator());
    const CRect rc = gallery->GetRect();
    PixelCanvas& c = Draw();
    EXPECT_EQ(kLabelLine, c.At(rc.left + 5, rc.bottom - 2));
    EXPECT_NE(kLabelLine, c.At(rc.left + 5, rc.bottom - 3));
}

// The in-bar column: 15 wide at the control's right edge, up 21, down 19,
// popup to the bottom.
TEST_F(SkinnedGallery, InBarButtonsShowTheirStates)
{
    UseSkin();
    AddGallery(kTall, 100, TRUE);
    const CRect rc = gallery->GetRect();
    const int x = rc.right - 8;
    const int yUp = rc.top + 10, yDown = rc.top + 30, yPopup = rc.top + 60;
    CKitScrollBase::CTrackInfo track;
    struct Case {
        const char* what;
        int scroll;       // scroll offset
        int ht;           // the scroll base's hit code
        bool tracking;
        int selected;
        BOOL enabled;
        int up, down, popup;  // expected states
    } cases[] = {
        {"at the top, nothing hot", 0, kHitNone, false, 0, TRUE, 4, 0, 0},
        {"in the middle", 40, kHitNone, false, 0, TRUE, 0, 0, 0},
        {"down hot", 40, kHitDownArrow, false, 0, TRUE, 1, 2, 1},
        {"down pressed", 40, kHitDownArrow, true, 0, TRUE, 1, 3, 1},
        {"popup pressed", 40, kHitPopup, true, 0, TRUE, 1, 1, 3},
        {"at the end, up hot", 100, kHitUpArrow, false, 0, TRUE, 2, 4, 1},
        {"selected from the keyboard", 40, kHitNone, false, 2, TRUE, 1, 1, 2},
        {"disabled", 40, kHitPopup, false, 0, FALSE, 4, 4, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gallery->SetEnabled(k.enabled);
        gallery->ScrollTo(k.scroll);
        gallery->OnSetSelected(k.selected);
        gallery->GetScrollBarInfo()->ht = k.ht;
        gallery->SetTracking(k.tracking ? &track : nullptr);
        PixelCanvas& c = Draw();
        EXPECT_EQ(G::upFaces[k.up], c.At(x, yUp));
        EXPECT_EQ(G::downFaces[k.down], c.At(x, yDown));
        EXPECT_EQ(G::popupFaces[k.popup], c.At(x, yPopup));
        // Stretched with 3-pixel margins: the frame stays 1 pixel wide.
        EXPECT_EQ(G::inBarFrame, c.At(rc.right - 15, yUp));
        EXPECT_NE(G::inBarFrame, c.At(rc.right - 14, yUp));
        EXPECT_EQ(G::inBarFrame, c.At(x, rc.top + 20));
        EXPECT_EQ(G::inBarFrame, c.At(x, rc.top + 21));
    }
    gallery->SetTracking(nullptr);
}

TEST_F(SkinnedGallery, WithoutTheUpPictureTheColumnIsLeftOut)
{
    UseSkin({L"CONTROLGALLERYUP"});
    AddGallery(kTall, 100, TRUE);
    const CRect rc = gallery->GetRect();
    const testsupport::WindowPixels shot = Draw().Pixels();
    const CRect column(rc.right - 15, rc.top, rc.right, rc.bottom);
    for (COLORREF face : G::downFaces)
        EXPECT_EQ(0, shot.CountColor(column, face));
    for (COLORREF face : G::popupFaces)
        EXPECT_EQ(0, shot.CountColor(column, face));
}

// Probes of the vertical bar of a gallery without a popup: x across the bar.
struct BarProbe {
    int x;           // the bar's middle column
    int arrowX;      // inside an arrow's margins, clear of its glyph
    int upY, downY;  // rows inside the arrows' margins
    CPoint upCentre, downCentre, thumbCentre;
    int thumbY;      // a thumb row clear of the gripper
    int pageDownY;   // a row of the page area below the thumb
};

BarProbe ProbeOf(const KIT_SCROLLBARGEOMETRY& g)
{
    BarProbe p;
    p.x = (g.pxLeft + g.pxRight) / 2;
    p.arrowX = g.pxLeft + 4;
    p.upY = g.pxTop + 3;
    p.downY = g.pxBottom - 4;
    p.upCentre = CRect(g.pxLeft + 1, g.pxTop, g.pxRight - 1, g.pxUpArrow).CenterPoint();
    p.downCentre = CRect(g.pxLeft + 1, g.pxDownArrow, g.pxRight - 1, g.pxBottom).CenterPoint();
    p.thumbCentre = CRect(g.pxLeft, g.pxThumbTop, g.pxRight, g.pxThumbBottom).CenterPoint();
    p.thumbY = g.pxThumbTop + 5;
    p.pageDownY = (g.pxThumbBottom + g.pxDownArrow) / 2;
    return p;
}

TEST_F(SkinnedGallery, LightAndDarkScrollBarStates)
{
    UseSkin();
    AddGallery(kTall, 100);
    const KIT_SCROLLBARGEOMETRY& g = *gallery->GetScrollBarInfo();
    ASSERT_TRUE(g.fVert);
    ASSERT_EQ(5, gallery->GetScrollBarStyle());
    ASSERT_GT(g.pxThumbBottom - g.pxThumbTop, 20);  // room for the gripper and thumb rows clear of it
    ASSERT_GT(g.pxDownArrow - g.pxThumbBottom, 4);
    const BarProbe p = ProbeOf(g);
    CKitScrollBase::CTrackInfo track;
    struct Case {
        const char* what;
        int look;
        int ht;
        bool tracking;
        BOOL enabled;
        COLORREF upArrow, downArrow, upGlyph, downGlyph, thumb, gripper, pageDown;
        bool thumbShown;
    } cases[] = {
        {"at rest", 5, kHitNone, false, TRUE, G::arrowsV[0], G::arrowsV[0], G::Glyph(0), G::Glyph(4), G::thumbsV[0],
            G::grippers[0], G::backgroundV[0], true},
        {"down arrow hot", 5, kHitDownArrow, false, TRUE, G::arrowsV[1], G::arrowsV[2], G::Glyph(1), G::Glyph(5),
            G::thumbsV[0], G::grippers[0], G::backgroundV[0], true},
        {"up arrow pressed", 5, kHitUpArrow, true, TRUE, G::arrowsV[3], G::arrowsV[1], G::Glyph(1), G::Glyph(5),
            G::thumbsV[0], G::grippers[0], G::backgroundV[0], true},
        {"thumb hot", 5, kHitThumb, false, TRUE, G::arrowsV[1], G::arrowsV[1], G::Glyph(1), G::Glyph(5),
            G::thumbsV[1], G::grippers[1], G::backgroundV[0], true},
        {"thumb pressed", 5, kHitThumb, true, TRUE, G::arrowsV[1], G::arrowsV[1], G::Glyph(1), G::Glyph(5),
            G::thumbsV[2], G::grippers[2], G::backgroundV[0], true},
        {"page down pressed", 5, kHitPageDown, true, TRUE, G::arrowsV[1], G::arrowsV[1], G::Glyph(1), G::Glyph(5),
            G::thumbsV[0], G::grippers[0], G::backgroundV[1], true},
        {"disabled", 5, kHitNone, false, FALSE, G::arrowsV[0], G::arrowsV[0], G::Glyph(3), G::Glyph(7), 0, 0,
            G::backgroundV[0], false},
        // The dark look: its own background and arrows, the light glyphs and thumb.
        {"dark, down hot", 6, kHitDownArrow, false, TRUE, G::arrowsVDark[1], G::arrowsVDark[2], G::Glyph(1),
            G::Glyph(5), G::thumbsV[0], G::grippers[0], G::backgroundVDark[0], true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gallery->SetScrollBarStyle(k.look);
        gallery->SetEnabled(k.enabled);
        gallery->GetScrollBarInfo()->ht = k.ht;
        gallery->SetTracking(k.tracking ? &track : nullptr);
        PixelCanvas& c = Draw();
        EXPECT_EQ(k.upArrow, c.At(p.arrowX, p.upY));
        EXPECT_EQ(k.downArrow, c.At(p.arrowX, p.downY));
        EXPECT_EQ(k.upGlyph, c.At(p.upCentre.x, p.upCentre.y));
        EXPECT_EQ(k.downGlyph, c.At(p.downCentre.x, p.downCentre.y));
        // Around the glyph's square its magenta lets the arrow show.
        EXPECT_EQ(k.upArrow, c.At(p.upCentre.x - 3, p.upCentre.y));
        // The arrows leave the bar's outer columns to the background's edge.
        EXPECT_EQ(G::backgroundEdge, c.At(g.pxLeft, p.upY));
        EXPECT_EQ(k.pageDown, c.At(p.x, p.pageDownY));
        if (k.thumbShown) {
            EXPECT_EQ(k.thumb, c.At(p.x, p.thumbY));
            EXPECT_EQ(k.gripper, c.At(p.thumbCentre.x, p.thumbCentre.y));
        } else {
            EXPECT_EQ(G::backgroundV[0], c.At(p.x, p.thumbCentre.y));
        }
    }
    gallery->SetTracking(nullptr);
}

TEST_F(SkinnedGallery, WithoutTheVerticalBackgroundTheBarIsLeftUndrawn)
{
    UseSkin({L"CONTROLGALLERYSCROLLVERTICALLIGHT"});
    AddGallery(kTall, 100);
    const KIT_SCROLLBARGEOMETRY& g = *gallery->GetScrollBarInfo();
    const CRect rcBar(g.pxLeft, g.pxTop, g.pxRight, g.pxBottom);
    const testsupport::WindowPixels shot = Draw().Pixels();
    // Only the gallery's face where the bar would be.
    EXPECT_EQ(rcBar.Width() * rcBar.Height(), shot.CountColor(rcBar, G::normal));
}

TEST_F(SkinnedGallery, AMissingArrowOrThumbPictureEndsTheBarThere)
{
    UseSkin({L"CONTROLGALLERYSCROLLTHUMBVERTICAL"});
    AddGallery(kTall, 100);
    const KIT_SCROLLBARGEOMETRY& g = *gallery->GetScrollBarInfo();
    const BarProbe p = ProbeOf(g);
    PixelCanvas& c = Draw();
    EXPECT_EQ(G::arrowsV[0], c.At(p.arrowX, p.downY));  // arrows before it are drawn
    EXPECT_EQ(G::backgroundV[0], c.At(p.x, p.thumbY));  // no thumb
    EXPECT_EQ(G::backgroundV[0], c.At(p.thumbCentre.x, p.thumbCentre.y));  // nor gripper
}

// A horizontal bar in the light look: without its background picture it is
// the plain scroll-bar painter's, pixel for pixel; with it, the skin's.
TEST_F(SkinnedGallery, AHorizontalBarWithoutItsBackgroundIsThePlainPainters)
{
    UseSkin({L"CONTROLGALLERYSCROLLHORIZONTALLIGHT"});
    auto drawWith = [](CKitScrollBarPaintManager* pPaint) {
        toolkittest::ScrollOwner owner(pPaint);
        owner.SetBar(CRect(10, 10, 210, 27), FALSE);
        owner.SetRange(0, 100, 20, 30);
        auto canvas = std::make_unique<PixelCanvas>(220, 40);
        pPaint->DrawScrollBar(canvas->DC(), &owner);
        return canvas;
    };
    CKitScrollBarPaintManager plain(theme);
    plain.RefreshMetrics();
    const auto skinned = drawWith(paint);
    const auto expected = drawWith(&plain);
    EXPECT_NE(kWhite, expected->At(100, 18));  // the plain painter drew the bar
    EXPECT_EQ(expected->Pixels().rgb, skinned->Pixels().rgb);
}

TEST_F(SkinnedGallery, AHorizontalBarFromTheSkin)
{
    UseSkin();
    toolkittest::ScrollOwner owner(paint);
    owner.SetBar(CRect(10, 10, 210, 27), FALSE);
    owner.SetRange(0, 100, 20, 30);
    const KIT_SCROLLBARGEOMETRY& g = *owner.GetScrollBarInfo();
    PixelCanvas c(220, 40);
    owner.GetScrollBarInfo()->ht = kHitDownArrow;
    paint->DrawScrollBar(c.DC(), &owner);
    const int y = (g.pxLeft + g.pxRight) / 2;
    EXPECT_EQ(G::backgroundEdge, c.At((g.pxThumbBottom + g.pxDownArrow) / 2, g.pxLeft));
    EXPECT_EQ(G::backgroundH[0], c.At((g.pxThumbBottom + g.pxDownArrow) / 2, y));
    EXPECT_EQ(G::arrowsH[1], c.At(g.pxTop + 3, g.pxLeft + 4));
    EXPECT_EQ(G::arrowsH[2], c.At(g.pxBottom - 4, g.pxLeft + 4));
    // Left and right glyphs: cells 9..16 of the sheet.
    const CPoint left = CRect(g.pxTop, g.pxLeft + 1, g.pxUpArrow, g.pxRight - 1).CenterPoint();
    const CPoint right = CRect(g.pxDownArrow, g.pxLeft + 1, g.pxBottom, g.pxRight - 1).CenterPoint();
    EXPECT_EQ(G::Glyph(9), c.At(left.x, left.y));
    EXPECT_EQ(G::Glyph(13), c.At(right.x, right.y));
    // The gripper runs from 3 left to 5 right of the thumb's centre.
    const int cx = (g.pxThumbTop + g.pxThumbBottom) / 2;
    EXPECT_EQ(G::grippers[0], c.At(cx - 3, y));
    EXPECT_EQ(G::grippers[0], c.At(cx + 4, y));
    EXPECT_EQ(G::thumbsH[0], c.At(cx - 4, y));
    EXPECT_EQ(G::thumbsH[0], c.At(cx + 5, y));
}

// Two galleries in the skinned look on one bar, for a person to look at: one
// with its scroll bar (thumb hot, borders shown), one in-bar (down hot).
TEST_F(SkinnedGallery, Sheet)
{
    UseSkin();
    AddGallery("LIIIIILIIIIIIIIIII", 100);
    gallery->ShowBorders(TRUE);
    auto* inBar = new gallerytest::LoggingGallery();
    bar->GetControls()->Add(inBar, 200);
    inBar->SetCommandBar(new CKitPopupBar());
    inBar->SetAction(action);
    inBar->SetWidth(120 + inBar->GetBorders().left + inBar->GetBorders().right);
    inBar->SetHeight(100);
    Layout();
    gallery->GetScrollBarInfo()->ht = kHitThumb;
    inBar->ScrollTo(30);
    inBar->GetScrollBarInfo()->ht = kHitDownArrow;
    ASSERT_LE(inBar->GetRect().right, 476);
    PixelCanvas sheet(480, 130, kWhite);
    gallery->Draw(sheet.DC());
    inBar->Draw(sheet.DC());
    // Both drawn from the skin: the thumb hot, the in-bar down button hot.
    const KIT_SCROLLBARGEOMETRY& g = *gallery->GetScrollBarInfo();
    EXPECT_EQ(G::thumbsV[1], sheet.At((g.pxLeft + g.pxRight) / 2, g.pxThumbTop + 5));
    EXPECT_EQ(G::downFaces[2], sheet.At(inBar->GetRect().right - 8, inBar->GetRect().top + 30));
    EXPECT_FALSE(testsupport::SavePixels(sheet.Pixels(), "resource_gallery_theme").empty());
}

} // namespace
