// InputManagerReadout.cpp: the port read-out — the card status list
// ("GCMG") turned into the wall and matrix port lists with their split
// ports, parts and sub-parts, the 4K rule and the default names; the
// per-port details; the output groups.
#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "device/PortNames.h"
#include "device/PortNumbers.h"
#include "link/CommandHandleToUI.h"
#include "link/CommandSupportFunction.h"
#include "link/CommunicateManagerCore.h"
#include "link/MyTool.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

using portnames::NameForm;

namespace {

// Turns the device's status lists into the wall and matrix port lists, then fills in what each
// port reports. ListBuilder expands every input entry into records, a parent first and its parts
// and sub-parts behind it, under rising ids. ReadFromDevice runs the wall list, the details, the
// trees and the output groups in that order, and ReadMatrixInputs runs the matrix list and then
// its details. The details steps walk the list by index, so the list must be built first. A failed
// status query leaves the old lists in place.
constexpr int kWallStatusList = 176;
constexpr int kMatrixStatusList = 160;
constexpr uint32_t kDualMark = 0x550000;     // a matrix dual input's entry
constexpr uint32_t kMarkedOutput = 0xFF0000; // an output of status 2

// One input entry of the status list: the port, with the split code in
// bits 16 and up, and whether the wall crops it.
struct InputEntry {
    // The low 16 bits hold the port number, counted from 1. For example 0x550003 is port 3 as a
    // matrix dual input, and plain 3 is the same port without a split.
    uint32_t value;
    bool crop;
};

bool HasSplitCode(uint32_t value) { return (value & 0x00FF0000u) != 0; }

std::string InputAddress(int port) { return std::to_string(port) + "X"; }

void ShowReadoutFailure()
{
    AfxMessageBox(GetLanguageText("InputManager", "strMessBox5"), MB_OK | MB_ICONERROR);
}

// The card type, 0 when the query fails.
int QueryCardType(int frameType, int port)
{
    int type = 0;
    if (!devicecmd::GetCardType(frameType, static_cast<UINT>(port), type))
        return 0;
    return type;
}

// The 4K rule with a fresh "GPM3" at the input (a failed query matches nothing).
int FourKCardType(int cardType, int port, bool partRule)
{
    int mode = 0;
    bool answered = devicecmd::GetPortMode3(static_cast<UINT>(port), mode);
    return partRule ? ports::Apply4kPartRule(cardType, answered, mode) : ports::Apply4kRule(cardType, answered, mode);
}

void SetName(tagBasePort& record, const CString& name)
{
    // The array is cleared first and its last element is never written, so the name always ends in
    // a null and no tail of a longer earlier name remains. That matters because ListBuilder reuses
    // one record for name after name.
    size_t length = std::min(static_cast<size_t>(name.GetLength()), static_cast<size_t>(kPortNameLength - 1));
    std::fill(std::begin(record.name), std::end(record.name), u'\0');
    for (size_t i = 0; i < length; ++i)
        record.name[i] = static_cast<char16_t>(name.GetString()[i]);
}

// Builds the records of one input list from the status list entries.
class ListBuilder {
public:
    ListBuilder(CInputManager& manager, bool matrix) : m_manager(manager), m_matrix(matrix) {}

    // Resets the working record once per entry and picks the way to expand it. Every record of the
    // entry is a copy of this one record at a later moment, so a field set for a parent stays in
    // its children until it is overwritten.
    void AddEntry(const InputEntry& entry)
    {
        m_record = tagBasePort{};
        m_record.signalType = 8;
        m_record.timing = timing::UnknownTiming();
        if (!m_matrix) {
            m_record.previewChannel = -1;
            m_record.cropFlag = entry.crop ? 1 : 0;
            m_record.reserved980 = 1;
        }
        // The dual mark must be tested before HasSplitCode, which it passes too; otherwise a dual
        // input would be decoded as a split. On the wall the same bits are read as a split code.
        if (m_matrix && (entry.value & 0x00FF0000u) == kDualMark)
            AddDualInput(static_cast<int>(entry.value & 0xFFFF));
        else if (HasSplitCode(entry.value))
            AddSplitInput(static_cast<int>(entry.value & 0xFFFF), static_cast<int>(entry.value >> 16));
        else
            AddPlainInput(static_cast<int>(entry.value & 0xFFFF));
    }

private:
    // Only 254 takes the rule on the matrix; on the wall a split input of
    // 38 does too, a plain one not.
    bool TakesRule(int cardType, bool split) const
    {
        return cardType == ports::kCardType4k254 || (!m_matrix && split && cardType == ports::kCardType4kHdmi38);
    }

