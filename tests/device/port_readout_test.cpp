// Tests of the port read-out against an emulated processor described in a
// few lines: split inputs with parts and sub-parts, the sub-part test with
// "GPMD", the feature-848 port text, the 4K rule and default or stored
// names, the wall outputs with their functions, the output groups, the
// per-port details, the matrix lists with dual inputs, and the failures.
#include "app/SysConfManager.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicetest::DeviceTest;
using devicetest::Text;
using emulator::Misbehaviour;

namespace {

// A host that counts the tree refills the read-out asks for.
class RecordingHost : public CDeviceModelHost {
public:
    void FillSourceTree() override { ++sourceTreeFills; }
    void RefreshOutputTree() override { ++outputTreeFills; }
    // The counters add up over the life of the fixture, so a test that reads more than once has to
    // reset them itself.
    int sourceTreeFills = 0;
    int outputTreeFills = 0;
};

class PortReadout : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Several tests call TearDown and SetUp by hand between their rows, so this pair has to
        // work repeatedly on the same fixture object.
        SetDeviceModelHost(&m_host);
    }
    void TearDown() override
    {
        SetDeviceModelHost(nullptr);
        DeviceTest::TearDown();
    }

    // Lists the numbers in record order. A number holds the port in its low 16 bits and the part
    // code above them: 0x10002 is part 1 of port 2.
    static std::vector<int> PortNumbers(CInputManager& manager)
    {
        std::vector<int> numbers;
        for (int i = 0; i < manager.GetCount(); ++i)
            numbers.push_back(manager.GetPortNumber(i));
        return numbers;
    }
    static std::vector<int> Ids(CInputManager& manager)
    {
        std::vector<int> ids;
        for (int i = 0; i < manager.GetCount(); ++i)
            ids.push_back(manager.GetPortId(i));
        return ids;
    }
    // A record's kind is the number of its direct children, so the list shows the shape of the
    // tree: {2, 0, 0} is a port with two plain parts.
    static std::vector<int> Kinds(CInputManager& manager)
    {
        std::vector<int> kinds;
        for (int i = 0; i < manager.GetCount(); ++i)
            kinds.push_back(manager.GetPortKind(i));
        return kinds;
    }

    // Stores a wall input name with its card type in the names file.
    void StoreInputName(int key, const wchar_t* name, const wchar_t* type)
    {
        // Key 0 belongs to port 1, and the type is hexadecimal text, as in "16" for card type 22.
        CSysConfManager file;
        file.SetFilePath(GetPortNameFilePath());
        file.SetInPortName(key, name);
        file.SetPortType(key, type);
    }

    RecordingHost m_host;
};

// The four parts of input p, each followed by its four sub-parts.
std::vector<int> FourByFour(int p)
{
    std::vector<int> numbers{p};
    for (int j = 1; j <= 4; ++j) {
        // Parts use j and sub-parts j * 10 + k above the port: for p = 3, sub-part 1.1 is 11,
        // giving 0xB0003, and 4.4 is 44, giving 0x2C0003.
        numbers.push_back(p | (j << 16));
        for (int k = 1; k <= 4; ++k)
            numbers.push_back(p | ((j * 10 + k) << 16));
    }
    return numbers;
}

