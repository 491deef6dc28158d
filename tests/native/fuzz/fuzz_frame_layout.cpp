// Fuzz target: the frame's layout arithmetic with bars, panes,
// status-bar elements and slider positions made from the input.
// Boxes and sizes lie within what a window can have (+-32767 pixels, at
// most 64 items); the slider's track and range take any value within
// +-2^30. Every visible bar and pane and
// the view's rest stay inside the client box, hidden items get nothing, a
// slider's position stays in its range and its thumb on its track.
#include "platform/frame/FrameLayout.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace framelayout;

// Reads the input front to back; zero once it runs out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Int()
    {
        int32_t value = 0;
        const size_t n = m_size - m_used < sizeof value ? m_size - m_used : sizeof value;
        std::memcpy(&value, m_data + m_used, n);
        m_used += n;
        return value;
    }
    // A pixel value within a window's range.
    int Pixels() { return Int() % 32768; }
    int Large() { return Int() % (1 << 30); }
    int Count() { return static_cast<int>(static_cast<unsigned>(Int()) % 65); }
    bool Flag() { return (Int() & 1) != 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_used = 0;
};

bool Inside(const Box& box, const Box& outer)
{
    return box.left >= outer.left && box.right <= outer.right && box.top >= outer.top &&
           box.bottom <= outer.bottom && box.left <= box.right && box.top <= box.bottom;
}

void CheckDock(Reader& in)
{
    Box client{in.Pixels(), in.Pixels(), 0, 0};
    client.right = client.left + static_cast<int>(static_cast<unsigned>(in.Int()) % 32768);
    client.bottom = client.top + static_cast<int>(static_cast<unsigned>(in.Int()) % 32768);
    std::vector<DockItem> items(in.Count());
    for (DockItem& item : items) {
        item.side = static_cast<Side>(static_cast<unsigned>(in.Int()) % 4);
        item.pane = in.Flag();
        item.visible = in.Flag();
        item.row = in.Int() % 4;
        item.length = in.Pixels();
        item.thickness = in.Pixels();
    }
    const DockResult result = ArrangeDock(client, items);
    if (result.rects.size() != items.size() || result.splitters.size() != items.size())
        __builtin_trap();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].visible && !(result.rects[i] == Box{}))
            __builtin_trap();
        if (items[i].visible && !Inside(result.rects[i], client))
            __builtin_trap();
    }
    if (!Inside(result.rest, client))
        __builtin_trap();
    DraggedPaneSize(static_cast<Side>(static_cast<unsigned>(in.Int()) % 4), in.Pixels(), in.Pixels(), in.Pixels(),
                    in.Pixels());
}

void CheckStatusBar(Reader& in)
{
    Box bar{in.Pixels(), in.Pixels(), 0, 0};
    bar.right = bar.left + static_cast<int>(static_cast<unsigned>(in.Int()) % 32768);
    bar.bottom = bar.top + 30;
    std::vector<StatusElement> main(in.Count()), extended(in.Count());
    for (StatusElement& element : main)
        element = {in.Pixels(), in.Flag()};
    for (StatusElement& element : extended)
        element = {in.Pixels(), in.Flag()};
    const StatusResult result = ArrangeStatusBar(bar, main, extended, in.Pixels() % 64);
    if (result.main.size() != main.size() || result.extended.size() != extended.size())
        __builtin_trap();
}

void CheckSlider(Reader& in)
{
    const int trackLeft = in.Large(), trackRight = in.Large(), minPos = in.Large(), maxPos = in.Large();
    const int pos = SliderPosFromX(in.Int(), trackLeft, trackRight, minPos, maxPos);
    if (maxPos > minPos && trackRight > trackLeft && (pos < minPos || pos > maxPos))
        __builtin_trap();
    const int x = SliderXFromPos(in.Int(), trackLeft, trackRight, minPos, maxPos);
    if (maxPos > minPos && trackRight > trackLeft && (x < trackLeft || x > trackRight))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    CheckDock(in);
    CheckStatusBar(in);
    CheckSlider(in);
    return 0;
}