    void Append(NameForm form, bool fourK, int displayType, int port)
    {
        // The stored name is found by id and counts only when the card type matches, so id and
        // cardType must have their final values, after the 4K rule, before Append is called.
        CString name = m_matrix ? m_manager.LookupMatrixInputName(m_record.id, m_record.cardType)
                                : m_manager.LookupWallInputName(m_record.id, m_record.cardType);
        // The default name counts parts from 1, so partIndex 0 and subPartIndex 2 go in as 1 and
        // 3. The card type is passed only for a 4K form, otherwise 0.
        if (name.IsEmpty())
            name = portnames::DefaultInputName(form, fourK ? m_record.cardType : 0, displayType, port,
                                               m_record.partIndex + 1, m_record.subPartIndex + 1);
        SetName(m_record, name);
        m_manager.AddPort(m_record);
    }

    void AddPlainInput(int port)
    {
        int type = QueryCardType(devicecmd::kInput, port);
        m_record.kind = 0;
        m_record.portNumber = port;
        m_record.cardType = m_record.rawCardType = type;
        m_record.id = m_nextId++;
        // The test uses the type as answered. The rule may then replace cardType, while
        // rawCardType keeps the answer.
        bool fourK = type == ports::kCardType4k254;
        if (fourK)
            m_record.cardType = FourKCardType(type, port, false);
        m_record.namingLevel = 0;
        Append(NameForm::Level0, fourK, type, port);
    }

    // Adds three records: the parent under the bare port number and two children with the child
    // number in bits 16 and up. Port 3 gives 3, 0x10003 and 0x20003. The card type is worked out
    // once, and the children inherit it from the parent. Their partIndex counts from 1, unlike the
    // parts of a split input, which count from 0.
    void AddDualInput(int port)
    {
        int type = QueryCardType(devicecmd::kInput, port);
        m_record.portNumber = port;
        m_record.cardType = type;
        m_record.id = m_nextId++;
        bool fourK = type == ports::kCardType4k254;
        if (fourK)
            m_record.cardType = FourKCardType(type, port, false);
        m_record.namingLevel = 0;
        m_record.kind = ports::kDualInput;
        m_record.letteredFlag = 1;
        Append(NameForm::Level0, fourK, type, port);
        for (int sub = 1; sub <= 2; ++sub) {
            m_record.id = m_nextId++;
            m_record.portNumber = port | (sub << 16);
            m_record.namingLevel = 1;
            m_record.partIndex = sub;
            m_record.kind = 0;
            m_record.letteredFlag = 1;
            Append(sub == 1 ? NameForm::DualA : NameForm::DualB, fourK, type, port);
        }
    }

    // Adds the parent, then each part with its sub-parts directly behind it. The card type is
    // queried once, and every part starts again from that answer, so a type replaced for one
    // record never feeds the rule for the next. A split of two parts without sub-parts gives three
    // records.
    void AddSplitInput(int port, int splitCode)
    {
        ports::SplitCode split = ports::DecodeSplitCode(splitCode);
        int type = QueryCardType(devicecmd::kInput, port);
        bool fourK = TakesRule(type, true);
        m_record.portNumber = port;
        m_record.cardType = m_record.rawCardType = type;
        m_record.id = m_nextId++;
        if (fourK)
            m_record.cardType = FourKCardType(type, port, false);
        m_record.namingLevel = 0;
        m_record.kind = split.parts;
        Append(NameForm::Level0, fourK, type, port);

        // Parts whose sub-part test failed once are skipped (by the odd
        // port, or by the part's own number for even ports).
        std::set<int> skip;
        for (int j = 0; j < split.parts; ++j) {
            m_record.cardType = type;
            m_record.id = m_nextId++;
            m_record.portNumber = ports::PartNumber(port, j);
            // Wall parts take the part form of the rule, matrix parts the same form as the parent.
            // Both ask for the mode at the whole port, not at the part number.
            if (fourK)
                m_record.cardType = FourKCardType(type, port, !m_matrix);
            m_record.namingLevel = 1;
            m_record.partIndex = j;
            // The sub-part index is not set: a part keeps the one the last
            // sub-part of the part before left (part 2 of a 4 x 4 split
            // carries 3), as every record is a copy of the working one.
            m_record.kind = split.subParts;
            // Only a 4 x 4 split asks the device about each part; other splits take the sub-part
            // count straight from the code.
            if (split.parts == 4 && split.subParts == 4) {
                int key = port % 2 == 1 ? port : m_record.portNumber;
                // With port 3, a failure at part 0 stores key 3, so parts 1 to 3 are left out
                // while part 0 itself stays in the list. With port 4 each part has its own key and
                // is still asked. A part left out here has already used up its id, so later ids
                // run ahead of the list indexes: an id must not be used as an index.
                if (skip.count(key))
                    continue;
                int mode = 0;
                if (!devicecmd::GetPortMode(static_cast<UINT>(m_record.portNumber), mode)) {
                    m_record.kind = 0;
                    Append(NameForm::Level1, fourK, type, port);
                    skip.insert(key);
                    continue;
                }
                // Mode 0 is a real answer: the part is added as a leaf without sub-parts, just as
                // after a failure, but the following parts are still asked. Any other mode keeps
                // the sub-part count as the kind and goes on to AddSubParts.
                if (mode == 0) {
                    m_record.kind = 0;
                    Append(NameForm::Level1, fourK, type, port);
                    continue;
                }
            }
            Append(NameForm::Level1, fourK, type, port);
            AddSubParts(port, j, split.subParts, type);
        }
    }

