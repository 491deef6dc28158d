// libpng over zlib: a 2x2 RGBA picture written to a file reads back equal.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

TEST(LibPng, WriteAndReadBack2x2)
{
    // Each row is two pixels of four bytes. The last pixel has alpha 0 but colour 10, 20, 30, so a
    // round trip that dropped or premultiplied hidden colour would show.
    const unsigned char pixels[2][8] = {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 255, 10, 20, 30, 0}};
    std::wstring path = testsupport::FreshTestFolder() + L"tiny.png";

    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop wi = png_create_info_struct(w);
    // libpng reports errors by jumping back here with a nonzero value, which ends the test; the
    // jump point must be set before the calls that can fail.
    ASSERT_EQ(setjmp(png_jmpbuf(w)), 0);
    png_init_io(w, f);
    png_set_IHDR(w, wi, 2, 2, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w, wi);
    png_write_row(w, pixels[0]);
    png_write_row(w, pixels[1]);
    png_write_end(w, nullptr);
    png_destroy_write_struct(&w, &wi);
    // Closing flushes the buffered bytes, so the second open sees the whole file.
    fclose(f);

    f = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    png_structp r = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop ri = png_create_info_struct(r);
    ASSERT_EQ(setjmp(png_jmpbuf(r)), 0);
    png_init_io(r, f);
    // The header must be read before the getters below have anything to return.
    png_read_info(r, ri);
    EXPECT_EQ(png_get_image_width(r, ri), 2u);
    EXPECT_EQ(png_get_image_height(r, ri), 2u);
    EXPECT_EQ(png_get_color_type(r, ri), PNG_COLOR_TYPE_RGBA);
    unsigned char back[2][8] = {};
    png_read_row(r, back[0], nullptr);
    png_read_row(r, back[1], nullptr);
    png_destroy_read_struct(&r, &ri, nullptr);
    fclose(f);
    EXPECT_EQ(0, memcmp(pixels, back, sizeof(pixels)));
}

} // namespace
