// Tests of the port names: default names of every level and form, the
// captions, the names file look-ups and the rename operation with its
// entries in "PortName.ini".
#include "app/SysConfManager.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "device/PortNames.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>

using devicetest::DeviceTest;
using devicetest::Text;
using portnames::NameForm;

namespace {

// A rename dialog that answers with a scripted text (or is cancelled).
class ScriptedRenameHost : public CDeviceModelHost {
public:
    // The call is recorded before ok is looked at, so a cancelled dialog still counts in shown and
    // leaves entered as the caller passed it.
    bool RunRenameDialog(const CString& name, int x, int y, CString& entered) override
    {
        shownName = name;
        shownX = x;
        shownY = y;
        ++shown;
        if (!ok)
            return false;
        entered = answer;
        return true;
    }
    bool ok = true;
    CString answer;
    CString shownName;
    int shownX = 0, shownY = 0, shown = 0;
};

class PortNames : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The host is a member of the fixture, so TearDown has to clear the registered pointer
        // before the fixture dies; otherwise it would be left dangling.
        SetDeviceModelHost(&m_host);
    }
    void TearDown() override
    {
        SetDeviceModelHost(nullptr);
        DeviceTest::TearDown();
    }

    CString Stored(LPCWSTR section, int key)
    {
        CSysConfManager file;
        file.SetFilePath(GetPortNameFilePath());
        CString number;
        number.Format(L"%d", key);
        return file.GetString(section, number, L"<none>");
    }

    ScriptedRenameHost m_host;
};

TEST_F(PortNames, DefaultNames)
{
    // A fourK of 9 gives "DP4K60" and 22 gives "HDMI4K60", both joined to "Port" without a space;
    // with 0 the name comes from display. DualA and DualB end in .1 and .2 whatever part holds:
    // part 3 still gives "Port7.2".
    struct Row {
        NameForm form;
        int fourK, display, port, part, sub;
        const wchar_t* name;
    };
    const Row rows[] = {
        {NameForm::Level0, 0, 6, 4, 1, 1, L"HDMI Port4"},
        {NameForm::Level1, 0, 6, 4, 2, 1, L"HDMI Port4.2"},
        {NameForm::Level2, 0, 8, 4, 2, 3, L"DVI_D Port4.2.3"},
        {NameForm::DualA, 0, 6, 7, 2, 1, L"HDMI Port7.1"},
        {NameForm::DualB, 0, 6, 7, 3, 1, L"HDMI Port7.2"},
        {NameForm::Level0, 9, 254, 2, 1, 1, L"DP4K60Port2"},
        {NameForm::Level1, 9, 254, 2, 2, 1, L"DP4K60Port2.2"},
        {NameForm::Level2, 22, 254, 2, 2, 4, L"HDMI4K60Port2.2.4"},
        {NameForm::DualB, 22, 254, 5, 1, 1, L"HDMI4K60Port5.2"},
        {NameForm::Level0, 38, 38, 5, 1, 1, L"HDMI4K60 Port5"},  // the rule left 38: the type form
        {NameForm::Level0, 0, 254, 5, 1, 1, L"!Port5"},          // no display name for 254
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.name, std::wstring(portnames::DefaultInputName(row.form, row.fourK, row.display, row.port,
                                                                     row.part, row.sub)));
    EXPECT_EQ(L"(Port3)", std::wstring(portnames::InputCaption(0, 3, 0, 0)));
    EXPECT_EQ(L"(Port3.2)", std::wstring(portnames::InputCaption(1, 0x20003, 1, 0)));
    // The caption is built from the zero-based indices and not from the upper half of the number:
    // 0x17 is 23, which would read 2.3, but the indices 1 and 3 give 2.4.
    EXPECT_EQ(L"(Port3.2.4)", std::wstring(portnames::InputCaption(2, 0x170003, 1, 3)));
    EXPECT_EQ(L"", std::wstring(portnames::InputCaption(3, 3, 0, 0)));
}

