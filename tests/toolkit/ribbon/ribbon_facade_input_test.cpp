// The ribbon facade shown through the toolkit ribbon, with the real
// pointer: resting on a ribbon button shows its tip, naming the command,
// within the system's tooltip delay.
#include "tests/toolkit/ribbon/facade_fixture.h"

#include <commctrl.h>

#include <string>

#include "tests/support/input_driver.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/controls/KitToolTipContext.h"

using namespace facadetest;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// The text the tip window shows (the platform's control or the toolkit's).
std::wstring TipText(CWnd* tip)
{
    if (auto* own = dynamic_cast<CKitToolTipContextToolTip*>(tip))
        return own->IsTipShown() ? std::wstring(own->GetToolText(&own->m_currentItem).GetString()) : std::wstring();
    wchar_t text[256] = L"";
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V1_SIZE;
    info.lpszText = text;
    if (!::SendMessageW(tip->GetSafeHwnd(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        return std::wstring();
    return text;
}

TEST_F(FacadeTest, ATipNamesTheCommandOfTheButtonThePointerRestsOn)
{
    frame->SetForegroundWindow();
    Idle();
    CKitToolTipContext* context = KitGetFacadeRibbonSite(frame->ribbon)->GetToolTipContext();
    ASSERT_NE(context, nullptr);
    struct Case {
        UINT id;
        const wchar_t* tip;
    } cases[] = {
        {ID_SNAP, L"Snap to window Or girdlines"},  // no tip of its own: the caption
        {ID_SMALL, L"Refresh the wall"},
    };
    const DWORD delay = ::GetDoubleClickTime();  // a tip's initial delay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        testsupport::ParkPointer();
        PumpFor(100);
        const CRect rc = frame->ribbon.FindByID(c.id)->GetRect();
        const DWORD start = ::GetTickCount();
        testsupport::MouseMove(ribbon->GetSafeHwnd(), rc.CenterPoint());
        ASSERT_TRUE(PumpUntil(
            [&] {
                CWnd* tip = context->GetToolTipWnd();
                return tip != nullptr && tip->IsWindowVisible() && !TipText(tip).empty();
            },
            delay + 3000))
            << "no tip";
        const DWORD elapsed = ::GetTickCount() - start;
        EXPECT_EQ(TipText(context->GetToolTipWnd()), std::wstring(c.tip));
        // It came with the delay, not long after.
        EXPECT_LE(elapsed, delay + 1500);
    }
    testsupport::ParkPointer();
}

}  // namespace
