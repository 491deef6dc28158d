// PortDialogRules.cpp: the picture and signal dialogs' arithmetic and rules.
#include "ports/PortDialogRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace portdialogs {

namespace {

// A wide value cut to the range of int.
int Saturate(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

std::wstring FoldButtonText(const std::wstring& text, bool open)
{
    auto trimmed = [](wchar_t c) { return c == L'>' || c == L'<' || c == L' '; };
    size_t first = 0, last = text.size();
    while (first < last && trimmed(text[first]))
        ++first;
    while (last > first && trimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first) + (open ? L"<<" : L">>");
}

CropValues CropShownInList(int hActive, int vActive, const CropValues& stored)
{
    // A start beyond the picture would leave a negative size, which no
    // processor takes (and the link would write as a sub-port pair): 0.
    // The stored start comes from the processor: the room left after it is
    // worked out wide, as a start far below 0 leaves more room than an int holds.
    const auto room = [](int active, int start, int size) {
        return Saturate(std::max<int64_t>(0, std::min<int64_t>(int64_t{active} - start, size)));
    };
    return {std::min(hActive, stored.x), std::min(vActive, stored.y), room(hActive, stored.x, stored.width),
            room(vActive, stored.y, stored.height)};
}

PictureOrigin CentreInFrame(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight)
{
    return {(frameWidth - pictureWidth) / 2, (frameHeight - pictureHeight) / 2};
}

std::optional<CropValues> CropFromDrag(int x1, int y1, int x2, int y2, int pictureLeft, int pictureTop)
{
    if (x1 == x2 && y1 == y2)
        return std::nullopt;
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    return CropValues{(left - pictureLeft) * kCropScale, (top - pictureTop) * kCropScale,
                      (right - left) * kCropScale, (bottom - top) * kCropScale};
}

OutlineRect CropOutline(int pictureLeft, int pictureTop, const CropValues& crop)
{
    int left = pictureLeft + crop.x / kCropScale, top = pictureTop + crop.y / kCropScale;
    return {left, top, left + crop.width / kCropScale, top + crop.height / kCropScale};
}

int CellNumber(const std::wstring& text)
{
    // The cell holds at most 24 characters; a text that is not a number reads as 0.
    std::wstring cell = text.substr(0, 24);
    wchar_t* end = nullptr;
    long value = std::wcstol(cell.c_str(), &end, 10);
    return end == cell.c_str() ? 0 : static_cast<int>(value);
}

int ColourKeyOfListIndex(int index)
{
    return index == 3 ? 6 : index;
}

namespace {

const int kColourSpaceCodes[] = {255, 240, 2, 3, 18, 19, 0};
constexpr int kColourSpaceCount = static_cast<int>(sizeof(kColourSpaceCodes) / sizeof(kColourSpaceCodes[0]));

} // namespace

int ColourSpaceCodeOfIndex(int index)
{
    return index >= 0 && index < kColourSpaceCount ? kColourSpaceCodes[index] : index;
}

int ColourSpaceIndexOfCode(int code)
{
    for (int i = 0; i < kColourSpaceCount; ++i)
        if (kColourSpaceCodes[i] == code)
            return i;
    return code >= 0 && code < kColourSpaceCount ? code : -1;
}

int ClampInt(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

SamplingScroll ScrollSampling(int centre, int position)
{
    SamplingScroll scroll{std::max(position, 0), centre, false};
    if (std::llabs(int64_t{scroll.value} - centre) == kSamplingHalfRange) {
        scroll.centre = scroll.value;
        scroll.recentred = true;
    }
    return scroll;
}

SamplingRange SamplingRangeAround(int centre)
{
    return {Saturate(int64_t{centre} - kSamplingHalfRange), Saturate(int64_t{centre} + kSamplingHalfRange)};
}

int ClampLineWidth(int value)
{
    return ClampInt(value, 1, 64);
}

int ClampHorizontalInterval(int value)
{
    return ClampInt(value, 2, 256);
}

int ClampVerticalInterval(int value)
{
    return ClampInt(value, 2, 128);
}

std::vector<int> GridLinePositions(int origin, int extent, int lineWidth, int interval)
{
    std::vector<int> positions;
    int step = lineWidth + interval;
    if (step <= 0 || extent < 0)
        return positions;
    for (int i = 0; i <= extent / step; ++i)
        positions.push_back(origin + lineWidth / 2 + step * i);
    return positions;
}

} // namespace portdialogs
