// RtspPlayer.cpp: the four RTSP channels — their threads, FFmpeg decoding
// into one BGRA picture per run, and the drawing of regions (Direct2D, or
// GDI where Direct2D cannot reach the window).
#include "media/RtspPlayer.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"

#include <d2d1.h>
#include <process.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr size_t kStagingBytes = 1920 * 1080 * 4;

struct Region {
    int left, top, right, bottom;
    bool operator<(const Region& o) const
    {
        return std::tie(left, top, right, bottom) < std::tie(o.left, o.top, o.right, o.bottom);
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// One window showing a region. A Direct2D entry owns both COM objects; an
// entry without them is drawn through GDI.
struct WindowEntry {
    HWND window = nullptr;
    ID2D1Bitmap* bitmap = nullptr;
    ID2D1HwndRenderTarget* target = nullptr;
    void Release()
    {
        if (bitmap)
            bitmap->Release();
        if (target)
            target->Release();
        bitmap = nullptr;
        target = nullptr;
    }
};

struct RtspChannelSlot {
    char url[kRtspUrlSize] = {};
    std::atomic<bool> run{false};
    std::atomic<bool> opened{false};
    HANDLE thread = nullptr;
    std::mutex lock;  // the region map and the staging buffer
    std::map<Region, std::list<WindowEntry>> regions;
    std::unique_ptr<unsigned char[]> staging;
    RtspFrameObserver observer;
};

RtspChannelSlot g_slots[kRtspChannelCount];
ID2D1Factory* g_factory = nullptr;
std::atomic<int> g_openTimeout{30};

void ShowError(const wchar_t* text) { AfxMessageBox(text); }

void ReleaseAll(RtspChannelSlot& slot)
{
    for (auto& [region, entries] : slot.regions)
        for (WindowEntry& entry : entries)
            entry.Release();
    slot.regions.clear();
}

// Data of the open's interrupt callback.
struct InterruptData {
    time_t start;
    int channel;
};

// Gives up an open that takes longer than the time-out, and any blocking
// call once the channel is being stopped, so a stop never waits on a
// silent peer.
int RtspOpenInterruptCallback(void* opaque)
{
    auto* data = static_cast<InterruptData*>(opaque);
    RtspChannelSlot& slot = g_slots[data->channel];
    if (!slot.run)
        return 1;
    if (slot.opened || data->start <= 0)
        return 0;
    return time(nullptr) - data->start > g_openTimeout ? 1 : 0;
}

// Stretches the region's pixels over the window's client area, as a window
// render target of the region's size presents them.
void DrawWithGdi(HWND window, const unsigned char* pixels, int width, int height)
{
    RECT client;
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return;
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS,
                    SRCCOPY);
    ::ReleaseDC(window, dc);
}

void DrawChannelFrame(WindowEntry& entry, const unsigned char* pixels, int width, int height)
{
    clock_t begin;
    if (entry.target) {
        D2D1_RECT_U all = {0, 0, static_cast<UINT32>(width), static_cast<UINT32>(height)};
        entry.bitmap->CopyFromMemory(&all, pixels, static_cast<UINT32>(width * 4));
        begin = clock();
        entry.target->BeginDraw();
        D2D1_RECT_F dest = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        entry.target->DrawBitmap(entry.bitmap, dest, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
        entry.target->EndDraw();
    } else {
        begin = clock();
        DrawWithGdi(entry.window, pixels, width, height);
    }
    clock_t end = clock();
    CString text;
    text.Format(L"贴图耗费时间:%f毫秒\n", static_cast<double>(end - begin) * 1000.0 / CLOCKS_PER_SEC);
    OutputDebugStringW(text);
}

// Hands one decoded picture to the windows; drops it when the map is busy.
void HandOff(RtspChannelSlot& slot, int channel, SwsContext* scaler, AVFrame* decoded, AVFrame* output, int width,
             int height)
{
    std::unique_lock<std::mutex> guard(slot.lock, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    sws_scale(scaler, decoded->data, decoded->linesize, 0, height, output->data, output->linesize);
    const unsigned char* picture = output->data[0];
    int stride = output->linesize[0];
    if (slot.observer)
        slot.observer(channel, picture, width, height, stride);
    for (auto& [r, entries] : slot.regions) {
        // A region that does not lie inside this picture is not drawn.
        if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || entries.empty())
            continue;
        size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(slot.staging.get() + static_cast<size_t>(y - r.top) * rowBytes,
                        picture + static_cast<size_t>(y) * stride + static_cast<size_t>(r.left) * 4, rowBytes);
        for (WindowEntry& entry : entries)
            DrawChannelFrame(entry, slot.staging.get(), r.Width(), r.Height());
    }
}

// The FFmpeg objects of one run, freed together.
struct RunObjects {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* output = nullptr;
    uint8_t* buffer = nullptr;
    AVPacket* packet = nullptr;
    ~RunObjects()
    {
        if (format)
            avformat_close_input(&format);
        avcodec_free_context(&decoder);
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_frame_free(&output);
        av_free(buffer);
        av_packet_free(&packet);
    }
};

// Prepares the scaler and the BGRA picture for a picture size; only a size
// change (rare) allocates again.
bool PrepareOutput(RunObjects& run, int width, int height, AVPixelFormat format, int& outWidth, int& outHeight,
                   AVPixelFormat& outFormat)
{
    if (run.scaler && width == outWidth && height == outHeight && format == outFormat)
        return true;
    sws_freeContext(run.scaler);
    av_free(run.buffer);
    run.buffer = nullptr;
    run.scaler = sws_getContext(width, height, format, width, height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr,
                                nullptr);
    int size = av_image_get_buffer_size(AV_PIX_FMT_BGRA, width, height, 1);
    if (!run.scaler || size <= 0)
        return false;
    run.buffer = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(size)));
    if (!run.buffer)
        return false;
    av_image_fill_arrays(run.output->data, run.output->linesize, run.buffer, AV_PIX_FMT_BGRA, width, height, 1);
    outWidth = width;
    outHeight = height;
    outFormat = format;
    return true;
}