    void AddSubParts(int port, int part, int count, int type)
    {
        for (int k = 0; k < count; ++k) {
            // Goes back to the type as answered, undoing what the rule made of it for the part. A
            // count of 0 never gets here, so the caller needs no test.
            m_record.cardType = type;
            m_record.id = m_nextId++;
            m_record.portNumber = ports::SubPartNumber(port, part, k);
            // A sub-part has no children of its own, so it gets kind 0
            // instead of carrying its part's sub-part count: with the count
            // carried over, the leaf numbering would take every sub-part of
            // a 4 x 4 split for a parent and the split would have no leaves;
            // with kind 0 each sub-part is a leaf and takes the next leaf
            // number, after its part (which is no leaf) and before the next part.
            m_record.kind = 0;
            m_record.namingLevel = 2;
            m_record.subPartIndex = k;
            bool fourK;
            if (m_matrix) {
                fourK = type == ports::kCardType4k254;
                if (fourK)
                    m_record.cardType = FourKCardType(type, port, false);
                Append(NameForm::Level2, fourK, type, port);
            } else {
                // On the wall the card type as answered decides the form.
                fourK = type == ports::kPortTypeDp || type == ports::kPortTypeHdmi4k;
                Append(NameForm::Level2, fourK, type, port);
            }
        }
    }

    CInputManager& m_manager;
    bool m_matrix;
    tagBasePort m_record{};
    // Runs on over all entries of one build, because AddEntry does not reset it. Each read-out
    // makes a new builder and so starts again at 0.
    int m_nextId = 0;
};

// The outputs present in a status list, numbered from 1: status 1 as the
// number, status 2 as the number marked; any other status has no output.
std::vector<uint32_t> PresentOutputs(const std::vector<uint32_t>& outputStatus)
{
    // Statuses 1, 0, 2 give 1 and 0xFF0003. Users of the list mask the low 16 bits to get the bare
    // number back.
    std::vector<uint32_t> outputs;
    for (size_t k = 0; k < outputStatus.size(); ++k) {
        uint32_t port = static_cast<uint32_t>(k + 1);
        if (outputStatus[k] == 1)
            outputs.push_back(port);
        else if (outputStatus[k] == 2)
            outputs.push_back(port | kMarkedOutput);
    }
    return outputs;
}

} // namespace

// ---- Wall

