// Tests of the port managers without a processor: the four default lists,
// the fixed answers of every getter outside the list (and setters that then
// change nothing), name and address limits, the shown and leaf numbering,
// copies without an attribute, routing fields and display areas.
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "tests/device/device_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using devicetest::DeviceTest;
using devicetest::Text;

namespace {

// None of these tests connects to a device, so the lists hold just what the default builders and
// the setters put there.
class PortManager : public DeviceTest {};

// Every record's bytes, to show that nothing changed.
std::vector<tagBasePort> Snapshot(CInputManager& manager)
{
    // Works for output managers as well, since they are passed as CInputManager. The records are
    // copied by value, so later changes to the list do not reach the snapshot.
    std::vector<tagBasePort> records;
    for (int i = 0; i < manager.GetCount(); ++i)
        records.push_back(manager.GetPortRecord(i));
    return records;
}

// The sizes are compared first because memcmp reads a.size() records from both sides; the empty
// case is answered separately since data() may then be null. Comparing bytes also covers fields
// that no getter in the test reads.
bool SameRecords(const std::vector<tagBasePort>& a, const std::vector<tagBasePort>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tagBasePort)) == 0);
}

TEST_F(PortManager, DefaultWallInputs)
{
    CInputManager* inputs = GetInputManager();
    // Any value other than 1 would do: it shows below that building the list sets the number back
    // to 1.
    CurrentSourceNumber = 99;
    inputs->CreateDefaultPorts();
    // Twenty sources plus the four parts of source 12, which stand directly after it at indexes 12
    // to 15.
    ASSERT_EQ(24, inputs->GetCount());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i, inputs->GetPortId(i));
    EXPECT_EQ(1, CurrentSourceNumber.load());

    EXPECT_EQ(12, inputs->GetPortNumber(11));
    EXPECT_EQ(0x40000, inputs->GetPortKind(11));
    EXPECT_EQ(L"Signal Source12", Text(inputs->GetPortName(11)));
    for (int j = 1; j <= 4; ++j) {
        int index = 11 + j;
        // The source number is in the low 16 bits and the part number above them: part 2 of source
        // 12 is 0x2000C.
        EXPECT_EQ(0xC | (j << 16), inputs->GetPortNumber(index));
        EXPECT_EQ(0x40000 + j, inputs->GetPortKind(index));
        EXPECT_EQ(L"Signal Source12." + std::to_wstring(j), Text(inputs->GetPortName(index)));
        EXPECT_EQ(1, inputs->GetPortLevel(index));
        // Part indexes count from 0, while the part numbers in the name and the port number count
        // from 1.
        EXPECT_EQ(j - 1, inputs->GetSubPortIndex(index));
    }
    // Source 13 follows the parts; signal types repeat every fifteen and
    // timings walk the standard rows 7 to 17.
    EXPECT_EQ(13, inputs->GetPortNumber(16));
    EXPECT_EQ(L"Signal Source20", Text(inputs->GetPortName(23)));
    EXPECT_EQ(0, inputs->GetSignalType(0));
    // Index 7 is source 8. Beyond index 15 the four parts shift the relation, so index 18 is
    // source 18 + 1 - 4 = 15.
    EXPECT_EQ(22, inputs->GetSignalType(7));
    EXPECT_EQ(255, inputs->GetSignalType(18));  // source 15
    EXPECT_EQ(33, inputs->GetSignalType(14));   // a part of source 12 keeps its type
    EXPECT_EQ(0, inputs->GetSignalType(19));  // source 16: 15 mod 15
    int h = 0, v = 0, r = 0;
    // Source 1 has row 7, so source 11 has row 7 + 10 = 17, the last of the range. The result 1
    // means that the three values were written.
    ASSERT_EQ(1, inputs->GetSignalResolution(10, &h, &v, &r));  // source 11: row 17
    EXPECT_EQ(3840, h);
    EXPECT_EQ(2160, v);
    EXPECT_EQ(30, r);
    EXPECT_EQ(1280, inputs->GetPortTiming(0).hActive);
}

