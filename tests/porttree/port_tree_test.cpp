// Tests of the port trees in a small test frame: the items the frame fills
// in, pressing, dragging and dropping, double clicks, the output drop's
// checks, hovering pop-ups, the saved selection and the custom drawing.
#include "tests/porttree/port_tree_fixture.h"

#include "porttree/PortHelpText.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"

#include <algorithm>

using namespace porttreetest;

namespace {

// Works the trees by messages and compares the items, the frame's and view's records, the message
// boxes, the pop-ups and the painted pixels. Most tests load inputs or outputs into the managers,
// fill the tree through the panes, and then press, drag, hover or notify. Item handles last only
// until the next fill, whereas updating the texts keeps them. Since unlisted outputs get no item,
// a row in the output tree and an output's index can differ.
class PortTrees : public PortTreeTest {
protected:
    // Outputs 1 to 12: 1 on wall 3, 6 on wall 2, 3 not listed, the rest free.
    void TwelveOutputs()
    {
        COutputManager* outputs = GetOutputManager();
        outputs->RemoveAllPorts();
        for (int i = 0; i < 12; ++i) {
            CString name;
            name.Format(L"Out-%d", i + 1);
            // Wall indexes start at 0: output 1 gets index 2, which is wall 3, and output 6 gets
            // index 1, which is wall 2.
            int wall = i == 0 ? 2 : i == 5 ? 1 : -1;
            // Usable -1 keeps output 3 out of the tree, so from the third row on the row is one
            // less than the output's index.
            outputs->AddPort(Output(i, i + 1, name, wall, i == 2 ? -1 : 1));
        }
    }
};

TEST_F(PortTrees, SourceCaptionsCarryTypeFrontMatrixLabelAndCardTag)
{
    SixInputs();
    // The index counts from 0, so this is HDMI-6. Type 255 has no name, which leaves the empty
    // brackets in its caption.
    GetInputManager()->SetCardType(5, 255);
    // Key 2 is the port number, so only HDMI-2 gets the label, placed between the type and the
    // card tag.
    m_associations = {{"2", "Out A"}};
    FillSourceTree();

    EXPECT_EQ((std::vector<std::wstring>{L"HDMI-1(HDMI)(I-1)", L"HDMI-2(HDMI)(矩阵输出Out A)(I-1)",
                                         L"HDMI-3(HDMI)(I-1)", L"HDMI-4(HDMI)(I-1)", L"HDMI-5(HDMI)(I-2)",
                                         L"HDMI-6()(I-2)"}),
              TopCaptions(m_source));
    std::vector<HTREEITEM> items = TopItems(m_source);
    EXPECT_EQ(0, Picture(m_source, items[0]));
    EXPECT_EQ(1, Picture(m_source, items[5]));  // type code 255
    EXPECT_EQ(6, m_source.m_nItemCount);
    // A fill selects the first item by itself.
    EXPECT_EQ(items[0], m_source.GetSelectedItem());
    // The frame was told once, and made one pop-up per item.
    EXPECT_EQ(1, m_frame.portHelps);
    EXPECT_EQ(6, m_source.m_portPopups.GetSize());
}

TEST_F(PortTrees, AnEmptyInputListLeavesTheTreeEmptyAndStillTellsTheFrame)
{
    GetInputManager()->RemoveAllPorts();
    FillSourceTree();
    EXPECT_EQ(0u, m_source.GetCount());
    EXPECT_EQ(nullptr, m_source.GetSelectedItem());
    // The message is sent for an empty list too, which gives the frame the chance to drop the
    // pop-ups of an earlier fill.
    EXPECT_EQ(1, m_frame.portHelps);
    EXPECT_EQ(0, m_source.m_portPopups.GetSize());
}

TEST_F(PortTrees, SubPortsAreChildrenAndRecaptioningFollowsTheirInputs)
{
    CInputManager* inputs = GetInputManager();
    inputs->RemoveAllPorts();
    // The naming level, the fifth argument where given, sets the depth. Each sub-port is added
    // after its parent, and the list order becomes the item order.
    inputs->AddPort(Input(0, 1, L"HDMI-1"));
    inputs->AddPort(Input(1, 0x10001, L"HDMI-1.1", 1));
    inputs->AddPort(Input(2, 0x20001, L"HDMI-1.2", 1));
    inputs->AddPort(Input(3, 0x210001, L"HDMI-1.2.1", 2));
    inputs->AddPort(Input(4, 5, L"HDMI-5"));
    FillSourceTree();

    std::vector<HTREEITEM> top = TopItems(m_source);
    ASSERT_EQ(2u, top.size());
    HTREEITEM child = m_source.GetChildItem(top[0]);
    // Sub-port captions carry the type but no card tag; that is for whole ports.
    EXPECT_EQ(L"HDMI-1.1(HDMI)", std::wstring(m_source.GetItemText(child).GetString()));
    HTREEITEM grandChild = m_source.GetChildItem(m_source.GetNextSiblingItem(child));
    EXPECT_EQ(L"HDMI-1.2.1(HDMI)", std::wstring(m_source.GetItemText(grandChild).GetString()));
    // Positions walk the expanded items: the index of each item's input.
    EXPECT_EQ(3, m_source.GetItemPosition(grandChild));
    // The three sub-ports stand before it, so the second top item is at position 4, while its port
    // number is 5.
    EXPECT_EQ(4, m_source.GetItemPosition(top[1]));
    EXPECT_EQ(5, m_source.PortNumberOfItem(top[1]));

    // A new name and type for input 4: its item (the second top item, not
    // the second input) follows.
    inputs->SetPortName(4, L"Camera");
    inputs->SetCardType(4, 255);
    UpdateSourceTreeTexts();
    EXPECT_EQ((std::vector<std::wstring>{L"HDMI-1(HDMI)(I-1)", L"Camera()(I-2)"}), TopCaptions(m_source));
    // The handle taken before the update still serves, because updating the texts changes items in
    // place.
    EXPECT_EQ(1, Picture(m_source, top[1]));
}

TEST_F(PortTrees, OutputCaptionsPicturesAndTheTagThatRecaptioningDrops)
{
    TwelveOutputs();
    RefreshOutputTree();
    std::vector<std::wstring> captions = TopCaptions(m_output);
    ASSERT_EQ(11u, captions.size());  // output 3 is not listed
    // Wall index 2 reads Screen3 and gives picture 3 + 2 = 5, checked below.
    EXPECT_EQ(L"Out-1(Screen3)(HDMI Port1)(O-1)", captions[0]);
    EXPECT_EQ(L"Out-2(None)(HDMI Port2)(O-1)", captions[1]);
    // Row 3 is output 5, since the rows hold outputs 1, 2, 4, 5 and so on.
    EXPECT_EQ(L"Out-5(None)(HDMI Port5)(O-2)", captions[3]);
    std::vector<HTREEITEM> items = TopItems(m_output);
    EXPECT_EQ(5, Picture(m_output, items[0]));
    EXPECT_EQ(9, Picture(m_output, items[1]));
    EXPECT_EQ(3u, m_output.GetItemData(items[2]));  // item data: the output's index
    ASSERT_NE(nullptr, m_output.m_pToolTip);
    // One tool per listed item, so 11 and not 12.
    EXPECT_EQ(11, m_output.m_pToolTip->GetToolCount());

    // Moves output 2, index 1, to wall 1, index 0. Its picture goes from 9, no wall, to 3.
    GetOutputManager()->SetWallIndex(1, 0);
    UpdateOutputTreeTexts();
    captions = TopCaptions(m_output);
    EXPECT_EQ(L"Out-1(Screen3)(HDMI Port1)", captions[0]);
    EXPECT_EQ(L"Out-2(Screen1)(HDMI Port2)", captions[1]);
    EXPECT_EQ(3, Picture(m_output, items[1]));
}

// The tip shows "item info" over the items' texts only: a refill with fewer
// outputs leaves no tip where the earlier fill's items were.
TEST_F(PortTrees, ARefillOfTheOutputTreeLeavesNoTipWhereNoItemIsNow)
{
    TwelveOutputs();
    RefreshOutputTree();
    std::vector<HTREEITEM> before = TopItems(m_output);
    ASSERT_EQ(11u, before.size());
    // Kept before the refill because the item it belongs to will be gone; afterwards the rectangle
    // marks a place with no item.
    CRect lastText;
    ASSERT_TRUE(m_output.GetItemRect(before.back(), &lastText, TRUE));

    COutputManager* outputs = GetOutputManager();
    outputs->RemoveAllPorts();
    outputs->AddPort(Output(0, 1, L"Out-1", 2));
    outputs->AddPort(Output(1, 2, L"Out-2", -1));
    RefreshOutputTree();
    std::vector<HTREEITEM> after = TopItems(m_output);
    ASSERT_EQ(2u, after.size());
    CRect firstText;
    ASSERT_TRUE(m_output.GetItemRect(after.front(), &firstText, TRUE));

    ASSERT_NE(nullptr, m_output.m_pToolTip);
    // The count shows that the old tools were removed and not just added to; the hit test after it
    // shows that none remains at the old place.
    EXPECT_EQ(2, m_output.m_pToolTip->GetToolCount());
    EXPECT_FALSE(m_output.m_pToolTip->HitTest(&m_output, lastText.CenterPoint(), nullptr))
        << "a tip where the earlier fill's last item was";
    TOOLINFO tool = {};
    ASSERT_TRUE(m_output.m_pToolTip->HitTest(&m_output, firstText.CenterPoint(), &tool));
    EXPECT_EQ(1001u, tool.uId);
}

TEST_F(PortTrees, ADragBegunAfterTheDelayDropsTheSourceOnTheView)
{
    SixInputs();
    FillSourceTree();
    HTREEITEM third = TopItems(m_source)[2];
    Press(m_source, third);
    EXPECT_EQ(3, CurrentSourceNumber.load());
    // 100 ms is past the waiting time after a press; the next test shows that 59 ms is not.
    m_tick += 100;
    BeginDrag(m_source, third);
    EXPECT_EQ(1, m_source.m_bDragging);
    // Cleared after the press had set it, so the 3 found at the end can only come from the
    // release.
    CurrentSourceNumber = -1;
    Release(m_source, CPoint(600, 10));  // anywhere: the view decides
    EXPECT_EQ(0, m_source.m_bDragging);
    ASSERT_EQ(1u, m_view.seen.size());
    EXPECT_EQ(porttree::kMsgDropSource, m_view.seen[0].message);
    EXPECT_EQ(3, m_view.seen[0].port);
    EXPECT_EQ(3, CurrentSourceNumber.load());
}

TEST_F(PortTrees, ADragBegunTooSoonAfterThePressDropsNothing)
{
    SixInputs();
    FillSourceTree();
    HTREEITEM third = TopItems(m_source)[2];
    // Each round presses again, so the delay counts from that press and the earlier rounds' time
    // does not add up. The view must get nothing from either.
    for (DWORD delay : {30u, 59u}) {
        Press(m_source, third);
        m_tick += delay;
        BeginDrag(m_source, third);
        EXPECT_EQ(0, m_source.m_bDragging) << delay;
        Release(m_source, Centre(m_source, third));
    }
    EXPECT_TRUE(m_view.seen.empty());
}

TEST_F(PortTrees, AnOutputDropIsRefusedWhileTheWallHasAWindow)
{
    TwelveOutputs();
    RefreshOutputTree();
    // A window on the wall is enough to refuse the drop, even though the output dragged here is
    // free.
    CDrawWndObj* window = new CDrawWndObj(&m_grid->page, 1, 0);
    m_grid->page.GetWindowArray(0)->Add(window);
    // Row 3 is output 5, because output 3 has no item.
    HTREEITEM free = TopItems(m_output)[3];  // output 5, free
    Press(m_output, free);
    m_tick += 100;
    BeginDrag(m_output, free);
    Release(m_output, CPoint(10, 10));
    EXPECT_TRUE(m_view.seen.empty());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Please close all windows before doing output map", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    // The press alone chose the output, so the number stays at 5 although the drop was refused.
    EXPECT_EQ(5, CurrentOutputNumber.load());
}

TEST_F(PortTrees, AnOutputDropChecksTheWallsOfItsGroupOfFour)
{
    TwelveOutputs();
    // Wall 2 (index 1, holding output 6) runs another resolution than wall 1.
    m_grid->layouts[0].timing.hActive = 1920;
    m_grid->layouts[0].timing.vActive = 1080;
    m_grid->layouts[1].timing.hActive = 1280;
    m_grid->layouts[1].timing.vActive = 720;
    RefreshOutputTree();
    auto drag = [this](int outputIndex) {
        HTREEITEM item = nullptr;
        // Looked up by item data and not by row: output index 7 is in row 6, as output 3 is not
        // listed.
        for (HTREEITEM i : TopItems(m_output))
            if (static_cast<int>(m_output.GetItemData(i)) == outputIndex)
                item = i;
        Press(m_output, item);
        m_tick += 100;
        BeginDrag(m_output, item);
        Release(m_output, CPoint(10, 10));
    };
    drag(7);  // output 8: group 5 to 8 holds output 6 of wall 2
    EXPECT_TRUE(m_view.seen.empty());
    ASSERT_EQ(1u, m_boxes.Count());
    // The message counts walls from 1, so wall index 1 is named as wall 2.
    EXPECT_EQ(L"Output portby screen wall2Occupied", std::wstring(m_boxes.Boxes()[0].text.GetString()));

    drag(8);  // output 9: group 9 to 12 is free
    ASSERT_EQ(1u, m_view.seen.size());
    EXPECT_EQ(porttree::kMsgDropOutput, m_view.seen[0].message);
    EXPECT_EQ(9, m_view.seen[0].port);
    // Still the one box from the first drag, so the second drop was accepted silently.
    EXPECT_EQ(1u, m_boxes.Count());
}

TEST_F(PortTrees, DoubleClicksGoToTheWallViewOnly)
{
    SixInputs();
    TwelveOutputs();
    FillSourceTree();
    RefreshOutputTree();
    m_source.SelectItem(TopItems(m_source)[4]);
    Notify(m_source, NM_DBLCLK);
    m_output.SelectItem(TopItems(m_output)[1]);
    Notify(m_output, NM_DBLCLK);
    ASSERT_EQ(2u, m_view.seen.size());
    EXPECT_EQ(porttree::kMsgSetWindowSource, m_view.seen[0].message);
    EXPECT_EQ(5, m_view.seen[0].port);
    EXPECT_EQ(porttree::kMsgBindScreenOutput, m_view.seen[1].message);
    // The binding message leaves the screen open: number -1 and position 0, with only the output
    // port filled in.
    EXPECT_EQ(-1, m_view.seen[1].screen.number);
    EXPECT_EQ(2, m_view.seen[1].screen.outputPort);
    EXPECT_EQ(0, m_view.seen[1].screen.left);

    m_wallViewActive = false;  // another view is active: nothing is sent
    // The selections are unchanged from before, so the missing wall view is the only reason
    // nothing more arrives.
    Notify(m_source, NM_DBLCLK);
    Notify(m_output, NM_DBLCLK);
    EXPECT_EQ(2u, m_view.seen.size());
}

TEST_F(PortTrees, PressesOffTheItemsAndCollapsingAreRefused)
{
    SixInputs();
    CInputManager* inputs = GetInputManager();
    // Gives the sixth input a sub-port, because only an item with children has an expand button
    // and can be asked to collapse.
    inputs->AddPort(Input(6, 0x10006, L"HDMI-6.1", 1));
    FillSourceTree();
    HTREEITEM sixth = TopItems(m_source)[5];
    // Selects another item first, so that a press wrongly taken as a selection of the sixth would
    // show.
    m_source.SelectItem(TopItems(m_source)[0]);
    // The expand button left of the label.
    CRect text;
    m_source.GetItemRect(sixth, &text, TRUE);
    UINT flags = 0;
    CPoint button(text.left - m_source.GetIndent() - 8, text.CenterPoint().y);
    m_source.HitTest(button, &flags);
    // Where the button lies depends on the control's layout, so the press is sent only if the
    // control itself reports a button at the computed point.
    if (flags & TVHT_ONITEMBUTTON) {
        m_source.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
        EXPECT_EQ(TopItems(m_source)[0], m_source.GetSelectedItem());
    }
    // A collapse (by mouse or keyboard) asks first, and is refused; an
    // expansion is let through. (Wine's control collapses by keyboard
    // whatever the answer, so the answer itself is what is checked.)
    auto expanding = [this, sixth](UINT action) {
        NMTREEVIEWW info{};
        info.hdr.hwndFrom = m_source.m_hWnd;
        info.hdr.idFrom = 1000;
        info.hdr.code = TVN_ITEMEXPANDINGW;
        info.action = action;
        info.itemNew.hItem = sixth;
        // Returns the tree's own answer, reflected through the frame: TRUE stops the change and
        // FALSE lets it go on.
        return m_frame.SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&info));
    };
    EXPECT_EQ(TRUE, expanding(TVE_COLLAPSE));
    EXPECT_EQ(FALSE, expanding(TVE_EXPAND));
}