int CInputManager::ReadWallInputs()
{
    std::vector<uint32_t> inputStatus, outputStatus;
    int inputCount = 0, outputCount = 0;
    if (!devicecmd::GetCardInfo(kWallStatusList, inputStatus, outputStatus, &inputCount, &outputCount)) {
        ShowReadoutFailure();
        return 0;
    }
    CDeviceModelHost* host = GetDeviceModelHost();
    std::vector<InputEntry> inputs;
    for (size_t k = 0; k < inputStatus.size(); ++k) {
        uint32_t s = inputStatus[k];
        uint32_t port = static_cast<uint32_t>(k + 1);
        // Statuses 1 and 2 are both plain inputs here and differ only in the crop flag, set for 1
        // and clear for 2. A status that is neither of these and has no split code adds no port.
        if (s == 1 || s == 2) {
            inputs.push_back({port, s == 1});
        } else if (HasSplitCode(s)) {
            // With feature 848 the port text can say the port is not split.
            bool whole = false;
            if (host->SupportsFeature848(InputAddress(static_cast<int>(port)))) {
                std::vector<uint32_t> text = host->QueryPortText(static_cast<int>(port));
                whole = text.size() == 2 && text[0] == 0;
            }
            // The port number replaces the low half of the status: 0x220000 in the fifth place
            // becomes 0x220005. For a port reported as whole the code is dropped, and the builder
            // makes a single record instead of a parent with parts.
            inputs.push_back({whole ? port : (s & 0xFFFF0000u) + port, true});
        }
    }
    std::vector<uint32_t> outputs = PresentOutputs(outputStatus);
    // The counts as the device gave them, even when a short reply carried
    // fewer statuses.
    GetGlobalManager()->SetDeviceSummary(inputCount, outputCount, 0, 0, 0, 0);

    RemoveAllPorts();
    ListBuilder builder(*this, false);
    for (const InputEntry& entry : inputs)
        builder.AddEntry(entry);
    CurrentSourceNumber = GetPortNumber(0);

    COutputManager* wallOutputs = GetOutputManager();
    wallOutputs->RemoveAllPorts();
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    for (size_t m = 0; m < outputs.size(); ++m) {
        int number = static_cast<int>(outputs[m] & 0xFFFF);
        tagBasePort record{};
        record.id = static_cast<int32_t>(m);
        record.signalType = 8;
        record.wallIndex = -1;
        record.timing = timing::UnknownTiming();
        record.portNumber = number;
        // The key is the place among the present outputs, not the port number. With only outputs 1
        // and 5 present, output 5 is looked up under key 1.
        CString name = names.GetOutPortName(static_cast<int>(m));
        if (name.IsEmpty())
            name = portnames::NumberedText("InputManager", "strOutput", number);
        int function = 0;
        if (!devicecmd::GetOutputFunction(number, function))
            function = 0;
        record.outputFunction = function;
        // This bit replaces the name even when the names file supplied one. A function value of 6
        // has both tested bits, so the output gets this name and outputUsable 1; a failed query
        // counts as 0 and gives -1.
        if (function & 4)
            name = portnames::NumberedText("InputManager", "strAdd1", number);
        record.outputUsable = (function & 2) ? 1 : -1;
        record.cardType = QueryCardType(devicecmd::kOutput, number);
        int outputType = 0;
        if (!devicecmd::GetRates(number, outputType))
            outputType = 0;
        record.outputType = outputType;
        // Rotation is asked only for output type 3. For other types, or when the read fails, both
        // fields keep the values of a new record.
        if (outputType == 3) {
            int mode = 0, rotation = 0;
            if (devicecmd::ReadResolution(number, mode, rotation)) {
                record.rotationMode = mode;
                record.rotation = rotation;
            }
        }
        record.feature816 =
            CCommandSupportFunction::Instance().IsSupported("GFNS", "816", std::to_string(number) + "Y") ? 1 : 0;
        SetName(record, name);
        wallOutputs->AddPort(record);
    }
    return 1;
}

