// InputManager.cpp: the port list of CInputManager — look-ups, getters and
// setters with their fixed out-of-range answers, the default source lists,
// the copies without an attribute and the leaf numbering.
#include "device/InputManager.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "device/PortNumbers.h"

#include <algorithm>
#include <cstring>

// Keeps the input ports as records in m_ports and answers questions about them by list index, by
// id or by port number. The public methods take m_lock, find the record through Record,
// RecordByNumber or a scan, and then read or change it; a miss gives a fixed answer instead of an
// error. Indexes move when a record is removed, while ids and port numbers are stored in the
// record and stay. Some getters return pointers into a record, which hold only while the list is
// unchanged; the Copy methods take the value out under the lock.
IMPLEMENT_DYNAMIC(CInputManager, CObject)

std::atomic<int> CurrentSourceNumber{0};

namespace {

// Copies a wide text into a fixed UTF-16 field, cut to capacity - 1.
void CopyText(char16_t* field, int capacity, LPCWSTR text)
{
    // Clearing the whole field first supplies the terminator and leaves no remains of a longer old
    // text; a null text thus ends as an empty one. The text must not lie inside the field itself.
    // With a capacity of 8, a text of 10 characters keeps its first 7.
    std::memset(field, 0, sizeof(char16_t) * static_cast<size_t>(capacity));
    if (!text)
        return;
    size_t length = std::min(wcslen(text), static_cast<size_t>(capacity - 1));
    std::memcpy(field, text, length * sizeof(char16_t));
}

// Works because wchar_t has 16 bits on Windows, the same size as char16_t.
LPCWSTR AsWide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

RECT ToRect(const tagPortRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

tagPortRect FromRect(const RECT& r)
{
    return tagPortRect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
                       static_cast<int32_t>(r.bottom)};
}

// Signal types of the default sources, repeated every fifteen.
const int32_t kDefaultSignalTypes[15] = {0, 1, 2, 3, 6, 8, 9, 22, 7, 24, 32, 33, 34, 35, 255};
// The default source that is split in four.
constexpr int kDefaultSplitSource = 11;

// Hidden kinds take no place of their own in GetShownIndexById.
bool IsHiddenKind(int32_t kind) { return kind == ports::kDualInput || (kind >= ports::kSplitPart1 && kind <= ports::kSplitPart4); }

} // namespace

CInputManager::CInputManager() = default;

// The lock is released at the end of the body, before the members, m_lock among them, are
// destroyed.
CInputManager::~CInputManager()
{
    Lock lock(m_lock);
    m_ports.RemoveAll();
}

// The caller must hold m_lock, and the pointer is good only while it does. With byId,
// FindIndexById takes the same lock again, so the lock has to be re-entrant for one thread. An
// unknown id becomes -1 and fails the range test like any bad index.
tagBasePort* CInputManager::Record(int index, BOOL byId)
{
    if (byId)
        index = FindIndexById(index);
    if (index < 0 || index >= CountLocked())
        return nullptr;
    return &m_ports.ElementAt(index);
}

// Needs m_lock held by the caller. Where several records share a port number, the first in the
// list wins.
tagBasePort* CInputManager::RecordByNumber(int portNumber)
{
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i)
        if (m_ports[i].portNumber == portNumber)
            return &m_ports.ElementAt(i);
    return nullptr;
}

// Success echoes the argument the setter was given, which is the id and not the position when the
// call was by id. Failure answers the record count, one past the last valid index.
int CInputManager::SetterResult(const tagBasePort* record, int index) const
{
    return record ? index : CountLocked();
}

// ---- Default lists

tagBasePort CInputManager::DefaultRecord(int index, const CString& namePrefix)
{
    // The timing comes from table entries 7 to 17 and repeats every eleven: index 0 and index 11
    // both use entry 7. The signal fields start out equal to that timing, and the name is the
    // prefix with the number counted from 1.
    tagBasePort record{};
    record.portNumber = index + 1;
    record.timing = StandardTimingTable[7 + index % 11];
    record.signalHActive = record.timing.hActive;
    record.signalVActive = record.timing.vActive;
    record.signalRefresh = record.timing.refresh;
    CString name;
    name.Format(L"%s%d", static_cast<LPCWSTR>(namePrefix), index + 1);
    CopyText(record.name, kPortNameLength, name);
    return record;
}