TEST_F(PortManager, DefaultMatrixInputs)
{
    CInputManager* matrix = GetMatrixInputManager();
    matrix->CreateDefaultMatrixPorts();
    ASSERT_EQ(24, matrix->GetCount());
    // Sources 1, 6, 11 and 16 are kind 1; source 12 is split with parts that
    // keep port number 12 and part index 0.
    EXPECT_EQ(1, matrix->GetPortKind(0));
    EXPECT_EQ(1, matrix->GetPortKind(5));
    EXPECT_EQ(1, matrix->GetPortKind(10));
    EXPECT_EQ(0x40000, matrix->GetPortKind(11));
    EXPECT_EQ(1, matrix->GetPortKind(19));  // source 16
    EXPECT_EQ(0, matrix->GetPortKind(1));
    // Wall parts carry their part number in the port number; these four share the number 12, so
    // the kind is what tells them apart.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(12, matrix->GetPortNumber(11 + j));
        EXPECT_EQ(0, matrix->GetSubPortIndex(11 + j));
        EXPECT_EQ(0x40000 + j, matrix->GetPortKind(11 + j));
    }
    EXPECT_EQ(23, matrix->GetPortId(23));
}

TEST_F(PortManager, DefaultOutputs)
{
    // The inputs have to exist before the matrix outputs are built, because the default routing is
    // taken from the input list.
    GetInputManager()->CreateDefaultPorts();
    COutputManager* wall = GetOutputManager();
    wall->CreateDefaultPorts();
    ASSERT_EQ(40, wall->GetCount());
    EXPECT_EQ(39, wall->GetPortId(39));
    EXPECT_EQ(40, wall->GetPortNumber(39));
    // -1 means that the output has no place on a wall yet.
    EXPECT_EQ(-1, wall->GetWallIndex(0));
    EXPECT_EQ(L"Output40", Text(wall->GetPortName(39)));

    COutputManager* matrix = GetMatrixOutputManager();
    matrix->CreateDefaultMatrixPorts();
    ASSERT_EQ(20, matrix->GetCount());
    // With 24 inputs available, each of the 20 outputs starts on the input of its own index.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(i, matrix->GetRoutedInput(i));
    // Built again, the list is emptied first.
    matrix->CreateDefaultMatrixPorts();
    EXPECT_EQ(20, matrix->GetCount());

    // The same build with an empty input list routes nothing, so output 0 answers -1 instead of 0.
    GetInputManager()->RemoveAllPorts();
    matrix->CreateDefaultMatrixPorts();
    EXPECT_EQ(-1, matrix->GetRoutedInput(0));
}

