// Tests of the matrix routing and the port resets against an emulated
// processor: "SWCH" to one output and to all outputs with and without the
// toggle, the input texts of parts and lettered sub-ports, refusals, and
// "RSTF" to inputs and outputs.
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

// Each test first connects a chassis to the emulated processor, then compares three things: the
// frames sent, the route the processor holds and the input id the output manager has recorded.
class Routing : public DeviceTest {
protected:
    // Inputs 1 to 4 (input 2 a dual input, input 4 split in two), outputs 1 to 6.
    void ConnectMatrix()
    {
        // The high half of a port number names a sub-port and the low half its input, so the dual
        // input 2 also yields 0x10002 and 0x20002, and input 4 yields parts such as 0x20004.
        Connect("chassis 1x2\n"
                "card slot=1 type=input ports=4\n"
                "card slot=2 type=output ports=6\n"
                "input 2 matrix=2\n"
                "input 4 matrix=0x20000\n");
        // The inputs must be read before InputId can find them. The log is cleared afterwards so
        // that tests see only their own frames.
        ASSERT_EQ(1, GetMatrixInputManager()->ReadMatrixInputs());
        m_device->ClearLog();
    }

    // Goes from port number to list index to id, because the switching calls take an id while the
    // frames carry the port number.
    int InputId(int portNumber)
    {
        CInputManager* inputs = GetMatrixInputManager();
        return inputs->GetPortId(inputs->FindIndexByPortNumber(portNumber));
    }

    // Takes the output number as in the frame, counted from 1. 0xFFFFFFFF means no route is held,
    // which differs from 0, an output switched to no input.
    uint32_t DeviceRoute(uint32_t output)
    {
        emulator::DeviceState state = m_device->State();
        auto it = state.routing.find(output);
        return it == state.routing.end() ? 0xFFFFFFFF : it->second;
    }
};