// Queries each port in list order and stores the answers field by field. A failed query stores a
// fallback and the walk goes on, but a lost link ends it with 0, leaving the remaining ports with
// their earlier values. Call it on the wall input manager: the addresses go to that list under
// this list's indexes.
int CInputManager::ReadPortDetails()
{
    CCommunicateCore* link = GetCommunicateCore();
    CInputManager* wallInputs = GetInputManager();
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        UINT port = static_cast<UINT>(GetPortNumber(i));
        int signalType = 0;
        // A port that does not answer this query gets 255 and is asked nothing more, so its other
        // details stay as they were.
        if (!devicecmd::ReadPortMode3(port, signalType)) {
            SetSignalType(i, 255);
            continue;
        }
        SetSignalType(i, signalType);
        if (!link->IsConnected())
            return 0;

        tagTiming signal{};
        if (!devicecmd::GetPortTiming(port, signal))
            signal = tagTiming{};
        SetSignalResolution(i, signal.hActive, signal.vActive, signal.refresh);
        if (!link->IsConnected())
            return 0;

        int settings[4] = {-1, -1, -1, -1};
        // The four values count only when the second is 2; otherwise all four settings become -1.
        // They are stored in another order than they arrive: an answer of 7, 2, 5, 9 gives
        // settings 1 to 4 the values 2, 7, 9 and 5.
        bool known = devicecmd::ReadInputSwitchMode(port, settings) && settings[1] == 2;
        SetSwitchSetting1(i, known ? 2 : -1);
        SetSwitchSetting2(i, known ? settings[0] : -1);
        SetSwitchSetting3(i, known ? settings[3] : -1);
        SetSwitchSetting4(i, known ? settings[2] : -1);
        if (!link->IsConnected())
            return 0;

        CString address;  // stays empty when the device does not answer
        devicecmd::ReadCameraIp(port, address);
        wallInputs->SetIpInputUrl(i, address);
        if (!link->IsConnected())
            return 0;

        int logo[7] = {};
        // These two calls answer 0 for success, unlike the true of the queries above. If the
        // parameters cannot be read, the port still counts as supporting the logo and keeps its
        // earlier parameters.
        if (devicecmd::GetFeature(devicecmd::kInput, port, link->m_nLogoFeature) == 0) {
            if (devicecmd::GetLogoParams(port, logo) == 0)
                SetInputLogoInfo(i, logo);
            SetLogoSupported(i, 1);
        } else {
            SetLogoSupported(i, 0);
        }
        if (!link->IsConnected())
            return 0;
    }
    return 1;
}

// Cuts the outputs into blocks of four and makes a group for each block in which at least one
// output has status 1; status 2 does not count. When the query fails, the present groups stay.
void CInputManager::RebuildOutputGroups()
{
    std::vector<uint32_t> inputStatus, outputStatus;
    if (!devicecmd::GetCardInfo(kWallStatusList, inputStatus, outputStatus))
        return;
    std::vector<tagOutputGroup> groups;
    for (size_t block = 0; block * 4 < outputStatus.size(); ++block) {
        bool used = false;
        for (size_t k = block * 4; k < block * 4 + 4 && k < outputStatus.size(); ++k)
            used = used || outputStatus[k] == 1;
        if (!used)
            continue;
        tagOutputGroup group(static_cast<int32_t>(groups.size()));
        int g = static_cast<int>(block) + 1;
        // All four numbers of the block are listed, present or not. If outputs 1 to 4 are unused
        // and 5 is used, block 1 gives g = 2 and the outputs 5 to 8, in a group numbered 0 because
        // skipped blocks take no number.
        for (int i = 0; i < 4; ++i)
            group.outputs[i] = 4 * g - 3 + i;
        groups.push_back(group);
    }
    GetDeviceModelHost()->ReplaceOutputGroups(groups);
}

int CInputManager::ReadFromDevice()
{
    if (!ReadWallInputs())
        return 0;
    // This fails only when the link is lost. The new port list is then already in place, but the
    // trees and groups are not updated.
    if (!ReadPortDetails())
        return 0;
    CDeviceModelHost* host = GetDeviceModelHost();
    host->FillSourceTree();
    host->RefreshOutputTree();

    COutputManager* outputs = GetOutputManager();
    std::vector<tagOutputGroup> groups;
    // The division drops a remainder, so 10 outputs give two groups. These groups assume four
    // consecutive numbers from the first output of each four; they last only if the status query
    // in RebuildOutputGroups fails, which otherwise replaces them.
    int count = outputs->GetCount() / 4;
    for (int i = 0; i < count; ++i) {
        tagOutputGroup group(i);
        int first = outputs->GetPortNumber(4 * i);
        for (int k = 0; k < 4; ++k)
            group.outputs[k] = first + k;
        groups.push_back(group);
    }
    host->ReplaceOutputGroups(groups);
    RebuildOutputGroups();
    return 1;
}

int CInputManager::RefreshPortDetails()
{
    // The result is ignored on purpose of the flow: even when the link drops midway, the tree is
    // refilled with what has been read so far.
    ReadPortDetails();
    GetDeviceModelHost()->FillSourceTree();
    return 1;
}

int CInputManager::RefreshPortTiming(int index)
{
    if (index < 0 || index >= GetCount())
        return 0;
    // Without a link nothing changes and the answer is still 1; 0 means only an index outside the
    // list.
    if (!GetCommunicateCore()->IsConnected())
        return 1;
    UINT port = static_cast<UINT>(GetPortNumber(index));
    int signalType = 0;
    SetSignalType(index, devicecmd::ReadPortMode3(port, signalType) ? signalType : 255);
    tagTiming signal{};
    if (!devicecmd::GetPortTiming(port, signal))
        signal = tagTiming{};
    SetSignalResolution(index, signal.hActive, signal.vActive, signal.refresh);
    return 1;
}

