// CommunicateManagerWall.cpp: the commands that change or read the windows and the
// layout of a wall — windows, source cuts, the splice configuration of each
// wall, its screens, active area, synchronisation, aligning lines, on/off
// flags, blend mapping and the matrix switch.
#include "link/CommunicateManagerWall.h"

#include "link/CommandValues.h"
#include "link/RawFrames.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

using namespace commandset;

namespace {

// A wide value cut to the range of int.
int SaturatedInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::atomic<PreviewHoldQuery> g_previewHold{nullptr};
std::atomic<MatrixInputLookup> g_matrixInputs{nullptr};

bool PreviewHolds()
{
    PreviewHoldQuery query = g_previewHold.load();
    return query && query();
}

bool IsWall(int wall) { return wall >= 0 && wall <= 5; }

std::string WindowId(int window, int wall) { return Format("%d%c", window, WallLetter(wall)); }

// A window command: nothing goes out while the preview holds the windows.
// The answer of a refusal is kept for the caller, who puts the window back
// and tells the operator why.
int WindowCommand(CCommunicateCore& link, const char* word, const std::string& text, int frameType,
                  UINT address, WindowCommandAnswer* answer = nullptr)
{
    if (answer)
        *answer = WindowCommandAnswer();
    if (PreviewHolds())
        return 0;
    TextBuffer buffer;
    if (!buffer.Set(text))
        return RuleN(CCommunicateCore::kFailure);
    const int result = link.SendCommandWithText(word, buffer.Data(), 1, frameType, address);
    // "RTER" (its code comes back in the first byte) and the negative status
    // answers are the processor's word; a failed exchange says nothing of
    // what it did.
    if (answer && (result == CCommunicateCore::kDeviceError || result < 0)) {
        answer->refused = true;
        answer->notSupported = result == CCommunicateCore::kNotSupported;
        if (result == CCommunicateCore::kDeviceError)
            answer->errorCode = static_cast<unsigned char>(buffer.Data()[0]);
    }
    return RuleN(result);
}

std::string WindowText(int window, int wall, UINT source, int value, int left, int top, int right, int bottom)
{
    return Format("%s,%s,%d,%d,%d,%d,%d", WindowId(window, wall).c_str(), PortText(source).c_str(), value, left, top,
                  right, bottom);
}

// "RCN1" to "RCN6": value 1 must be 1, values 2-13 the output timing,
// 14-19 the grid, gaps and aligning lines (counts of 0 to kMaxSpliceCount),
// 20 (when sent) the mode.
int ReadLayout(CCommunicateCore& link, int wall, tagSpliceModel& layout, int notEnabled)
{
    CommandValues values;
    int result = values.Send(link, Format("RCN%d", wall + 1).c_str(), kProcessorFrame, kPlaceholder);
    if (Failed(result))
        return -1;
    if (values.Reply(1) != 1)
        return notEnabled;
    tagTiming& t = layout.timing;
    for (int i = 0; i < timing::kWireFieldCount; ++i)
        t.*timing::kWireOrder[i] = values.Reply(2 + i);
    // Worked out wide: the reply's values may be anything, and the blanks
    // are written before the timing is judged.
    t.hBlank = static_cast<int32_t>(int64_t{t.hTotal} - t.hActive);
    t.vBlank = static_cast<int32_t>(int64_t{t.vTotal} - t.vActive);
    t.reserved3 = 0;
    if (!timing::IsValid(t))
        return -1;
    // The wall is the screens' actives side by side: a screen larger than any
    // display mode (a damaged answer) would make a wall size past int, so it
    // is refused like an invalid timing.
    if (t.hActive > timing::kMaxTotal || t.vActive > timing::kMaxTotal)
        return -1;
    // A grid beyond the layout's range is refused like an invalid timing,
    // before any of it reaches the record (0 stays: a wall without a layout).
    for (int value : {14, 15, 18, 19})
        if (values.Reply(value) < 0 || values.Reply(value) > kMaxSpliceCount)
            return -1;
    layout.rows = values.Reply(14);
    layout.columns = values.Reply(15);
    layout.hGap = values.Reply(16);
    layout.vGap = values.Reply(17);
    layout.alignLines2 = values.Reply(18);
    layout.alignLines1 = values.Reply(19);
    layout.mode = result >= 20 ? values.Reply(20) : 0;
    layout.wallWidth = layout.columns * t.hActive;
    layout.wallHeight = layout.rows * t.vActive;
    if (layout.alignLines1 == 0)
        layout.alignLines1 = 1;
    if (layout.alignLines2 == 0)
        layout.alignLines2 = 1;
    return 0;
}

// "WCN1" to "WCN6": the same order, so a layout read and written back is
// unchanged. The sender keeps these values plain.
int WriteLayout(CCommunicateCore& link, int wall, const tagSpliceModel& layout, int first)
{
    if (!IsWall(wall))
        return -1;
    CommandValues values({first});
    for (auto field : timing::kWireOrder)
        values.Put(layout.timing.*field);
    for (int value : {layout.rows, layout.columns, layout.hGap, layout.vGap, layout.alignLines2, layout.alignLines1,
                      layout.mode})
        values.Put(value);
    return RuleN(values.Send(link, Format("WCN%d", wall + 1).c_str(), kProcessorFrame, kPlaceholder));
}

// -2 for "RTNS", -1 for a failed exchange, else 0.
int AreaResult(int result)
{
    if (result == CCommunicateCore::kNotSupported)
        return -2;
    return RuleF(result);
}

// The text "SWCH" carries for an input: "N", "N.H", or "N" and the letter
// of a matrix dual input's sub-port.
std::string SwitchInputText(UINT input)
{
    MatrixInputTraits traits;
    MatrixInputLookup lookup = g_matrixInputs.load();
    if (!lookup || !lookup(input, traits) || traits.level == 0)
        return Format("%d", static_cast<int>(input));
    if (traits.lettered)
        return Format("%d%c", static_cast<int>(input & 0xFFFF), traits.subIndex == 1 ? 'A' : 'B');
    return Format("%d.%d", static_cast<int>(input & 0xFFFF), static_cast<int>(input >> 16));
}

} // namespace