TEST_F(Routing, OneOutput)
{
    ConnectMatrix();
    COutputManager* outputs = GetMatrixOutputManager();
    int input3 = InputId(3);
    outputs->SwitchToOutput(4, input3, FALSE);  // output 5
    // The frame holds 0 for a single output, then input 3, then output 5, which is list index 4
    // plus one.
    EXPECT_EQ(std::vector<std::string>{"<SWCH,0,3,5>"}, Requests());
    EXPECT_EQ(3u, DeviceRoute(5));
    EXPECT_EQ(input3, outputs->GetRoutedInput(4));

    // Toggled on the input it shows: switched off with input 0.
    outputs->SwitchToOutput(4, input3, TRUE);
    EXPECT_EQ("<SWCH,0,0,5>", Requests().back());
    EXPECT_EQ(0u, DeviceRoute(5));
    // Switched off is input 0 on the wire but -1 in the manager's record.
    EXPECT_EQ(-1, outputs->GetRoutedInput(4));

    // By id, and an output outside the list sends nothing.
    outputs->SwitchToOutput(1, input3, TRUE, TRUE);
    // The toggle is on here as well, but output 2 does not show input 3 yet, so it is switched on.
    EXPECT_EQ("<SWCH,0,3,2>", Requests().back());
    m_device->ClearLog();
    // Six outputs have indexes 0 to 5, so 6 is the first one outside.
    outputs->SwitchToOutput(6, input3, FALSE);
    outputs->SwitchToOutput(99, input3, FALSE, TRUE);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(Routing, InputTexts)
{
    ConnectMatrix();
    COutputManager* outputs = GetMatrixOutputManager();
    struct Row {
        int portNumber;
        const char* frame;
    };
    // The same high half is written in two ways: 2 becomes the letter B on the dual input and .2
    // on the split one.
    const Row rows[] = {
        {2, "<SWCH,0,2,1>"},         // the dual input itself
        {0x10002, "<SWCH,0,2A,1>"},  // its sub-ports by letter
        {0x20002, "<SWCH,0,2B,1>"},
        {0x20004, "<SWCH,0,4.2,1>"}, // a part
    };
    for (const Row& row : rows) {
        outputs->SwitchToOutput(0, InputId(row.portNumber), FALSE);
        EXPECT_EQ(row.frame, Requests().back());
    }
    // The processor understood 4.2 as the port number 0x20004.
    EXPECT_EQ(0x20004u, DeviceRoute(1));
}

TEST_F(Routing, AllOutputs)
{
    ConnectMatrix();
    COutputManager* outputs = GetMatrixOutputManager();
    int input3 = InputId(3), input1 = InputId(1);
    // These calls only set the manager's record; the single frame expected below shows that they
    // send nothing.
    outputs->SetRoutedInput(0, input3, FALSE);
    outputs->SetRoutedInput(1, input3, FALSE);
    outputs->SetRoutedInput(2, input1, FALSE);
    outputs->SwitchToAllOutputs(input3, TRUE);
    // One frame serves all outputs. The toggle is applied to the records one by one: those that
    // had input 3 become -1, and the one with input 1 takes input 3.
    EXPECT_EQ(std::vector<std::string>{"<SWCH,2,3>"}, Requests());
    EXPECT_EQ(-1, outputs->GetRoutedInput(0));
    EXPECT_EQ(-1, outputs->GetRoutedInput(1));
    EXPECT_EQ(input3, outputs->GetRoutedInput(2));
    EXPECT_EQ(3u, DeviceRoute(6));

    outputs->SwitchToAllOutputs(-1, FALSE);
    // An input id of -1 is sent as input 0.
    EXPECT_EQ("<SWCH,2,0>", Requests().back());
    EXPECT_EQ(-1, outputs->GetRoutedInput(2));
    EXPECT_EQ(0u, DeviceRoute(6));
    outputs->SwitchToAllOutputs(InputId(0x10002), FALSE);
    EXPECT_EQ("<SWCH,2,2A>", Requests().back());
}

TEST_F(Routing, RefusedSwitchRecordsNothing)
{
    ConnectMatrix();
    COutputManager* outputs = GetMatrixOutputManager();
    outputs->SetRoutedInput(0, 5, FALSE);
    // Two errors, one for each of the switches below.
    m_device->Misbehave("SWCH", Misbehaviour().Error(1), 2);
    outputs->SwitchToOutput(0, InputId(3), FALSE);
    outputs->SwitchToAllOutputs(InputId(3), FALSE);
    // The record keeps the 5 set above, as it changes only once the processor has accepted the
    // switch.
    EXPECT_EQ(5, outputs->GetRoutedInput(0));
    EXPECT_EQ(-1, outputs->GetRoutedInput(1));
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(L"Fail to Matrix switch!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), m_boxes.Boxes()[1].type & MB_ICONMASK);
}

TEST_F(Routing, Resets)
{
    Connect("chassis 1x2\ncard slot=1 type=input ports=3\ncard slot=2 type=output ports=2\n");
    CInputManager* inputs = GetInputManager();
    COutputManager* outputs = GetOutputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    m_device->ClearLog();
    EXPECT_EQ(0, inputs->ResetPort(2));
    EXPECT_EQ(0, outputs->ResetPort(1, TRUE));
    // Index 2 is sent as 3X and index 1 as 2Y: X marks inputs, Y outputs, and numbers count from
    // 1.
    EXPECT_EQ((std::vector<std::string>{"<3X,RSTF>", "<2Y,RSTF>"}), Requests());
    EXPECT_EQ(0, inputs->ResetPort(3));   // out of range: 0, nothing sent
    EXPECT_EQ(0, outputs->ResetPort(-1));
    EXPECT_EQ(2u, Requests().size());

    m_device->Misbehave("RSTF", Misbehaviour().Error(1), 1);
    EXPECT_EQ(-1, inputs->ResetPort(0));
    // An unsupported command gives the same -1 as an error.
    m_device->Misbehave("RSTF", Misbehaviour().NotSupported(), 1);
    EXPECT_EQ(-1, outputs->ResetPort(0));

    m_device->ClearLog();
    m_device->Misbehave("RSTF", Misbehaviour().Error(1), 1);
    // The one error falls on the first input, yet the rest are still reset and the result is 1, so
    // that result does not tell whether each port accepted.
    EXPECT_EQ(1, inputs->ResetAllPorts());
    EXPECT_EQ(1, outputs->ResetAllPorts());
    EXPECT_EQ((std::vector<std::string>{"<1X,RSTF>", "<2X,RSTF>", "<3X,RSTF>", "<1Y,RSTF>", "<2Y,RSTF>"}), Requests());
}

} // namespace