TEST_F(PortNames, LookupsNeedTheTypeEntry)
{
    {
        CSysConfManager file;
        file.SetFilePath(GetPortNameFilePath());
        file.SetInPortName(2, L"Camera(Port3)");
        file.SetPortType(2, L"9");
        file.SetInPortName(3, L"Desk");
        file.SetMatrixInPortName(2, L"Lectern");
        // The type text is hexadecimal, so "16" matches card type 22 in the look-up below.
        file.SetMatrixInPortType(2, L"16");
    }
    CInputManager* inputs = GetInputManager();
    EXPECT_EQ(L"Camera(Port3)", std::wstring(inputs->LookupWallInputName(2, 9)));
    EXPECT_EQ(L"", std::wstring(inputs->LookupWallInputName(2, 22)));
    EXPECT_EQ(L"", std::wstring(inputs->LookupWallInputName(3, 0)));  // no type entry
    EXPECT_EQ(L"", std::wstring(inputs->LookupWallInputName(7, 0)));
    EXPECT_EQ(L"Lectern", std::wstring(inputs->LookupMatrixInputName(2, 22)));
    EXPECT_EQ(L"", std::wstring(inputs->LookupMatrixInputName(2, 9)));
    // Keys are per device: another device has its own file.
    SetCurrentDeviceName(L"2-0-0-1");
    EXPECT_EQ(L"", std::wstring(inputs->LookupWallInputName(2, 9)));
}

TEST_F(PortNames, RenameAnInput)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    inputs->SetCardType(5, 22);
    m_host.answer = L"Lobby";
    // Records count from zero, so index 5 is port 6. The stored name is the answer plus the
    // caption, and card type 22 goes beside it as hexadecimal "16", which a later look-up
    // compares.
    inputs->RenamePort(5, 300, 40, 0);
    EXPECT_EQ(1, m_host.shown);
    EXPECT_EQ(L"Signal Source6", std::wstring(m_host.shownName));
    EXPECT_EQ(300, m_host.shownX);
    EXPECT_EQ(L"Lobby(Port6)", Text(inputs->GetPortName(5)));
    EXPECT_EQ(L"Lobby(Port6)", std::wstring(Stored(L"InPortName", 5)));
    EXPECT_EQ(L"16", std::wstring(Stored(L"PortType", 5)));

    // A part names its port and part.
    m_host.answer = L"Left";
    // In the default list port 12 sits at index 11 with its parts behind it, so index 13 is 12.2.
    inputs->RenamePort(13, 0, 0, 0);
    EXPECT_EQ(L"Left(Port12.2)", Text(inputs->GetPortName(13)));

    // The file keeps what the record cuts.
    m_host.answer = CString(std::wstring(125, L'x').c_str());
    inputs->RenamePort(0, 0, 0, 0);
    // The 125 letters and the seven characters of "(Port1)" make 132; the record holds 127 of
    // them, the file all 132.
    EXPECT_EQ(127u, wcslen(inputs->GetPortName(0)));
    EXPECT_EQ(125u + 7u, static_cast<size_t>(Stored(L"InPortName", 0).GetLength()));

    // Cancelled, or out of range: nothing changes.
    m_host.ok = false;
    inputs->RenamePort(5, 0, 0, 0);
    EXPECT_EQ(L"Lobby(Port6)", Text(inputs->GetPortName(5)));
    m_host.ok = true;
    int shown = m_host.shown;
    // The default list has 24 records, so 24 is the first index past the end. The dialog count
    // must not move: a bad index is turned away before the dialog is shown.
    inputs->RenamePort(24, 0, 0, 0);
    inputs->RenamePort(-1, 0, 0, 0);
    EXPECT_EQ(shown, m_host.shown);
}

TEST_F(PortNames, RenameAnOutput)
{
    GetInputManager()->CreateDefaultPorts();
    COutputManager* outputs = GetOutputManager();
    outputs->CreateDefaultPorts();
    m_host.answer = L"Ceiling";
    outputs->RenamePort(2, 300, 40, 1);
    // The dialog is placed 200 to the left: 300 becomes 100. An output's name is stored as
    // entered, without a caption or a card type, so the input sections have nothing under key 2.
    EXPECT_EQ(100, m_host.shownX);  // moved left for the output tree
    EXPECT_EQ(L"Ceiling", Text(outputs->GetPortName(2)));
    EXPECT_EQ(L"Ceiling", std::wstring(Stored(L"OutPortName", 2)));
    EXPECT_EQ(L"<none>", std::wstring(Stored(L"InPortName", 2)));
    EXPECT_EQ(L"<none>", std::wstring(Stored(L"PortType", 2)));
}

} // namespace