TEST_F(PortReadout, FourWaySplitWithSubParts)
{
    // The upper half of the status is a split code read in decimal: 0x2C is 44, four parts of four
    // sub-parts. Input 3 thus makes 1 + 4 + 16 = 21 records, and the other three inputs bring the
    // list to 24.
    Connect("chassis 1x4\n"
            "card slot=1 type=input ports=4\n"
            "input 3 status=0x2C0000 gpmd=1\n"
            "feature 848 0\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());

    std::vector<int> expected{1, 2};
    std::vector<int> split = FourByFour(3);
    expected.insert(expected.end(), split.begin(), split.end());
    expected.push_back(4);
    ASSERT_EQ(expected, PortNumbers(*inputs));
    EXPECT_EQ(0xB0003, inputs->GetPortNumber(4));
    EXPECT_EQ(0x2C0003, inputs->GetPortNumber(22));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i, inputs->GetPortId(i));
    // The port and its parts have four children each; the sub-parts none.
    EXPECT_EQ(4, inputs->GetPortKind(2));
    // The port is at index 2 and a part with its four sub-parts takes five records, so the parts
    // stand at 3, 8, 13 and 18.
    for (int part : {3, 8, 13, 18}) {
        EXPECT_EQ(4, inputs->GetPortKind(part));
        EXPECT_EQ(1, inputs->GetPortLevel(part));
        EXPECT_EQ(0, inputs->GetPortKind(part + 1));
        EXPECT_EQ(2, inputs->GetPortLevel(part + 1));
    }
    // Both indices count from zero: record 21 is the third sub-part of the fourth part, hence 3
    // and 2.
    EXPECT_EQ(3, inputs->GetSubPortIndex(21));     // the sub-part at 3.4.3 keeps its part index
    EXPECT_EQ(2, inputs->GetSubSubPortIndex(21));
    // A part keeps the sub-part index the part before it left: 3.2 carries 3.
    EXPECT_EQ(0, inputs->GetSubSubPortIndex(3));
    EXPECT_EQ(3, inputs->GetSubSubPortIndex(8));
    EXPECT_EQ(L"HDMI Port3", Text(inputs->GetPortName(2)));
    EXPECT_EQ(L"HDMI Port3.2", Text(inputs->GetPortName(8)));
    EXPECT_EQ(L"HDMI Port3.4.3", Text(inputs->GetPortName(21)));
    EXPECT_EQ(6, inputs->GetRawCardType(21));

    // Feature 848 is asked at the split port only; no port text then.
    EXPECT_EQ(std::vector<std::string>{"<3X,GFNS,848>"}, Requests("GFNS"));
    EXPECT_TRUE(Requests("GPTX").empty());
    EXPECT_EQ((std::vector<std::string>{"<3.1X,GPMD>", "<3.2X,GPMD>", "<3.3X,GPMD>", "<3.4X,GPMD>"}),
              Requests("GPMD"));
    EXPECT_EQ(1, CurrentSourceNumber.load());
    // The summary counts the inputs of the device, 4, and not the 24 records made from them.
    EXPECT_EQ(4, GetGlobalManager()->m_DeviceSummary[0]);
}

// The device summary holds the counts the status list starts with, also
// when the reply carries fewer statuses than it counts.
TEST_F(PortReadout, DeviceSummaryTakesTheCountsOfTheReply)
{
    Connect("chassis 1x4\n"
            "card slot=1 type=input ports=4\n");
    // In this reply 6 and 3 are the counts and the two values after them the statuses. Records
    // come from the statuses present, so the list has two entries although the summary says six.
    m_device->Misbehave("GCMG", Misbehaviour().Reply("<GCMG,6,3,1,1>"), 1);
    ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
    EXPECT_EQ(6, GetGlobalManager()->m_DeviceSummary[0]);
    EXPECT_EQ(3, GetGlobalManager()->m_DeviceSummary[1]);
    EXPECT_EQ(2, GetInputManager()->GetCount());
}

