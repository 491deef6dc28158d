// CommunicateManagerScene.cpp: calling stored scenes and reading their window lists
// back, saving window lists as scenes, and scene names. Whether the
// processor answers in one block or in pages of 32 windows stays hidden
// from the callers; every method keeps the link for all its exchanges, so
// no other thread's command lands between its pages. A window count beyond
// what the working lists hold (910 windows) ends a read before its pages.
#include "link/CommunicateManagerScene.h"

#include "link/CommandValues.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace commandset;

namespace {

constexpr int kPageWindows = 32;
constexpr int kRecordFields = 9;   // marker, id, source, layer, value, left, top, right, bottom
constexpr int kContentFields = 6;  // window id, then 5 values
constexpr size_t kContentValues = 5;
constexpr int kMatrixGroup = 20;
// The working lists hold up to 8192 values: 910 windows of 9 values. A
// larger count is not a scene the processor can hold (a damaged or hostile
// answer); taken as it is, it would keep the link, and every other thread
// waiting for it, busy for hours while the lists grew without end.
constexpr size_t kMaxSceneValues = 8192;
constexpr int kMaxSceneWindows = static_cast<int>(kMaxSceneValues) / kRecordFields;

bool IsWallGroup(int group) { return group >= 0 && group <= 5; }

// The scene text: the number and the group's letter ("A" to "F" for the
// walls, "N" for the matrix); a group with no letter writes no text at all.
std::string SceneId(int scene, int group)
{
    return IsWallGroup(group) || group == kMatrixGroup ? Format("%d%c", scene, WallLetter(group)) : std::string();
}

// One reply field as a value: a field with a letter "A" to "F" loses its
// last character; then its leading decimal number.
int FieldValue(const char* text)
{
    std::string field(text);
    if (!field.empty() && field.find_first_of("ABCDEF") != std::string::npos)
        field.pop_back();
    return devicelink::LeadingSigned(field);
}

// The window id of a wall scene comes back with the wall letter's weight
// added by the sender; only the window number is kept.
int WindowIdValue(const char* text)
{
    return devicelink::LeadingSigned(text) & 0xFFFF;
}

int* NewArray(const std::vector<int>& values)
{
    int* array = new int[values.empty() ? 1 : values.size()]();
    std::copy(values.begin(), values.end(), array);
    return array;
}

// The fields first..n-1 of a block reply as values; the window-id rule on
// the fields whose index leaves "idRemainder" modulo 9 (none for a matrix
// scene, idRemainder < 0).
void CollectFields(const TextFields& fields, int first, int count, int idRemainder, std::vector<int>& out)
{
    for (int i = first; i < count; ++i) {
        bool windowId = idRemainder >= 0 && i % kRecordFields == idRemainder;
        out.push_back(windowId ? WindowIdValue(fields.Text(i)) : FieldValue(fields.Text(i)));
    }
}

} // namespace

int CSceneCommandSet::CallSceneReadNames(UINT address, int frameType, int scene, int*& values, int& count,
                                            int wantValues, int readOnly, int group, int query, bool* called)
{
    int* unusedContents = nullptr;
    return CallScene(address, frameType, scene, values, count, unusedContents, wantValues, readOnly, group, query, 0,
                     called);
}

