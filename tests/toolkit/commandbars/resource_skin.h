// Our test skin for the skinned command-bar look: a colour table with
// distinct colours (so every probe names its key) and the few pictures the
// look draws, each optional so tests can show what a missing one does.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/toolkit/skin_module.h"

namespace toolkittest {

struct ResourceSkinColors {
    static constexpr COLORREF hotBorder = RGB(10, 40, 120), hotLight = RGB(250, 240, 200),
                              hotDark = RGB(240, 200, 120), hotFill = RGB(200, 220, 250);
    static constexpr COLORREF pressedBorder = RGB(5, 20, 90), pressedLight = RGB(230, 150, 80),
                              pressedDark = RGB(250, 210, 150), pressedFill = RGB(150, 170, 230);
    static constexpr COLORREF checkedBorder = RGB(20, 60, 140), checkedLight = RGB(255, 220, 150),
                              checkedDark = RGB(250, 180, 90), checkedFill = RGB(230, 235, 245);
    static constexpr COLORREF toolbarFace = RGB(190, 210, 240), toolbarLight = RGB(220, 232, 250),
                              toolbarDark = RGB(160, 190, 230), toolbarShadow = RGB(60, 90, 150);
    static constexpr COLORREF menuBarText = RGB(20, 30, 110), statusText = RGB(30, 30, 30);
    static constexpr COLORREF statusShadow = RGB(80, 100, 140), statusTopLight = RGB(240, 244, 250),
                              statusTopDark = RGB(200, 212, 232), statusBottomLight = RGB(180, 196, 224),
                              statusBottomDark = RGB(150, 170, 210), separator = RGB(110, 130, 170);
    static constexpr COLORREF workspaceTop = RGB(100, 120, 160), workspaceMiddle = RGB(140, 160, 200),
                              workspaceBottom = RGB(180, 200, 240);
    static constexpr COLORREF messageFace = RGB(250, 240, 190), messageFrame = RGB(170, 150, 60),
                              messageLight = RGB(255, 250, 220), messageDark = RGB(245, 230, 170);
    static constexpr COLORREF popupedLight = RGB(230, 236, 246), popupedDark = RGB(200, 210, 230);
    static constexpr COLORREF workspaceCorner = RGB(40, 70, 130), closeGlyph = RGB(90, 20, 20);
};

inline std::string ResourceSkinIni()
{
    return "[Window]\r\n"
           "HighlightSelected = 200 220 250\r\nHighlightSelectedBorder = 10 40 120\r\n"
           "HighlightSelectedLight = 250 240 200\r\nHighlightSelectedDark = 240 200 120\r\n"
           "HighlightPressed = 150 170 230\r\nHighlightPressedBorder = 5 20 90\r\n"
           "HighlightPressedLight = 230 150 80\r\nHighlightPressedDark = 250 210 150\r\n"
           "HighlightChecked = 230 235 245\r\nHighlightCheckedBorder = 20 60 140\r\n"
           "HighlightCheckedLight = 255 220 150\r\nHighlightCheckedDark = 250 180 90\r\n"
           "WindowFrame = 50 60 70\r\nButtonFace = 215 225 240\r\n"
           "[Toolbar]\r\n"
           "ToolbarFace = 190 210 240\r\nToolbarFaceLight = 220 232 250\r\nToolbarFaceDark = 160 190 230\r\n"
           "ToolbarFaceShadow = 60 90 150\r\nDockBarFace = 170 195 235\r\nToolbarSeparator = 110 130 170\r\n"
           "ControlHighlightPopupedLight = 230 236 246\r\nControlHighlightPopupedDark = 200 210 230\r\n"
           "MenuBarText = 20 30 110\r\nMenuPopupBorder = 70 80 100\r\n"
           "ControlGallerySelected = 255 236 180\r\nControlGalleryNormal = 236 242 250\r\n"
           "ControlGalleryBorder = 120 140 180\r\n"
           "[StatusBar]\r\n"
           "StatusBarText = 30 30 30\r\nStatusBarShadow = 80 100 140\r\n"
           "StatusBarFaceTopLight = 240 244 250\r\nStatusBarFaceTopDark = 200 212 232\r\n"
           "StatusBarFaceBottomLight = 180 196 224\r\nStatusBarFaceBottomDark = 150 170 210\r\n"
           "[Workspace]\r\n"
           "AppWorkspace = 120 140 180\r\nWorkspaceClientTop = 100 120 160\r\n"
           "WorkspaceClientMiddle = 140 160 200\r\nWorkspaceClientBottom = 180 200 240\r\n"
           "[MessageBar]\r\n"
           "MessageBar = 250 240 190\r\nMessageBarFrame = 170 150 60\r\n"
           "MessageBarLight = 255 250 220\r\nMessageBarDark = 245 230 170\r\nMessageBarText = 10 10 10\r\n";
}

// Loads the skin into the process-wide set. The workspace picture is 6x4:
// a corner colour with a last column of its own (the column stretched
// across); the close glyph is 5 states of 9x9, a cross on magenta.
inline bool LoadResourceSkin(SkinModule& skin, bool withPictures)
{
    using C = ResourceSkinColors;
    skin.SetIni(ResourceSkinIni());
    if (withPictures) {
        skin.AddPicture(L"WORKSPACETOPLEFT", 6, 4,
            [](int x, int) { return x == 5 ? RGB(60, 90, 150) : C::workspaceCorner; });
        skin.AddPicture(L"FRAMECAPTIONCLOSE17", 9, 45, [](int x, int y) {
            const int row = y % 9;
            const bool cross = x == row || x == 8 - row;
            return cross && y < 9 ? C::closeGlyph : cross ? RGB(0, 0, 0) : RGB(255, 0, 255);
        });
    }
    return skin.Load();
}

// The zoom slider's and progress bar's pictures, each colour its own so a
// probe names the picture and state it shows. Slider: a 3-high track; a
// 3 x 7 tick whose side columns are magenta; minus and plus buttons of three
// 14 x 14 states; a thumb of three 7 x 11 states. Progress: a 10 x 10 track
// with a 2-pixel border and magenta corners; a chunk picture 24 x 10 whose
// 20 body columns each have their own red (40 + 5 x column) and whose last
// 4 columns are the glow.
struct RangeSkinColors {
    static constexpr COLORREF track = RGB(90, 110, 140), tick = RGB(30, 30, 30);
    static constexpr COLORREF upFaces[3] = {RGB(200, 60, 60), RGB(220, 120, 60), RGB(160, 20, 20)};
    static constexpr COLORREF downFaces[3] = {RGB(60, 160, 60), RGB(120, 220, 60), RGB(20, 120, 20)};
    static constexpr COLORREF buttonFrame = RGB(40, 40, 80);
    static constexpr COLORREF thumbFaces[3] = {RGB(240, 200, 40), RGB(250, 240, 120), RGB(200, 140, 0)};
    static constexpr COLORREF thumbFrame = RGB(100, 70, 0);
    static constexpr COLORREF progressBorder = RGB(70, 70, 90), progressFace = RGB(225, 228, 235);
    static constexpr COLORREF glow = RGB(250, 250, 160);
    static COLORREF ChunkColumn(int column) { return RGB(40 + 5 * column, 150, 70); }
};

// Whether a picture is wanted: not named in missing.
inline bool IsWanted(std::initializer_list<std::wstring> missing, const std::wstring& name)
{
    for (const std::wstring& m : missing)
        if (m == name)
            return false;
    return true;
}

// Adds the pictures of the slider and progress bar but those named in
// missing.
inline void AddRangePictures(SkinModule& skin, std::initializer_list<std::wstring> missing = {})
{
    using R = RangeSkinColors;
    auto wanted = [&](const std::wstring& name) { return IsWanted(missing, name); };
    const COLORREF magenta = RGB(255, 0, 255);
    if (wanted(L"SLIDERTRACK"))
        skin.AddPicture(L"SLIDERTRACK", 8, 3, [](int, int) { return R::track; });
    if (wanted(L"SLIDERTICK"))
        skin.AddPicture(L"SLIDERTICK", 3, 7, [=](int x, int) { return x == 1 ? R::tick : magenta; });
    if (wanted(L"SLIDERUP"))
        skin.AddStates(L"SLIDERUP", 14, 14, {R::upFaces[0], R::upFaces[1], R::upFaces[2]}, R::buttonFrame);
    if (wanted(L"SLIDERDOWN"))
        skin.AddStates(L"SLIDERDOWN", 14, 14, {R::downFaces[0], R::downFaces[1], R::downFaces[2]}, R::buttonFrame);
    if (wanted(L"SLIDERTHUMB"))
        skin.AddStates(L"SLIDERTHUMB", 7, 11, {R::thumbFaces[0], R::thumbFaces[1], R::thumbFaces[2]}, R::thumbFrame);
    if (wanted(L"PROGRESSTRACK"))
        skin.AddPicture(L"PROGRESSTRACK", 10, 10, [=](int x, int y) {
            const bool cornerX = x == 0 || x == 9, cornerY = y == 0 || y == 9;
            if (cornerX && cornerY)
                return magenta;
            return x < 2 || x > 7 || y < 2 || y > 7 ? R::progressBorder : R::progressFace;
        });
    if (wanted(L"PROGRESSCHUNK"))
        skin.AddPicture(L"PROGRESSCHUNK", 24, 10, [](int x, int) { return x < 20 ? R::ChunkColumn(x) : R::glow; });
}

// The gallery's colours (as in ResourceSkinIni) and pictures, each colour
// its own so a probe names the picture and state it shows. In-bar buttons:
// five 15 x 10 states with a 1-pixel frame. Arrow glyphs: sixteen 9 x 9
// cells, a 5 x 5 square of the cell's own colour on magenta. Scroll-bar
// backgrounds: two states with a 1-pixel edge across the bar (vertical
// 6 x 10 states, horizontal 20 x 6). Arrows: four 15 x 12 states; thumbs:
// three 15 x 12 states; both with a 1-pixel frame. Grippers: three 8 x 8
// states of one colour with magenta corners. The dark look has its own
// vertical background and arrows; its glyphs and thumb are the light ones.
struct GallerySkinColors {
    static constexpr COLORREF selected = RGB(255, 236, 180), normal = RGB(236, 242, 250),
                              border = RGB(120, 140, 180);
    static constexpr COLORREF upFaces[5] = {RGB(210, 40, 40), RGB(210, 70, 40), RGB(210, 100, 40),
        RGB(210, 130, 40), RGB(210, 160, 40)};
    static constexpr COLORREF downFaces[5] = {RGB(40, 210, 40), RGB(70, 210, 40), RGB(100, 210, 40),
        RGB(130, 210, 40), RGB(160, 210, 40)};
    static constexpr COLORREF popupFaces[5] = {RGB(40, 40, 210), RGB(70, 40, 210), RGB(100, 40, 210),
        RGB(130, 40, 210), RGB(160, 40, 210)};
    static constexpr COLORREF inBarFrame = RGB(30, 30, 60);
    static constexpr COLORREF backgroundV[2] = {RGB(222, 226, 236), RGB(150, 160, 205)};
    static constexpr COLORREF backgroundVDark[2] = {RGB(70, 70, 80), RGB(40, 40, 50)};
    static constexpr COLORREF backgroundH[2] = {RGB(226, 222, 236), RGB(160, 150, 205)};
    static constexpr COLORREF backgroundEdge = RGB(185, 190, 205);
    static constexpr COLORREF arrowsV[4] = {RGB(200, 200, 120), RGB(200, 180, 120), RGB(200, 160, 120),
        RGB(200, 140, 120)};
    static constexpr COLORREF arrowsVDark[4] = {RGB(90, 90, 30), RGB(90, 70, 30), RGB(90, 50, 30),
        RGB(90, 30, 30)};
    static constexpr COLORREF arrowsH[4] = {RGB(120, 200, 200), RGB(120, 180, 200), RGB(120, 160, 200),
        RGB(120, 140, 200)};
    static constexpr COLORREF thumbsV[3] = {RGB(180, 120, 200), RGB(180, 100, 200), RGB(180, 80, 200)};
    static constexpr COLORREF thumbsH[3] = {RGB(120, 180, 100), RGB(100, 180, 100), RGB(80, 180, 100)};
    static constexpr COLORREF grippers[3] = {RGB(20, 90, 90), RGB(20, 110, 90), RGB(20, 130, 90)};
    static constexpr COLORREF partFrame = RGB(60, 60, 30);
    static COLORREF Glyph(int cell) { return RGB(5 + 10 * cell, 15, 75); }
};

// Adds the gallery's pictures but those named in missing.
inline void AddGalleryPictures(SkinModule& skin, std::initializer_list<std::wstring> missing = {})
{
    using G = GallerySkinColors;
    const COLORREF magenta = RGB(255, 0, 255);
    auto states = [&](const wchar_t* name, int width, int height, std::initializer_list<COLORREF> faces,
                      COLORREF frame) {
        if (IsWanted(missing, name))
            skin.AddStates(name, width, height, std::vector<COLORREF>(faces), frame);
    };
    auto picture = [&](const wchar_t* name, int width, int height, const SkinModule::Painter& paint) {
        if (IsWanted(missing, name))
            skin.AddPicture(name, width, height, paint);
    };
    const COLORREF* u = G::upFaces;
    const COLORREF* d = G::downFaces;
    const COLORREF* p = G::popupFaces;
    states(L"CONTROLGALLERYUP", 15, 10, {u[0], u[1], u[2], u[3], u[4]}, G::inBarFrame);
    states(L"CONTROLGALLERYDOWN", 15, 10, {d[0], d[1], d[2], d[3], d[4]}, G::inBarFrame);
    states(L"CONTROLGALLERYPOPUP", 15, 10, {p[0], p[1], p[2], p[3], p[4]}, G::inBarFrame);
    picture(L"CONTROLGALLERYSCROLLARROWGLYPHS", 9, 9 * 16, [=](int x, int y) {
        const int inCell = y % 9;
        return x >= 2 && x <= 6 && inCell >= 2 && inCell <= 6 ? G::Glyph(y / 9) : magenta;
    });
    auto vertical = [](const COLORREF* faces) {
        return [=](int x, int y) { return x == 0 || x == 5 ? G::backgroundEdge : faces[y / 10]; };
    };
    picture(L"CONTROLGALLERYSCROLLVERTICALLIGHT", 6, 20, vertical(G::backgroundV));
    picture(L"CONTROLGALLERYSCROLLVERTICALDARK", 6, 20, vertical(G::backgroundVDark));
    picture(L"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 20, 12, [](int, int y) {
        return y % 6 == 0 || y % 6 == 5 ? G::backgroundEdge : G::backgroundH[y / 6];
    });
    const COLORREF* a = G::arrowsV;
    const COLORREF* ad = G::arrowsVDark;
    const COLORREF* ah = G::arrowsH;
    states(L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 15, 12, {a[0], a[1], a[2], a[3]}, G::partFrame);
    states(L"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 15, 12, {ad[0], ad[1], ad[2], ad[3]}, G::partFrame);
    states(L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", 15, 12, {ah[0], ah[1], ah[2], ah[3]}, G::partFrame);
    states(L"CONTROLGALLERYSCROLLTHUMBVERTICAL", 15, 12, {G::thumbsV[0], G::thumbsV[1], G::thumbsV[2]},
        G::partFrame);
    states(L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", 15, 12, {G::thumbsH[0], G::thumbsH[1], G::thumbsH[2]},
        G::partFrame);
    auto gripper = [=](int x, int y) {
        const int inState = y % 8;
        const bool corner = (x == 0 || x == 7) && (inState == 0 || inState == 7);
        return corner ? magenta : G::grippers[y / 8];
    };
    picture(L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 8, 24, gripper);
    picture(L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", 8, 24, gripper);
}

// The ribbon look's part of our skin: its colour keys (a "Ribbon" section
// and one more "Toolbar" key) and its pictures, each state a colour of its
// own with a 1-pixel frame so a probe names picture and state. Button faces:
// four 20 x 22 and four 20 x 50 states; popup highlights: one 20 x 22 state
// each; the checked popup item: two 20 x 22 states; bar faces and the popup
// frame one state; check box twelve and radio button eight 13 x 13 states;
// the popup check marks four 9 x 9 cells and the submenu glyph two 5 x 7,
// each a square of its cell's colour on magenta; the fields', expand
// button's, status bar's and tips' pictures as RibbonSkinColors says.
struct RibbonSkinColors {
    static constexpr COLORREF groupText = RGB(30, 50, 100), menuText = RGB(40, 20, 60),
                              highlightText = RGB(90, 30, 30), editNormal = RGB(245, 248, 252),
                              editSelected = RGB(255, 252, 230), editDisabledBorder = RGB(180, 185, 190),
                              ribbonText = RGB(20, 40, 90), popupSeparator = RGB(180, 190, 200),
                              gripper = RGB(233, 238, 246), gripperShadow = RGB(190, 195, 205);
    static constexpr COLORREF buttons22[4] = {RGB(250, 230, 150), RGB(240, 170, 70), RGB(250, 210, 120),
        RGB(245, 190, 100)};
    static constexpr COLORREF buttons50[4] = {RGB(250, 230, 151), RGB(240, 170, 71), RGB(250, 210, 121),
        RGB(245, 190, 101)};
    static constexpr COLORREF buttonFrame = RGB(190, 150, 60);
    static constexpr COLORREF menuSelected = RGB(255, 231, 162), menuSelectedDisabled = RGB(225, 225, 225),
                              menuChecked[2] = {RGB(252, 241, 194), RGB(235, 235, 235)},
                              menuFrame = RGB(200, 170, 80);
    static constexpr COLORREF faceHorizontal = RGB(210, 225, 245), faceVertical = RGB(205, 220, 240),
                              popupFrame = RGB(245, 246, 247), faceFrame = RGB(140, 160, 190);
    static COLORREF CheckBox(int state) { return RGB(20 + 10 * state, 120, 200); }
    static COLORREF Radio(int state) { return RGB(200, 20 + 10 * state, 120); }
    static constexpr COLORREF marks[4] = {RGB(10, 80, 10), RGB(120, 140, 120), RGB(10, 10, 80),
        RGB(120, 120, 140)};
    static constexpr COLORREF submenuGlyph[2] = {RGB(60, 60, 60), RGB(170, 170, 170)};
    // Fields: the combo's drop-down button five 14 x 20 states; the spin
    // buttons ten 17 x 10 states; the small spin glyphs sixteen 7 x 7 cells.
    static COLORREF ComboButton(int state) { return RGB(30, 150 + 20 * state, 90); }
    static COLORREF Spin(int state) { return RGB(120 + 10 * state, 60, 160); }
    static COLORREF SpinGlyph(int cell) { return RGB(15, 20 + 10 * cell, 40); }
    // The drop-down glyph: four 5 x 4 states, a triangle on magenta.
    static COLORREF DropGlyph(int state) { return RGB(10, 10, 60 + 40 * state); }
    static constexpr COLORREF fieldFrame = RGB(20, 70, 40), spinFrame = RGB(70, 20, 90),
                              editBorder = RGB(100, 110, 160);
    // The expand button three states (12 x 22 across, 22 x 12 down), the
    // quick access button on glass five 13 x 16 states, the separator on
    // glass 3 x 16.
    static constexpr COLORREF expand[3] = {RGB(215, 200, 240), RGB(230, 180, 90), RGB(200, 120, 40)};
    static constexpr COLORREF expandFrame = RGB(120, 100, 160);
    static COLORREF QuickAccess(int state) { return RGB(60 + 30 * state, 30, 30); }
    static constexpr COLORREF glassSeparator = RGB(150, 160, 170);
    // The status bar: light, divider and dark strips; the pane edge; the
    // switches' picture, four 19 x 18 columns (first, middle, last, single)
    // of six states, each cell its own colour.
    static constexpr COLORREF statusLight = RGB(214, 226, 242), statusDivider = RGB(90, 110, 150),
                              statusDark = RGB(170, 190, 220), paneEdge = RGB(70, 90, 130);
    static COLORREF Switch(int column, int state) { return RGB(40 + 50 * column, 20 + 30 * state, 200); }
    // Keyboard tips: a gradient from "TooltipLight" to "TooltipDark" inside
    // the tip frame picture (a 1-px frame around magenta).
    static constexpr COLORREF tipLight = RGB(255, 255, 255), tipDark = RGB(220, 230, 240),
                              tipBorder = RGB(160, 40, 40), tipFrame = RGB(110, 120, 140);
};

inline std::string RibbonSkinIni(const char* groupSpacing = nullptr)
{
    std::string ini = ResourceSkinIni()
        + "[Ribbon]\r\n"
          "GroupClientText = 30 50 100\r\nMenuPopupText = 40 20 60\r\nControlHighlightText = 90 30 30\r\n"
          "ControlEditNormal = 245 248 252\r\nControlEditSelected = 255 252 230\r\n"
          "RibbonText = 20 40 90\r\nMenuPopupSeparator = 180 190 200\r\n"
          "MenuPopupGripper = 233 238 246\r\nMenuPopupGripperShadow = 190 195 205\r\n";
    const std::string window = "[Window]\r\n";
    ini.insert(ini.find(window) + window.size(),
        "TooltipLight = 255 255 255\r\nTooltipDark = 220 230 240\r\nTooltipBorder = 160 40 40\r\n");
    if (groupSpacing != nullptr)
        ini += std::string("GroupSpacing = ") + groupSpacing + "\r\n";
    const std::string toolbar = "[Toolbar]\r\n";
    ini.insert(ini.find(toolbar) + toolbar.size(),
        "ControlEditDisabledBorder = 180 185 190\r\nControlEditBorder = 100 110 160\r\n");
    return ini;
}

// Adds the ribbon look's pictures but those named in missing.
inline void AddRibbonPictures(SkinModule& skin, std::initializer_list<std::wstring> missing = {})
{
    using R = RibbonSkinColors;
    const COLORREF magenta = RGB(255, 0, 255);
    auto states = [&](const wchar_t* name, int width, int height, std::vector<COLORREF> faces, COLORREF frame) {
        if (IsWanted(missing, name))
            skin.AddStates(name, width, height, faces, frame);
    };
    auto cells = [&](const wchar_t* name, int width, int height, int count, COLORREF (*color)(int)) {
        if (IsWanted(missing, name))
            skin.AddPicture(name, width, height * count, [=](int x, int y) {
                const int inCell = y % height;
                return x >= 2 && x < width - 2 && inCell >= 2 && inCell < height - 2 ? color(y / height) : magenta;
            });
    };
    const COLORREF* b = R::buttons22;
    const COLORREF* b50 = R::buttons50;
    states(L"TOOLBARBUTTONS22", 20, 22, {b[0], b[1], b[2], b[3]}, R::buttonFrame);
    states(L"TOOLBARBUTTONS50", 20, 50, {b50[0], b50[1], b50[2], b50[3]}, R::buttonFrame);
    states(L"MENUSELECTEDITEM22", 20, 22, {R::menuSelected}, R::menuFrame);
    states(L"MENUSELECTEDDISABLEDITEM22", 20, 22, {R::menuSelectedDisabled}, R::menuFrame);
    states(L"MENUCHECKEDITEM", 20, 22, {R::menuChecked[0], R::menuChecked[1]}, R::menuFrame);
    states(L"TOOLBARFACEHORIZONTAL", 20, 22, {R::faceHorizontal}, R::faceFrame);
    states(L"TOOLBARFACEVERTICAL", 22, 20, {R::faceVertical}, R::faceFrame);
    states(L"POPUPBARFRAME", 20, 20, {R::popupFrame}, R::faceFrame);
    cells(L"TOOLBARBUTTONCHECKBOX", 13, 13, 12, [](int cell) { return R::CheckBox(cell); });
    cells(L"TOOLBARBUTTONRADIOBUTTON", 13, 13, 8, [](int cell) { return R::Radio(cell); });
    cells(L"MENUCHECKEDITEMMARK", 9, 9, 4, [](int cell) { return R::marks[cell]; });
    cells(L"MENUPOPUPGLYPH", 5, 7, 2, [](int cell) { return R::submenuGlyph[cell]; });
    auto numbered = [](int count, COLORREF (*color)(int)) {
        std::vector<COLORREF> faces;
        for (int i = 0; i < count; ++i)
            faces.push_back(color(i));
        return faces;
    };
    states(L"TOOLBARBUTTONSCOMBODROPDOWN", 14, 20, numbered(5, R::ComboButton), R::fieldFrame);
    if (IsWanted(missing, L"TOOLBARBUTTONDROPDOWNGLYPH"))
        skin.AddPicture(L"TOOLBARBUTTONDROPDOWNGLYPH", 5, 4 * 4, [=](int x, int y) {
            const int row = y % 4;
            return row < 3 && x >= row && x <= 4 - row ? R::DropGlyph(y / 4) : magenta;
        });
    states(L"TOOLBARBUTTONSPINARROWSVERTICAL", 17, 10, numbered(10, R::Spin), R::spinFrame);
    cells(L"TOOLBARBUTTONSPINARROWGLYPHS", 7, 7, 16, [](int cell) { return R::SpinGlyph(cell); });
    states(L"TOOLBAREXPANDBUTTONHORIZONTAL", 12, 22, {R::expand[0], R::expand[1], R::expand[2]}, R::expandFrame);
    states(L"TOOLBAREXPANDBUTTONVERTICAL", 22, 12, {R::expand[0], R::expand[1], R::expand[2]}, R::expandFrame);
    cells(L"RIBBONQUICKACCESSBUTTON", 13, 16, 5, [](int cell) { return R::QuickAccess(cell); });
    states(L"SYSTEMICONSEPARATOR", 3, 16, {R::glassSeparator}, R::glassSeparator);
    states(L"STATUSBARLIGHT", 4, 22, {R::statusLight}, R::statusLight);
    states(L"STATUSBARDEVIDER", 5, 22, {R::statusDivider}, R::statusDivider);
    states(L"STATUSBARDARK", 4, 22, {R::statusDark}, R::statusDark);
    states(L"STATUSBARSEPARATOR", 2, 22, {R::paneEdge}, R::paneEdge);
    if (IsWanted(missing, L"STATUSBARSWITCHES"))
        skin.AddPicture(L"STATUSBARSWITCHES", 4 * 19, 6 * 18,
            [](int x, int y) { return R::Switch(x / 19, y / 18); });
    states(L"TOOLTIPFRAME", 8, 8, {magenta}, R::tipFrame);
}

} // namespace toolkittest