void SetPreviewHoldQuery(PreviewHoldQuery query)
{
    g_previewHold.store(query);
}

void SetMatrixInputLookup(MatrixInputLookup lookup)
{
    g_matrixInputs.store(lookup);
}

int CWallCommandSet::OpenWindow(UINT address, int frameType, int window, UINT source, int value, int left,
                                    int top, int right, int bottom, int wall, WindowCommandAnswer* answer)
{
    return WindowCommand(*this, "OPEN", WindowText(window, wall, source, value, left, top, right, bottom), frameType,
                         address, answer);
}

int CWallCommandSet::MoveWindow(UINT address, int frameType, int window, UINT source, int value, int left,
                                    int top, int right, int bottom, int wall, WindowCommandAnswer* answer)
{
    return WindowCommand(*this, "MOVE", WindowText(window, wall, source, value, left, top, right, bottom), frameType,
                         address, answer);
}

int CWallCommandSet::SizeWindow(UINT address, int frameType, int window, UINT source, int value, int left,
                                    int top, int right, int bottom, int wall, WindowCommandAnswer* answer)
{
    return WindowCommand(*this, "SIZE", WindowText(window, wall, source, value, left, top, right, bottom), frameType,
                         address, answer);
}

int CWallCommandSet::CloseWindow(UINT address, int frameType, int window, int wall)
{
    return WindowCommand(*this, "SHUT", WindowId(window, wall), frameType, address);
}

int CWallCommandSet::MoveWindowSource(UINT address, int frameType, int window, UINT source, int wall)
{
    return WindowCommand(*this, "MOVS", WindowId(window, wall) + "," + PortText(source), frameType, address);
}

