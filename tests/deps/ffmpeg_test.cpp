// FFmpeg: the decoders of the preview player are built in, and opening an
// RTSP stream with no server behind it fails promptly instead of hanging.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/test_paths.h"

namespace {

TEST(FFmpeg, DecodersPresent)
{
    EXPECT_NE(avcodec_find_decoder(AV_CODEC_ID_H264), nullptr);
    EXPECT_NE(avcodec_find_decoder(AV_CODEC_ID_HEVC), nullptr);
    EXPECT_NE(avcodec_find_decoder(AV_CODEC_ID_MJPEG), nullptr);
    EXPECT_NE(av_find_input_format("rtsp"), nullptr);
    SwsContext* sws = sws_getContext(64, 64, AV_PIX_FMT_YUV420P, 64, 64, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
    EXPECT_NE(sws, nullptr);
    sws_freeContext(sws);
}

TEST(FFmpeg, RtspWithoutServerFailsWithoutHanging)
{
    avformat_network_init();
    std::string url = "rtsp://" + testsupport::OwnLoopbackAddress() + ":8554/main";
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "timeout", "2000000", 0); // 2 s socket time-out, in µs
    AVFormatContext* ctx = nullptr;
    auto start = std::chrono::steady_clock::now();
    int rc = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    av_dict_free(&options);
    EXPECT_LT(rc, 0);
    EXPECT_EQ(ctx, nullptr);
    EXPECT_LT(seconds, 10.0);
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof(text));
    EXPECT_STRNE(text, "");
    avformat_network_deinit();
}

} // namespace
