// Tests of the card inventory against an emulated chassis: the slot walk,
// the lists by card type sorted by card number, dropped types, the fixed
// answers outside a list, the failures (a slot grid of none or of more
// slots than a chassis holds among them), and the 4K model name map.
#include "device/CardModels.h"
#include "device/CtrlCard.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicetest::DeviceTest;
using emulator::Misbehaviour;

namespace {

class CardInventory : public DeviceTest {};

std::vector<int> Numbers(CCtrlCard& cards, _BSAECARDINFO (CCtrlCard::*get)(int), int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        _BSAECARDINFO card = (cards.*get)(i);
        values.push_back(card.number * 100 + card.slot);
    }
    return values;
}

const char kChassis2x5[] = "chassis 2x5\n"
                           "card slot=1 type=input number=3\n"
                           "card slot=2 type=input number=1\n"
                           "card slot=3 type=input number=2\n"
                           "card slot=4 type=system\n"
                           "card slot=5 type=output\n"
                           "card slot=6 type=7\n"
                           "card slot=7 type=preview\n"
                           "card slot=8 type=3dsync\n"
                           "card slot=9 type=audio\n"
                           "card slot=10 type=255 number=4\n";

TEST_F(CardInventory, SlotsInOrderAndListsByNumber)
{
    Connect(kChassis2x5);
    CCtrlCard* cards = GetCtrlCard();
    ASSERT_TRUE(cards->Refresh());

    std::vector<std::string> expected{"<GBMG>"};
    for (int slot = 1; slot <= 10; ++slot)
        expected.push_back("<RSMG," + std::to_string(slot) + ">");
    EXPECT_EQ(expected, Requests());

    ASSERT_EQ(3, cards->GetInputCardCount());
    // number * 100 + slot: 1 in slot 2, 2 in slot 3, 3 in slot 1.
    EXPECT_EQ((std::vector<int>{102, 203, 301}), Numbers(*cards, &CCtrlCard::GetInputCard, 3));
    EXPECT_EQ(kCardTypeInput, cards->GetInputCard(0).type);
    EXPECT_EQ(1, cards->GetSystemCardCount());
    EXPECT_EQ(1, cards->GetOutputCardCount());
    EXPECT_EQ(1, cards->GetErrorCardCount());
    EXPECT_EQ(410, cards->GetErrorCard(0).number * 100 + cards->GetErrorCard(0).slot);
    EXPECT_EQ(7, cards->GetPreviewCard(0).slot);
    EXPECT_EQ(8, cards->Get3DSyncCard(0).slot);
    EXPECT_EQ(9, cards->GetAudioCard(0).slot);
    // The card of type 7 is in no list; nor are the empty slots (type 0).
    for (auto get : {&CCtrlCard::GetSystemCard, &CCtrlCard::GetOutputCard, &CCtrlCard::GetPreviewCard,
                     &CCtrlCard::Get3DSyncCard, &CCtrlCard::GetAudioCard, &CCtrlCard::GetErrorCard})
        EXPECT_EQ(0, ((*cards).*get)(1).slot);

    for (int i : {-1, 3}) {
        _BSAECARDINFO card = cards->GetInputCard(i);
        EXPECT_EQ(0, card.type | card.number | card.slot) << i;
    }

    // A second refresh starts from empty lists.
    ASSERT_TRUE(cards->Refresh());
    EXPECT_EQ(3, cards->GetInputCardCount());
}

TEST_F(CardInventory, Failures)
{
    Connect(kChassis2x5);
    CCtrlCard* cards = GetCtrlCard();
    m_device->Misbehave("RSMG", Misbehaviour().Delay(0), 3);
    m_device->Misbehave("RSMG", Misbehaviour().NoReply(), 1);
    EXPECT_FALSE(cards->Refresh());
    // Slots 1 to 3 stay, unsorted: 3, 1, 2.
    EXPECT_EQ((std::vector<int>{301, 102, 203}), Numbers(*cards, &CCtrlCard::GetInputCard, 3));
    EXPECT_EQ(0, cards->GetSystemCardCount());
    EXPECT_EQ(4u, Requests("RSMG").size());

    ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(testsupport::OwnLoopbackAddress().c_str()), false));
    m_device->Misbehave("GBMG", Misbehaviour().Error(2), 1);
    EXPECT_FALSE(cards->Refresh());
    EXPECT_EQ(0, cards->GetInputCardCount());

    m_device->Modify([](emulator::DeviceState& state) { state.chassis.rows = 0; });
    m_device->ClearLog();
    EXPECT_FALSE(cards->Refresh());
    EXPECT_TRUE(Requests("RSMG").empty());

    // Nor is a grid of more slots than a chassis holds, however the product
    // of its sides would wrap.
    const std::pair<int, int> beyond[] = {{17, 16}, {65536, 65536}, {2147483647, 2147483647}};
    for (auto [columns, rows] : beyond) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        m_device->Modify([&](emulator::DeviceState& state) {
            state.chassis.columns = columns;
            state.chassis.rows = rows;
        });
        m_device->ClearLog();
        EXPECT_FALSE(cards->Refresh());
        EXPECT_TRUE(Requests("RSMG").empty());
    }
}

TEST(CardModelNames, TheSixInterfaceCodes)
{
    const std::map<int, CardModelName>& names = CardModelNames();
    ASSERT_EQ(6u, names.size());
    struct Row {
        int code;
        int commandId;
        const wchar_t* name;
    };
    const Row rows[] = {{27, 35199, L"DP-4K60"},      {38, 35200, L"HDMI-4K60"},    {283, 35201, L"DP-4K60-1"},
                        {539, 35202, L"DP-4K60-2"},   {294, 35203, L"HDMI-4K60-1"}, {550, 35204, L"HDMI-4K60-2"}};
    for (const Row& row : rows) {
        auto it = names.find(row.code);
        ASSERT_NE(names.end(), it) << row.code;
        EXPECT_EQ(row.commandId, it->second.commandId);
        EXPECT_EQ(std::wstring(row.name), it->second.name);
    }
    EXPECT_EQ(names.end(), names.find(28));
}

} // namespace
