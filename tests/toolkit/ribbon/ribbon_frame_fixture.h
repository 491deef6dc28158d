// ribbon_frame_fixture.h: what the ribbon tests in a real frame share — a
// site with the plain theme that keeps commands without a handler enabled
// (so their buttons are seen as they are), an image manager with a solid
// 32 px icon for each given command, the frame made at a given place and
// the ribbon given to the site at the top; the ribbon's and the frame's
// windows go again after the test. The derived fixture picks the frame's
// class (one that records what it is sent, or a plain one).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"

namespace ribbontest {

template <class Frame>
class RibbonFrameFixture : public testing::Test {
protected:
    // Call from SetUp, after anything the paint manager must find loaded (a
    // skin, drawn by a skin theme: 5).
    void MakeFrame(const std::vector<int>& iconIds, const CRect& place, int nTheme = 0)
    {
        images = new CKitImageManager();
        for (int id : iconIds) {
            CKitImageManagerImage image(toolkittest::SolidIcon(32, RGB(40, 120, 40)), FALSE);
            images->SetIcon(image, UINT(id), CSize(32, 32));
        }
        site.SetPaintManager(CKitPaintManager::CreateTheme(nTheme));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        site.SetImageManager(images);
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, place));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
    }
    void TearDown() override
    {
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }

    CKitImageManager* images = nullptr;
    CKitCommandBarSite site;
    Frame* frame = new Frame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
};

} // namespace ribbontest
