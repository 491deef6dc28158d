// Our test skin for a skinned window frame: the resource look's skin plus
// the frame's "Window" colours and its pictures — caption strips, button
// backgrounds (a close one of its own and a shared one), caption glyphs
// (the maximise glyph in all three size classes, each its own colour), the
// bottom corners and the strips beside a status bar. Every colour differs,
// so a probe names the part it hit.
#pragma once
#include <windows.h>

#include <string>

#include "tests/toolkit/commandbars/resource_skin.h"

namespace toolkittest {

struct FrameSkinColors {
    static constexpr COLORREF borderActive[4] = {RGB(40, 60, 110), RGB(70, 100, 160), RGB(120, 150, 200),
        RGB(170, 195, 235)};
    static constexpr COLORREF borderInactive[4] = {RGB(90, 90, 100), RGB(120, 120, 130), RGB(150, 150, 160),
        RGB(190, 190, 200)};
    static constexpr COLORREF textActive = RGB(255, 255, 255), textTitle = RGB(255, 230, 120),
                              textInactive = RGB(200, 200, 210);
    // Caption strips, active and inactive.
    static constexpr COLORREF topLeft[2] = {RGB(50, 80, 150), RGB(130, 130, 140)};
    static constexpr COLORREF topCenter[2] = {RGB(60, 100, 180), RGB(150, 150, 160)};
    static constexpr COLORREF topRight[2] = {RGB(45, 70, 140), RGB(125, 125, 135)};
    // Button backgrounds: hot, pressed.
    static constexpr COLORREF closeBack[2] = {RGB(220, 60, 50), RGB(160, 30, 20)};
    static constexpr COLORREF sharedBack[2] = {RGB(230, 200, 90), RGB(200, 120, 40)};
    static constexpr COLORREF buttonFrame = RGB(20, 20, 20);
    // Glyph colours by state: idle, hot, pressed, disabled, spare.
    static constexpr COLORREF glyph[5] = {RGB(250, 250, 250), RGB(255, 255, 0), RGB(255, 128, 0),
        RGB(128, 128, 128), RGB(0, 0, 0)};
    // The maximise glyph of each size class: 13, 17, 23.
    static constexpr COLORREF maximizeClass[3] = {RGB(0, 200, 0), RGB(0, 0, 220), RGB(200, 0, 200)};
    static constexpr COLORREF corner[2] = {RGB(210, 70, 160), RGB(160, 110, 150)};
    static constexpr COLORREF statusLight = RGB(100, 210, 100), statusDark = RGB(30, 120, 30);
};

inline std::string FrameSkinIni(const std::string& extraWindowKeys = "")
{
    return "[Window]\r\n" + extraWindowKeys +
           "BorderActive0 = 40 60 110\r\nBorderActive1 = 70 100 160\r\n"
           "BorderActive2 = 120 150 200\r\nBorderActive3 = 170 195 235\r\n"
           "BorderInactive0 = 90 90 100\r\nBorderInactive1 = 120 120 130\r\n"
           "BorderInactive2 = 150 150 160\r\nBorderInactive3 = 190 190 200\r\n"
           "CaptionTextActive = 255 255 255\r\nCaptionTextActiveTitle = 255 230 120\r\n"
           "CaptionTextInActive = 200 200 210\r\n"
        + ResourceSkinIni();
}

// Loads the frame skin. withButtonPictures false leaves out every caption
// button picture (backgrounds and glyphs), to show what a skin without them
// draws; withCaption false leaves out the caption strips. extraWindowKeys
// adds lines to the "Window" section (e.g. "FlatFrame = 1\r\n").
inline bool LoadFrameSkin(SkinModule& skin, bool withButtonPictures = true, bool withCaption = true,
    const std::string& extraWindowKeys = "")
{
    using F = FrameSkinColors;
    skin.SetIni(FrameSkinIni(extraWindowKeys));
    const auto twoStates = [&](const wchar_t* name, int width, int height, const COLORREF (&faces)[2]) {
        skin.AddPicture(name, width, height * 2, [=](int, int y) { return faces[y / height]; });
    };
    if (withCaption) {
        twoStates(L"FRAMETOPLEFT", 12, 30, F::topLeft);
        twoStates(L"FRAMETOPCENTER", 8, 30, F::topCenter);
        twoStates(L"FRAMETOPRIGHT", 12, 30, F::topRight);
    }
    if (withButtonPictures) {
        skin.AddStates(L"FRAMECAPTIONCLOSEBUTTON", 12, 12, {F::closeBack[0], F::closeBack[1]}, F::buttonFrame);
        skin.AddStates(L"FRAMECAPTIONBUTTON", 12, 12, {F::sharedBack[0], F::sharedBack[1]}, F::buttonFrame);
        // Glyphs: a solid square on magenta, one band per state.
        const auto glyph = [&](const std::wstring& name, int size, const COLORREF* colours) {
            skin.AddPicture(name, size, size * 5, [=](int x, int y) {
                const int inState = y % size;
                const bool edge = x == 0 || x == size - 1 || inState == 0 || inState == size - 1;
                return edge ? RGB(255, 0, 255) : colours[y / size];
            });
        };
        for (const wchar_t* kind : {L"CLOSE", L"MINIMIZE", L"RESTORE"})
            glyph(std::wstring(L"FRAMECAPTION") + kind + L"17", 9, F::glyph);
        static const COLORREF classes[3][5] = {
            {F::maximizeClass[0], F::maximizeClass[0], F::maximizeClass[0], F::maximizeClass[0], 0},
            {F::glyph[0], F::glyph[1], F::glyph[2], F::glyph[3], F::glyph[4]},
            {F::maximizeClass[2], F::maximizeClass[2], F::maximizeClass[2], F::maximizeClass[2], 0}};
        glyph(L"FRAMECAPTIONMAXIMIZE13", 7, classes[0]);
        glyph(L"FRAMECAPTIONMAXIMIZE17", 9, classes[1]);
        glyph(L"FRAMECAPTIONMAXIMIZE23", 11, classes[2]);
    }
    // Bottom corners: a quarter disc of the corner colour, the rest magenta.
    for (const wchar_t* name : {L"FRAMEBOTTOMLEFT", L"FRAMEBOTTOMRIGHT"}) {
        const bool left = name[11] == L'L';
        skin.AddPicture(name, 6, 12, [=](int x, int y) {
            const int dx = left ? x : 5 - x, dy = 5 - (y % 6);
            return dx + dy >= 3 ? F::corner[y / 6] : RGB(255, 0, 255);
        });
    }
    skin.AddPicture(L"STATUSBARLIGHT", 8, 20, [](int, int) { return F::statusLight; });
    skin.AddPicture(L"STATUSBARDARK", 8, 20, [](int, int) { return F::statusDark; });
    return skin.Load();
}

} // namespace toolkittest