// Getters outside the list answer their fixed values; by id, an id no
// record has is out of range too.
TEST_F(PortManager, OutOfRangeGetters)
{
    // The output manager is used because it also offers the getters of the input manager, so one
    // table covers both.
    COutputManager* manager = GetOutputManager();
    manager->CreateDefaultPorts();
    const int count = manager->GetCount();
    // Lambdas without captures convert to plain function pointers, so getters with different
    // optional parameters fit in one table. A further int getter needs just one more row.
    struct Row {
        const char* getter;
        int (*get)(COutputManager&, int);
        int expected;
    };
    // The fallback differs by getter: 255 for the signal type, 3 for the level, 0 for several
    // flags and for the rotation, and -1 for the others. The null pointers passed to
    // GetSignalResolution must not be touched when the index is refused.
    const Row rows[] = {
        {"GetPortId", [](COutputManager& m, int i) { return m.GetPortId(i); }, -1},
        {"GetSwitchSetting1", [](COutputManager& m, int i) { return m.GetSwitchSetting1(i); }, -1},
        {"GetSwitchSetting2", [](COutputManager& m, int i) { return m.GetSwitchSetting2(i); }, -1},
        {"GetSwitchSetting3", [](COutputManager& m, int i) { return m.GetSwitchSetting3(i); }, -1},
        {"GetSwitchSetting4", [](COutputManager& m, int i) { return m.GetSwitchSetting4(i); }, -1},
        {"GetSignalType", [](COutputManager& m, int i) { return m.GetSignalType(i); }, 255},
        {"GetPortNumber", [](COutputManager& m, int i) { return m.GetPortNumber(i); }, -1},
        {"GetPortKind", [](COutputManager& m, int i) { return m.GetPortKind(i); }, -1},
        {"GetCardType", [](COutputManager& m, int i) { return m.GetCardType(i); }, -1},
        {"GetRawCardType", [](COutputManager& m, int i) { return m.GetRawCardType(i); }, -1},
        {"GetAssignedFlag", [](COutputManager& m, int i) { return m.GetAssignedFlag(i); }, 0},
        {"GetWallIndex", [](COutputManager& m, int i) { return m.GetWallIndex(i); }, -1},
        {"GetOutputFunction", [](COutputManager& m, int i) { return m.GetOutputFunction(i); }, 0},
        {"GetLeafIndex", [](COutputManager& m, int i) { return m.GetLeafIndex(i); }, -1},
        {"GetIndexOfLeaf", [](COutputManager& m, int i) { return m.GetIndexOfLeaf(i); }, -1},
        {"GetPortLevel", [](COutputManager& m, int i) { return m.GetPortLevel(i); }, 3},
        {"GetCropEnabled", [](COutputManager& m, int i) { return m.GetCropEnabled(i); }, -1},
        {"GetVideoAttribute", [](COutputManager& m, int i) { return m.GetVideoAttribute(i); }, -1},
        {"GetLogoSupported", [](COutputManager& m, int i) { return m.GetLogoSupported(i); }, 0},
        {"GetRoutedInput", [](COutputManager& m, int i) { return m.GetRoutedInput(i); }, -1},
        {"GetRotation", [](COutputManager& m, int i) { return m.GetRotation(i); }, 0},
        {"GetOutputType", [](COutputManager& m, int i) { return m.GetOutputType(i); }, -1},
        {"GetSupports816", [](COutputManager& m, int i) { return m.GetSupports816(i); }, 0},
        {"GetSignalResolution", [](COutputManager& m, int i) { return m.GetSignalResolution(i, nullptr, nullptr, nullptr); }, 0},
    };
    for (const Row& row : rows) {
        // Tests both edges: -1 is just below the list, and count is the first index past it.
        EXPECT_EQ(row.expected, row.get(*manager, -1)) << row.getter << "(-1)";
        EXPECT_EQ(row.expected, row.get(*manager, count)) << row.getter << "(count)";
    }
    // TRUE makes the first argument an id. The default ids run from 0 to 39, so neither 12345 nor
    // -7 is found.
    EXPECT_EQ(-1, manager->GetPortNumber(12345, TRUE));
    EXPECT_EQ(255, manager->GetSignalType(-7, TRUE));
    EXPECT_EQ(nullptr, manager->GetPortName(count));
    EXPECT_EQ(nullptr, manager->GetPortName(12345, TRUE));
    // Port numbers start at 1, so 0 matches no record.
    EXPECT_EQ(nullptr, manager->GetPortNameByNumber(0));
    EXPECT_EQ(nullptr, manager->GetInputLogoInfo(-1));
    // 999 is a port number here, not an index; the display areas and the preview fields are looked
    // up that way.
    EXPECT_EQ(nullptr, manager->GetDisplayAreas(999));
    EXPECT_EQ(0, manager->GetDisplayAreaCount(999));
    EXPECT_EQ(-1, manager->GetPreviewCard(999));
    EXPECT_EQ(-1, manager->GetPreviewChannel(999));
    EXPECT_TRUE(manager->GetIpInputUrl(count).IsEmpty());

    // The timing and the record are compared as whole blocks of bytes, so a field added to either
    // is covered without a change here.
    tagTiming zeroTiming{};
    tagTiming timing = manager->GetPortTiming(count);
    EXPECT_EQ(0, std::memcmp(&zeroTiming, &timing, sizeof timing));
    RECT rect = manager->GetPortRect(-1);
    // The OR of the four edges is 0 only if each of them is 0.
    EXPECT_EQ(0, rect.left | rect.top | rect.right | rect.bottom);
    tagBasePort zeroRecord{};
    tagBasePort record = manager->GetPortRecord(count);
    EXPECT_EQ(0, std::memcmp(&zeroRecord, &record, sizeof record));

    // Three different non-zero values, so that a refused call that wrote to any of them would be
    // noticed.
    int h = 11, v = 12, r = 13;
    EXPECT_EQ(0, manager->GetSignalResolution(count, &h, &v, &r));
    EXPECT_EQ(11, h);
    EXPECT_EQ(12, v);
    EXPECT_EQ(13, r);
}