// ---- Matrix

int CInputManager::ReadMatrixInputs()
{
    if (!ReadMatrixPortList())
        return 0;
    return ReadMatrixPortDetails();
}

int CInputManager::ReadMatrixPortList()
{
    std::vector<uint32_t> inputStatus, outputStatus;
    if (!devicecmd::GetCardInfo(kMatrixStatusList, inputStatus, outputStatus)) {
        ShowReadoutFailure();
        return 0;
    }
    std::vector<InputEntry> inputs;
    for (size_t k = 0; k < inputStatus.size(); ++k) {
        uint32_t s = inputStatus[k];
        uint32_t port = static_cast<uint32_t>(k + 1);
        // Here status 2 means a dual input, not a plain one as on the wall: in the seventh place
        // it becomes 0x550007. The crop flag has no effect, since AddEntry reads it only for the
        // wall.
        if (s == 1)
            inputs.push_back({port, true});
        else if (s == 2)
            inputs.push_back({port | kDualMark, true});
        else if (HasSplitCode(s))
            inputs.push_back({(s & 0xFFFF0000u) + port, true});
    }
    std::vector<uint32_t> outputs = PresentOutputs(outputStatus);

    RemoveAllPorts();
    ListBuilder builder(*this, true);
    for (const InputEntry& entry : inputs)
        builder.AddEntry(entry);
    CurrentSourceNumber = GetPortNumber(0);

    COutputManager* matrixOutputs = GetMatrixOutputManager();
    matrixOutputs->RemoveAllPorts();
    for (size_t m = 0; m < outputs.size(); ++m) {
        int number = static_cast<int>(outputs[m] & 0xFFFF);
        tagBasePort record{};
        record.id = static_cast<int32_t>(m);
        // The mark of a status 2 output stays in the port number here, so output 3 is stored as
        // 0xFF0003. The wall list stores the bare number, and so do the card type query and the
        // name above and below.
        record.portNumber = static_cast<int32_t>(outputs[m]);
        record.routedInput = -1;
        record.signalType = 8;
        record.cardType = QueryCardType(devicecmd::kOutput, number);
        record.timing = timing::UnknownTiming();
        SetName(record, portnames::NumberedText("InputManager", "strOutput", number));
        matrixOutputs->AddPort(record);
    }
    return 1;
}

int CInputManager::ReadMatrixPortDetails()
{
    CDeviceModelHost* host = GetDeviceModelHost();
    std::set<int> skip;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // Done before any test, so parents and skipped ports end with an empty address too.
        SetIpInputUrl(i, L"");
        if (GetPortKind(i) == ports::kSplitParent) {
            SetSignalType(i, 0);
            continue;
        }
        int number = GetPortNumber(i);
        // One failure spares further waiting: for an odd number the key is the physical port, so
        // its later parts are skipped as well, while an even number stands only for itself.
        // Skipped records keep the values they already had.
        int key = number % 2 != 0 ? ports::PhysicalPort(number) : number;
        if (skip.count(key))
            continue;
        int signalType = 0;
        if (!devicecmd::ReadPortMode3(static_cast<UINT>(number), signalType)) {
            SetSignalType(i, 255);
            skip.insert(key);
            continue;
        }
        SetSignalType(i, signalType);
        tagTiming signal{};
        if (!devicecmd::GetPortTiming(static_cast<UINT>(number), signal))
            signal = tagTiming{};
        SetSignalResolution(i, signal.hActive, signal.vActive, signal.refresh);
        std::string address = FormatAddressX(number);
        // The volume itself is not read; 0 or -1 records only whether the feature is there.
        SetAudioVolume(i, host->SupportsFeature832(address) ? 0 : -1);
        SetVideoAttribute(i, QueryFeatureSupport(address));
    }
    return 1;
}

int QueryFeatureSupport(const std::string& address)
{
    // Read as data: a strict probe would turn the answers 1 and 2 into
    // "present" and the attribute could never be 1 or 2.
    boost::optional<std::vector<uint32_t>> values =
        CCommandHandleToUI::Instance().ReadValuesUnsigned(address, "GFNS", {"832"}, true);
    // An answer of 1, 2 gives 2. No answer, a single value or more than two values give 0.
    return values && values->size() == 2 ? static_cast<int>((*values)[1]) : 0;
}