// Appends 24 records: twenty sources, the twelfth followed directly by its four parts. Ids restart
// at 0 and run through the parts, so the parent has id 11, the parts 12 to 15 and the next source
// 16. Ids match indexes only if the list was empty before.
void CInputManager::CreateDefaultSources(bool matrix)
{
    CString source = GetLanguageText("InputManager", "strSource");
    Lock lock(m_lock);
    int id = 0;
    for (int i = 0; i < 20; ++i) {
        tagBasePort record = DefaultRecord(i, source);
        record.signalType = kDefaultSignalTypes[i % 15];
        // Kind 1 goes to indexes 0, 5, 10 and 15 in the matrix list, which never meets the split
        // source at index 11.
        if (matrix && i % 5 == 0)
            record.kind = 1;
        if (i == kDefaultSplitSource)
            record.kind = ports::kSplitParent;
        record.id = id++;
        m_ports.Add(record);
        if (i != kDefaultSplitSource)
            continue;
        for (int j = 1; j <= 4; ++j) {
            // Each part starts as a copy of its parent, so it inherits timing and signal type, and
            // only the identifying fields are replaced.
            tagBasePort part = record;
            part.id = id++;
            part.kind = ports::kSplitParent + j;
            // In the matrix list the parts keep the parent's number 12, so a look-up by port
            // number finds the parent, which stands first. Otherwise each part gets a number of
            // its own from PartNumber.
            part.portNumber = matrix ? i + 1 : ports::PartNumber(i + 1, j - 1);
            part.namingLevel = 1;
            part.partIndex = matrix ? 0 : j - 1;
            CString name;
            name.Format(L"%s%d.%d", static_cast<LPCWSTR>(source), i + 1, j);
            CopyText(part.name, kPortNameLength, name);
            m_ports.Add(part);
        }
    }
    // GetPortNumber locks again inside this lock, which a re-entrant lock allows.
    CurrentSourceNumber = GetPortNumber(0);
}

void CInputManager::CreateDefaultPorts() { CreateDefaultSources(false); }

void CInputManager::CreateDefaultMatrixPorts() { CreateDefaultSources(true); }

// The caller owns the returned object and must delete it. A null source gives an empty copy, not
// null. Only the source is locked, since no one else knows the copy yet.
CInputManager* CInputManager::CopyExcludingAttribute(CInputManager* source, int attribute)
{
    CInputManager* copy = new CInputManager;
    if (!source)
        return copy;
    {
        Lock lock(source->m_lock);
        copy->m_ports.Copy(source->m_ports);
    }
    // Walking from the end keeps the indexes still to be visited in place when a record is
    // removed. The remaining records keep their ids, though their indexes may differ from those in
    // the source.
    for (INT_PTR i = copy->m_ports.GetSize() - 1; i >= 0; --i)
        if (copy->m_ports[i].videoAttribute == attribute)
            copy->m_ports.RemoveAt(i);
    return copy;
}

CInputManager* CInputManager::CopyExcludingAttribute2(CInputManager* source) { return CopyExcludingAttribute(source, 2); }

CInputManager* CInputManager::CopyExcludingAttribute3(CInputManager* source) { return CopyExcludingAttribute(source, 3); }

// ---- The list

int CInputManager::GetCount()
{
    Lock lock(m_lock);
    return CountLocked();
}

void CInputManager::RemoveAllPorts()
{
    Lock lock(m_lock);
    m_ports.RemoveAll();
}

// Answers the position that was removed, also when the call was by id, since index has been
// replaced by then. On a miss it answers the unchanged count. Later records move down by one, so
// indexes held by callers go stale.
int CInputManager::RemovePort(int index, BOOL byId)
{
    Lock lock(m_lock);
    if (byId)
        index = FindIndexById(index);
    if (index < 0 || index >= CountLocked())
        return CountLocked();
    m_ports.RemoveAt(index);
    return index;
}

int CInputManager::AddPort(const tagBasePort& record)
{
    Lock lock(m_lock);
    // The local copy keeps the data valid if the argument is a record of this same list, whose
    // storage may move as it grows. Id and port number are stored as given, without a check for
    // duplicates.
    tagBasePort copy = record;
    return static_cast<int>(m_ports.Add(copy));
}

