// Tests of the EDID import: accepted and refused file lengths, the bytes
// as signed "WEDI" values, the port taken from the wall input list, the
// four messages, and the file dialog (cancelled, and a file chosen).
#include "device/EdidFile.h"
#include "device/InputManager.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

// Imports generated EDID files through the input managers and checks the return value, the message
// box and the "WEDI" frame that reaches an emulated processor with one three-port input card.
// SetUp must read the wall inputs before any import, because the port is looked up in that list;
// it then clears the log, so tests see only the import's own requests. EdidFile produces the
// input, SentValues turns the logged frame back into numbers, and LastBoxText gives the latest
// message. The signed conversion and the length rules are also tested directly, without a device.
class EdidImport : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Connect("chassis 1x1\ncard slot=1 type=input ports=3\n");
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        m_device->ClearLog();
    }

    std::wstring EdidFile(size_t length)
    {
        std::string bytes(length, '\0');
        const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        // After the eight header bytes each byte holds its own index, so a value's position can be
        // checked: byte 127 is 127, and byte 255 is 0xFF, which is sent as -1.
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(i < 8 ? header[i] : (i & 0xFF));
        std::wstring path = m_root + L"edid" + std::to_wstring(length) + L".dat";
        apptest::WriteBytes(path, bytes);
        return path;
    }

    // The values of the one "WEDI" frame sent.
    std::vector<int> SentValues()
    {
        std::vector<emulator::LoggedFrame> frames;
        for (const emulator::LoggedFrame& frame : m_device->Frames())
            if (frame.word == "WEDI")
                frames.push_back(frame);
        // Does not stop the helper when nothing was sent, hence the separate test for an empty
        // list before frames[0] is used.
        EXPECT_EQ(1u, frames.size());
        std::vector<int> values;
        if (frames.empty())
            return values;
        for (const std::string& field : frames[0].fields)
            values.push_back(std::stoi(field));
        return values;
    }

    std::wstring LastBoxText() { return m_boxes.Count() ? std::wstring(m_boxes.Boxes().back().text) : L""; }
};

TEST_F(EdidImport, LengthsAndValues)
{
    struct Row {
        size_t length;
        int result;
        size_t sent;  // values sent; 0: nothing sent
        const wchar_t* message;
    };
    // Lengths from 128 to 256 are accepted. Exactly 128 is sent as it is, while anything longer is
    // filled up to 256, so a file of 129 bytes already sends 256 values.
    const Row rows[] = {
        {128, 1, 128, L"Update success!"},
        {200, 1, 256, L"Update success!"},
        {256, 1, 256, L"Update success!"},
        {129, 1, 256, L"Update success!"},
        {127, 0, 0, L"File length incorrect, should be 128 or 256 bytes!"},
        {257, 0, 0, L"File length incorrect, should be 128 or 256 bytes!"},
        {0, 0, 0, L"File length incorrect, should be 128 or 256 bytes!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        m_device->ClearLog();
        EXPECT_EQ(row.result, GetInputManager()->ImportEdidFile(EdidFile(row.length).c_str(), 1, FALSE));
        EXPECT_EQ(row.message, LastBoxText());
        if (row.sent == 0) {
            EXPECT_TRUE(Requests("WEDI").empty());
            continue;
        }
        std::vector<int> values = SentValues();
        // Stops the test on a wrong count, since the fixed indexes below would otherwise run past
        // the end.
        ASSERT_EQ(row.sent, values.size());
        EXPECT_EQ((std::vector<int>{0, -1, -1, -1, -1, -1, -1, 0, 8}), std::vector<int>(values.begin(), values.begin() + 9));
        EXPECT_EQ(127, values[127]);
        if (row.length == 256) {
            EXPECT_EQ(-1, values[255]);
        }
        // Index 1 in the list is addressed as 2X.
        EXPECT_EQ(0u, Requests("WEDI")[0].find("<2X,WEDI,0,-1,"));
        // For a file of 200 bytes this checks values 200 to 255; for 128 and 256 there is no
        // padding and the loop does not run.
        for (size_t i = std::min(row.length, row.sent); i < row.sent; ++i)
            EXPECT_EQ(0, values[i]) << i;  // padding
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), m_boxes.Boxes().back().type & MB_ICONMASK);
    }
}

TEST_F(EdidImport, PortsAndFailures)
{
    std::wstring file = EdidFile(128);
    // By id, and always of the wall input list, whichever manager is asked.
    EXPECT_EQ(1, GetMatrixInputManager()->ImportEdidFile(file.c_str(), 2, TRUE));
    EXPECT_EQ(0u, Requests().front().find("<3X,WEDI,0,-1,"));

    m_device->ClearLog();
    m_device->Misbehave("WEDI", Misbehaviour().Error(2), 1);
    EXPECT_EQ(0, GetInputManager()->ImportEdidFile(file.c_str(), 0, FALSE));
    EXPECT_EQ(L"Update failed!", LastBoxText());
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), m_boxes.Boxes().back().type & MB_ICONMASK);

    // An index outside the list carries port -1, which the device refuses.
    m_device->ClearLog();
    // The card has three ports, so index 9 is not in the list. The frame is still sent, and the
    // failure comes from the device's answer.
    EXPECT_EQ(0, GetInputManager()->ImportEdidFile(file.c_str(), 9, FALSE));
    EXPECT_EQ(L"Update failed!", LastBoxText());
    EXPECT_EQ(1u, Requests("WEDI").size());

    m_device->ClearLog();
    // The file is opened before anything is sent, so a missing one leaves the log empty.
    EXPECT_EQ(0, GetInputManager()->ImportEdidFile((m_root + L"missing.dat").c_str(), 0, FALSE));
    EXPECT_EQ(L"Failed opening EDID file!", LastBoxText());
    EXPECT_TRUE(Requests().empty());
}

TEST(EdidFile, SignedValues)
{
    // Bytes from 0x80 up turn negative: 0x80 is -128 and 0xFF is -1.
    EXPECT_EQ((std::vector<int>{0, 127, -128, -1, 1}), edid::ToValues({0x00, 0x7F, 0x80, 0xFF, 0x01}));
    EXPECT_FALSE(edid::IsAcceptedLength(127));
    EXPECT_TRUE(edid::IsAcceptedLength(256));
    EXPECT_EQ(128, edid::SentLength(128));
    EXPECT_EQ(256, edid::SentLength(255));
}


TEST_F(EdidImport, FileDialog)
{
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
        GTEST_SKIP() << "the system's file dialog needs a display";
    const int kFileNameBox = 0x47C;
    // Taken on the test's thread, where ImportEdid opens its modal dialog. That call blocks until
    // the dialog closes, so the thread that answers it has to be started beforehand.
    DWORD thread = GetCurrentThreadId();
    std::thread cancel([&] {
        HWND dialog = testsupport::WaitForThreadDialog(thread);
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver(dialog).Press(IDCANCEL);
    });
    // Cancelling returns 0 like a failure, but without a message or a request.
    EXPECT_EQ(0, GetInputManager()->ImportEdid(0));
    cancel.join();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(0u, m_boxes.Count());

    std::wstring file = EdidFile(256);
    std::thread choose([&] {
        HWND dialog = testsupport::WaitForThreadDialog(thread);
        ASSERT_NE(nullptr, dialog);
        testsupport::DialogDriver driver(dialog);
        driver.SetText(kFileNameBox, file.c_str());
        driver.Press(IDOK);
    });
    EXPECT_EQ(1, GetInputManager()->ImportEdid(0));
    choose.join();
    EXPECT_EQ(1u, Requests("WEDI").size());
}

} // namespace