int CWallCommandSet::MoveWindowLayer(UINT address, int frameType, int window, int layer, int wall,
                                     WindowCommandAnswer* answer)
{
    return WindowCommand(*this, "MOVZ", Format("%s,%d", WindowId(window, wall).c_str(), layer), frameType, address,
                         answer);
}

int CWallCommandSet::WriteWindowProperties(UINT address, int frameType, int window, int wall, UINT source,
                                               int hStart, int vStart, int width, int height)
{
    std::string text = Format("%s,%s,%d,%d,%d,%d", WindowId(window, wall).c_str(), PortText(source).c_str(), hStart,
                              vStart, width, height);
    return RuleN(SendText(*this, "WICT", text, frameType, address));
}

int CWallCommandSet::ReadWindowTable(UINT address, int frameType, int window, int wall, int& hStart,
                                         int& vStart, int& width, int& height)
{
    TextFields fields;
    int result = fields.Send(*this, "RICT", WindowId(window, wall), frameType, address);
    bool usable = !Failed(result);
    hStart = usable ? fields.Number(2) : 0;
    vStart = usable ? fields.Number(3) : 0;
    width = usable ? fields.Number(4) : 0;
    height = usable ? fields.Number(5) : 0;
    return result == kDeviceError ? kDeviceError : 0;
}

int CWallCommandSet::ReadSpliceConfig(int, int, tagSpliceModel& layout)
{
    return ReadLayout(*this, 0, layout, -1);
}

int CWallCommandSet::ReadSpliceConfigN(int, int, tagSpliceModel& layout, int wall)
{
    if (!IsWall(wall))
        return -1;
    return ReadLayout(*this, wall, layout, -2);
}

int CWallCommandSet::WriteSpliceConfig1(int, int, const tagSpliceModel& layout, int first)
{
    return WriteLayout(*this, 0, layout, first);
}

int CWallCommandSet::WriteSpliceConfigN(int, int, const tagSpliceModel& layout, int first, int wall)
{
    return WriteLayout(*this, wall, layout, first);
}

int CWallCommandSet::WriteSpliceConfig3(int, int, const tagSpliceModel& layout, int first)
{
    return WriteLayout(*this, 2, layout, first);
}

int CWallCommandSet::WriteSpliceConfig4(int, int, const tagSpliceModel& layout, int first)
{
    return WriteLayout(*this, 3, layout, first);
}

int CWallCommandSet::WriteSpliceConfig5(int, int, const tagSpliceModel& layout, int first)
{
    return WriteLayout(*this, 4, layout, first);
}

int CWallCommandSet::WriteSpliceConfig6(int, int, const tagSpliceModel& layout, int first)
{
    return WriteLayout(*this, 5, layout, first);
}

int CWallCommandSet::GetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen)
{
    TextFields fields;
    if (Failed(fields.Send(*this, "GOPS", WindowId(screen.number, wall), frameType, address)))
        return -1;
    screen.outputPort = fields.Number(1);
    screen.left = fields.Number(2);
    screen.top = fields.Number(3);
    screen.right = fields.Number(4);
    screen.bottom = fields.Number(5);
    return 0;
}

int CWallCommandSet::SetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen)
{
    if (screen.outputPort == -1)
        screen.outputPort = 0;
    std::string text = Format("%s,%d,%d,%d,%d,%d", WindowId(screen.number, wall).c_str(), screen.outputPort,
                              screen.left, screen.top, screen.right, screen.bottom);
    return RuleN(SendText(*this, "SOPS", text, frameType, address));
}

int CWallCommandSet::SetOutputParamsEx(UINT address, int frameType, int wall, tagSpliceScreen& screen,
                                           int extra1, int extra2)
{
    if (screen.outputPort == -1)
        screen.outputPort = 0;
    std::string text = Format("%s,%d,%d,%d,%d,%d,%d,%d", WindowId(screen.number, wall).c_str(), screen.outputPort,
                              screen.left, screen.top, screen.right, screen.bottom, extra1, extra2);
    return RuleN(SendText(*this, "SOPS", text, frameType, address));
}