int CInputManager::FindIndexById(int id)
{
    Lock lock(m_lock);
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i)
        if (m_ports[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int CInputManager::FindIndexByPortNumber(int portNumber)
{
    Lock lock(m_lock);
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i)
        if (m_ports[i].portNumber == portNumber)
            return static_cast<int>(i);
    return -1;
}

int CInputManager::FindIndexByPortCode(UINT portNumber) { return FindIndexByPortNumber(static_cast<int>(portNumber)); }

int CInputManager::FindIndexByNumber(int portNumber) { return FindIndexByPortNumber(portNumber); }

tagBasePort CInputManager::GetPortRecord(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    // A bad index gives a blank record, with nothing to mark the failure.
    return record ? *record : tagBasePort{};
}

void CInputManager::SetPortRecord(tagBasePort record, int index)
{
    Lock lock(m_lock);
    // Replaces the whole record, id and port number included; a bad index is ignored.
    if (tagBasePort* target = Record(index, FALSE))
        *target = record;
}

// ---- Plain fields. Each getter names its out-of-range answer.

#define PORT_GETTER(Name, field, outOfRange) \
    int CInputManager::Name(int index) \
    { \
        Lock lock(m_lock); \
        tagBasePort* record = Record(index, FALSE); \
        return record ? record->field : (outOfRange); \
    }
// The first argument is an id when byId is set, otherwise a list index.
#define PORT_GETTER_BY_ID(Name, field, outOfRange) \
    int CInputManager::Name(int index, BOOL byId) \
    { \
        Lock lock(m_lock); \
        tagBasePort* record = Record(index, byId); \
        return record ? record->field : (outOfRange); \
    }
// Stores the value without a range check and answers through SetterResult.
#define PORT_SETTER(Name, field) \
    int CInputManager::Name(int index, int value) \
    { \
        Lock lock(m_lock); \
        tagBasePort* record = Record(index, FALSE); \
        if (record) \
            record->field = value; \
        return SetterResult(record, index); \
    }
#define PORT_SETTER_BY_ID(Name, field) \
    int CInputManager::Name(int index, int value, BOOL byId) \
    { \
        Lock lock(m_lock); \
        tagBasePort* record = Record(index, byId); \
        if (record) \
            record->field = value; \
        return SetterResult(record, index); \
    }

// The third argument is the answer for a missing record, and it differs by field: mostly -1, but
// 255 for the signal type, 3 for the level and 0 for several flags and part indexes.
// GetRoutedInput's -1 is also the value of a cleared route, so it does not tell the two apart.
PORT_GETTER(GetPortId, id, -1)
PORT_SETTER(SetPortId, id)
PORT_GETTER(GetSwitchSetting1, switchSetting1, -1)
PORT_SETTER(SetSwitchSetting1, switchSetting1)
PORT_GETTER(GetSwitchSetting2, switchSetting2, -1)
PORT_SETTER(SetSwitchSetting2, switchSetting2)
PORT_GETTER(GetSwitchSetting3, switchSetting3, -1)
PORT_SETTER(SetSwitchSetting3, switchSetting3)
PORT_GETTER(GetSwitchSetting4, switchSetting4, -1)
PORT_SETTER(SetSwitchSetting4, switchSetting4)
PORT_GETTER_BY_ID(GetSignalType, signalType, 255)
PORT_SETTER_BY_ID(SetSignalType, signalType)
PORT_GETTER_BY_ID(GetPortNumber, portNumber, -1)
PORT_SETTER_BY_ID(SetPortNumber, portNumber)
PORT_GETTER_BY_ID(GetPortKind, kind, -1)
PORT_GETTER(GetCardType, cardType, -1)
PORT_GETTER(GetRawCardType, rawCardType, -1)
PORT_GETTER_BY_ID(GetAssignedFlag, assignedFlag, 0)
PORT_SETTER_BY_ID(SetAssignedFlag, assignedFlag)
PORT_GETTER_BY_ID(GetWallIndex, wallIndex, -1)
PORT_SETTER_BY_ID(SetWallIndex, wallIndex)
PORT_GETTER_BY_ID(GetOutputFunction, outputFunction, 0)
PORT_GETTER(GetPortLevel, namingLevel, 3)
PORT_GETTER_BY_ID(GetCropEnabled, cropFlag, -1)
PORT_GETTER(GetVideoAttribute, videoAttribute, -1)
PORT_GETTER(GetAudioVolume, audioVolume, -1)
PORT_GETTER(GetLogoSupported, logoSupported, 0)
PORT_GETTER_BY_ID(GetRoutedInput, routedInput, -1)
// Callers pass indexes of this list; out of range answers 0 rather than
// reading past the list.
PORT_GETTER(GetSubPortIndex, partIndex, 0)
PORT_GETTER(GetSubSubPortIndex, subPartIndex, 0)
PORT_GETTER(GetLetteredFlag, letteredFlag, 0)

#undef PORT_GETTER
#undef PORT_GETTER_BY_ID
#undef PORT_SETTER
#undef PORT_SETTER_BY_ID

int CInputManager::SetOutputFunction(int value, int index, BOOL byId)
{
    // The value comes first and the index second, the reverse of the macro setters. Both are int,
    // so swapped arguments would compile.
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    if (record)
        record->outputFunction = value;
    return SetterResult(record, index);
}

// A new kind can shift the answers of GetShownIndexById, GetSelectableCount, GetLeafIndex and
// GetIndexOfLeaf, which all count by it.
void CInputManager::SetPortKind(int index, int kind)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->kind = kind;
}