int CSceneCommandSet::CallScene(UINT address, int frameType, int scene, int*& values, int& count,
                                   int*& contents, int wantValues, int readOnly, int group, int query,
                                   int contentsFlag, bool* called)
{
    // Whether the "CALL" went through: answered, and not with the error reply.
    auto noteCall = [called](int result) {
        if (called)
            *called = !Failed(result);
    };
    if (called)
        *called = false;
    CLinkTransaction hold(m_linkLock);
    const std::string sceneId = SceneId(scene, group);
    const std::string callText = readOnly ? sceneId + ",1" : sceneId;
    TextFields fields;

    if (query) {
        int result = fields.Send(*this, "CALL", callText, frameType, address);
        noteCall(result);
        if (Failed(result))
            return -1;
        values = NewArray({FieldValue(fields.Text(1))});
        return 0;
    }

    // Older firmware, and the matrix scenes: the whole list in the "CALL" reply.
    bool paged = IsWallGroup(group) && ProbeSceneFeature(kConnectAddress, 1) == 0;
    if (!paged) {
        int result = fields.Send(*this, "CALL", callText, frameType, address);
        noteCall(result);
        if (Failed(result))
            return -1;
        std::vector<int> collected;
        CollectFields(fields, 1, std::max(result, 0), group == kMatrixGroup ? -1 : 2, collected);
        if (wantValues) {
            count = static_cast<int>(collected.size());
            values = NewArray(collected);
        }
        return 0;
    }

    // The list is read whatever the "CALL" answered; only "called" tells.
    // Paged firmware answers the call with 1 when it holds the scene and 0
    // when it does not: a 0 is a call not made (the wall keeps its windows),
    // although the list read next (the scene's: none) comes back fine.
    if (!readOnly) {
        int result = fields.Send(*this, "CALL", sceneId, frameType, address);
        noteCall(result);
        if (called && result >= 2 && fields.Number(1) == 0)
            *called = false;
    }
    int windowCount = 0;
    if (GetWindowNames(address, frameType, group, scene, windowCount) != 0 || windowCount > kMaxSceneWindows)
        return kFailure;
    if (windowCount <= 0) {
        values = NewArray({0});
        count = 1;
        return 0;
    }

    std::vector<int> collected;
    std::vector<int> collectedContents;
    TextFields contentFields;
    for (int done = 0; done < windowCount;) {
        int page = std::min(windowCount - done, kPageWindows);
        std::string pageText = Format("%s,%d,%d", sceneId.c_str(), done + 1, page);
        fields.Clear();
        int result = fields.Send(*this, "GWNM", pageText, frameType, address);
        if (Failed(result))
            return -1;
        if (fields.Number(2) != page)
            return kFailure;
        const size_t valuesBefore = collected.size();
        CollectFields(fields, 3, std::max(result, 0), 4, collected);
        // Pages longer than their windows must not grow the lists past
        // what the largest scene fills.
        if (collected.size() > kMaxSceneValues)
            return kFailure;
        if (contentsFlag) {
            contentFields.Clear();
            int contentResult = contentFields.Send(*this, "GWCT", pageText, frameType, address);
            if (Failed(contentResult))
                return -1;
            if (contentFields.Number(2) != page)
                return kFailure;
            const size_t contentsBefore = collectedContents.size();
            for (int i = 4; i < contentResult; ++i)
                if (i % kContentFields != 3)
                    collectedContents.push_back(contentFields.Number(i));
            // The caller finds a window's contents at five times its index:
            // a page must give whole window records and five contents for
            // each, or a short reply would leave windows without theirs.
            const size_t pageValues = collected.size() - valuesBefore;
            const size_t pageContents = collectedContents.size() - contentsBefore;
            if (pageValues % kRecordFields != 0 || pageContents != pageValues / kRecordFields * kContentValues ||
                collectedContents.size() > kMaxSceneValues)
                return kFailure;
        }
        done += page;
    }
    if (wantValues) {
        count = static_cast<int>(collected.size());
        values = NewArray(collected);
        if (contentsFlag)
            contents = NewArray(collectedContents);
    }
    return 0;
}

int CSceneCommandSet::GetWindowNames(UINT address, int frameType, int group, int scene, int& windowCount)
{
    std::string text = IsWallGroup(group) ? SceneId(scene, group) : std::string();
    TextFields fields;
    if (Failed(fields.Send(*this, "GWNN", text, frameType, address)))
        return -1;
    windowCount = fields.Number(1);
    return 0;
}

int CSceneCommandSet::SetWindowNames(UINT address, int frameType, int scene, int group, int windowCount)
{
    TextFields fields;
    std::string text = Format("%d%c,%d", scene, WallLetter(group), windowCount);
    return Failed(fields.Send(*this, "SWNN", text, frameType, address)) ? -1 : 0;
}