TEST_F(PortTrees, TheSelectionIsSavedAndRestoredAroundARefill)
{
    SixInputs();
    FillSourceTree();
    m_source.SelectItem(TopItems(m_source)[4]);
    m_source.SendMessage(WM_TREE_SAVE_SELECTION, 0, 0);
    // Saving also hides the tree until the selection is restored, so the refill in between is not
    // seen.
    EXPECT_FALSE(m_source.IsWindowVisible());
    EXPECT_EQ(4, CZelTreeCtrl::savedSelectionPosition);

    // The caption changes between saving and restoring, so the item has to be found again by its
    // position and not by its text.
    GetInputManager()->SetPortName(4, L"Renamed");
    FillSourceTree();  // selects the first item again
    CurrentSourceNumber = -1;
    m_source.SendMessage(WM_TREE_RESTORE_SELECTION, 0, 0);
    EXPECT_TRUE(m_source.IsWindowVisible());
    EXPECT_EQ(TopItems(m_source)[4], m_source.GetSelectedItem());
    EXPECT_EQ(5, CurrentSourceNumber.load());
    // Restoring counts as a press at the current tick, so the drag delay starts from here.
    EXPECT_EQ(m_tick, m_source.m_dwPressTime);
}

TEST_F(PortTrees, HoveringASourceShowsItsPopUpBesideThePane)
{
    SixInputs();
    FillSourceTree();
    HTREEITEM second = TopItems(m_source)[1];
    CPoint at = Centre(m_source, second);
    m_source.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // Pop-ups stand in the same order as the inputs, so index 1 belongs to the second item.
    CPortHelpText* popup = m_source.m_portPopups[1];
    ASSERT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(1, popup->GetPortIndex());
    EXPECT_EQ(1, CZelTreeCtrl::hoveredSourcePosition);
    CRect frame, placed;
    m_frame.GetClientRect(&frame);
    // The frame's client rectangle is mapped from the tree's client origin, not the frame's own.
    // The tree's border sets the two apart, and the expected edge includes that shift.
    m_source.ClientToScreen(&frame);
    popup->GetWindowRect(&placed);
    EXPECT_EQ(frame.right, placed.left);
    EXPECT_LE(placed.bottom, frame.bottom);

    // The top 10 pixels of the label are outside the zone: hidden again.
    CRect text;
    m_source.GetItemRect(second, &text, TRUE);
    // Two pixels below the label's top is inside the excluded strip, though still over the same
    // item.
    m_source.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, text.top + 2));
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(-1, popup->GetPortIndex());
    EXPECT_EQ(-1, CZelTreeCtrl::hoveredSourcePosition);
}