void CInputManager::SetCardType(int index, int code)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->cardType = code;
}

// CopyExcludingAttribute filters on this value.
void CInputManager::SetVideoAttribute(int index, int value)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->videoAttribute = value;
}

void CInputManager::SetAudioVolume(int index, int value)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->audioVolume = value;
}

void CInputManager::SetLogoSupported(int index, int value)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->logoSupported = value;
}

// ---- Texts, timing, rectangles

void CInputManager::SetPortName(int index, LPCWSTR text, BOOL byId)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, byId))
        CopyText(record->name, kPortNameLength, text);
}

// The pointer leads into the record itself and outlives the lock. Use it only while the list and
// the name stay unchanged, or call CopyPortName instead.
LPCWSTR CInputManager::GetPortName(int index, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    return record ? AsWide(record->name) : nullptr;
}

LPCWSTR CInputManager::GetPortNameByNumber(int portNumber)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    return record ? AsWide(record->name) : nullptr;
}

bool CInputManager::CopyPortName(int index, CString& name, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    if (!record)
        return false;
    // The text is copied while the lock is held, so later changes to the record do not reach the
    // caller. On a miss the caller's string is left alone.
    name = AsWide(record->name);
    return true;
}

bool CInputManager::CopyPortNameByNumber(int portNumber, CString& name)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    if (!record)
        return false;
    name = AsWide(record->name);
    return true;
}

void CInputManager::SetPortTiming(int index, const tagTiming& timing, BOOL byId)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, byId))
        record->timing = timing;
}

tagTiming CInputManager::GetPortTiming(int index, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    return record ? record->timing : tagTiming{};
}

int CInputManager::SetPortRect(int index, const RECT& rect, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    if (record)
        record->rect = FromRect(rect);
    return SetterResult(record, index);
}

RECT CInputManager::GetPortRect(int index, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    return record ? ToRect(record->rect) : RECT{};
}

int CInputManager::SetSignalResolution(int index, int hActive, int vActive, int refresh, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    if (record) {
        // These are separate from the record's timing, which stays as it was.
        record->signalHActive = hActive;
        record->signalVActive = vActive;
        record->signalRefresh = refresh;
    }
    return SetterResult(record, index);
}

int CInputManager::GetSignalResolution(int index, int* hActive, int* vActive, int* refresh, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    // On a miss the outputs are not written, so the caller has to test for 0. Null outputs are
    // allowed and skipped.
    if (!record)
        return 0;
    if (hActive)
        *hActive = record->signalHActive;
    if (vActive)
        *vActive = record->signalVActive;
    if (refresh)
        *refresh = record->signalRefresh;
    return 1;
}

const int32_t* CInputManager::GetInputLogoInfo(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    return record ? record->logoParameters : nullptr;
}

bool CInputManager::CopyInputLogoInfo(int index, int32_t (&values)[kLogoParameterCount])
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    if (!record)
        return false;
    std::copy(std::begin(record->logoParameters), std::end(record->logoParameters), values);
    return true;
}

void CInputManager::SetInputLogoInfo(int index, const int values[kLogoParameterCount])
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    // The array parameter is really a pointer, so its length goes unchecked; the caller must
    // supply kLogoParameterCount values.
    if (!record || !values)
        return;
    for (int i = 0; i < kLogoParameterCount; ++i)
        record->logoParameters[i] = values[i];
}

CString CInputManager::GetIpInputUrl(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    return record ? CString(AsWide(record->ipAddress)) : CString();
}

void CInputManager::SetIpInputUrl(int index, LPCWSTR text)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    if (!record)
        return;
    // Unlike a port name, an address that is too long is not cut but stored as empty, since a
    // shortened one would point elsewhere. The longest accepted has kIpAddressLength - 1
    // characters; null clears the field too.
    bool fits = text && wcslen(text) < static_cast<size_t>(kIpAddressLength);
    CopyText(record->ipAddress, kIpAddressLength, fits ? text : L"");
}

