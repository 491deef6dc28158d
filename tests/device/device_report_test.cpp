// Tests of the device report "DeviceInfo.dat" against emulated processors
// (its bytes, the card blocks and problem lines, the queries per card), the
// firmware version text, and the card-number and ready-mask queries.
#include "app/AppEnvironment.h"
#include "device/CardQuery.h"
#include "device/DeviceReportText.h"
#include "device/DlgDeviceInfoList.h"
#include "link/CardAbout.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

// Runs the report writer against an emulated processor and compares the file's bytes, its decoded
// text and the requests the device logged. WriteReport creates the device's folder, lets the
// dialog write and reads the file back raw; ReportText decodes those bytes. The card blocks depend
// on state prepared before the write: the refreshed card inventory, or the counts held by the
// model host and the sync port manager. The remaining tests call the version formatter and the
// card-number and ready-mask queries directly, without a report.
class DeviceReport : public DeviceTest {
protected:
    std::wstring ReportPath() const { return DeviceFolder() + L"DeviceInfo.dat"; }

    std::vector<uint8_t> WriteReport()
    {
        // The writer does not create missing folders itself, as UncreatableFileWritesNothing
        // shows, so the folder has to exist first.
        CreateFolderPath(DeviceFolder().c_str());
        CDlgDeviceInfoList dialog;
        dialog.WriteDeviceReport();
        std::ifstream file(ReportPath().c_str(), std::ios::binary);
        // A file that could not be opened gives an empty vector here, not an error.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }

    std::wstring ReportText()
    {
        std::vector<uint8_t> bytes = WriteReport();
        EXPECT_GE(bytes.size(), 2u);
        std::wstring text;
        // Starts behind the two bytes that precede the text and joins each pair low byte first, so
        // 0x33, 0x00 becomes 0x0033, "3". The condition also ends the loop at once for an empty
        // file, which the check above reports without stopping.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
        return text;
    }
};

TEST(FirmwareVersionText, SixDigitsInPairs)
{
    // The number reads as if padded on the left to six digits and cut into pairs from the left:
    // 12345 becomes 01, 23, 45 and shows 1.23.45. A seventh digit is not shown, so 1234567 gives
    // 12.34.56.
    const std::pair<int, const wchar_t*> cases[] = {
        {10203, L"(V1.2.3)"}, {12345, L"(V1.23.45)"}, {0, L"(V0.0.0)"}, {991299, L"(V99.12.99)"}, {1234567, L"(V12.34.56)"}};
    for (const auto& [word, text] : cases)
        EXPECT_EQ(std::wstring(text), FormatFirmwareVersion(word)) << word;
}

TEST_F(DeviceReport, NoCardsGivesTheSectionHeadersOnly)
{
    Connect("");
    // Compared as raw bytes because ReportText drops the first two, and this also fixes the byte
    // order and the line ends. The inventory was not refreshed, so no card is listed and none is
    // queried.
    const std::vector<uint8_t> golden{
        0xFF, 0xFE, 0xFB, 0x7C, 0xDF, 0x7E, 0x7F, 0x67, 0x61, 0x53, 0x0D, 0x00, 0x0A, 0x00, 0x93, 0x8F,
        0x65, 0x51, 0x7F, 0x67, 0x61, 0x53, 0x0D, 0x00, 0x0A, 0x00, 0x93, 0x8F, 0xFA, 0x51, 0x7F, 0x67,
        0x61, 0x53, 0x0D, 0x00, 0x0A, 0x00, 0x84, 0x98, 0xD1, 0x76, 0x61, 0x53, 0x0D, 0x00, 0x0A, 0x00,
        0x33, 0x00, 0x44, 0x00, 0x0C, 0x54, 0x65, 0x6B, 0x61, 0x53, 0x0D, 0x00, 0x0A, 0x00};
    EXPECT_EQ(golden, WriteReport());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DeviceReport, CardBlocksAndTheProblemLine)
{
    Connect("chassis 1x2\n"
            "card slot=1 type=system id=0x5A01\n"
            "card slot=2 type=input number=3 id=0x7011 function=0x70 ready=2 fwword=10203\n");
    ASSERT_TRUE(GetCtrlCard()->Refresh());
    // The refresh sends requests of its own; without clearing them the count of twelve below would
    // not hold.
    m_device->ClearLog();
    // The values come from the description: fwword=10203 shows as V1.2.3, and ready=2 gives the
    // input card its line at the end. The system card, at state 0X1, gets no such line.
    const std::wstring expected =
        L"系统板卡\r\n"
        L"Device Function Code:0XBA000001,Card ID:0X5A01,FPGA Version:0X105,\r\n"
        L"Firmware Version:515(V0.0.0),Driver Create time:2023-612,Initial State:0X1,\r\n"
        L"Working State:0X1\r\n"
        L"输入板卡\r\n"
        L"Channel ID:3,Device Function Code:0X70,Card ID:0X7011,\r\n"
        L"FPGA Version:0X105,Firmware Version:515(V1.2.3),Driver Create time:2023-612,\r\n"
        L"Initial State:0X2,Working State:0X1\r\n"
        L"输出板卡\r\n预监卡\r\n3D同步卡\r\n"
        L"Source Input Card3:Card ID:0X7011,Initial State:0X2\r\n";
    EXPECT_EQ(expected, ReportText());
    // Six queries of the system card, then the six of the input card.
    const std::vector<std::string> requests = Requests();
    // Two cards at six queries each. It has to stop the test on failure, since begin() + 6 below
    // needs at least six entries.
    ASSERT_EQ(12u, requests.size());
    EXPECT_EQ((std::vector<std::string>{"<3P,RDFN,186>", "<3P,RDID>", "<3P,GVER>", "<3P,GFWD>", "<3P,GRDY>",
                                        "<3P,GRUN>"}),
              std::vector<std::string>(requests.begin() + 6, requests.end()));
}

TEST_F(DeviceReport, FailedQueriesAndNumberedPreviewAndSyncCards)
{
    Connect("chassis 1x3\n"
            "card slot=1 type=preview\n"
            "card slot=2 type=3dsync\n"
            "card slot=3 type=3dsync\n");
    // The inventory is not refreshed in this test: the one preview block follows from this host's
    // count, and the two sync blocks from the port count set below.
    struct Host : CDeviceModelHost {
        int GetRecordCardCount() override { return 1; }
    } host;
    CDeviceModelHost* previous = SetDeviceModelHost(&host);
    Get3dSyncPortManager()->m_nPortCount = 2;
    // Each fault applies to one request only. The preview card is written before the sync cards,
    // so it takes both faults and the sync cards are answered normally.
    m_device->Misbehave("GVER", Misbehaviour().Error(1), 1);
    m_device->Misbehave("GRDY", Misbehaviour().Error(1), 1);
    const std::wstring text = ReportText();
    // The host is a local object, and TearDown still calls the current host, so the previous one
    // must be back before the test returns.
    SetDeviceModelHost(previous);
    // The preview card's version is 0 after a failed "GVER"; a failed "GRDY"
    // shows -1 and makes it a problem card.
    EXPECT_NE(std::wstring::npos, text.find(L"预监卡\r\nChannel ID:1,Device Function Code:0X0,Card ID:0X0,\r\n"
                                            L"FPGA Version:0X0,Firmware Version:0(V0.0.0),"))
        << text.size();
    EXPECT_NE(std::wstring::npos, text.find(L"Initial State:0XFFFFFFFF,Working State:0X1\r\n3D同步卡\r\nChannel ID:1,"));
    EXPECT_NE(std::wstring::npos, text.find(L"Channel ID:2,"));
    // Comparing the end of the text also shows that no sync card adds a problem line after this
    // one.
    const std::wstring problem = L"Preview card1:Card ID:0X0,Initial State:0XFFFFFFFF\r\n";
    EXPECT_EQ(problem, text.substr(text.size() - problem.size()));
}

TEST_F(DeviceReport, UncreatableFileWritesNothing)
{
    Connect("");
    // The backslashes turn the name into nested folders that do not exist, so the report file
    // cannot be created.
    SetCurrentDeviceName(L"no\\such\\folder");
    CDlgDeviceInfoList dialog;
    dialog.WriteDeviceReport();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ConfigFolder() + L"DeviceInfo\\no\\such\\folder").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ConfigFolder() + L"DeviceInfo\\no").c_str()));
    // A report that cannot be kept is not gathered: the cards are not asked.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DeviceReport, AReportThatCannotBeRewrittenIsKeptAsItWas)
{
    Connect("chassis 1x2\n"
            "card slot=1 type=3dsync\n");
    CreateFolderPath(DeviceFolder().c_str());
    const std::string earlier = "an earlier report";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened exclusively.
    std::ofstream(ReportPath().c_str(), std::ios::binary) << earlier;
    // Another program holds the report open and shares it with no one.
    HANDLE held = ::CreateFileW(ReportPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    CDlgDeviceInfoList dialog;
    dialog.WriteDeviceReport();
    ::CloseHandle(held);
    // Can be opened only after the handle is closed, because its share mode of 0 refuses other
    // opens.
    std::ifstream in(ReportPath().c_str(), std::ios::binary);
    EXPECT_EQ(earlier, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_TRUE(Requests().empty());
}

class CardAbout : public DeviceTest {};

TEST_F(CardAbout, CardNumbersAndReadyMask)
{
    Connect("chassis 1x4\n"
            "card slot=1 type=3dsync number=2\n"
            "card slot=2 type=3dsync number=1\n"
            "card slot=3 type=audio number=5\n"
            "card slot=4 type=system ready=0x1234\n");
    // The 99 must disappear: a read replaces the list and does not append to it. The sync cards
    // sit in slots as 2, 1 and come back sorted as 1, 2.
    std::vector<int> numbers{99};
    CCommandHandleToUI::C3DSynCard::Instance().ReadOwnCardNumbers(numbers);
    EXPECT_EQ((std::vector<int>{1, 2}), numbers);
    CCommandHandleToUI::CAudioCard::Instance().ReadOwnCardNumbers(numbers);
    EXPECT_EQ((std::vector<int>{5}), numbers);
    CCommandHandleToUI::CAudioCard::Instance().ReadCardNumbers(numbers, 1);  // no input cards
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(0x1234, CCommandHandleToUI::C3DSynCard::Instance().ReadReadyMask(6));
    // The argument 6 of ReadReadyMask goes out as 16, and the mask returned is the ready value of
    // the system card.
    EXPECT_EQ((std::vector<std::string>{"<GBDN,6>", "<GBDN,4>", "<GBDN,1>", "<GRDY,16>"}), Requests());

    numbers = {7};
    m_device->Misbehave("GBDN", Misbehaviour().NoReply(), 1);
    CCommandHandleToUI::C3DSynCard::Instance().ReadOwnCardNumbers(numbers);
    EXPECT_TRUE(numbers.empty());
    // Connects again after the unanswered request, so that the 0 below stems from the device's
    // error reply and not from a lost link.
    ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(testsupport::OwnLoopbackAddress().c_str()), false));
    m_device->Misbehave("GRDY", Misbehaviour().Error(1), 1);
    EXPECT_EQ(0, CCommandHandleToUI::CAudioCard::Instance().ReadReadyMask(5));
}

} // namespace