// The pop-ups' windows come in batches while the thread is idle: making
// them never leaves the activation or the focus in a hidden pop-up, and a
// refill leaves no old pop-up's window behind.
TEST_F(PortTrees, PopUpWindowsFollowTheFillWithoutTakingTheFocus)
{
    SixInputs();
    // Activation and focus start in known windows, so it would show if creating a pop-up moved
    // either of them.
    m_frame.SetActiveWindow();
    m_source.SetFocus();
    auto inAPopUp = [this](HWND window) {
        for (INT_PTR i = 0; i < m_source.m_portPopups.GetSize(); ++i) {
            HWND popup = m_source.m_portPopups[i]->m_hWnd;
            // The focus could also land in a control inside a pop-up, so children count too.
            // Pop-ups without a window yet are passed over.
            if (window && popup && (window == popup || ::IsChild(popup, window)))
                return true;
        }
        return false;
    };
    FillSourceTree();
    ASSERT_EQ(6, m_source.m_portPopups.GetSize());
    // Messages must be pumped here, as the windows are only made when the thread has nothing else
    // to do. The wait has to succeed, because the handles are read next.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        for (INT_PTR i = 0; i < m_source.m_portPopups.GetSize(); ++i)
            if (!m_source.m_portPopups[i]->m_hWnd)
                return false;
        return true;
    }));
    // Plain handles are kept because the refill replaces the pop-up objects, and only the handles
    // can then tell whether the old windows are gone.
    std::vector<HWND> first;
    for (INT_PTR i = 0; i < m_source.m_portPopups.GetSize(); ++i) {
        CPortHelpText* popup = m_source.m_portPopups[i];
        first.push_back(popup->m_hWnd);
        EXPECT_FALSE(popup->IsWindowVisible());
    }
    EXPECT_FALSE(inAPopUp(::GetActiveWindow()));
    EXPECT_FALSE(inAPopUp(::GetFocus()));

    FillSourceTree();
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        return std::none_of(first.begin(), first.end(), [](HWND old) { return ::IsWindow(old) != FALSE; });
    }));
    EXPECT_FALSE(inAPopUp(::GetActiveWindow()));
    EXPECT_FALSE(inAPopUp(::GetFocus()));
}