// Setters outside the list change nothing; those with a result give the count.
TEST_F(PortManager, OutOfRangeSettersChangeNothing)
{
    COutputManager* manager = GetOutputManager();
    manager->CreateDefaultPorts();
    const int count = manager->GetCount();
    // Most setters below return nothing, so comparing the records before and after is what shows
    // that they had no effect.
    std::vector<tagBasePort> before = Snapshot(*manager);
    for (int index : {-1, count, 12345}) {
        EXPECT_EQ(count, manager->SetPortId(index, 5));
        EXPECT_EQ(count, manager->SetSwitchSetting1(index, 5));
        EXPECT_EQ(count, manager->SetSwitchSetting2(index, 5));
        EXPECT_EQ(count, manager->SetSwitchSetting3(index, 5));
        EXPECT_EQ(count, manager->SetSwitchSetting4(index, 5));
        EXPECT_EQ(count, manager->SetSignalType(index, 5));
        EXPECT_EQ(count, manager->SetPortNumber(index, 5));
        EXPECT_EQ(count, manager->SetPortRect(index, RECT{1, 2, 3, 4}));
        EXPECT_EQ(count, manager->SetSignalResolution(index, 1, 2, 3));
        EXPECT_EQ(count, manager->SetAssignedFlag(index, 1));
        EXPECT_EQ(count, manager->SetWallIndex(index, 1));
        // The value comes first and the index second here, unlike in the setters around it;
        // SetPortRecord also takes its index last.
        EXPECT_EQ(count, manager->SetOutputFunction(6, index));
        // A removal that works returns the removed index, which is below the count, so the count
        // as a result means that nothing was removed.
        EXPECT_EQ(count, manager->RemovePort(index));
        // By id, the three rounds ask for 999, 1040 and 13345, all beyond the highest default id,
        // 39.
        EXPECT_EQ(count, manager->RemovePort(index + 1000, TRUE));
        manager->SetPortName(index, L"x");
        manager->SetPortTiming(index, StandardTimingTable[0]);
        manager->SetPortKind(index, 5);
        manager->SetCardType(index, 5);
        manager->SetPortRecord(tagBasePort{}, index);
        manager->SetVideoAttribute(index, 5);
        manager->SetAudioVolume(index, 5);
        manager->SetLogoSupported(index, 5);
        const int logo[7] = {1, 2, 3, 4, 5, 6, 7};
        manager->SetInputLogoInfo(index, logo);
        manager->SetIpInputUrl(index, L"rtsp://x");
        manager->SetRoutedInput(index, 3, FALSE);
        manager->SetRotation(index, 90);
    }
    // These three take a port number, so they stand outside the loop over indexes.
    manager->SetPreviewCard(999, 1);
    manager->SetPreviewChannel(999, 1);
    manager->SetDisplayAreas(999, {RECT{1, 2, 3, 4}});
    EXPECT_TRUE(SameRecords(before, Snapshot(*manager)));
}

