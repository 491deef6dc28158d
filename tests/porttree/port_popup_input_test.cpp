// The source tree's port pop-up under the real pointer: it stays while the
// pointer rests on its port, and goes when the tree's pane hides, when the
// pointer leaves the tree for a place the tree never hears of, or when the
// program loses the activation.
#include "porttree/PortHelpText.h"
#include "tests/porttree/port_tree_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"

#include <functional>

using namespace porttreetest;

namespace {

class PortPopupInput : public PortTreeTest {
protected:
    void TearDown() override
    {
        testsupport::ParkPointer();
        PortTreeTest::TearDown();
    }

    // The pointer rests on the second source; its pop-up shows.
    CPortHelpText* HoverSecondSource()
    {
        SixInputs();
        FillSourceTree();
        m_frame.ShowWindow(SW_SHOW);
        testsupport::MouseMove(m_source.m_hWnd, Centre(m_source, TopItems(m_source)[1]));
        CPortHelpText* popup = m_source.m_portPopups[1];
        testsupport::PumpUntil([popup] { return popup->m_hWnd && popup->IsWindowVisible(); });
        return popup;
    }
};

TEST_F(PortPopupInput, ThePopUpGoesWhenNothingShowsItsPortAnyMore)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the pane hides", [this] { m_frame.ShowWindow(SW_HIDE); }},
        {"the pointer leaves for the empty desktop",
         [this] {
             CRect frame;
             m_frame.GetWindowRect(&frame);
             testsupport::PlacePointer(POINT{frame.right + 200, frame.bottom + 100});
         }},
        {"the program loses the activation",
         [this] {
             // What the system sends every top-level window of the thread when
             // another program comes to the front.
             ::SendMessageW(m_source.m_portPopups[1]->m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPortHelpText* popup = HoverSecondSource();
        ASSERT_TRUE(popup->IsWindowVisible());
        // Resting on the port, the pop-up stays past several looks of its watch.
        testsupport::PumpFor(500);
        EXPECT_TRUE(popup->IsWindowVisible());
        c.act();
        EXPECT_TRUE(testsupport::PumpUntil([popup] { return !popup->IsWindowVisible(); }, 1000));
        // The pointer back on the same port brings it back.
        m_frame.ShowWindow(SW_SHOW);
        testsupport::MouseMove(m_source.m_hWnd, Centre(m_source, TopItems(m_source)[1]) + CPoint(1, 0));
        EXPECT_TRUE(testsupport::PumpUntil([popup] { return popup->IsWindowVisible(); }, 1000));
        testsupport::ParkPointer();
        testsupport::PumpUntil([popup] { return !popup->IsWindowVisible(); }, 1000);
    }
}

} // namespace