// The sub-part test: an odd port skips its remaining parts after a failed
// "GPMD"; an even one only the failing part; "GPMD" 0 keeps the part whole.
TEST_F(PortReadout, SubPartTestCases)
{
    // nextId shows how many ids the input used up. In the first row three parts are dropped after
    // the failed "GPMD", yet the next record gets id 5 and not 2: the ids of the skipped parts
    // stay reserved.
    struct Row {
        const char* input;
        std::vector<int> numbers;  // of the split input's records
        std::vector<int> kinds;
        int nextId;                // id of the record after them
    };
    const Row rows[] = {
        {"input 1 status=0x2C0000 gpmd=1 gpmd.1=fail", {1, 0x10001}, {4, 0}, 5},
        {"input 1 status=0x2C0000 gpmd=1 gpmd.2=0",
         {1, 0x10001, 0xB0001, 0xC0001, 0xD0001, 0xE0001, 0x20001, 0x30001, 0x1F0001, 0x200001, 0x210001, 0x220001,
          0x40001, 0x290001, 0x2A0001, 0x2B0001, 0x2C0001},
         {4, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0},
         17},
        {"input 2 status=0x2C0000 gpmd=0 gpmd.3=1",
         {2, 0x10002, 0x20002, 0x30002, 0x1F0002, 0x200002, 0x210002, 0x220002, 0x40002},
         {4, 0, 0, 4, 0, 0, 0, 0, 0},
         9},
        {"input 2 status=0x2C0000 gpmd=1 gpmd.2=fail",
         {2, 0x10002, 0xB0002, 0xC0002, 0xD0002, 0xE0002, 0x20002, 0x30002, 0x1F0002, 0x200002, 0x210002, 0x220002,
          0x40002, 0x290002, 0x2A0002, 0x2B0002, 0x2C0002},
         {4, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0},
         17},
        {"input 1 status=0x20000", {1, 0x10001, 0x20001}, {2, 0, 0}, 3},
        {"input 1 status=0x30000", {1, 0x10001, 0x20001, 0x30001}, {3, 0, 0, 0}, 4},
        {"input 1 status=0x160000", {1, 0x10001, 0xB0001, 0xC0001, 0x20001, 0x150001, 0x160001},
         {2, 2, 0, 0, 2, 0, 0}, 7},
        // A code above 255 makes no parts: the port stands alone.
        {"input 1 status=0x1010000", {1}, {0}, 1},
        {"input 1 status=0xFFFF0000", {1}, {0}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        // Three ports leave at least one record behind the tested input, be it input 1 or 2, so
        // that nextId can be checked.
        Connect(std::string("chassis 1x2\ncard slot=1 type=input ports=3\nfeature 848 0\n") + row.input + "\n");
        CInputManager* inputs = GetInputManager();
        ASSERT_EQ(1, inputs->ReadWallInputs());
        std::vector<int> numbers = PortNumbers(*inputs);
        std::vector<int> kinds = Kinds(*inputs);
        // Character 6 is the digit after "input ". For input 2, the unsplit input 1 comes first
        // with index 0 and id 0, so the expected positions and ids both shift by one.
        int first = row.input[6] == '1' ? 0 : 1;  // input 2: after input 1
        ASSERT_GE(numbers.size(), first + row.numbers.size());
        EXPECT_EQ(row.numbers, std::vector<int>(numbers.begin() + first, numbers.begin() + first + row.numbers.size()));
        EXPECT_EQ(row.kinds, std::vector<int>(kinds.begin() + first, kinds.begin() + first + row.kinds.size()));
        EXPECT_EQ(first + row.nextId, inputs->GetPortId(first + static_cast<int>(row.numbers.size())));
        // The test framework runs SetUp before the body and TearDown after it. The reversed pair
        // here restarts the fixture for the next row and keeps those calls balanced.
        TearDown();
        SetUp();
    }
}

// The largest split code, 255, makes 25 parts of 5 sub-parts, the last
// sub-part numbered 255 in the byte that marks a part.
TEST_F(PortReadout, TheLargestSplitCodeMakesEveryPartAndSubPart)
{
    // 0xFF is 255, read as 25 parts of 5 sub-parts, so the input makes 1 + 25 * 6 = 151 records.
    Connect("chassis 1x2\ncard slot=1 type=input ports=1\nfeature 848 0\ninput 1 status=0xFF0000\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    std::vector<int> expected{1};
    for (int j = 1; j <= 25; ++j) {
        expected.push_back(1 | (j << 16));
        // Numbers repeat at this size: sub-part 1.1 and part 11 both put 11 above the port. A
        // number alone does not tell a part from a sub-part, so the order of the list matters in
        // the comparison.
        for (int k = 1; k <= 5; ++k)
            expected.push_back(1 | ((j * 10 + k) << 16));
    }
    std::vector<int> numbers = PortNumbers(*inputs);
    ASSERT_GE(numbers.size(), expected.size());
    EXPECT_EQ(expected, std::vector<int>(numbers.begin(), numbers.begin() + expected.size()));
    EXPECT_EQ(25, inputs->GetPortKind(0));
}

// With feature 848 a split status gives the whole port when the port text
// says 0 first; otherwise the split stands.
TEST_F(PortReadout, PortTextCanUndoTheSplit)
{
    struct Row {
        const char* text;
        int records;
    };
    // The text has to be two values with 0 first: "0,1" leaves one record, while "0,1,2" and a
    // lone "0" keep the port and its two parts, three records.
    const Row rows[] = {{"0,1", 1}, {"1,0", 3}, {"0,1,2", 3}, {"0", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Connect(std::string("chassis 1x1\ncard slot=1 type=input ports=1 status=0x20000 text=") + row.text +
                "\nfeature 848 1\n");
        CInputManager* inputs = GetInputManager();
        ASSERT_EQ(1, inputs->ReadWallInputs());
        EXPECT_EQ(row.records, inputs->GetCount());
        EXPECT_EQ(std::vector<std::string>{"<1X,GPTX>"}, Requests("GPTX"));
        TearDown();
        SetUp();
    }
}

TEST_F(PortReadout, StatusesCropAndCardTypes)
{
    Connect("chassis 1x1\n"
            "card slot=1 type=input ports=5\n"
            "input 1 cardtype=8\n"
            "input 2 status=2\n"
            "input 3 status=0\n"
            "input 4 status=7\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    // Statuses 0 and 7 make no record. Ids close up over such inputs, so port 5 gets id 2, unlike
    // the skipped parts of a split port, whose ids stay reserved.
    EXPECT_EQ((std::vector<int>{1, 2, 5}), PortNumbers(*inputs));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Ids(*inputs));
    EXPECT_EQ(1, inputs->GetCropEnabled(0));
    // Status 2 still gives a record, but one without the crop flag.
    EXPECT_EQ(0, inputs->GetCropEnabled(1));
    EXPECT_EQ(8, inputs->GetCardType(0));
    EXPECT_EQ(L"DVI_D Port1", Text(inputs->GetPortName(0)));
    // Port 5 has no line of its own in the description, so its record shows what the list read
    // presets: -1 as preview channel, and signal type 8 with a zero width until the details are
    // read.
    tagBasePort record = inputs->GetPortRecord(2);
    EXPECT_EQ(-1, record.previewChannel);
    EXPECT_EQ(8, record.signalType);
    EXPECT_EQ(1, record.reserved980);
    EXPECT_EQ(255, record.timing.reserved3);
    EXPECT_EQ(0, record.timing.hActive);
}

TEST_F(PortReadout, FourKRuleAndNames)
{
    struct Row {
        const char* input;
        int cardType;        // of the port record after the rule
        int partCardType;    // of its part 2, when split
        const wchar_t* name;
        const wchar_t* partName;
    };
    // For card type 254 the low byte of gpm3 decides: 539 is 2 * 256 + 27 and gives 9 just as 27
    // does. A 38 goes through the rule when split; with gpm3 at 7 the port stays 38 while its part
    // becomes 22.
    const Row rows[] = {
        {"cardtype=254 gpm3=27", 9, 0, L"DP4K60Port2", nullptr},
        {"cardtype=254 gpm3=539", 9, 0, L"DP4K60Port2", nullptr},
        {"cardtype=254 gpm3=38", 22, 0, L"HDMI4K60Port2", nullptr},
        {"cardtype=254 gpm3=27 status=0x20000", 9, 9, L"DP4K60Port2", L"DP4K60Port2.2"},
        {"cardtype=38 gpm3=25", 38, 0, L"HDMI4K60 Port2", nullptr},  // a plain 38 is not remapped
        {"cardtype=38 gpm3=25 status=0x20000", 9, 9, L"DP4K60Port2", L"DP4K60Port2.2"},
        {"cardtype=38 gpm3=26 status=0x20000", 22, 22, L"HDMI4K60Port2", L"HDMI4K60Port2.2"},
        {"cardtype=38 gpm3=7 status=0x20000", 38, 22, L"HDMI4K60 Port2", L"HDMI4K60Port2.2"},
        {"cardtype=6", 6, 0, L"HDMI Port2", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        Connect(std::string("chassis 1x1\ncard slot=1 type=input ports=2\nfeature 848 0\ninput 2 ") + row.input + "\n");
        CInputManager* inputs = GetInputManager();
        ASSERT_EQ(1, inputs->ReadWallInputs());
        EXPECT_EQ(row.cardType, inputs->GetCardType(1));
        EXPECT_EQ(row.name, Text(inputs->GetPortName(1)));
        if (row.partName) {
            // The records are port 1, port 2, part 2.1 and part 2.2, so index 1 is the port and
            // index 3 its second part. Rows without a split have a null partName because they have
            // no record 3.
            EXPECT_EQ(row.partCardType, inputs->GetCardType(3));
            EXPECT_EQ(row.partName, Text(inputs->GetPortName(3)));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PortReadout, StoredNamesNeedTheirCardType)
{
    StoreInputName(0, L"Camera(Port1)", L"6");
    StoreInputName(1, L"Desk(Port2)", L"9");
    // An empty type matches no card type here, so port 3 falls back to its default name although a
    // name is stored.
    StoreInputName(2, L"Stage(Port3)", L"");
    Connect("chassis 1x1\n"
            "card slot=1 type=input ports=3\n"
            "input 2 cardtype=254 gpm3=38\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    EXPECT_EQ(L"Camera(Port1)", Text(inputs->GetPortName(0)));
    EXPECT_EQ(L"HDMI4K60Port2", Text(inputs->GetPortName(1)));  // stored for 9, now 22 ("16")
    EXPECT_EQ(L"HDMI Port3", Text(inputs->GetPortName(2)));

    // With the type now 22 in hexadecimal, a second read takes the stored name: names are looked
    // up again on a read and not carried over from the old list.
    StoreInputName(1, L"Desk(Port2)", L"16");
    ASSERT_EQ(1, inputs->ReadWallInputs());
    EXPECT_EQ(L"Desk(Port2)", Text(inputs->GetPortName(1)));
}

TEST_F(PortReadout, WallOutputs)
{
    {
        CSysConfManager file;
        file.SetFilePath(GetPortNameFilePath());
        file.SetOutPortName(0, L"Left screen");
        file.SetOutPortName(1, L"Right screen");
    }
    Connect("chassis 1x2\n"
            "card slot=1 type=input ports=1\n"
            "card slot=2 type=output ports=4\n"
            "output 1 function=2 rates=3 rotation=1,90\n"
            "output 2 function=6\n"
            "output 3 status=2 cardtype=8\n"
            "output 4 status=0\n"
            "feature 816 1 at=3Y\n");
    // The wall input read fills the output list as well, so the output manager needs no read of
    // its own before the checks.
    ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
    COutputManager* outputs = GetOutputManager();
    ASSERT_EQ(3, outputs->GetCount());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), PortNumbers(*outputs));  // status 2 keeps the low bits only
    EXPECT_EQ(L"Left screen", Text(outputs->GetPortName(0)));
    // Function 6 wins over the names file: key 1 holds "Right screen", but the output is named by
    // its function and number.
    EXPECT_EQ(L"Corrected output channel2", Text(outputs->GetPortName(1)));
    EXPECT_EQ(L"Output3", Text(outputs->GetPortName(2)));
    // Output 3 has status 2, so it is listed but marked -1; output 4 has status 0 and gets no
    // record.
    EXPECT_EQ((std::vector<int>{1, 1, -1}),
              (std::vector<int>{outputs->GetOutputUsable(0), outputs->GetOutputUsable(1), outputs->GetOutputUsable(2)}));
    EXPECT_EQ(6, outputs->GetOutputFunction(1));
    EXPECT_EQ(3, outputs->GetOutputType(0));
    EXPECT_EQ(90, outputs->GetRotation(0));
    EXPECT_EQ(1, outputs->GetPortRecord(0).rotationMode);
    EXPECT_EQ(0, outputs->GetRotation(1));
    EXPECT_EQ(8, outputs->GetCardType(2));
    EXPECT_EQ((std::vector<int>{0, 0, 1}),
              (std::vector<int>{outputs->GetSupports816(0), outputs->GetSupports816(1), outputs->GetSupports816(2)}));
    EXPECT_EQ(-1, outputs->GetWallIndex(0));
    // Rotation is asked for output 1, whose function is 2, and not for the other two. The function
    // itself is asked for the three listed outputs, but not for output 4, which has no record.
    EXPECT_EQ(std::vector<std::string>{"<1Y,RRTN>"}, Requests("RRTN"));
    EXPECT_EQ((std::vector<std::string>{"<GOFN,1>", "<GOFN,2>", "<GOFN,3>"}), Requests("GOFN"));
}

TEST_F(PortReadout, OutputGroups)
{
    struct Row {
        const char* statuses;  // of outputs 1 to 8
        std::vector<int> firstOutputs;
    };
    // Outputs are taken in fours, 1 to 4 and 5 to 8. A single status of 1 is enough to make a
    // group of the whole four, while a status of 2 does not count, as the last row shows.
    const Row rows[] = {
        {"0,0,0,1,0,0,0,0", {1}},
        {"0,0,0,0,2,2,0,1", {5}},
        {"1,0,0,0,1,0,0,0", {1, 5}},
        {"2,2,2,2,0,0,0,0", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statuses);
        std::string description = "chassis 1x2\ncard slot=1 type=input ports=1\ncard slot=2 type=output ports=8\n";
        std::string statuses = row.statuses;
        // The statuses are single digits with commas between them, so output n stands at position
        // (n - 1) * 2: output 5 is at 8.
        for (int output = 1; output <= 8; ++output)
            description += "output " + std::to_string(output) + " status=" + statuses.substr((output - 1) * 2, 1) + "\n";
        Connect(description);
        ASSERT_EQ(1, GetInputManager()->ReadFromDevice());
        std::vector<tagOutputGroup> groups = m_host.GetOutputGroups();
        ASSERT_EQ(row.firstOutputs.size(), groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            // The index counts the groups made and not the fours looked at: in the second row the
            // group of outputs 5 to 8 has index 0.
            EXPECT_EQ(static_cast<int>(i), groups[i].index);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(row.firstOutputs[i] + k, groups[i].outputs[k]);
            EXPECT_EQ(0, groups[i].flag);
        }
        EXPECT_EQ(1, m_host.sourceTreeFills);
        EXPECT_EQ(1, m_host.outputTreeFills);
        // The restart below keeps the same host object, so without this reset the counts would
        // carry into the next row and fail its checks for 1.
        m_host.sourceTreeFills = m_host.outputTreeFills = 0;
        TearDown();
        SetUp();
    }
}

// Without a second "GCMG" the first pass stands: one group per four outputs,
// numbered from the port number of each fourth output.
TEST_F(PortReadout, FirstPassOfTheOutputGroups)
{
    Connect("chassis 1x2\ncard slot=1 type=input ports=1\ncard slot=2 type=output ports=9\noutput 1 status=0\n");
    m_device->Misbehave("GCMG", Misbehaviour().Error(3), 1);
    ASSERT_EQ(0, GetInputManager()->ReadFromDevice());  // the first GCMG fails: nothing done
    EXPECT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Input cards/ports initialization error! Ports isolated!", std::wstring(m_boxes.Boxes()[0].text));
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), m_boxes.Boxes()[0].type & MB_ICONMASK);
    EXPECT_EQ(0, m_host.sourceTreeFills);

    // The wall read-out's "GCMG" goes through; the group pass's fails.
    m_device->Misbehave("GCMG", Misbehaviour().Delay(0), 1);
    // Misbehaviours for a command are used up in the order given: the zero delay above takes the
    // first "GCMG", and this error meets the second.
    m_device->Misbehave("GCMG", Misbehaviour().Error(3), 1);
    ASSERT_EQ(1, GetInputManager()->ReadFromDevice());
    std::vector<tagOutputGroup> groups = m_host.GetOutputGroups();
    ASSERT_EQ(2u, groups.size());  // 8 outputs (2 to 9): two groups
    // The fourth listed output is number 5, so the first group runs from 2 to 5; the eighth is
    // number 9, which gives 6 to 9.
    EXPECT_EQ(2, groups[0].outputs[0]);
    EXPECT_EQ(5, groups[0].outputs[3]);
    EXPECT_EQ(6, groups[1].outputs[0]);
}

TEST_F(PortReadout, FailedStatusListTouchesNothing)
{
    Connect("chassis 1x1\ncard slot=1 type=input ports=2\n");
    // The default lists serve as markers: had the read cleared either one before it had a valid
    // reply, the counts of 24 and 40 below would differ.
    GetInputManager()->CreateDefaultPorts();
    GetOutputManager()->CreateDefaultPorts();
    m_device->Misbehave("GCMG", Misbehaviour().NoReply(), 1);
    EXPECT_EQ(0, GetInputManager()->ReadWallInputs());
    EXPECT_EQ(24, GetInputManager()->GetCount());
    EXPECT_EQ(40, GetOutputManager()->GetCount());
    // Other boxes may have come up before this one, so the check takes the last.
    ASSERT_GE(m_boxes.Count(), 1u);
    EXPECT_EQ(L"Input cards/ports initialization error! Ports isolated!", std::wstring(m_boxes.Boxes().back().text));
}

TEST_F(PortReadout, PortDetails)
{
    Connect("chassis 1x1\n"
            "card slot=1 type=input ports=3\n"
            "input 1 mode3=6 backup=2,5,6,7 timing=1280x720@50\n"
            "input 2 mode3=9 backup=1,5,6,7 ip=rtsp://10.0.0.5/live\n"
            "input 3 mode3=8\n"
            "feature 513 1 at=1X\n");
    m_device->Modify([](emulator::DeviceState& state) {
        state.inputs[0].logo.enabled = 1;
        state.inputs[0].logo.x = 40;
    });
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    // The first two ports use up the two zero delays, so the error that follows meets the third
    // port.
    m_device->Misbehave("RPM3", Misbehaviour().Delay(0), 2);
    m_device->Misbehave("RPM3", Misbehaviour().Error(1), 1);  // the third port's
    // Drops the requests of the list read, so that the counts below belong to ReadPortDetails
    // alone.
    m_device->ClearLog();
    ASSERT_EQ(1, inputs->ReadPortDetails());

    EXPECT_EQ(6, inputs->GetSignalType(0));
    int h = 0, v = 0, r = 0;
    inputs->GetSignalResolution(0, &h, &v, &r);
    EXPECT_EQ((std::vector<int>{1280, 720, 50}), (std::vector<int>{h, v, r}));
    EXPECT_EQ((std::vector<int>{2, 5, 6, 7}),
              (std::vector<int>{inputs->GetSwitchSetting1(0), inputs->GetSwitchSetting2(0), inputs->GetSwitchSetting3(0),
                                inputs->GetSwitchSetting4(0)}));
    // A first value other than 2: no switch settings.
    EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}),
              (std::vector<int>{inputs->GetSwitchSetting1(1), inputs->GetSwitchSetting2(1), inputs->GetSwitchSetting3(1),
                                inputs->GetSwitchSetting4(1)}));
    EXPECT_EQ(L"rtsp://10.0.0.5/live", std::wstring(inputs->GetIpInputUrl(1)));
    EXPECT_TRUE(inputs->GetIpInputUrl(0).IsEmpty());
    // Feature 513 is given at 1X alone, so the logo is asked for once. In the logo array, element
    // 0 is the enabled flag and element 2 the x position set above.
    EXPECT_EQ(1, inputs->GetLogoSupported(0));
    ASSERT_NE(nullptr, inputs->GetInputLogoInfo(0));
    EXPECT_EQ(1, inputs->GetInputLogoInfo(0)[0]);
    EXPECT_EQ(0, inputs->GetLogoSupported(1));
    EXPECT_EQ(40, inputs->GetInputLogoInfo(0)[2]);
    EXPECT_EQ(1u, Requests("GLGP").size());
    // The failed "RPM3" gives 255 and skips the port's other reads.
    EXPECT_EQ(255, inputs->GetSignalType(2));
    EXPECT_EQ(2u, Requests("GETR").size());
    // The 0 and the -1 of input 2 differ: -1 stands for a reply that held no switch settings, 0
    // for a port that was not asked.
    EXPECT_EQ(0, inputs->GetSwitchSetting1(2));  // not read: as the list left it
}