TEST_F(PortManager, NameAndAddressLimits)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    std::wstring longName(200, L'n');
    // Marks the last of the 127 characters that are kept, so a cut one place too early or too late
    // shows in the text.
    longName[126] = L'e';
    inputs->SetPortName(0, longName.c_str());
    EXPECT_EQ(longName.substr(0, 127), Text(inputs->GetPortName(0)));
    // FALSE makes the first argument an index and TRUE an id. Index 5 holds port number 6, which
    // is how the name is looked up below.
    inputs->SetPortName(5, L"Lobby", FALSE);
    inputs->SetPortName(6, L"Hall", TRUE);  // id 6 is index 6 in a fresh list
    EXPECT_EQ(L"Lobby", Text(inputs->GetPortNameByNumber(6)));
    EXPECT_EQ(L"Hall", Text(inputs->GetPortName(6)));
    // A null name is stored as an empty one; the getter then returns an empty text, not null,
    // which it keeps for records that do not exist.
    inputs->SetPortName(6, nullptr);
    EXPECT_EQ(L"", Text(inputs->GetPortName(6)));

    // Unlike a name, an address that is too long is not cut: 199 characters are kept whole and 200
    // leave the field empty.
    std::wstring address199(199, L'a');
    inputs->SetIpInputUrl(1, address199.c_str());
    EXPECT_EQ(address199, std::wstring(inputs->GetIpInputUrl(1)));
    std::wstring address200(200, L'a');
    inputs->SetIpInputUrl(1, address200.c_str());
    EXPECT_TRUE(inputs->GetIpInputUrl(1).IsEmpty());
}

TEST_F(PortManager, ShownAndLeafNumbering)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    // Record 12 (kind 0x40001) counts as the leaf before it: record 10, as
    // the split parent 11 is no leaf either.
    EXPECT_EQ(10, inputs->GetLeafIndex(12));
    EXPECT_EQ(10, inputs->GetLeafIndex(11));
    // Eleven leaves, 0 to 10, come before record 16, so it is leaf 11; GetIndexOfLeaf goes the
    // opposite way.
    EXPECT_EQ(11, inputs->GetLeafIndex(16));
    EXPECT_EQ(16, inputs->GetIndexOfLeaf(11));
    EXPECT_EQ(-1, inputs->GetIndexOfLeaf(19));  // only 19 leaves: 0 to 18
    // The 24 records less the split parent and its four parts leave 19 leaves, and the last of
    // them is record 23.
    EXPECT_EQ(23, inputs->GetIndexOfLeaf(18));

    // Parts are not shown: id 16 (source 13) is the thirteenth shown record;
    // a part gives the position of the last shown record before it; an
    // unknown id the number of shown records minus one.
    EXPECT_EQ(12, inputs->GetShownIndexById(16));
    EXPECT_EQ(11, inputs->GetShownIndexById(13));
    EXPECT_EQ(19, inputs->GetShownIndexById(999));
    // The selectable records include both the split parent and its parts, so this count is larger
    // than the 20 shown ones.
    EXPECT_EQ(24, inputs->GetSelectableCount());
    // Kind 2 takes the record out of both countings: one fewer is selectable, and id 3 now gives
    // position 2, that of the shown record before it.
    inputs->SetPortKind(3, 2);
    EXPECT_EQ(23, inputs->GetSelectableCount());
    EXPECT_EQ(2, inputs->GetShownIndexById(3));
}