// One run on the slot's address; false on failure (after its message).
bool RtspPlayLoop(int channel)
{
    RtspChannelSlot& slot = g_slots[channel];
    slot.opened = false;
    avformat_network_init();
    RunObjects run;
    run.format = avformat_alloc_context();
    if (!run.format) {
        ShowError(L"出错了!");
        return false;
    }
    InterruptData interrupt{time(nullptr), channel};
    run.format->interrupt_callback.callback = RtspOpenInterruptCallback;
    run.format->interrupt_callback.opaque = &interrupt;
    if (avformat_open_input(&run.format, slot.url, nullptr, nullptr) < 0) {
        run.format = nullptr;  // freed by the failed open
        return false;
    }
    slot.opened = true;
    if (avformat_find_stream_info(run.format, nullptr) < 0) {
        ShowError(L"avformat_find_stream_info error");
        return false;
    }
    int video = -1;
    for (unsigned i = 0; i < run.format->nb_streams; ++i)
        if (run.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            video = static_cast<int>(i);
    av_read_play(run.format);
    // The cards send H.264, whatever the stream announces.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec) {
        ShowError(L"avcodec_find_decoder error");
        return false;
    }
    run.decoder = avcodec_alloc_context3(codec);
    if (video < 0 || !run.decoder ||
        avcodec_parameters_to_context(run.decoder, run.format->streams[video]->codecpar) < 0 ||
        avcodec_open2(run.decoder, codec, nullptr) < 0) {
        ShowError(L"avcodec_open2 error");
        return false;
    }
    run.decoded = av_frame_alloc();
    run.output = av_frame_alloc();
    run.packet = av_packet_alloc();
    if (!run.decoded || !run.output || !run.packet) {
        ShowError(L"出错了!");
        return false;
    }
    int width = 0, height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    while (av_read_frame(run.format, run.packet) >= 0) {
        if (!slot.run) {
            av_packet_unref(run.packet);
            break;
        }
        if (run.packet->stream_index == video && avcodec_send_packet(run.decoder, run.packet) >= 0) {
            while (avcodec_receive_frame(run.decoder, run.decoded) >= 0) {
                AVFrame* f = run.decoded;
                if (PrepareOutput(run, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                  format))
                    HandOff(slot, channel, run.scaler, f, run.output, width, height);
                av_frame_unref(f);
            }
        }
        av_packet_unref(run.packet);
    }
    return true;
}

unsigned __stdcall RtspChannelThread(void* argument)
{
    int channel = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    // A run given up because the channel is being stopped is no error.
    if (!RtspPlayLoop(channel) && g_slots[channel].run)
        ShowError(L"Connect Error!");
    return 0;
}

// Wine's Direct2D presents a window render target only into top-level
// windows: on a child window every draw reports success and the screen
// never changes.
bool Direct2DReaches(HWND window)
{
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !wine || (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
}

void AppendEntry(int channel, const Region& region, const WindowEntry& entry)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.regions[region].push_back(entry);
}

// CreateChannelRenderTarget: the body of AddChannelWindow.
void CreateChannelRenderTarget(int channel, const Region& region, HWND window)
{
    if (!window)
        return;
    int width = region.Width(), height = region.Height();
    // Larger than the staging buffer, or empty: nothing could be drawn.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * height * 4 > kStagingBytes)
        return;
    // Without a factory (Direct2D missing) or where Direct2D cannot reach
    // the window, the pictures go through GDI.
    if (!g_factory || !Direct2DReaches(window)) {
        AppendEntry(channel, region, {window, nullptr, nullptr});
        return;
    }
    ID2D1HwndRenderTarget* target = nullptr;
    D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties();
    D2D1_HWND_RENDER_TARGET_PROPERTIES windowProperties = D2D1::HwndRenderTargetProperties(
        window, D2D1::SizeU(static_cast<UINT32>(width), static_cast<UINT32>(height)),
        D2D1_PRESENT_OPTIONS_IMMEDIATELY);
    g_factory->CreateHwndRenderTarget(&properties, &windowProperties, &target);
    if (!target) {
        ShowError(L"pRenderTarget null!");
        return;
    }
    ID2D1Bitmap* bitmap = nullptr;
    D2D1_BITMAP_PROPERTIES bitmapProperties =
        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96.0f, 96.0f);
    HRESULT hr = target->CreateBitmap(D2D1::SizeU(static_cast<UINT32>(width), static_cast<UINT32>(height)), nullptr,
                                      0, &bitmapProperties, &bitmap);
    if (FAILED(hr))
        ShowError(HResultText(hr).c_str());
    if (!bitmap) {
        target->Release();
        ShowError(L"new_add_hwnd error!");
        return;
    }
    AppendEntry(channel, region, {window, bitmap, target});
}

} // namespace