TEST_F(PortReadout, DroppedLinkEndsTheDetails)
{
    Connect("chassis 1x1\ncard slot=1 type=input ports=3\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    // A port sends "RBKP" before "RIIP", so a link lost here must leave no "RIIP" in the log. A
    // lost link ends the whole read with 0, whereas an error on "RPM3" gives up just that port.
    m_device->Misbehave("RBKP", Misbehaviour().DropConnection(), 1);
    EXPECT_EQ(0, inputs->ReadPortDetails());
    EXPECT_EQ(0, LinkState.load());
    EXPECT_TRUE(Requests("RIIP").empty());

    // ReadFromDevice stops there too: no trees, no groups.
    m_host.sourceTreeFills = 0;
    // The drop left the link down, so it has to be opened again before the next read. The second
    // drop comes at "GETR", which belongs to the details.
    ASSERT_TRUE(GetCommunicateCore()->ConnectNetwork(CString(testsupport::OwnLoopbackAddress().c_str()), false));
    m_device->Misbehave("GETR", Misbehaviour().DropConnection(), 1);
    EXPECT_EQ(0, inputs->ReadFromDevice());
    EXPECT_EQ(0, m_host.sourceTreeFills);
}

TEST_F(PortReadout, RefreshPortTiming)
{
    Connect("chassis 1x1\ncard slot=1 type=input ports=2\ninput 2 mode3=22 timing=3840x2160@30\n");
    CInputManager* inputs = GetInputManager();
    ASSERT_EQ(1, inputs->ReadWallInputs());
    // With two records the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(0, inputs->RefreshPortTiming(2));
    EXPECT_EQ(0, inputs->RefreshPortTiming(-1));
    EXPECT_EQ(1, inputs->RefreshPortTiming(1));
    EXPECT_EQ(22, inputs->GetSignalType(1));
    int h = 0, v = 0, r = 0;
    inputs->GetSignalResolution(1, &h, &v, &r);
    EXPECT_EQ(3840, h);
    m_device->Misbehave("RPM3", Misbehaviour().Error(1), 1);
    m_device->Misbehave("GETR", Misbehaviour().Error(1), 1);
    // An error reply is not a failure for the caller: the result stays 1, but the earlier 22 and
    // 3840 are overwritten with 255 and 0, so no stale timing remains.
    EXPECT_EQ(1, inputs->RefreshPortTiming(1));
    EXPECT_EQ(255, inputs->GetSignalType(1));
    inputs->GetSignalResolution(1, &h, &v, &r);
    EXPECT_EQ(0, h);
    EXPECT_EQ(1, inputs->RefreshPortDetails());
    // One fill in all: the RefreshPortTiming calls above leave the tree alone, and
    // RefreshPortDetails refills it once.
    EXPECT_EQ(1, m_host.sourceTreeFills);
}

TEST_F(PortReadout, MatrixLists)
{
    Connect("chassis 1x2\n"
            "card slot=1 type=input ports=4\n"
            "card slot=2 type=output ports=3\n"
            "input 2 matrix=2 cardtype=254 gpm3=27\n"
            "input 3 matrix=0x20000\n"
            "input 4 matrix=0\n"
            "output 2 matrix=2\n"
            "output 3 matrix=0\n");
    CInputManager* matrix = GetMatrixInputManager();
    ASSERT_EQ(1, matrix->ReadMatrixPortList());
    // Both matrix=2 and matrix=0x20000 make a dual input, a parent with two parts. They differ in
    // the lettered flag checked below, 1 for input 2 and 0 for input 3. Input 4 with 0 is left
    // out.
    EXPECT_EQ((std::vector<int>{1, 2, 0x10002, 0x20002, 3, 0x10003, 0x20003}), PortNumbers(*matrix));
    EXPECT_EQ((std::vector<int>{0, 2, 0, 0, 2, 0, 0}), Kinds(*matrix));
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 0, 0, 0}),
              (std::vector<int>{matrix->GetLetteredFlag(0), matrix->GetLetteredFlag(1), matrix->GetLetteredFlag(2),
                                matrix->GetLetteredFlag(3), matrix->GetLetteredFlag(4), matrix->GetLetteredFlag(5),
                                matrix->GetLetteredFlag(6)}));
    // Part indices count from one in the matrix list, unlike the wall list, where the fourth part
    // has index 3.
    EXPECT_EQ(1, matrix->GetSubPortIndex(2));
    EXPECT_EQ(2, matrix->GetSubPortIndex(3));
    EXPECT_EQ(1, matrix->GetPortLevel(2));
    // The 4K rule turns 254 with gpm3 27 into 9 for the parent and its parts alike, and the names
    // below follow from that.
    EXPECT_EQ(9, matrix->GetCardType(1));
    EXPECT_EQ(9, matrix->GetCardType(3));
    EXPECT_EQ(L"DP4K60Port2", Text(matrix->GetPortName(1)));
    EXPECT_EQ(L"DP4K60Port2.1", Text(matrix->GetPortName(2)));
    EXPECT_EQ(L"DP4K60Port2.2", Text(matrix->GetPortName(3)));
    EXPECT_EQ(L"HDMI Port3.2", Text(matrix->GetPortName(6)));
    tagBasePort plain = matrix->GetPortRecord(0);
    EXPECT_EQ(0, plain.previewChannel);  // the matrix presets no preview channel or crop flag
    EXPECT_EQ(0, plain.cropFlag);
    EXPECT_EQ(6, plain.rawCardType);     // plain inputs as on the wall; dual inputs keep no raw type
    EXPECT_EQ(0, matrix->GetRawCardType(1));
    EXPECT_TRUE(Requests("GPTX").empty());

    COutputManager* outputs = GetMatrixOutputManager();
    // ReadMatrixPortList has filled this list too. Output 3 with status 0 gets no record, which
    // leaves two.
    ASSERT_EQ(2, outputs->GetCount());
    EXPECT_EQ(1, outputs->GetPortNumber(0));
    // For status 2 the matrix list keeps 0xFF above the port number, where the wall list keeps the
    // low bits alone.
    EXPECT_EQ(0xFF0002, outputs->GetPortNumber(1));
    EXPECT_EQ(-1, outputs->GetRoutedInput(1));
    EXPECT_EQ(L"Output2", Text(outputs->GetPortName(1)));
    EXPECT_EQ(1, outputs->GetPortId(1));
}