TEST_F(PortManager, RemoveAddAndCopiesWithoutAnAttribute)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    // The result is the index that was removed. The records behind it move up by one, so index 3
    // then holds port number 5.
    EXPECT_EQ(3, inputs->RemovePort(3));
    EXPECT_EQ(23, inputs->GetCount());
    EXPECT_EQ(5, inputs->GetPortNumber(3));
    // The ids are not renumbered after a removal, so from here on an id and an index can differ.
    EXPECT_EQ(-1, inputs->FindIndexById(3));
    EXPECT_EQ(7, inputs->RemovePort(8, TRUE));  // id 8 now sits at index 7
    EXPECT_EQ(22, inputs->GetCount());

    tagBasePort extra{};
    extra.id = 77;
    extra.portNumber = 0x20009;
    // The new record goes to the end, and the result is its index, which equals the count before
    // the call.
    EXPECT_EQ(22, inputs->AddPort(extra));
    EXPECT_EQ(22, inputs->FindIndexByPortCode(0x20009u));
    EXPECT_EQ(22, inputs->FindIndexByNumber(0x20009));

    inputs->SetVideoAttribute(0, 2);
    inputs->SetVideoAttribute(1, 3);
    inputs->SetVideoAttribute(2, 2);
    // The copy is a new manager that belongs to the caller, so the unique_ptr has to delete it.
    std::unique_ptr<CInputManager> without2(inputs->CopyExcludingAttribute2(inputs));
    std::unique_ptr<CInputManager> without3(GetMatrixInputManager()->CopyExcludingAttribute3(inputs));
    // Two of the 23 records have attribute 2, which leaves 21. The first one kept is the former
    // index 1, still with its id 1.
    EXPECT_EQ(21, without2->GetCount());
    EXPECT_EQ(1, without2->GetPortId(0));
    // Just one record has attribute 3. The records come from the argument and not from the manager
    // the call is made on, whose own list stays empty.
    EXPECT_EQ(22, without3->GetCount());
    EXPECT_EQ(23, inputs->GetCount());  // the source is untouched
    EXPECT_EQ(0, GetMatrixInputManager()->GetCount());
    // A null source gives an empty manager, not a null pointer, so the result can be used without
    // a check.
    std::unique_ptr<CInputManager> none(inputs->CopyExcludingAttribute2(nullptr));
    EXPECT_EQ(0, none->GetCount());
}

TEST_F(PortManager, RoutedInputToggle)
{
    GetInputManager()->CreateDefaultPorts();
    COutputManager* outputs = GetMatrixOutputManager();
    outputs->CreateDefaultMatrixPorts();
    // With FALSE the input is simply set; with TRUE the call switches the output off if it already
    // shows that input.
    outputs->SetRoutedInput(4, 7, FALSE);
    EXPECT_EQ(7, outputs->GetRoutedInput(4));
    outputs->SetRoutedInput(4, 7, TRUE);  // shows 7 already: switched off
    EXPECT_EQ(-1, outputs->GetRoutedInput(4));
    outputs->SetRoutedInput(4, 7, TRUE);
    EXPECT_EQ(7, outputs->GetRoutedInput(4));
    // The output shows 7, not 9, so the toggle replaces the input instead of switching it off.
    outputs->SetRoutedInput(4, 9, TRUE, TRUE);  // by id 4
    EXPECT_EQ(9, outputs->GetRoutedInput(4, TRUE));

    // Brings output 0 to the same input that output 4 already shows, so that both are switched off
    // by the next call.
    outputs->SetRoutedInput(0, 9, FALSE);
    // Each output is toggled on its own: 0 and 4 show input 9 and go to -1, while output 1 shows
    // input 1 and changes to 9. The result is the number of outputs.
    EXPECT_EQ(20, outputs->SetRoutedInputAll(9, TRUE));
    EXPECT_EQ(-1, outputs->GetRoutedInput(0));
    EXPECT_EQ(-1, outputs->GetRoutedInput(4));
    EXPECT_EQ(9, outputs->GetRoutedInput(1));
}

