// Tests of the port information pop-up: its texts for inputs and outputs,
// its layout, its colours and the mouse closing it; with a screenshot.
#include "tests/porttree/port_tree_fixture.h"

#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "porttree/PopupWindowBatches.h"
#include "porttree/PortHelpText.h"
#include "tests/support/screenshot.h"
#include "wall/VideoBackgroundWnd.h"

using namespace porttreetest;

namespace {

// Builds pop-ups over three inputs and one output and checks them by their texts, layout
// rectangles, painted pixels and the number of windows bound to a preview channel. SetUp fills the
// input and output managers, and Popup makes a window that reads its port from them. The preview
// tests first give the port its areas, channel and card, then raise streamsStarted and call
// StartPreview. That flag and the channels live outside the fixture, so these tests lower the flag
// and stop the channel again before they end.
class PortHelpTextTest : public PortTreeTest {
protected:
    void SetUp() override
    {
        PortTreeTest::SetUp();
        CInputManager* inputs = GetInputManager();
        inputs->RemoveAllPorts();
        inputs->AddPort(Input(0, 1, L"HDMI-1"));
        inputs->AddPort(Input(1, 2, L"Audio-2"));
        inputs->AddPort(Input(2, 3, L"Quad-3"));
        inputs->SetSignalResolution(0, 1920, 1080, 60);
        // Input 1 gets a type but no resolution; InputTexts expects the plain value "audio" for
        // it.
        inputs->SetSignalType(1, 160);
        inputs->SetSignalResolution(2, 3840, 2160, 30);
        inputs->SetPortKind(2, 0x40000);
        inputs->SetIpInputUrl(0, L"rtsp://127.0.0.1/main");
        COutputManager* outputs = GetOutputManager();
        outputs->RemoveAllPorts();
        tagBasePort output = Output(0, 1, L"Out-1", 0);
        // Two function bits are set at once, so that the output test can see which of them
        // OutputTypeValue names: the blend.
        output.outputFunction = 0x4 | 0x8;
        outputs->AddPort(output);
    }