TEST_F(PortTrees, HoveringAnOutputMakesOneOutputPopUpLeftOfThePane)
{
    TwelveOutputs();
    RefreshOutputTree();
    HTREEITEM first = TopItems(m_output)[0];
    CPoint at = Centre(m_output, first);
    m_output.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_NE(nullptr, m_output.m_pOutputPopup);
    EXPECT_TRUE(m_output.m_pOutputPopup->IsWindowVisible());
    EXPECT_EQ(2, m_output.m_pOutputPopup->GetPortKind());
    CRect frame, placed;
    m_frame.GetClientRect(&frame);
    // Mapped from the output tree's client origin, so the left edge is that tree's own edge, and
    // the pop-up must end exactly there.
    m_output.ClientToScreen(&frame);
    m_output.m_pOutputPopup->GetWindowRect(&placed);
    EXPECT_EQ(frame.left, placed.right);
    EXPECT_EQ(L"1. Out-1", std::wstring(m_output.m_pOutputPopup->TitleText().GetString()));
    // The trailing space is the type text without any option, as for flags 0.
    EXPECT_EQ(L"HDMI Port ", std::wstring(m_output.m_pOutputPopup->OutputTypeValue().GetString()));
}

TEST_F(PortTrees, TreesWithBadgesAndTheOwnSelectionColours)
{
    SixInputs();
    TwelveOutputs();
    FillSourceTree();
    RefreshOutputTree();
    m_source.SelectItem(TopItems(m_source)[2]);
    m_output.SelectItem(TopItems(m_output)[1]);
    m_frame.SetFocus();  // selected without the focus: the own colours
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes both trees, so the
    // capture does not depend on a later paint message.
    m_frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(m_frame.m_hWnd, "port_trees");
    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_source.m_hWnd);
    // The role badge of input 2 (role 0) lies right of its label: blue.
    CRect text;
    m_source.GetItemRect(TopItems(m_source)[1], &text, TRUE);
    uint32_t badge = pixels.At(text.right + 2, text.top + 2);
    // Pixels read as 0xRRGGBB: the low byte is blue and must be strong, and the bits from 16 up
    // are red and must be weak.
    EXPECT_GT(badge & 0xFF, 0x80u) << std::hex << badge;
    EXPECT_LT(badge >> 16, 0x80u) << std::hex << badge;
    // Input 1 (role -1) has none.
    m_source.GetItemRect(TopItems(m_source)[0], &text, TRUE);
    EXPECT_EQ(0xFFFFFFu, pixels.At(text.right + 2, text.top + 2));
    // The selected item without the focus: orange behind the text.
    m_source.GetItemRect(TopItems(m_source)[2], &text, TRUE);
    // Letters may cover any single point, so a whole line of pixels is searched and one exact
    // match of the background colour is enough.
    bool orange = false;
    for (int x = text.left + 2; x < text.right - 2; ++x)
        orange = orange || pixels.At(x, text.top + 3) == 0xFB9937u;
    EXPECT_TRUE(orange);
}

