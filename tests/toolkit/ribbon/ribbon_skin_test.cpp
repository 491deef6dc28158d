// The skin the program carries for its four Office 2007 looks: every picture
// and colour the skinned themes ask for is in it (with the state bands and
// room for the sizing margins they draw it with), nothing a frame, ribbon,
// popup and tool bar draw asks for in vain, and each look's pixels on screen
// are its pictures' (the backstage view's too). Also the system button's two
// skinned forms: the round button in the frame's corner and the image-only
// file tab.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/ribbon/caption_fixture.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonBackstageView.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"

using toolkittest::PixelCanvas;

namespace {

// Resource names passed to SetHandle, which is how a look is chosen. Every name has to keep the
// ten characters before the colour and the four after it, because LookTag cuts the colour out by
// position. A look added here is run through each ProgramSkin test by the instantiation at the
// end.
const wchar_t* const kLooks[] = {L"OFFICE2007BLUE_INI", L"OFFICE2007BLACK_INI", L"OFFICE2007SILVER_INI",
    L"OFFICE2007AQUA_INI"};
// Each colour yields seven parts in SkinParts, all named with "CONTEXTTAB" and the colour in
// front, so BLUE gives CONTEXTTABBLUE, CONTEXTTABBLUEHEADER and so on.
const wchar_t* const kContextColours[] = {L"BLUE", L"YELLOW", L"GREEN", L"RED", L"PURPLE", L"CYAN", L"ORANGE"};

// The names the skin set was asked for and did not find (its cache keeps
// them as null): every lookup of the themes goes through this cache.
struct SkinCache : CKitResourceImages {
    // Gathers the names in the order of the map, which sorts by name. Tests compare the result
    // with an empty vector and not just its size, so that a failure prints the names that were
    // asked for in vain.
    static std::vector<std::wstring> Missing()
    {
        // A protected member can be named for a pointer to member only through the deriving class,
        // hence SkinCache. The pointer still has the base class's type, so it can be applied to
        // the global set, which is not itself a SkinCache and must not be cast to one.
        std::map<CString, CKitResourceImage*> CKitResourceImages::*cache = &SkinCache::m_mapImages;
        std::vector<std::wstring> missing;
        for (const auto& [name, pImage] : GetGlobalResourceImages()->*cache)
            if (pImage == nullptr)
                missing.push_back(static_cast<LPCWSTR>(name));
        return missing;
    }
};

// A part: its name, the states it is drawn with and its sizing margins.
struct Part {
    std::wstring name;
    // The states are bands of equal height stacked from top to bottom in one picture, so the
    // picture's height must be a multiple of this number. It is also used as a divisor and so must
    // be at least 1.
    int states;
    // Pixels at each side of one band, not of the whole picture. A band needs at least one more
    // pixel between opposite margins, which is the part that is stretched.
    int left, top, right, bottom;
};

// Builds the full list of expected parts: a fixed table first, then the families whose names
// follow a pattern. A theme that starts to draw a new part, or draws one with other states or
// margins, needs its entry changed here, as the numbers are checked against the pictures and not
// read from them.
std::vector<Part> SkinParts()
{
    std::vector<Part> parts = {
        // The ribbon.
        {L"RIBBONTAB", 6, 5, 5, 5, 5}, {L"RIBBONTABSEPARATOR", 1, 0, 0, 0, 0}, {L"RIBBONGROUPS", 1, 8, 8, 8, 8},
        {L"RIBBONGROUPCLIENT", 2, 5, 5, 5, 5}, {L"RIBBONGROUPCAPTION", 2, 5, 5, 5, 5},
        {L"RIBBONGROUPSEPARATOR", 1, 0, 0, 0, 0}, {L"RIBBONGROUPBUTTON", 3, 5, 5, 5, 5},
        {L"RIBBONGROUPBUTTONICON", 1, 0, 0, 0, 0}, {L"RIBBONGROUPQUICKACCESS", 3, 2, 2, 2, 2},
        {L"RIBBONGROUPPOPUPBACKGROUND", 1, 8, 8, 8, 8}, {L"RIBBONOPTIONBUTTON", 4, 3, 2, 2, 2},
        {L"RIBBONQUICKACCESSAREA", 1, 16, 3, 16, 3}, {L"RIBBONQUICKACCESSAREADWM", 1, 16, 3, 16, 3},
        {L"RIBBONQUICKACCESSFRAME", 1, 3, 3, 3, 3}, {L"RIBBONQUICKACCESSBUTTON", 5, 3, 3, 3, 3},
        {L"RIBBONQUICKACCESSMORE", 4, 2, 2, 2, 2}, {L"RIBBONGROUPSSCROLLLEFT", 3, 4, 6, 3, 6},
        {L"RIBBONGROUPSSCROLLRIGHT", 3, 4, 6, 3, 6}, {L"RIBBONGROUPSSCROLLLEFTGLYPH", 3, 0, 0, 0, 0},
        {L"RIBBONGROUPSSCROLLRIGHTGLYPH", 3, 0, 0, 0, 0}, {L"RIBBONSYSTEMMENU", 1, 0, 0, 0, 0},
        {L"RIBBONSYSTEMMENUBUTTON", 2, 2, 2, 2, 2}, {L"RIBBONTABBACKGROUNDDWM", 1, 10, 0, 10, 0},
        {L"SYSTEMICONSEPARATOR", 1, 0, 0, 0, 0}, {L"FILEBUTTON", 7, 3, 3, 3, 3}, {L"FRAMESYSTEMBUTTON", 3, 0, 0, 0, 0},
        {L"FRAMESYSTEMBUTTON52", 3, 0, 0, 0, 0}, {L"CONTEXTTABGROUPCLIENT", 2, 5, 5, 5, 5},
        {L"CONTEXTTABGROUPCAPTION", 2, 5, 5, 5, 5}, {L"CONTEXTTABSEPARATOR", 1, 0, 0, 0, 0},
        // The frame.
        {L"FRAMETOPLEFT", 2, 0, 5, 0, 3}, {L"FRAMETOPRIGHT", 2, 0, 5, 0, 3}, {L"FRAMETOPCENTER", 2, 0, 5, 0, 3},
        {L"FRAMEBOTTOMLEFT", 2, 0, 0, 0, 0}, {L"FRAMEBOTTOMRIGHT", 2, 0, 0, 0, 0}, {L"STATUSBARLIGHT", 1, 0, 0, 0, 0},
        {L"STATUSBARDARK", 1, 0, 0, 0, 0}, {L"FRAMECAPTIONBUTTON", 2, 3, 3, 3, 3},
        // Bars and controls.
        {L"TOOLBARBUTTONS22", 4, 8, 8, 8, 8}, {L"TOOLBARBUTTONS50", 4, 8, 8, 8, 8}, {L"MENUCHECKEDITEM", 2, 2, 2, 2, 2},
        {L"MENUSELECTEDITEM22", 1, 4, 4, 4, 4}, {L"MENUSELECTEDITEM54", 1, 4, 4, 4, 4},
        {L"MENUSELECTEDDISABLEDITEM22", 1, 4, 4, 4, 4}, {L"MENUSELECTEDDISABLEDITEM54", 1, 4, 4, 4, 4},
        {L"TOOLBARBUTTONSSPLIT22", 6, 2, 2, 2, 2}, {L"TOOLBARBUTTONSSPLITDROPDOWN22", 5, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPLIT50", 6, 2, 2, 2, 2}, {L"TOOLBARBUTTONSSPLITDROPDOWN50", 5, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPECIALSINGLE", 5, 2, 2, 2, 2}, {L"TOOLBARBUTTONSSPECIALLEFT", 5, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPECIALRIGHT", 5, 2, 2, 2, 2}, {L"TOOLBARBUTTONSSPECIALCENTER", 5, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPECIALSPLITLEFT", 7, 2, 2, 2, 2}, {L"TOOLBARBUTTONSSPECIALSPLITCENTER", 7, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 6, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 6, 2, 2, 2, 2}, {L"TOOLBARBUTTONSCOMBODROPDOWN", 5, 2, 2, 2, 2},
        {L"TOOLBARBUTTONSPINARROWSVERTICAL", 10, 0, 0, 0, 0}, {L"TOOLBARBUTTONSPINARROWGLYPHS", 16, 0, 0, 0, 0},
        {L"TOOLBARBUTTONDROPDOWNGLYPH", 4, 0, 0, 0, 0}, {L"POPUPBARFRAME", 1, 4, 4, 4, 4},
        {L"MOREPOPUPBARFRAME", 1, 4, 4, 4, 4}, {L"TOOLBARFACEHORIZONTAL", 1, 5, 5, 5, 5},
        {L"TOOLBARFACEVERTICAL", 1, 5, 5, 5, 5}, {L"TOOLBAREXPANDBUTTONHORIZONTAL", 3, 3, 3, 3, 3},
        {L"TOOLBAREXPANDBUTTONVERTICAL", 3, 3, 3, 3, 3}, {L"MENUSPLITITEM", 3, 2, 2, 2, 2},
        {L"MENUSPLITDROPDOWN", 3, 2, 2, 2, 2}, {L"MENUPOPUPGLYPH", 2, 0, 0, 0, 0}, {L"MENUCHECKEDITEMMARK", 4, 0, 0, 0, 0},
        {L"TOOLBARBUTTONCHECKBOX", 12, 0, 0, 0, 0}, {L"TOOLBARBUTTONRADIOBUTTON", 8, 0, 0, 0, 0},
        {L"POPUPBARRESIZEGRIPPERFACE", 1, 1, 1, 1, 1}, {L"POPUPBARRESIZEGRIPPERHEIGHT", 1, 0, 0, 0, 0},
        {L"POPUPBARRESIZEGRIPPERWIDTH", 1, 0, 0, 0, 0}, {L"STATUSBARDEVIDER", 1, 0, 0, 0, 0},
        {L"STATUSBARSEPARATOR", 1, 0, 2, 0, 2}, {L"STATUSBARGRIPPER", 1, 0, 0, 0, 0}, {L"STATUSBARSWITCHES", 6, 0, 0, 0, 0},
        {L"TOOLTIPFRAME", 1, 3, 3, 3, 3}, {L"WORKSPACETOPLEFT", 1, 0, 0, 0, 0},
        // Galleries, sliders and progress bars.
        {L"CONTROLGALLERYUP", 5, 3, 3, 3, 3}, {L"CONTROLGALLERYDOWN", 5, 3, 3, 3, 3},
        {L"CONTROLGALLERYPOPUP", 5, 3, 3, 3, 3}, {L"CONTROLGALLERYSCROLLARROWGLYPHS", 16, 0, 0, 0, 0},
        {L"CONTROLGALLERYSCROLLARROWGLYPHSDARK", 16, 0, 0, 0, 0}, {L"CONTROLGALLERYSCROLLVERTICALLIGHT", 2, 1, 0, 1, 0},
        {L"CONTROLGALLERYSCROLLVERTICALDARK", 2, 1, 0, 1, 0}, {L"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 2, 0, 1, 0, 1},
        {L"CONTROLGALLERYSCROLLHORIZONTALDARK", 2, 0, 1, 0, 1},
        {L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 4, 3, 3, 3, 3},
        {L"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 4, 3, 3, 3, 3},
        {L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", 4, 3, 3, 3, 3},
        {L"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK", 4, 3, 3, 3, 3},
        {L"CONTROLGALLERYSCROLLTHUMBVERTICAL", 3, 5, 5, 5, 5}, {L"CONTROLGALLERYSCROLLTHUMBVERTICALDARK", 3, 5, 5, 5, 5},
        {L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", 3, 5, 5, 5, 5},
        {L"CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK", 3, 5, 5, 5, 5},
        {L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 3, 0, 0, 0, 0},
        {L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", 3, 0, 0, 0, 0}, {L"SLIDERTRACK", 1, 0, 0, 0, 0},
        {L"SLIDERTICK", 1, 0, 0, 0, 0}, {L"SLIDERUP", 3, 0, 0, 0, 0}, {L"SLIDERDOWN", 3, 0, 0, 0, 0},
        {L"SLIDERTHUMB", 3, 0, 0, 0, 0}, {L"PROGRESSTRACK", 1, 2, 2, 2, 2}, {L"PROGRESSCHUNK", 1, 2, 2, 2, 2},
        // The backstage view.
        {L"BACKSTAGETOPBORDER", 1, 0, 0, 0, 0}, {L"BACKSTAGEMENUBACKGROUND", 1, 0, 0, 0, 0},
        {L"BACKSTAGEMENUCOMMAND", 3, 2, 2, 2, 2}, {L"BACKSTAGEMENUPAGE", 4, 2, 2, 2, 2},
        {L"BACKSTAGEMENUPAGEGLYPH", 1, 0, 0, 0, 0},
    };
    // Four kinds of caption button with one background and three sizes of glyph each, 16 parts in
    // all. CLOSE gives FRAMECAPTIONCLOSEBUTTON with 2 states and margins of 3, then
    // FRAMECAPTIONCLOSE13, FRAMECAPTIONCLOSE17 and FRAMECAPTIONCLOSE23 with 5 states and no
    // margins.
    for (const wchar_t* kind : {L"CLOSE", L"MINIMIZE", L"MAXIMIZE", L"RESTORE"}) {
        parts.push_back({std::wstring(L"FRAMECAPTION") + kind + L"BUTTON", 2, 3, 3, 3, 3});
        for (const wchar_t* size : {L"13", L"17", L"23"})
            parts.push_back({std::wstring(L"FRAMECAPTION") + kind + size, 5, 0, 0, 0, 0});
    }
    // Seven colours with seven parts each, 49 in all. Apart from the colour the parts of a family
    // are the same, so one picture cut differently in a single colour fails under its own name.
    for (const wchar_t* colour : kContextColours) {
        const std::wstring c = std::wstring(L"CONTEXTTAB") + colour;
        for (const Part& p : {Part{c, 5, 5, 5, 5, 5}, Part{c + L"BACKGROUND", 1, 2, 2, 2, 2},
                 Part{c + L"CLIENT", 1, 8, 8, 8, 8}, Part{c + L"GROUPBUTTON", 3, 5, 5, 5, 5},
                 Part{c + L"GROUPCLIENT", 2, 5, 5, 5, 5}, Part{c + L"GROUPPOPUPBACKGROUND", 1, 8, 8, 8, 8},
                 Part{c + L"HEADER", 1, 2, 4, 2, 2}})
            parts.push_back(p);
    }
    return parts;
}

// Colour keys by section, and the keys read as numbers or rectangles.
const struct {
    const wchar_t* section;
    // Keys are looked up together with their section. The same key may stand in two sections, as
    // MenuPopupExpandedGripperLight does under Ribbon and Toolbar, and then each of them must have
    // a value.
    std::vector<const wchar_t*> keys;
} kColourKeys[] = {
    {L"Ribbon", {L"RibbonFace", L"RibbonInactiveFace", L"GroupCaptionText", L"GroupClientText", L"TabNormalText",
                    L"TabHighlightText", L"TabSelectedText", L"FileButtonText", L"MinimizedFrameEdgeHighLight",
                    L"MinimizedFrameEdgeShadow", L"RecentFileListEdgeHighLight", L"RecentFileListEdgeShadow",
                    L"RecentFileListBackground", L"RibbonText", L"RibbonGrayText", L"ControlEditNormal",
                    L"ControlEditSelected", L"MenuPopupSeparator", L"MenuPopupGripperShadow", L"MenuPopupText",
                    L"MenuPopupGripper", L"MenuPopupExpandedGripperLight", L"MenuPopupExpandedGripperDark",
                    L"ControlHighlightText", L"BackstageMenuTextColor"}},
    {L"Window", {L"WindowFrame", L"ButtonFace", L"BorderActive0", L"BorderActive1", L"BorderActive2",
                    L"BorderActive3", L"BorderInactive0", L"BorderInactive1", L"BorderInactive2", L"BorderInactive3",
                    L"CaptionTextActive", L"CaptionTextActiveTitle", L"CaptionTextInActive", L"HighlightSelected",
                    L"HighlightSelectedBorder", L"HighlightPressed", L"HighlightPressedBorder", L"HighlightChecked",
                    L"HighlightCheckedBorder", L"HighlightSelectedLight", L"HighlightSelectedDark",
                    L"HighlightCheckedLight", L"HighlightCheckedDark", L"HighlightPressedLight",
                    L"HighlightPressedDark", L"TooltipLight", L"TooltipDark", L"TooltipBorder"}},
    {L"Toolbar", {L"DockBarFace", L"ToolbarFace", L"ToolbarFaceLight", L"ToolbarFaceDark", L"ToolbarFaceShadow",
                     L"ToolbarGripper", L"ToolbarSeparator", L"ControlToolbarExpandLight", L"ControlToolbarExpandDark",
                     L"ControlHighlightPopupedLight", L"ControlHighlightPopupedDark", L"MenuPopupGripperLight",
                     L"MenuPopupGripperDark", L"MenuPopupExpandedGripperLight", L"MenuPopupExpandedGripperDark",
                     L"MenuPopupTearOffGripper", L"MenuBarText", L"MenuPopupBorder", L"FloatingBarGripper",
                     L"FloatingBarGripperText", L"FloatingBarBorder", L"ControlDisabledIcon",
                     L"ControlDisabledIconLight", L"ControlDisabledIconDark", L"ControlLabel", L"ControlEditBorder",
                     L"ControlEditDisabledBorder", L"ControlGallerySelected", L"ControlGalleryNormal",
                     L"ControlGalleryBorder"}},
    {L"StatusBar", {L"StatusBarText", L"StatusBarTextGray", L"StatusBarShadow", L"StatusBarFaceTopLight",
                       L"StatusBarFaceTopDark", L"StatusBarFaceBottomLight", L"StatusBarFaceBottomDark"}},
    {L"Workspace", {L"AppWorkspace", L"WorkspaceClientTop", L"WorkspaceClientMiddle", L"WorkspaceClientBottom"}},
    {L"MessageBar", {L"MessageBar", L"MessageBarLight", L"MessageBarDark", L"MessageBarFrame", L"MessageBarText"}},
};

// "blue" for "OFFICE2007BLUE_INI".
std::string LookTag(const wchar_t* look)
{
    // Skipping ten characters leaves "BLUE_INI", and dropping the last four leaves "BLUE". Nothing
    // checks the length, so a name must have at least 14 characters. The temporary CStringA lives
    // until the end of this statement, by which time its text has been copied into the string.
    std::string tag(CStringA(look).GetString() + 10);
    tag.resize(tag.size() - 4);
    for (char& c : tag)
        c = char(tolower(c));
    return tag;
}

void LoadLook(const wchar_t* look)
{
    // The pictures are looked up in the module of the running test program, so the skin's
    // resources have to be linked into it. The set is global: what is loaded here stays in force
    // for later tests until SetHandle is called again.
    GetGlobalResourceImages()->SetHandle(AfxGetInstanceHandle(), look);
}

// Runs a test once for each look with that look loaded into the global set. Expected pixels come
// from PartPixel, which draws the same part from the same skin, so no look needs a table of its
// colours.
class ProgramSkin : public testing::TestWithParam<const wchar_t*> {
protected:
    void SetUp() override
    {
        InstallRibbonPaintManagerFactory();
        LoadLook(GetParam());
        // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
        // skin. TearDown still runs and clears the global set.
        ASSERT_TRUE(GetGlobalResourceImages()->IsLoaded()) << GetParam();
    }
    void TearDown() override { GetGlobalResourceImages()->SetHandle(nullptr, nullptr); }

    // A part's state drawn alone into a canvas of the given size, for the
    // pixels a window should show where the part lies.
    static COLORREF PartPixel(const wchar_t* name, CSize size, CRect margins, CPoint at, int state = 0, int states = 1)
    {
        // The canvas starts in an odd, nearly black colour. Where a picture leaves a pixel
        // undrawn, this colour is returned and the comparison with the window is most likely to
        // fail instead of matching by chance.
        PixelCanvas canvas(size.cx, size.cy, RGB(1, 2, 3));
        // The size must be that of the area the window draws the part in, at least along any
        // direction in which the picture changes. Stretching moves a shade with the size, so the
        // same point in a canvas of another height could have a different colour.
        EXPECT_TRUE(CKitRibbonPaintManager::DrawSkinPart(canvas.DC(), name, CRect(CPoint(0, 0), size), state, states,
            margins)) << name;
        return canvas.At(at.x, at.y);
    }
    static std::string LookName() { return LookTag(GetParam()); }
};

// Asks for each part and key directly, without drawing, so a gap is found even in parts that the
// drawing tests below do not reach.
TEST_P(ProgramSkin, HasEveryPartWithItsStatesAndMarginsAndEveryColour)
{
    CKitResourceImages* skin = GetGlobalResourceImages();
    for (const Part& part : SkinParts()) {
        SCOPED_TRACE(std::string(CStringA(part.name.c_str())));
        CKitResourceImage* image = skin->LoadImage(part.name.c_str());
        // The picture is used straight after this, so a null one has to end the test here. The
        // trace above gives the name of the part in the failure.
        ASSERT_NE(nullptr, image);
        const CSize size = image->GetExtent();
        EXPECT_EQ(0, size.cy % part.states) << size.cy;
        // One band must hold both margins and a pixel to stretch. RIBBONTAB has 6 states and
        // margins of 5, so each band needs 5 + 5 + 1 = 11 rows, the picture at least 66 rows and
        // 11 columns. A part without margins needs just one pixel each way.
        EXPECT_GE(size.cy / part.states, part.top + part.bottom + 1);
        EXPECT_GE(size.cx, part.left + part.right + 1);
    }
    // COLORREF(-1) has all bits set, while RGB leaves the top byte zero, so it cannot be mistaken
    // for a colour given in the skin, white included.
    for (const auto& section : kColourKeys)
        for (const wchar_t* key : section.keys)
            EXPECT_NE(COLORREF(-1), skin->GetColor(section.section, key)) << CStringA(section.section).GetString()
                                                                          << "/" << CStringA(key).GetString();
    // The same number as the states of FILEBUTTON in SkinParts; the two have to change together.
    EXPECT_EQ(7, skin->GetImageInt(L"Ribbon", L"FileButtonImageCount"));
    EXPECT_GE(skin->GetImageInt(L"Ribbon", L"GroupSpacing"), 0);
    EXPECT_EQ(0, skin->GetImageInt(L"Window", L"FlatFrame"));
    // The last argument differs from the expected rectangle on purpose. If the margin were not
    // read from the skin and this value came back, the zero rectangle would not be matched.
    EXPECT_EQ(CRect(0, 0, 0, 0), skin->GetImageRect(L"Ribbon", L"FileButtonMargin", CRect(-1, -1, -1, -1)));
}

// A skinned frame with a ribbon (the round system button in its corner, a
// group with a popup button), a popup opened from it and a docked tool bar:
// everything they draw is found in the skin, and the probed pixels are the
// skin's pictures.
TEST_P(ProgramSkin, TheFrameRibbonPopupAndToolBarDrawFromIt)
{
    toolkittest::RibbonCaptionFrameOf<> f(6, WS_OVERLAPPEDWINDOW, {40, 40, 760, 420});
    CKitRibbonControlSystemButton* button = f.ribbon->AddSystemButton(7000);
    button->SetCommandBar(static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject()));
    CKitRibbonGroup* group = f.ribbon->GetTab(0)->GetGroups()->GetAt(0);
    // The cast is unchecked and holds only because the control was asked for as ControlTypePopup;
    // the type and the cast must be changed together.
    auto* more = static_cast<CKitControlPopup*>(group->Add(ControlTypePopup, 5002));
    more->SetCaption(L"Layouts");
    auto* popup = static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
    popup->GetControls()->Add(ControlTypeButton, 5101)->SetCaption(L"Two by two");
    popup->GetControls()->Add(ControlTypeButton, 5102)->SetCaption(L"Three by three");
    more->SetCommandBar(popup);
    // The system button and the popup button were added after the frame was made, so the layout is
    // done again before any rectangle is read or drawn.
    f.Relayout();
    // RDW_UPDATENOW paints before the call returns and RDW_FRAME includes the non-client area. The
    // capture below would otherwise be able to hold pixels from before the controls were added.
    f.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::PumpMessages();

    // One picture serves all probes of the frame. It covers the whole window and not just the
    // client area, so points from the ribbon's rectangles go through WindowPointOf before they are
    // looked up.
    const testsupport::WindowPixels shot = testsupport::CaptureWindow(f.frame->GetSafeHwnd());
    // The caption: the frame's top picture, left of the title.
    const CRect caption = f.ribbon->GetCaptionRect();
    const POINT inCaption = f.WindowPointOf({caption.left + caption.Width() / 4, caption.top + caption.Height() / 2});
    // The strip is only 8 pixels wide but has the caption's full height. The part has no left or
    // right margins, and the comparison takes its colour to depend on the row alone, so any column
    // of it will do.
    EXPECT_EQ(PartPixel(L"FRAMETOPCENTER", CSize(8, caption.Height()), CRect(0, 5, 0, 3),
                  CPoint(4, caption.Height() / 2), 0, 2),
        shot.ColorAt(inCaption.x, inCaption.y));
    // The tab row's face and the group area right of the last group.
    const COLORREF face = GetGlobalResourceImages()->GetColor(L"Ribbon", L"RibbonFace");
    const CRect row = f.ribbon->GetTabRowRect();
    const POINT inRow = f.WindowPointOf({row.right - 20, row.top + row.Height() / 2});
    EXPECT_EQ(face, shot.ColorAt(inRow.x, inRow.y));
    const CRect groups = f.ribbon->GetGroupsRect();
    // Twelve pixels from the right edge lies inside the part's margin of 8, in its stretched
    // middle, and beyond the few controls of the group. The expected part is drawn at the full
    // size of the area, so the same offset can be used in both.
    const CPoint probe(groups.Width() - 12, groups.Height() / 2);
    const POINT inGroups = f.WindowPointOf({groups.left + probe.x, groups.top + probe.y});
    EXPECT_EQ(PartPixel(L"RIBBONGROUPS", groups.Size(), CRect(8, 8, 8, 8), probe),
        shot.ColorAt(inGroups.x, inGroups.y));
    // The round button's face at its centre-top (its picture's top band).
    const CRect rcButton = button->GetRect();
    // The button's rectangle may begin above the ribbon. The painter moves such a rectangle down
    // before it centres the face, as the round face test below shows, so the probe has to move by
    // the same amount.
    CRect onScreen = rcButton;
    if (onScreen.top < 0)
        onScreen.OffsetRect(0, -onScreen.top);
    const POINT inButton = f.WindowPointOf({onScreen.CenterPoint().x, onScreen.CenterPoint().y - 14});
    // The size of one of the three bands, not of the whole picture. The face is drawn unstretched
    // here, and both probes are measured from its centre, so the size of the button's rectangle
    // does not matter.
    const CSize face40 = CKitRibbonPaintManager::GetSkinPartSize(L"FRAMESYSTEMBUTTON", 3);
    PixelCanvas disc(face40.cx, face40.cy, RGB(1, 2, 3));
    CKitRibbonPaintManager::DrawSkinPart(disc.DC(), L"FRAMESYSTEMBUTTON", CRect(CPoint(0, 0), face40), 0, 3,
        CRect(0, 0, 0, 0));
    EXPECT_EQ(disc.At(face40.cx / 2, face40.cy / 2 - 14), shot.ColorAt(inButton.x, inButton.y));
    testsupport::SaveScreenshot(f.frame->GetSafeHwnd(), "ribbon_skin_" + LookName());

    // A popup of the group, opened as the ribbon opens it: the skin's frame
    // around the menu face.
    f.ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    // Tracking is switched on first, as the popup is opened through the ribbon and not created by
    // the test. The popup has a window only once this has succeeded, which the next check confirms
    // before it is captured.
    ASSERT_TRUE(f.ribbon->SetPopupedIndex(more->GetIndex()));
    ASSERT_NE(nullptr, popup->GetSafeHwnd());
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const testsupport::WindowPixels menu = testsupport::CaptureClient(popup->GetSafeHwnd());
    const CSize menuSize(menu.width, menu.height);
    // The middle of the top edge, the middle of the right edge and a point near the top right
    // corner. All lie within the frame's margins of 4, clear of the menu items: the last is 3
    // columns from the right and in row 2.
    for (CPoint at : {CPoint(menu.width / 2, 0), CPoint(menu.width - 1, menu.height / 2), CPoint(menu.width - 3, 2)})
        EXPECT_EQ(PartPixel(L"POPUPBARFRAME", menuSize, CRect(4, 4, 4, 4), at), menu.ColorAt(at.x, at.y))
            << at.x << "," << at.y;
    testsupport::SaveScreenshot(popup->GetSafeHwnd(), "ribbon_skin_popup_" + LookName());
    f.ribbon->SetTrackingMode(trackingOff, FALSE, FALSE);
    testsupport::PumpMessages();

    // A tool bar docked in a frame of the same look.
    CFrameWnd* barFrame = new CFrameWnd();
    // A CFrameWnd deletes itself when its window is destroyed, so it is made with new, ended with
    // DestroyWindow and not deleted or used afterwards.
    ASSERT_TRUE(barFrame->Create(nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(60, 460, 560, 560)));
    {
        // The site refers to the frame, so the block ends its life before the frame is destroyed.
        // The bar is destroyed inside the block, while its site still exists.
        CKitCommandBarSite site(barFrame);
        site.SetPaintManager(CKitPaintManager::CreateTheme(6));
        ASSERT_TRUE(site.CreateDockBars());
        auto* bar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
        const UINT ids[] = {48100, 48101, 48102};
        bar->SetButtons(ids, 3);
        site.AddBar(bar);
        ASSERT_TRUE(site.DockBarAt(bar, barTop));
        barFrame->RecalcLayout();
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testsupport::PumpMessages();
        const testsupport::WindowPixels tools = testsupport::CaptureClient(bar->GetSafeHwnd());
        const CSize barSize(tools.width, tools.height);
        // Row 1 and the second column from the right both lie within the face's margins of 5, so
        // the probes hit the bar's own edge and not a button.
        for (CPoint at : {CPoint(tools.width / 2, 1), CPoint(tools.width - 2, tools.height / 2)})
            EXPECT_EQ(PartPixel(L"TOOLBARFACEHORIZONTAL", barSize, CRect(5, 5, 5, 5), at), tools.ColorAt(at.x, at.y))
                << at.x << "," << at.y;
        testsupport::SaveScreenshot(barFrame->GetSafeHwnd(), "ribbon_skin_toolbar_" + LookName());
        bar->DestroyWindow();
    }
    barFrame->DestroyWindow();

    // Nothing drawn above asked the skin for a part it lacks.
    EXPECT_EQ(std::vector<std::wstring>(), SkinCache::Missing());
}

// The backstage view in each look: the menu column and the top edge are the
// skin's pictures, the active tab's white caption reads on its face and a
// command's caption on the column, and nothing is asked for in vain.
TEST_P(ProgramSkin, TheBackstageViewDrawsItsMenuColumnFromIt)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"backstage", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(30, 30, 630, 430)));
    // With WS_POPUP the frame is this window's owner and not its parent. It only stands in as the
    // content of the Information tab, and is destroyed after the view that shows it has been
    // closed.
    const HWND page = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, frame->GetSafeHwnd(), nullptr,
        nullptr, nullptr);
    {
        CKitCommandBarSite site(frame);
        // In the last test theme 0 gets the ribbon painter of system colours, with no skin loaded.
        // Here a skin is loaded and the view is expected to show the skin's pictures even under
        // this theme.
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        // The test sets up no handlers for its commands. A command greyed for that reason would
        // have a paler caption and change the contrast measured below.
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        auto* ribbon = new CKitRibbonBar();
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        ribbon->AddTab(L"&Home", 1);
        CKitRibbonControlSystemButton* button = ribbon->AddSystemButton(7000);
        button->SetCaption(L"&File");
        // The ribbon has its site, position, tab and button by now, so the layout that follows
        // gives the button its place before the view is opened from it.
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
        auto* view = new CKitRibbonBackstageView();
        view->SetSite(&site);
        CKitControl* save = view->GetControls()->Add(new CKitRibbonBackstageCommand(), 8001);
        save->SetCaption(L"&Save the layout");
        CKitControl* info = view->GetControls()->Add(new CKitRibbonBackstageTab(page), 8002);
        info->SetCaption(L"&Information");
        // Makes Information the active tab, so its caption is measured on the active face and that
        // of the save command on the plain column.
        info->SetDefaultItem(TRUE);
        button->SetCommandBar(view);
        ASSERT_TRUE(view->Popup(button));
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpMessages();
        testsupport::SaveScreenshot(frame->GetSafeHwnd(), "ribbon_skin_backstage_" + LookName());
        const testsupport::WindowPixels px = testsupport::CaptureClient(view->GetSafeHwnd());
        const int column = view->GetMenuWidth();
        // Near the bottom of the column, well below the two entries at its top, so neither a
        // caption nor a highlighted face covers the point.
        const CPoint inColumn(column / 2, px.height - 8);
        EXPECT_NE(RGB(255, 255, 255), px.ColorAt(inColumn.x, inColumn.y));
        // The column's picture starts below the top border of 2 pixels, so it is 2 rows shorter
        // and its rows count from there. In a view 400 high, row 392 is compared with row 390 of a
        // picture drawn 398 high.
        EXPECT_EQ(PartPixel(L"BACKSTAGEMENUBACKGROUND", CSize(column, px.height - 2), CRect(0, 0, 0, 0),
                      CPoint(inColumn.x, inColumn.y - 2)),
            px.ColorAt(inColumn.x, inColumn.y));
        EXPECT_EQ(PartPixel(L"BACKSTAGETOPBORDER", CSize(px.width, 2), CRect(0, 0, 0, 0), CPoint(column + 20, 0)),
            px.ColorAt(column + 20, 0));
        // The captions, clear of the active tab's notch at its right.
        CRect infoText = info->GetRect();
        // Only the caption's own area may be measured: the edges of the face or the notch would
        // bring in other colours and distort the contrast.
        infoText.DeflateRect(21, 2, 12, 2);
        CRect saveText = save->GetRect();
        saveText.DeflateRect(15, 2, 2, 2);
        EXPECT_GE(testsupport::TextContrastIn(px, infoText), 3.0);
        EXPECT_GE(testsupport::TextContrastIn(px, saveText), 3.0);
        view->Close();
        testsupport::PumpMessages();
        // The view is closed before the ribbon it was opened from goes. Destroying the window does
        // not give up the reference held since new, so InternalRelease follows, still inside the
        // life of the site.
        ribbon->DestroyWindow();
        ribbon->InternalRelease();
    }
    ::DestroyWindow(page);
    frame->DestroyWindow();
    EXPECT_EQ(std::vector<std::wstring>(), SkinCache::Missing());
}

// The system button drawn by the skinned ribbon painter from a skin of solid
// state bands: the round face ("FRAMESYSTEMBUTTON", 40 px, or
// "FRAMESYSTEMBUTTON52" in a rectangle of 55 x 55 or more) in a ribbon that
// draws the caption, with the button's picture or the window's big icon on
// it; the file tab otherwise, showing only its picture when its style says so.
class SkinnedSystemButton : public testing::Test {
protected:
    static constexpr COLORREF kBack = RGB(1, 2, 3);
    static constexpr COLORREF kEdge = RGB(90, 90, 90);
    // The index in these lists is the state: 0 is the normal face and 1 the hot one.
    const std::vector<COLORREF> kSmall = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    const std::vector<COLORREF> kLarge = {RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};
    const std::vector<COLORREF> kFile = {RGB(210, 220, 230), RGB(230, 220, 210), RGB(220, 230, 210)};
    static constexpr COLORREF kPicture = RGB(40, 120, 40);
    static constexpr COLORREF kWindowIcon = RGB(120, 40, 160);