    // The caller owns the pop-up. The index counts from 0, and kind is 1 for an input, 2 for an
    // output. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<CPortHelpText> Popup(int index, int kind)
    {
        auto popup = std::make_unique<CPortHelpText>(1, index, kind, &m_frame);
        EXPECT_TRUE(popup->CreatePopup(&m_frame));
        return popup;
    }
};

TEST_F(PortHelpTextTest, InputTexts)
{
    auto popup = Popup(0, 1);
    EXPECT_EQ(L"1 .HDMI-1", std::wstring(popup->TitleText().GetString()));
    // Starts as true, so that the false expected below proves the call wrote it.
    bool noSignal = true;
    EXPECT_EQ(L" 1920x1080 @ 60Hz (HDMI)", std::wstring(popup->InputSignalValue(&noSignal).GetString()));
    EXPECT_FALSE(noSignal);
    popup->SetPort(1, 1);
    EXPECT_EQ(L"audio", std::wstring(popup->InputSignalValue().GetString()));
    popup->SetPort(2, 1);
    EXPECT_EQ(L"  HDMI", std::wstring(popup->InputSignalValue().GetString()));
    // With no valid port the title falls back to "Error".
    popup->SetPort(-1, -1);
    EXPECT_EQ(L"Error", std::wstring(popup->TitleText().GetString()));
}

TEST_F(PortHelpTextTest, OutputTypeNamesBlendBeforeAnyAngle)
{
    auto popup = Popup(0, 2);
    EXPECT_EQ(L"1. Out-1", std::wstring(popup->TitleText().GetString()));
    EXPECT_EQ(L"HDMI Port blend", std::wstring(popup->OutputTypeValue().GetString()));
}

TEST_F(PortHelpTextTest, LayoutFollowsTheClientSize)
{
    auto popup = Popup(0, 1);
    popup->MoveWindow(0, 0, 300, 220, TRUE);
    popup->LayoutRects();
    // In these rectangles right and bottom hold width and height: row 1 is 300 - 2 x 6 = 288 wide
    // and 220 - 2 x 6 = 208 high. From row 3 on, a row starts one pixel below the end of the row
    // before it, as in 43 + 25 + 1 = 69.
    struct Row {
        int index;
        RECT expected;
    } rows[] = {{1, {6, 6, 288, 208}},   {2, {20, 16, 260, 20}},  {3, {20, 37, 260, 5}},
                {4, {20, 43, 260, 25}},  {5, {20, 69, 260, 25}},  {6, {20, 95, 260, 25}},
                {7, {20, 121, 260, 84}}};
    for (const Row& row : rows) {
        RECT r = popup->GetLayoutRect(row.index);
        EXPECT_EQ(row.expected.left, r.left) << row.index;
        EXPECT_EQ(row.expected.top, r.top) << row.index;
        EXPECT_EQ(row.expected.right, r.right) << row.index;
        EXPECT_EQ(row.expected.bottom, r.bottom) << row.index;
    }
}

TEST_F(PortHelpTextTest, PaintedInTheInputColoursAndClosedByTheMouse)
{
    auto popup = Popup(0, 1);
    popup->SetWindowPos(nullptr, 650, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    popup->UpdateWindow();
    // Lets the painting finish before the pixels are read.
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(popup->m_hWnd, "port_help_text_input");
    testsupport::WindowPixels pixels = testsupport::CaptureClient(popup->m_hWnd);
    EXPECT_EQ(0xB5E61Du, pixels.At(2, 2));                      // the frame
    EXPECT_EQ(0xEFE4B0u, pixels.At(10, pixels.height - 10));    // inside
    RECT bar = popup->GetLayoutRect(3);
    // The bar is 5 pixels high in the layout test, so top + 2 is its middle line.
    EXPECT_EQ(0xCC006Eu, pixels.At(bar.left + 5, bar.top + 2));  // the title bar
    RECT row = popup->GetLayoutRect(4);
    EXPECT_EQ(0xFFF200u, pixels.At(row.left + 105, row.top + 4));  // the first value box
    // Sent, not posted: the handler has run when the call returns, so visibility is checked
    // without pumping.
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(PortHelpTextTest, AnOutputPopUpPaintedInItsColours)
{
    auto popup = Popup(0, 2);
    popup->SetWindowPos(nullptr, 650, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    popup->UpdateWindow();
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(popup->m_hWnd, "port_help_text_output");
    testsupport::WindowPixels pixels = testsupport::CaptureClient(popup->m_hWnd);
    EXPECT_EQ(0x81FABFu, pixels.At(2, 2));
    EXPECT_EQ(0x787878u, pixels.At(10, pixels.height - 10));
}

TEST_F(PortHelpTextTest, APictureInFourPartsBindsTheFirstFourOfSixAreas)
{
    CreateD2DFactory();
    CInputManager* inputs = GetInputManager();
    std::vector<RECT> areas;
    // Six areas are given on purpose, two more than the pop-up may bind.
    for (int k = 0; k < 6; ++k)
        areas.push_back(RECT{k * 100, 0, k * 100 + 100, 100});
    inputs->SetDisplayAreas(3, areas);
    // The area and preview setters take the port number, here 3, while the pop-up takes the index,
    // here 2. ChannelWindowCount and StopRtspChannel take the number given to SetPreviewCard.
    inputs->SetPreviewChannel(3, 20);
    inputs->SetPreviewCard(3, 1);
    auto popup = Popup(2, 1);
    // Not streaming: nothing is bound, the video window stays.
    popup->StartPreview();
    EXPECT_EQ(0, ChannelWindowCount(1));
    // The refused start must leave the flag at 0, or the next StartPreview would count as a repeat
    // and bind nothing.
    EXPECT_EQ(0, popup->GetPreviewStarted());

    GetRecordCardCtrl()->streamsStarted = 1;
    popup->StartPreview();
    // The four parts are bound from another thread, so the count is waited for. The extra 200 ms
    // after it would let a fifth window show up.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return ChannelWindowCount(1) == 4; }, 5000));
    testsupport::PumpFor(200);
    EXPECT_EQ(4, ChannelWindowCount(1));
    EXPECT_EQ(1, popup->GetPreviewStarted());
    // Bound once per pop-up.
    popup->StartPreview();
    testsupport::PumpFor(200);
    EXPECT_EQ(4, ChannelWindowCount(1));
    GetRecordCardCtrl()->streamsStarted = 0;
    StopRtspChannel(1);
}

TEST_F(PortHelpTextTest, AWholePictureBindsTheVideoWindowAtOnce)
{
    CreateD2DFactory();
    CInputManager* inputs = GetInputManager();
    inputs->SetDisplayAreas(1, {RECT{0, 0, 960, 540}});
    inputs->SetPreviewChannel(1, 1);
    inputs->SetPreviewCard(1, 2);
    auto popup = Popup(0, 1);
    GetRecordCardCtrl()->streamsStarted = 1;
    popup->StartPreview();
    // A single area is bound inside StartPreview itself, hence no pumping before this count.
    EXPECT_EQ(1, ChannelWindowCount(2));
    EXPECT_EQ(1, popup->GetPreviewStarted());
    EXPECT_EQ(1, popup->GetVideoWindow()->singleVideo);
    // IsWindowVisible is also false for a child whose parent is hidden, so a hidden pop-up is
    // accepted here; the real check follows once it is shown.
    EXPECT_TRUE(popup->GetVideoWindow()->IsWindowVisible() || !popup->IsWindowVisible());
    // Shown, the picture covers the lower part of the pop-up: the mouse
    // moving onto it is the mouse moving onto the pop-up, which closes it.
    popup->SetWindowPos(nullptr, 650, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    popup->UpdateWindow();
    testsupport::PumpFor(100);
    HWND video = popup->GetVideoWindow()->m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(video));
    ::PostMessageW(video, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    testsupport::PumpFor(100);
    EXPECT_FALSE(popup->IsWindowVisible());
    GetRecordCardCtrl()->streamsStarted = 0;
    StopRtspChannel(2);
}

// The pop-ups are remade at every refresh of the strip and the tree: one
// that goes must take its windows off the channels, or each stale entry is
// drawn every picture and a reused handle would receive the video. The split
// picture's thread may still be binding when the pop-up goes.
TEST_F(PortHelpTextTest, APopUpThatGoesLeavesNoWindowWithTheChannels)
{
    CreateD2DFactory();
    CInputManager* inputs = GetInputManager();
    inputs->SetDisplayAreas(1, {RECT{0, 0, 960, 540}});
    inputs->SetPreviewChannel(1, 1);
    inputs->SetPreviewCard(1, 2);
    std::vector<RECT> areas;
    for (int k = 0; k < 4; ++k)
        areas.push_back(RECT{k * 100, 0, k * 100 + 100, 100});
    inputs->SetDisplayAreas(3, areas);
    inputs->SetPreviewChannel(3, 20);
    inputs->SetPreviewCard(3, 1);
    GetRecordCardCtrl()->streamsStarted = 1;
    enum class Goes { DestroyWindow, Delete, Retired };
    // The field bound is the number of windows expected on the card's channel: 1 for a whole
    // picture, 4 for a split one.
    struct Case {
        int index, card, bound;
        Goes goes;
    } cases[] = {{0, 2, 1, Goes::DestroyWindow}, {0, 2, 1, Goes::Delete}, {0, 2, 1, Goes::Retired},
                 {2, 1, 4, Goes::DestroyWindow}, {2, 1, 4, Goes::Delete}, {2, 1, 4, Goes::Retired}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.index << " goes " << static_cast<int>(c.goes));
        // A pop-up whose binding has ended, then one that goes at once.
        for (bool waitForBinding : {true, false}) {
            auto popup = Popup(c.index, 1);
            popup->StartPreview();
            // In the second round this wait is skipped, so the pop-up can go while the thread is
            // still binding.
            if (waitForBinding)
                ASSERT_TRUE(testsupport::PumpUntil([&] { return ChannelWindowCount(c.card) == c.bound; }, 5000));
            if (c.goes == Goes::DestroyWindow) {
                popup->DestroyWindow();
                popup.reset();
            } else if (c.goes == Goes::Delete) {
                popup.reset();
            } else {
                CPopupWindowBatches batches;
                // release() hands the pop-up over to the batches, so it is not deleted here;
                // RunBatch is repeated until it reports that nothing is left.
                batches.Retire(popup.release());
                while (!batches.RunBatch(1000)) {
                }
            }
            // A window bound late by the thread would appear during this time and make the count
            // differ from 0.
            testsupport::PumpFor(200);
            EXPECT_EQ(0, ChannelWindowCount(c.card)) << "waited for the binding: " << waitForBinding;
        }
    }
    GetRecordCardCtrl()->streamsStarted = 0;
    StopRtspChannel(1);
    StopRtspChannel(2);
}

} // namespace