bool CreateD2DFactory()
{
    ID2D1Factory* factory = nullptr;
    HRESULT result = D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, __uuidof(ID2D1Factory), nullptr,
                                       reinterpret_cast<void**>(&factory));
    // A failed creation is reported: without a factory no picture can be
    // drawn, and the caller tells the operator rather than showing black.
    if (FAILED(result) || factory == nullptr)
        return false;
    g_factory = factory;
    return true;
}

int StartRtspChannel(int channel, const char* url)
{
    RtspChannelSlot& slot = g_slots[channel];
    // An address that does not fit the slot would be cut to a different one.
    if (!url || std::strlen(url) >= kRtspUrlSize)
        return -1;
    std::strcpy(slot.url, url);
    if (!slot.staging)
        slot.staging = std::make_unique<unsigned char[]>(kStagingBytes);
    slot.run = true;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0, RtspChannelThread, reinterpret_cast<void*>(static_cast<intptr_t>(channel)), 0, nullptr));
    if (slot.thread)
        CloseHandle(slot.thread);
    slot.thread = thread;
    return 0;
}

void StopRtspChannel(unsigned channel)
{
    if (channel >= kRtspChannelCount)
        throw std::out_of_range("RTSP channel");
    RtspChannelSlot& slot = g_slots[channel];
    slot.run = false;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        ReleaseAll(slot);
    }
    // The thread's blocking calls are interrupted once the run flag is
    // clear, so this wait is short; it sleeps rather than spins.
    if (slot.thread)
        WaitForSingleObject(slot.thread, INFINITE);
}

void AddChannelWindow(int channel, int left, int top, int right, int bottom, HWND window)
{
    CreateChannelRenderTarget(channel, {left, top, right, bottom}, window);
}

void RemoveChannelWindow(int channel, HWND* window)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    for (auto it = slot.regions.begin(); it != slot.regions.end(); ++it) {
        std::list<WindowEntry>& entries = it->second;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (entry->window != *window)
                continue;
            entry->Release();
            entries.erase(entry);
            if (entries.empty())
                slot.regions.erase(it);
            return;
        }
    }
}

void RemoveChannelWindowArray(int channel, HWND* windows, int count)
{
    for (int i = 0; i < count; ++i)
        RemoveChannelWindow(channel, &windows[i]);
}

void RemoveChannelWindows(int channel, HWND* windows, int count, void (*done)())
{
    RemoveChannelWindowArray(channel, windows, count);
    if (done)
        done();
}

std::wstring HResultText(HRESULT result)
{
    static const std::pair<HRESULT, const wchar_t*> kMessages[] = {
        {S_OK, L"无执行错误"},
        {S_FALSE, L"无执行错误"},
        {static_cast<HRESULT>(0x8000FFFF), L"未知错误"},
        {static_cast<HRESULT>(0x80004001), L"未实现"},
        {static_cast<HRESULT>(0x80004002), L"不支持此接口"},
        {static_cast<HRESULT>(0x80004003), L"无效的指针"},
        {static_cast<HRESULT>(0x80004004), L"执行被取消"},
        {static_cast<HRESULT>(0x80004005), L"语法错误"},
        {static_cast<HRESULT>(0x8000000A), L"执行被挂起"},
        {static_cast<HRESULT>(0x80070005), L"禁止访问"},
        {static_cast<HRESULT>(0x80070006), L"无效句柄"},
        {static_cast<HRESULT>(0x8007000E), L"未能分配所需的内存"},
        {static_cast<HRESULT>(0x80070057), L"一个或多个参数无效"},
    };
    std::wstring message;
    bool known = false;
    for (const auto& [code, text] : kMessages)
        if (code == result) {
            message = text;
            known = true;
        }
    if (!known) {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) == S_OK && info) {
            BSTR description = nullptr;
            if (SUCCEEDED(info->GetDescription(&description)) && description) {
                message = description;
                SysFreeString(description);
            }
            info->Release();
        }
    }
    CString text;
    text.Format(L"%ld - %s", static_cast<long>(result), message.c_str());
    return std::wstring(text.GetString());
}

int ChannelWindowCount(int channel)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    int count = 0;
    for (auto& [region, entries] : slot.regions)
        count += static_cast<int>(entries.size());
    return count;
}

void SetRtspFrameObserver(int channel, RtspFrameObserver observer)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.observer = std::move(observer);
}

bool IsRtspChannelRunning(int channel)
{
    HANDLE thread = g_slots[channel].thread;
    return thread && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
}

void SetRtspOpenTimeout(int seconds) { g_openTimeout = seconds; }