    void SetUp() override
    {
        // Black text differs from every face colour, so Ink can tell the caption from the face of
        // the file tab.
        skin.SetIni("[Ribbon]\r\nFileButtonText = 0 0 0\r\n");
        skin.AddStates(L"FRAMESYSTEMBUTTON", 40, 40, kSmall, kEdge);
        skin.AddStates(L"FRAMESYSTEMBUTTON52", 52, 52, kLarge, kEdge);
        skin.AddStates(L"FILEBUTTON", 56, 24, kFile, kEdge);
        ASSERT_TRUE(skin.Load());
        InstallRibbonPaintManagerFactory();
        ASSERT_TRUE(frame->Create(nullptr, L"button", WS_POPUP, CRect(0, 0, 200, 100)));
        // WM_SETICON leaves the icon with the sender, so the test keeps the handle and destroys it
        // in TearDown, once the window that shows it is gone.
        bigIcon = toolkittest::SolidIcon(32, kWindowIcon);
        frame->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
        images = new CKitImageManager();
        site.SetPaintManager(CKitPaintManager::CreateTheme(6));
        site.SetImageManager(images);
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        // Makes the ribbon draw the caption, which selects the round face. The file tab test turns
        // this off again.
        ribbon->ShowCaptionAlways(TRUE);
        button = ribbon->AddSystemButton(7000);
        // Borrowed from the site's paint manager, so it must not be released here.
        painter = site.GetPaintManager()->GetRibbonPaintManager();
        ASSERT_NE(nullptr, painter);
    }
    void TearDown() override
    {
        ribbon->InternalRelease();
        frame->DestroyWindow();
        ::DestroyIcon(bigIcon);
    }
    void GivePicture(int width)
    {
        CKitImageManagerImage image(toolkittest::SolidIcon(width, kPicture), FALSE);
        // The picture is filed under 7000, the id the system button was added with, and that is
        // how the painter finds it. Any other id would leave the button without a picture of its
        // own.
        images->SetIcon(image, 7000, CSize(width, width));
    }
    void Draw(PixelCanvas& canvas, CRect rc) { painter->DrawSystemButton(canvas.DC(), button, rc); }
    // Pixels inside the file tab's margins that are not its face: its text or picture.
    int Ink(PixelCanvas& canvas, CRect rc) const
    {
        // Leaves out the border of the tab, which would count as ink. For a tab of 56 x 24 this
        // keeps 50 x 18 = 900 pixels, and those not in the normal face's colour are counted. It is
        // meaningful in the normal state only.
        rc.DeflateRect(3, 3);
        return rc.Width() * rc.Height() - canvas.Pixels().CountColor(rc, kFile[0]);
    }

