// Our test skin for the skinned command-bar look: a colour table with
// distinct colours (so every probe names its key) and the few pictures the
// look draws, each optional so tests can show what a missing one does.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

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

// Adds the pictures of the slider and progress bar but those named in
// missing.
inline void AddRangePictures(SkinModule& skin, std::initializer_list<std::wstring> missing = {})
{
    using R = RangeSkinColors;
    auto wanted = [&](const std::wstring& name) {
        for (const std::wstring& m : missing)
            if (m == name)
                return false;
        return true;
    };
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

} // namespace toolkittest
