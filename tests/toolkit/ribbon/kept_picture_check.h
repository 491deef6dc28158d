// kept_picture_check.h: the check of a bar's kept picture — a whole redraw
// that may show the picture kept from an earlier drawing gives the pixels
// of the same redraw drawn fresh (kept pictures switched off).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"

namespace keptpicture {

// A whole redraw of the bar, shown at once, and its client's pixels.
inline testsupport::WindowPixels WholeRedraw(CKitCommandBar* bar)
{
    bar->Redraw(nullptr, FALSE);
    bar->UpdateWindow();
    ::GdiFlush();
    return testsupport::CaptureClient(bar->GetSafeHwnd());
}

// The pixels of a whole redraw that may show the kept picture, and of one
// drawn fresh; afterwards the bar keeps a picture of the fresh state again.
struct KeptAndFresh {
    testsupport::WindowPixels kept;
    testsupport::WindowPixels fresh;
};
inline KeptAndFresh RedrawKeptAndFresh(CKitCommandBar* bar)
{
    KeptAndFresh result{WholeRedraw(bar), {}};
    CKitCommandBarAnimation::EnableKeptPictures(FALSE);
    result.fresh = WholeRedraw(bar);
    CKitCommandBarAnimation::EnableKeptPictures(TRUE);
    WholeRedraw(bar);
    return result;
}

struct Change {
    const char* what;
    std::function<void()> apply;
};

// Each change in turn, made behind the bar's back: the next whole redraw
// shows what a fresh drawing does.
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