// ---- By port number

int CInputManager::GetPreviewCard(int portNumber)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    return record ? record->previewCard : -1;
}

void CInputManager::SetPreviewCard(int portNumber, int value)
{
    Lock lock(m_lock);
    if (tagBasePort* record = RecordByNumber(portNumber))
        record->previewCard = value;
}

int CInputManager::GetPreviewChannel(int portNumber)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    return record ? record->previewChannel : -1;
}

void CInputManager::SetPreviewChannel(int portNumber, int value)
{
    Lock lock(m_lock);
    if (tagBasePort* record = RecordByNumber(portNumber))
        record->previewChannel = value;
}

int CInputManager::GetDisplayAreaCount(int portNumber)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    return record ? record->displayAreaCount : 0;
}

const tagPortRect* CInputManager::GetDisplayAreas(int portNumber)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    return record ? record->displayAreas : nullptr;
}

bool CInputManager::CopyDisplayAreas(int portNumber, tagPortRect (&areas)[kDisplayAreaCount])
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    if (!record)
        return false;
    // Copies the whole table whatever the count is; GetDisplayAreaCount tells how many entries are
    // in use.
    std::copy(std::begin(record->displayAreas), std::end(record->displayAreas), areas);
    return true;
}

void CInputManager::SetDisplayAreas(int portNumber, const std::vector<RECT>& areas)
{
    Lock lock(m_lock);
    tagBasePort* record = RecordByNumber(portNumber);
    if (!record)
        return;
    // More than eight would write past the record's table.
    int count = static_cast<int>(std::min(areas.size(), static_cast<size_t>(kDisplayAreaCount)));
    // Entries beyond the new count keep their old rectangles, so readers must go by the count. An
    // empty vector sets it to 0.
    record->displayAreaCount = count;
    for (int i = 0; i < count; ++i)
        record->displayAreas[i] = FromRect(areas[static_cast<size_t>(i)]);
}

// ---- Routing

void CInputManager::SetRoutedInput(int index, int inputId, BOOL toggle, BOOL byId)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, byId);
    if (!record)
        return;
    // With toggle, choosing the current input again clears the route: from 4, a 4 gives -1 and a 7
    // gives 7. Without toggle, 4 stays 4.
    record->routedInput = toggle && record->routedInput == inputId ? -1 : inputId;
}

// ---- Shown and leaf numbering

int CInputManager::GetShownIndexById(int id)
{
    Lock lock(m_lock);
    int shown = -1;
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i) {
        // The count rises before the id is compared, so a shown record gets its own index and a
        // hidden one that of the last shown record before it: shown, hidden, shown gives 0, 0, 1.
        // An unknown id ends with the last shown index, and an empty list gives -1.
        if (!IsHiddenKind(m_ports[i].kind))
            ++shown;
        if (m_ports[i].id == id)
            break;
    }
    return shown;
}

int CInputManager::GetSelectableCount()
{
    Lock lock(m_lock);
    int count = 0;
    // Only dual inputs are left out; split parts count here although GetShownIndexById skips them.
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i)
        count += m_ports[i].kind != ports::kDualInput;
    return count;
}

int CInputManager::GetLeafIndex(int index)
{
    Lock lock(m_lock);
    if (index < 0 || index >= CountLocked())
        return -1;
    // Leaves are records of kind 0 or 1 (any below 2). For kinds 0, 5, 1, index 2 gives leaf 1,
    // while index 1, no leaf itself, gives the leaf before it, 0. With no leaf up to the index the
    // result is -1.
    int leaves = 0;
    for (int i = 0; i <= index; ++i)
        leaves += m_ports[i].kind < 2;
    return leaves - 1;
}

int CInputManager::GetIndexOfLeaf(int leaf)
{
    Lock lock(m_lock);
    if (leaf < 0 || leaf >= CountLocked())
        return -1;
    // Reverses GetLeafIndex for leaf records. With kinds 0, 5, 1, leaf 1 is found at index 2,
    // while leaf 2 passes the range test but runs off the end and gives -1.
    int seen = 0;
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i) {
        if (m_ports[i].kind >= 2)
            continue;
        if (seen++ == leaf)
            return static_cast<int>(i);
    }
    return -1;
}

// Only builds the path, in the folder of the current device, so it follows a change of device.
CString GetPortNameFilePath()
{
    return GetCurrentDeviceFolder() + L"\\PortName.ini";
}