// A repaint of a long, scrolled source tree: each role badge lies beside
// its own input's label, and the items are found from the one drawn before
// (the positions asked of the control grow with the items, not their square).
TEST_F(PortTrees, BadgesOfAScrolledLongTreeFollowTheirInputs)
{
    CInputManager* inputs = GetInputManager();
    inputs->RemoveAllPorts();
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        CString name;
        name.Format(L"HDMI-%d", i + 1);
        // Every third input has no role, starting with the first, and the rest have i % 4. A badge
        // drawn beside the wrong input would break this pattern.
        inputs->AddPort(Input(i, i + 1, name, 0, 6, i % 3 == 0 ? -1 : i % 4));
    }
    FillSourceTree();
    std::vector<HTREEITEM> items = TopItems(m_source);
    ASSERT_EQ(static_cast<int>(items.size()), count);
    // Scrolls to the 46th item, so the first item painted is far from the root and its position
    // cannot be taken as 0.
    m_source.EnsureVisible(items[45]);

    // Static because the hook is a lambda without captures, the only kind that converts to the
    // callback pointer Windows wants.
    static HWND s_tree = nullptr;
    static int s_asks = 0;
    s_tree = m_source.m_hWnd;
    s_asks = 0;
    // Sees the messages sent to windows of this thread and counts the tree's requests for a next
    // item, the step by which a position is found.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == s_tree && call->message == TVM_GETNEXTITEM)
            ++s_asks;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }, nullptr, ::GetCurrentThreadId());
    // The paint is finished when this returns, so the hook, removed right after, counts one
    // repaint and nothing else.
    m_source.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ::UnhookWindowsHookEx(hook);

    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_source.m_hWnd);
    CRect client;
    m_source.GetClientRect(&client);
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        CRect text;
        // Items scrolled out of the client area have no pixels to check and are passed over.
        if (!m_source.GetItemRect(items[i], &text, TRUE) || text.bottom <= 0 || text.top >= client.bottom)
            continue;
        ++drawn;
        const bool badge = pixels.At(text.right + 2, text.top + 2) != 0xFFFFFFu;
        EXPECT_EQ(badge, i % 3 != 0) << "input " << i + 1;
    }
    // Guards against a loop that found no visible item and therefore checked nothing.
    EXPECT_GT(drawn, 5);
    // The limit is 2 * 60 = 120. Walking from the root for each painted item would take some 40
    // requests apiece around the 46th, so the six or more items painted would already exceed it.
    EXPECT_LT(s_asks, 2 * count) << drawn << " items drawn";
}

} // namespace