TEST_F(PortManager, PreviewFieldsAndDisplayAreasByPortNumber)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    // The full port number is the key: 0x2000C is part 2 of source 12, so the record with the
    // plain number 12 keeps its 0.
    inputs->SetPreviewCard(0x2000C, 3);
    inputs->SetPreviewChannel(0x2000C, 1);
    EXPECT_EQ(3, inputs->GetPreviewCard(0x2000C));
    EXPECT_EQ(1, inputs->GetPreviewChannel(0x2000C));
    EXPECT_EQ(0, inputs->GetPreviewCard(12));

    // Nine areas would write past the record's eight.
    std::vector<RECT> areas;
    // Area i starts at left edge i, so the value found in a stored area tells which one it was.
    for (int i = 0; i < 9; ++i)
        areas.push_back(RECT{i, i + 1, i + 2, i + 3});
    inputs->SetDisplayAreas(5, areas);
    // The first eight areas are kept in their order and the ninth is dropped.
    EXPECT_EQ(8, inputs->GetDisplayAreaCount(5));
    const tagPortRect* stored = inputs->GetDisplayAreas(5);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(7, stored[7].left);
    EXPECT_EQ(0, inputs->GetPortRecord(5).logoSupported);  // the field after the table
    // A shorter list replaces the longer one, and the count goes down with it.
    inputs->SetDisplayAreas(5, {RECT{1, 2, 3, 4}});
    EXPECT_EQ(1, inputs->GetDisplayAreaCount(5));

    const int logo[7] = {1, 2, 3, 4, 5, 6, 7};
    // The logo values are stored by index, unlike the display areas, which go by port number.
    inputs->SetInputLogoInfo(2, logo);
    ASSERT_NE(nullptr, inputs->GetInputLogoInfo(2));
    EXPECT_EQ(7, inputs->GetInputLogoInfo(2)[6]);
}

// Another thread may rebuild a list at any time: copies outlive the
// rebuild, and an in-place answer stays valid while its reader holds the
// list's lock (the rebuild waits for it).
TEST_F(PortManager, ReadersOnOtherThreadsGetCopiesOrHoldTheList)
{
    CInputManager* inputs = GetInputManager();
    inputs->CreateDefaultPorts();
    const int logo[7] = {1, 2, 3, 4, 5, 6, 7};
    inputs->SetInputLogoInfo(2, logo);
    inputs->SetDisplayAreas(5, {RECT{1, 2, 3, 4}});

    // These variables belong to the caller, so what is copied into them does not depend on the
    // list any more.
    CString name, byNumber;
    int32_t logoCopy[kLogoParameterCount] = {};
    tagPortRect areas[kDisplayAreaCount] = {};
    ASSERT_TRUE(inputs->CopyPortName(0, name));
    ASSERT_TRUE(inputs->CopyPortNameByNumber(6, byNumber));
    ASSERT_TRUE(inputs->CopyInputLogoInfo(2, logoCopy));
    ASSERT_TRUE(inputs->CopyDisplayAreas(5, areas));
    // A failed copy must leave its target as it was; the "x" would be gone if the text were
    // emptied or replaced.
    CString untouched = L"x";
    EXPECT_FALSE(inputs->CopyPortName(inputs->GetCount(), untouched));
    EXPECT_FALSE(inputs->CopyPortNameByNumber(0, untouched));
    EXPECT_EQ(L"x", Text(untouched));
    EXPECT_FALSE(inputs->CopyInputLogoInfo(-1, logoCopy));
    EXPECT_FALSE(inputs->CopyDisplayAreas(999, areas));

    // Atomic, because the other thread writes it while this one reads it.
    std::atomic<bool> rebuilt{false};
    // Declared outside the block so that it can be joined after the lock is released. Joining
    // inside would never end, as the rebuild waits for that lock.
    std::thread rebuild;
    {
        // Holds the list until the end of the block, which is what keeps the inPlace pointer
        // valid.
        auto hold = inputs->LockList();
        LPCWSTR inPlace = inputs->GetPortName(0);
        rebuild = std::thread([&] {
            inputs->RemoveAllPorts();
            rebuilt = true;
        });
        // Gives the other thread time to reach RemoveAllPorts and wait there; a late start cannot
        // make the next check fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still
        // joinable, and that ends the whole process.
        EXPECT_FALSE(rebuilt.load());
        EXPECT_EQ(L"Signal Source1", Text(inPlace));
    }
    rebuild.join();
    EXPECT_TRUE(rebuilt.load());
    EXPECT_EQ(0, inputs->GetCount());

    // The list is empty by now, so these values can come only from the copies made before the
    // rebuild.
    EXPECT_EQ(L"Signal Source1", Text(name));
    EXPECT_EQ(L"Signal Source6", Text(byNumber));
    EXPECT_EQ(7, logoCopy[6]);
    EXPECT_EQ(3, areas[0].right);
}

} // namespace
