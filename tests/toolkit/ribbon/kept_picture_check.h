// kept_picture_check.h: the check of a bar's whole redraw after a change
// made behind its back — the redraw draws the bar again, so it shows the
// changed state, and a second whole redraw gives the very same pixels (no
// part of the picture rests on what the bitmap held before).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBar.h"

namespace keptpicture {

// A whole redraw of the bar, shown at once, and its client's pixels.
inline testsupport::WindowPixels WholeRedraw(CKitCommandBar* bar)
{
    bar->Redraw(nullptr, FALSE);
    bar->UpdateWindow();
    ::GdiFlush();
    return testsupport::CaptureClient(bar->GetSafeHwnd());
}

// The pixels of the first whole redraw after a change, and of the next one.
struct KeptAndFresh {
    testsupport::WindowPixels kept;
    testsupport::WindowPixels fresh;
};
inline KeptAndFresh RedrawKeptAndFresh(CKitCommandBar* bar)
{
    KeptAndFresh result{WholeRedraw(bar), {}};
    result.fresh = WholeRedraw(bar);
    return result;
}

struct Change {
    const char* what;
    std::function<void()> apply;
};

// Each change in turn, made behind the bar's back: the next whole redraw
// shows what the one after it shows.
inline void ExpectEachChangeShownFresh(CKitCommandBar* bar, std::initializer_list<Change> changes)
{
    WholeRedraw(bar);
    for (const Change& change : changes) {
        change.apply();
        const KeptAndFresh pixels = RedrawKeptAndFresh(bar);
        EXPECT_TRUE(pixels.kept.rgb == pixels.fresh.rgb) << change.what;
    }
}

} // namespace keptpicture