int CWallCommandSet::GetActiveArea(int wall, int& left, int& top, int& right, int& bottom)
{
    CommandValues values({wall + 1});
    int result = AreaResult(values.Send(*this, "GACT", kProcessorFrame, kPlaceholder));
    if (result != 0)
        return result;
    // An area of four zeros means none: it must not read as 1 x 1.
    bool none = values.Reply(2) == 0 && values.Reply(3) == 0 && values.Reply(4) == 0 && values.Reply(5) == 0;
    left = values.Reply(2);
    top = values.Reply(3);
    // Inclusive edges to exclusive ones; an edge the processor gives as the
    // largest int stays there instead of wrapping round to the smallest.
    right = none ? 0 : SaturatedInt(int64_t{values.Reply(4)} + 1);
    bottom = none ? 0 : SaturatedInt(int64_t{values.Reply(5)} + 1);
    return 0;
}

int CWallCommandSet::SetActiveArea(int wall, int left, int top, int width, int height)
{
    // The inclusive edges are worked out wide and kept within int.
    CommandValues values({wall + 1, left, top, SaturatedInt(int64_t{left} + width - 1),
                          SaturatedInt(int64_t{top} + height - 1)});
    return AreaResult(values.SendPlain(*this, "SACT", kProcessorFrame, kPlaceholder));
}

int CWallCommandSet::GetSyncSettings(int& first, int& mode, int& inputPort, int& fourth)
{
    return ReadValues(*this, "GYNC", kProcessorFrame, kPlaceholder, {first}, {&first, &mode, &inputPort, &fourth});
}

int CWallCommandSet::SetSync(int first, int mode, int inputPort, int fourth)
{
    return RuleF(SendValues(*this, "SYNC", kProcessorFrame, kPlaceholder, {first, mode, inputPort, fourth}));
}

int CWallCommandSet::ReadResolutionBlock(UINT address, int frameType, int screen, int wall, int& code)
{
    TextFields fields;
    if (Failed(fields.Send(*this, "RRTN", WindowId(screen, wall), frameType, address)))
        return -1;
    code = fields.Number(1);
    return 0;
}

int CWallCommandSet::WriteResolutionBlock(UINT address, int frameType, int screen, int wall, int code)
{
    return RuleN(SendText(*this, "WRTN", Format("%s,%d", WindowId(screen, wall).c_str(), code), frameType, address));
}

int CWallCommandSet::WriteWallAlignLines(int wall, int vertical, int horizontal)
{
    return RuleF(SendValues(*this, "WLGN", kProcessorFrame, kPlaceholder, {wall + 1, vertical, horizontal}));
}

int CWallCommandSet::ReadWallState(UINT address, int frameType, int wall, int& state)
{
    ReadValuesAlways(*this, "RRPE", frameType, address, {wall + 1}, {&state}, 2);
    return 0;
}

int CWallCommandSet::WriteBlendMap(UINT address, int frameType, int output, int input)
{
    return RuleFR(SendValues(*this, "WGMP", frameType, address, {output, input}));
}

int CWallCommandSet::SwitchInput(UINT address, int frameType, UINT input, int, int output, int mode)
{
    std::string text = Format("%d,%s,%d", mode, SwitchInputText(input).c_str(), output);
    return RuleN(SendText(*this, "SWCH", text, frameType, address));
}

int CWallCommandSet::SwitchOutput(UINT address, int frameType, UINT input, int, int mode)
{
    std::string inputText = input == 0 ? std::string("0") : SwitchInputText(input);
    return RuleN(SendText(*this, "SWCH", Format("%d,%s", mode, inputText.c_str()), frameType, address));
}

void CWallCommandSet::SetWallPower(int wallFromOne, int on)
{
    const std::string frame = devicelink::WallPowerFrame(wallFromOne, on);
    SendRawString(frame.data(), static_cast<int>(frame.size()));
}

std::vector<char> CWallCommandSet::ProbeSyncFeature()
{
    const std::string frame = devicelink::SyncFeatureProbeFrame();
    return SendRawString(frame.data(), static_cast<int>(frame.size()));
}