TEST_F(PortReadout, MatrixDetails)
{
    Connect("chassis 1x1\n"
            "card slot=1 type=input ports=3\n"
            "input 1 mode3=6\n"
            "input 2 matrix=0x20000 mode3=8\n"
            "input 3 mode3=9\n"
            "feature 832 1 at=1X\n"
            "feature 832 2 at=2.1X\n");
    CInputManager* matrix = GetMatrixInputManager();
    m_device->Misbehave("RPM3", Misbehaviour().Delay(0), 2);
    m_device->Misbehave("RPM3", Misbehaviour().Error(1), 1);  // the part at 2.1 skips its key 2.1 only
    // The signal requests go out in record order, so the third is the one for 2.1 and gives 255.
    // Part 2.2 then reads 8, the mode of its input.
    ASSERT_EQ(1, matrix->ReadMatrixInputs());
    // Records: 1, 2, 2.1, 2.2, 3.
    EXPECT_EQ((std::vector<int>{6, 8, 255, 8, 9}),
              (std::vector<int>{matrix->GetSignalType(0), matrix->GetSignalType(1), matrix->GetSignalType(2),
                                matrix->GetSignalType(3), matrix->GetSignalType(4)}));
    EXPECT_EQ(0, matrix->GetAudioVolume(0));
    EXPECT_EQ(-1, matrix->GetAudioVolume(1));
    // Feature 832 is described at 1X and 2.1X, so the records of inputs 2 and 3 read 0.
    EXPECT_EQ(1, matrix->GetVideoAttribute(0));
    EXPECT_EQ(0, matrix->GetVideoAttribute(1));
    EXPECT_EQ(0, matrix->GetVideoAttribute(4));
    EXPECT_EQ(CurrentSourceNumber.load(), 1);

    // A default list: the split source's parent reads nothing.
    matrix->RemoveAllPorts();
    // The list is emptied first, so that index 11 below is a position in the default list and not
    // behind the records read above.
    matrix->CreateDefaultMatrixPorts();
    m_device->ClearLog();
    EXPECT_EQ(1, matrix->ReadMatrixPortDetails());
    // The 0 shows that no signal type was asked for: a failed request would have left 255.
    EXPECT_EQ(0, matrix->GetSignalType(11));
}

} // namespace