int CSceneCommandSet::SaveScene(UINT address, int frameType, int group, const std::vector<SaveSceneInfo*>& windows)
{
    // The scene number comes from the first record: an empty list names no
    // scene, and nothing is sent.
    if (windows.empty() || !windows.front())
        return -1;
    for (const SaveSceneInfo* window : windows)
        if (!window)
            return -1;
    CLinkTransaction hold(m_linkLock);
    const int scene = windows.front()->scene;
    const char letter = WallLetter(group);

    if (ProbeSceneFeature(kConnectAddress, 1) != 0) {
        std::string text = Format("%d%c,1", scene, letter);
        for (const SaveSceneInfo* w : windows)
            text += Format(",1,%d%c,%d,%d,%d,%d,%d,%d,%d", w->window, letter, w->source, w->layer, w->value, w->left,
                           w->top, w->right, w->bottom);
        // A list too long for one frame is refused whole rather than cut.
        return SendText(*this, "SAVE", text, frameType, address) != 0 ? -1 : 0;
    }

    const int total = static_cast<int>(windows.size());
    if (SetWindowNames(address, frameType, scene, group, total) != 0)
        return kFailure;
    TextFields fields;
    for (int done = 0; done < total;) {
        int page = std::min(total - done, kPageWindows);
        std::string records = Format("%d%c,%d,%d", scene, letter, done + 1, page);
        std::string contents = records;
        for (int i = done; i < done + page; ++i) {
            const SaveSceneInfo* w = windows[static_cast<size_t>(i)];
            records += Format(",1,%d%c,%d,%d,%d,%d,%d,%d,%d", w->window, letter, w->source, w->layer, w->value,
                              w->left, w->top, w->right, w->bottom);
            contents += Format(",%d%c,%d,%d,%d,%d,%d", w->window, letter, w->contents[0], w->contents[1],
                               w->contents[2], w->contents[3], w->contents[4]);
        }
        if (Failed(fields.Send(*this, "SWNM", records, frameType, address)))
            return -1;
        if (Failed(fields.Send(*this, "SWCT", contents, frameType, address)))
            return -1;
        done += page;
    }
    return 0;
}

int CSceneCommandSet::SaveSceneNumber(UINT address, int frameType, int scene, int group)
{
    int result = SendText(*this, "SAVE", SceneId(scene, group), frameType, address);
    if (result == kDeviceError)
        return kDeviceError;
    return result != 0 ? -1 : 0;
}

int CSceneCommandSet::ReadSceneName(UINT address, int frameType, int scene, int group, CString& name)
{
    TextBuffer buffer;
    std::string id = SceneId(scene, group);
    buffer.Set(id);
    int result = SendCommandRaw("RSCN", buffer.Data(), static_cast<int>(id.size()), frameType, address);
    if (Failed(result))
        return -1;
    // The name follows the last double quote (after its counted length) and
    // runs to the closing ">".
    std::string reply(buffer.Data(), strnlen(buffer.Data(), devicelink::kTextBufferSize));
    size_t quote = reply.rfind('"');
    std::string text = quote == std::string::npos ? std::string() : reply.substr(quote + 1);
    if (!text.empty())
        text.pop_back();
    name = CString(CStringA(text.c_str()));
    return name.IsEmpty() ? kFailure : 0;
}

int CSceneCommandSet::WriteSceneName(UINT address, int frameType, int scene, int group, int kind,
                                        const CString& name)
{
    std::string oem;
    if (int bytes = WideCharToMultiByte(CP_OEMCP, 0, name.GetString(), name.GetLength(), nullptr, 0, nullptr,
                                        nullptr);
        bytes > 0) {
        oem.resize(static_cast<size_t>(bytes));
        WideCharToMultiByte(CP_OEMCP, 0, name.GetString(), name.GetLength(), oem.data(), bytes, nullptr, nullptr);
    }
    std::string text = Format("%d%c,%d,%c%d%c%s", scene, WallLetter(group), kind, '"', static_cast<int>(oem.size()),
                              '"', oem.c_str());
    SendText(*this, "WSCN", text, frameType, address);
    return 0;
}