    // Declared first and so destroyed last: the skin stays loaded until the site and its painters
    // are gone.
    toolkittest::SkinModule skin;
    CKitCommandBarSite site;
    CFrameWnd* frame = new CFrameWnd();
    HICON bigIcon = nullptr;
    CKitImageManager* images = nullptr;
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    CKitRibbonControlSystemButton* button = nullptr;
    CKitRibbonPaintManager* painter = nullptr;
};

TEST_F(SkinnedSystemButton, TheRoundFaceTakesItsSizeAndStateAndShowsTheWindowsBigIcon)
{
    // Both sides of the rectangle must reach 55 for the large face: at 54 x 60 the height would
    // do, but the width selects the small one.
    const struct {
        const char* what;
        CRect rc;
        int selected;
        const std::vector<COLORREF>& face;
        int state, size;
    } cases[] = {
        {"55 x 55: the large face", CRect(0, 0, 60, 60), 0, kLarge, 0, 52},
        {"hot, large", CRect(0, 0, 60, 60), 1, kLarge, 1, 52},
        {"54 wide: the small face", CRect(0, 0, 54, 60), 0, kSmall, 0, 40},
        {"hot, small", CRect(0, 0, 50, 50), 1, kSmall, 1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        button->SetSelectedValue(c.selected);
        PixelCanvas canvas(70, 70, kBack);
        Draw(canvas, c.rc);
        const CPoint centre((c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2);
        // The face is centred. At 60 x 60 the large face starts at (60 - 52) / 2 = 4, so row 3 is
        // still background, row 4 the edge and row 6 the colour of the state. The small face at 54
        // x 60 starts at (60 - 40) / 2 = 10.
        const int top = (c.rc.top + c.rc.bottom - c.size) / 2;
        EXPECT_EQ(kEdge, canvas.At(centre.x, top));
        EXPECT_EQ(c.face[size_t(c.state)], canvas.At(centre.x, top + 2));
        EXPECT_EQ(kBack, canvas.At(centre.x, top - 1));
        // No picture of its own: the window's big icon, 32 x 32 at
        // ((left + right - 33) / 2, (top + bottom - 31) / 2).
        const CPoint icon((c.rc.left + c.rc.right - 33) / 2, (c.rc.top + c.rc.bottom - 31) / 2);
        EXPECT_EQ(kWindowIcon, canvas.At(icon.x, icon.y));
        EXPECT_EQ(kWindowIcon, canvas.At(icon.x + 31, icon.y + 31));
        // At 60 x 60 the icon starts at (13, 14), as 27 / 2 and 29 / 2 round down, and ends at
        // (44, 45). The pixel left of it must still be face, which pins the rounding.
        EXPECT_EQ(c.face[size_t(c.state)], canvas.At(icon.x - 1, icon.y));
    }
    // A rectangle reaching above the caption is moved down first, so the
    // face is whole.
    button->SetSelectedValue(0);
    PixelCanvas canvas(70, 70, kBack);
    // Moved down by 10 the rectangle is 0, 0, 50, 50 and the face covers rows 5 to 44. Without the
    // move it would start at row -5 and lose its top.
    Draw(canvas, CRect(0, -10, 50, 40));
    EXPECT_EQ(kEdge, canvas.At(25, 5));
    EXPECT_EQ(kSmall[0], canvas.At(25, 43));

    // With the tabs hidden the button stands within the caption: round
    // still, not the file tab.
    ribbon->SetTabsVisible(FALSE);
    PixelCanvas hidden(70, 70, kBack);
    Draw(hidden, CRect(0, 0, 50, 50));
    EXPECT_EQ(kEdge, hidden.At(25, 5));
    EXPECT_EQ(kSmall[0], hidden.At(25, 7));
    EXPECT_EQ(0, hidden.Pixels().CountColor(CRect(0, 0, 50, 50), kFile[0]));
}

TEST_F(SkinnedSystemButton, TheButtonsOwnPictureStandsOnTheFaceOrAloneWhenWider)
{
    GivePicture(32);
    PixelCanvas canvas(70, 70, kBack);
    Draw(canvas, CRect(0, 0, 60, 60));
    // The button's own picture is placed at (60 - 32) / 2 = 14 and ends at 45. The window's icon
    // would start one column further left, at 13, so the face colour there also shows that the
    // icon was not drawn underneath.
    EXPECT_EQ(kPicture, canvas.At(14, 14));
    EXPECT_EQ(kPicture, canvas.At(45, 45));
    EXPECT_EQ(kLarge[0], canvas.At(13, 30));  // the face around it, no window icon
    EXPECT_EQ(kEdge, canvas.At(30, 4));

    // A picture wider than the face is the whole button.
    images->RemoveAll();
    GivePicture(40);
    PixelCanvas wide(70, 70, kBack);
    Draw(wide, CRect(0, 0, 60, 60));
    // The picture is centred at (60 - 40) / 2 = 10. The large face would have started at row 4, so
    // background in row 5 shows that it was left out.
    EXPECT_EQ(kPicture, wide.At(10, 10));
    EXPECT_EQ(kBack, wide.At(30, 5));  // no face above it
}

TEST_F(SkinnedSystemButton, TheFileTabShowsItsCaptionOrOnlyItsPicture)
{
    ribbon->ShowCaptionAlways(FALSE);  // no caption: the button is the file tab
    button->SetCaption(L"&File");
    GivePicture(16);
    // Exactly the size of one FILEBUTTON band, so the face is not stretched and its corner pixel
    // is the plain edge colour.
    const CRect rc(0, 0, 56, 24);
    PixelCanvas caption(60, 30, kBack);
    Draw(caption, rc);
    EXPECT_EQ(kEdge, caption.At(0, 0));
    EXPECT_EQ(kFile[0], caption.At(4, 12));
    EXPECT_EQ(0, caption.Pixels().CountColor(rc, kPicture));
    // Only a lower bound, as the number of pixels depends on the font and its smoothing. The check
    // above has already ruled out that they belong to the picture.
    EXPECT_GT(Ink(caption, rc), 20);  // the caption's text

    button->SetStyle(ButtonStyleIcon);
    PixelCanvas picture(60, 30, kBack);
    Draw(picture, rc);
    EXPECT_EQ(kFile[0], picture.At(4, 12));
    EXPECT_EQ(16 * 16, picture.Pixels().CountColor(rc, kPicture));
    EXPECT_EQ(kPicture, picture.At(20, 4));  // centred: (56 - 16) / 2, (24 - 16) / 2
    // Equal to the count of picture pixels, so everything that is not face is picture. A caption
    // drawn beside it would raise the number.
    EXPECT_EQ(16 * 16, Ink(picture, rc));  // the picture and no text

    // A larger picture is shown at 16 x 16 at most.
    images->RemoveAll();
    GivePicture(32);
    PixelCanvas large(60, 30, kBack);
    Draw(large, rc);
    // The picture has to shrink from 32 to 16 pixels, and blended pixels at its rim would not have
    // the exact colour. The count is therefore only bounded, with 256 as the most that 16 x 16 can
    // hold.
    EXPECT_LE(large.Pixels().CountColor(rc, kPicture), 16 * 16);
    EXPECT_GT(large.Pixels().CountColor(rc, kPicture), 0);
}

// The ribbon painter a paint manager makes follows its own theme: the
// skin's picture painter for a skin theme, the system-colour painter for a
// plain theme, with a skin loaded or not.
TEST(RibbonPainterOfATheme, FollowsTheThemeNotTheLoadedSkin)
{
    InstallRibbonPaintManagerFactory();
    struct Case {
        int themeId;
        bool skinLoaded;
        bool skinPainter;
    };
    // Themes 1 to 3 are the telling cases: a skin is loaded, yet they must keep the painter of
    // system colours. Theme 0 is tried with no skin, and themes 5 and 6 must get the skin's
    // painter.
    const Case cases[] = {
        {0, false, false}, {1, true, false}, {2, true, false}, {3, true, false}, {5, true, true}, {6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.themeId << (c.skinLoaded ? ", skin loaded" : ""));
        if (c.skinLoaded)
            LoadLook(kLooks[0]);
        else
            GetGlobalResourceImages()->SetHandle(nullptr, nullptr);
        ASSERT_EQ(c.skinLoaded, GetGlobalResourceImages()->IsLoaded() != FALSE);
        CKitPaintManager* theme = CKitPaintManager::CreateTheme(c.themeId);
        CKitRibbonPaintManager* painter = theme->GetRibbonPaintManager();
        ASSERT_NE(nullptr, painter);
        // The skin's painter is recognised by not being the system-colour class, which alone would
        // accept any third painter. The colour check below adds that it really takes its ribbon
        // face from the skin.
        EXPECT_EQ(!c.skinPainter, dynamic_cast<CKitRibbonSystemTheme*>(painter) != nullptr);
        EXPECT_EQ(painter, theme->GetRibbonPaintManager());  // made once
        if (c.skinPainter)
            EXPECT_EQ(GetGlobalResourceImages()->GetColor(L"Ribbon", L"RibbonFace"), painter->GetRibbonFace());
        // Gives up the reference from CreateTheme. The painter was obtained from the theme, so it
        // is not used after this.
        theme->InternalRelease();
    }
    // The last case leaves a look loaded in the global set, so it is cleared here for the tests
    // that run after this one.
    GetGlobalResourceImages()->SetHandle(nullptr, nullptr);
}

// The tag becomes the end of the test name, as in Looks/ProgramSkin.<test>/blue. GoogleTest
// accepts only letters, digits and underscores there and needs the names to differ, so two looks
// must not share a tag.
INSTANTIATE_TEST_SUITE_P(Looks, ProgramSkin, testing::ValuesIn(kLooks),
    [](const testing::TestParamInfo<const wchar_t*>& info) { return LookTag(info.param); });

} // namespace
