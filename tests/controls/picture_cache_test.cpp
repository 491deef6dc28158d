// Tests of the controls' picture cache: a picture's size is read from its
// PNG header without decoding anything, agrees with the decoded picture,
// and the header reader refuses what is not a PNG opening.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/PictureCache.h"
#include "controls/PngSize.h"
#include "res/controls_ids.h"

namespace {

// Runs first in its program: nothing has decoded a picture yet.
TEST(PictureCache, SizeWithoutDecodingThenAsDecoded)
{
    // The image codecs load with the first decode: their library tells
    // whether anything was decoded.
    ASSERT_EQ(::GetModuleHandleW(L"windowscodecs.dll"), nullptr) << "a picture was decoded before the test";
    const SIZE background = GetCachedPictureSize(IDB_WAIT_BACKGROUND);
    const SIZE icon = GetCachedPictureSize(IDB_WAIT_ICON);
    EXPECT_EQ(::GetModuleHandleW(L"windowscodecs.dll"), nullptr) << "a size query decoded the picture";
    EXPECT_GT(background.cx, 0);
    EXPECT_GT(background.cy, 0);

    for (auto [id, size] : {std::pair{UINT{IDB_WAIT_BACKGROUND}, background}, std::pair{UINT{IDB_WAIT_ICON}, icon}}) {
        Gdiplus::Image* decoded = GetCachedPicture(id);
        ASSERT_NE(decoded, nullptr) << id;
        EXPECT_EQ(static_cast<UINT>(size.cx), decoded->GetWidth()) << id;
        EXPECT_EQ(static_cast<UINT>(size.cy), decoded->GetHeight()) << id;
        const SIZE again = GetCachedPictureSize(id);  // now from the decoded picture
        EXPECT_EQ(again.cx, size.cx) << id;
        EXPECT_EQ(again.cy, size.cy) << id;
    }
    EXPECT_NE(::GetModuleHandleW(L"windowscodecs.dll"), nullptr) << "the probe above watches the wrong library";

    const SIZE missing = GetCachedPictureSize(65000);
    EXPECT_EQ(missing.cx, 0);
    EXPECT_EQ(missing.cy, 0);
}

std::vector<unsigned char> PngOpening(uint32_t width, uint32_t height)
{
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});  // depth, colour type, methods
    return bytes;
}

TEST(PngSize, ReadsTheHeaderAndRefusesOtherOpenings)
{
    struct Row {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t length;  // 0: the whole
        bool read;
        uint32_t width, height;
    };
    std::vector<unsigned char> badSignature = PngOpening(4, 4);
    badSignature[1] = 'p';
    std::vector<unsigned char> otherChunk = PngOpening(4, 4);
    std::memcpy(&otherChunk[12], "IDAT", 4);
    std::vector<unsigned char> longerChunk = PngOpening(4, 4);
    longerChunk[11] = 14;
    const Row rows[] = {
        {"usual", PngOpening(1920, 35), 0, true, 1920, 35},
        {"largest", PngOpening(0x7FFFFFFF, 1), 0, true, 0x7FFFFFFF, 1},
        {"header alone", PngOpening(7, 9), 24, true, 7, 9},
        {"cut in the height", PngOpening(7, 9), 23, false, 0, 0},
        {"empty", {}, 0, false, 0, 0},
        {"zero width", PngOpening(0, 9), 0, false, 0, 0},
        {"zero height", PngOpening(7, 0), 0, false, 0, 0},
        {"width past 2^31 - 1", PngOpening(0x80000000u, 9), 0, false, 0, 0},
        {"height past 2^31 - 1", PngOpening(7, 0xFFFFFFFFu), 0, false, 0, 0},
        {"not a PNG signature", badSignature, 0, false, 0, 0},
        {"first chunk not IHDR", otherChunk, 0, false, 0, 0},
        {"IHDR of another length", longerChunk, 0, false, 0, 0},
    };
    for (const Row& row : rows) {
        uint32_t width = 0, height = 0;
        const size_t length = row.length ? row.length : row.bytes.size();
        EXPECT_EQ(ReadPngSize(row.bytes.data(), length, width, height), row.read) << row.what;
        EXPECT_EQ(width, row.width) << row.what;
        EXPECT_EQ(height, row.height) << row.what;
    }
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(ReadPngSize(nullptr, 100, width, height));
}

} // namespace
