// RtspPlayer.cpp: the four RTSP channels — their threads, FFmpeg decoding
// into one BGRA picture per run, the drawing of regions (Direct2D, or GDI
// where Direct2D cannot reach the window), the ended look of a stream that
// stopped, and the channel threads' errors handed to the main window.
#include "media/RtspPlayer.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"

#include <d2d1.h>
#include <process.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// A region may be as large as this on each side: large enough for any
// card's picture, small enough that a wrong size cannot take the memory.
constexpr int kMaxRegionSide = 8192;
// A playing stream that delivers no packet for this long has ended (a
// stopped or vanished server); the open keeps its own, longer bound.
constexpr ULONGLONG kStallLimitMs = 2000;
// What a window shows over its dimmed last picture once its stream ended.
constexpr const wchar_t* kEndedText = L"Connect Error!";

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
    // Set when the newest run has ended by itself (stream ended, broke or
    // never opened); cleared by a start.
    std::atomic<bool> ended{false};
    // When the last packet arrived (0 until the stream plays).
    std::atomic<ULONGLONG> lastPacket{0};
    HANDLE thread = nullptr;
    std::mutex lock;  // the region map and the staging buffer
    std::map<Region, std::list<WindowEntry>> regions;
    // Sized for the largest region registered so far.
    std::vector<unsigned char> staging;
    RtspFrameObserver observer;
};

RtspChannelSlot g_slots[kRtspChannelCount];
ID2D1Factory* g_factory = nullptr;
std::atomic<int> g_openTimeout{30};

// The channel threads' error texts, each once until taken, when a window
// collects them (see SetRtspErrorNotifier).
std::mutex g_errorsLock;
std::vector<std::wstring> g_errors;
std::atomic<void (*)()> g_errorNotifier{nullptr};

void ShowError(const wchar_t* text) { AfxMessageBox(text); }

// An error met on a channel thread: handed to the notified window, which
// shows one box for all of them on its own thread; without one, a box on
// this thread.
void ReportChannelError(const wchar_t* text)
{
    void (*notify)() = g_errorNotifier;
    if (!notify) {
        ShowError(text);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(g_errorsLock);
        if (std::find(g_errors.begin(), g_errors.end(), text) == g_errors.end())
            g_errors.emplace_back(text);
    }
    notify();
}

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
    if (slot.opened) {
        const ULONGLONG last = slot.lastPacket;
        return last != 0 && GetTickCount64() - last > kStallLimitMs ? 1 : 0;
    }
    if (data->start <= 0)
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

bool CopyRegion(RtspChannelSlot& slot, const Region& r, const unsigned char* picture, int width, int height,
                int stride);

// Hands one decoded picture to the windows; drops it when the map is busy.
// True when the picture was converted into "output".
bool HandOff(RtspChannelSlot& slot, int channel, SwsContext* scaler, AVFrame* decoded, AVFrame* output, int width,
             int height)
{
    std::unique_lock<std::mutex> guard(slot.lock, std::try_to_lock);
    if (!guard.owns_lock())
        return false;
    sws_scale(scaler, decoded->data, decoded->linesize, 0, height, output->data, output->linesize);
    const unsigned char* picture = output->data[0];
    int stride = output->linesize[0];
    if (slot.observer)
        slot.observer(channel, picture, width, height, stride);
    for (auto& [r, entries] : slot.regions) {
        // A region that does not lie inside this picture is not drawn.
        if (!CopyRegion(slot, r, picture, width, height, stride))
            continue;
        for (WindowEntry& entry : entries)
            DrawChannelFrame(entry, slot.staging.data(), r.Width(), r.Height());
    }
    return true;
}

// Copies the region of the picture into the staging buffer, packed; false
// when it does not lie inside the picture.
bool CopyRegion(RtspChannelSlot& slot, const Region& r, const unsigned char* picture, int width, int height,
                int stride)
{
    if (!picture || r.left < 0 || r.top < 0 || r.right > width || r.bottom > height)
        return false;
    const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(slot.staging.data() + static_cast<size_t>(y - r.top) * rowBytes,
                    picture + static_cast<size_t>(y) * stride + static_cast<size_t>(r.left) * 4, rowBytes);
    return true;
}

// Turns the staged region into the ended look: the picture at a third of
// its brightness (black when there was none) with the failure text over it,
// so a frozen picture is never taken for a live one.
void ComposeEnded(unsigned char* pixels, int width, int height, bool hasPicture)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    for (size_t i = 0; i < bytes; ++i)
        pixels[i] = hasPicture ? static_cast<unsigned char>(pixels[i] / 3) : 0;
    if (bitmap) {
        std::memcpy(bits, pixels, bytes);
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        const int textHeight = std::max(12, std::min(height / 5, width / 9));
        HFONT font = ::CreateFontW(-textHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT all = {0, 0, width, height};
        ::DrawTextW(dc, kEndedText, -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::GdiFlush();
        std::memcpy(pixels, bits, bytes);
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bitmap);
    }
    if (dc)
        ::DeleteDC(dc);
}

// Shows every window of the slot that its stream has ended, over the last
// picture of the run when there is one.
void MarkEnded(RtspChannelSlot& slot, const unsigned char* picture, int width, int height, int stride)
{
    std::lock_guard<std::mutex> guard(slot.lock);
    for (auto& [r, entries] : slot.regions) {
        if (entries.empty())
            continue;
        const bool hasPicture = CopyRegion(slot, r, picture, width, height, stride);
        ComposeEnded(slot.staging.data(), r.Width(), r.Height(), hasPicture);
        for (WindowEntry& entry : entries)
            DrawChannelFrame(entry, slot.staging.data(), r.Width(), r.Height());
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

// One run on the slot's address into "run"; false on failure (after its
// message). "width" and "height" give the size of the last picture in
// run.output (0 when none was converted).
bool RtspPlayLoop(int channel, RunObjects& run, int& width, int& height)
{
    RtspChannelSlot& slot = g_slots[channel];
    slot.opened = false;
    slot.lastPacket = 0;
    avformat_network_init();
    run.format = avformat_alloc_context();
    if (!run.format) {
        ReportChannelError(L"出错了!");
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
        ReportChannelError(L"avformat_find_stream_info error");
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
        ReportChannelError(L"avcodec_find_decoder error");
        return false;
    }
    run.decoder = avcodec_alloc_context3(codec);
    if (video < 0 || !run.decoder ||
        avcodec_parameters_to_context(run.decoder, run.format->streams[video]->codecpar) < 0 ||
        avcodec_open2(run.decoder, codec, nullptr) < 0) {
        ReportChannelError(L"avcodec_open2 error");
        return false;
    }
    run.decoded = av_frame_alloc();
    run.output = av_frame_alloc();
    run.packet = av_packet_alloc();
    if (!run.decoded || !run.output || !run.packet) {
        ReportChannelError(L"出错了!");
        return false;
    }
    AVPixelFormat format = AV_PIX_FMT_NONE;
    bool converted = false;
    slot.lastPacket = GetTickCount64();
    while (av_read_frame(run.format, run.packet) >= 0) {
        slot.lastPacket = GetTickCount64();
        if (!slot.run) {
            av_packet_unref(run.packet);
            break;
        }
        if (run.packet->stream_index == video && avcodec_send_packet(run.decoder, run.packet) >= 0) {
            while (avcodec_receive_frame(run.decoder, run.decoded) >= 0) {
                AVFrame* f = run.decoded;
                if (PrepareOutput(run, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                  format) &&
                    HandOff(slot, channel, run.scaler, f, run.output, width, height))
                    converted = true;
                av_frame_unref(f);
            }
        }
        av_packet_unref(run.packet);
    }
    if (!converted)
        width = height = 0;  // run.output holds no picture
    return true;
}

unsigned __stdcall RtspChannelThread(void* argument)
{
    int channel = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    RtspChannelSlot& slot = g_slots[channel];
    RunObjects run;
    int width = 0, height = 0;
    const bool played = RtspPlayLoop(channel, run, width, height);
    // A run given up because the channel is being stopped is no error; a
    // stream that ended or broke by itself is shown as ended, not frozen.
    if (slot.run) {
        slot.ended = true;
        MarkEnded(slot, width > 0 ? run.output->data[0] : nullptr, width, height,
                  width > 0 ? run.output->linesize[0] : 0);
        if (!played)
            ReportChannelError(L"Connect Error!");
    }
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
    // The staging buffer grows here, never on the decoding side.
    const size_t bytes = static_cast<size_t>(region.Width()) * region.Height() * 4;
    if (slot.staging.size() < bytes)
        slot.staging.resize(bytes);
    slot.regions[region].push_back(entry);
}

// CreateChannelRenderTarget: the body of AddChannelWindow.
void CreateChannelRenderTarget(int channel, const Region& region, HWND window)
{
    if (!window)
        return;
    int width = region.Width(), height = region.Height();
    // Empty, or larger than any picture a card sends: nothing could be drawn.
    if (width <= 0 || height <= 0 || width > kMaxRegionSide || height > kMaxRegionSide)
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
    // One decoder per channel: a start on a channel that plays this address
    // only lets the caller's windows (already registered) join it. Another
    // address, or a run that has ended, gives way to a new run; its windows
    // stay registered.
    if (slot.thread && WaitForSingleObject(slot.thread, 0) == WAIT_TIMEOUT) {
        if (slot.run && !slot.ended && std::strcmp(slot.url, url) == 0)
            return 0;
        slot.run = false;
        WaitForSingleObject(slot.thread, INFINITE);
    }
    std::strcpy(slot.url, url);
    slot.ended = false;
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

int RemoveWindowFromChannels(HWND window)
{
    int removed = 0;
    for (RtspChannelSlot& slot : g_slots) {
        std::lock_guard<std::mutex> guard(slot.lock);
        for (auto it = slot.regions.begin(); it != slot.regions.end();) {
            std::list<WindowEntry>& entries = it->second;
            for (auto entry = entries.begin(); entry != entries.end();) {
                if (entry->window != window) {
                    ++entry;
                    continue;
                }
                entry->Release();
                entry = entries.erase(entry);
                ++removed;
            }
            it = entries.empty() ? slot.regions.erase(it) : std::next(it);
        }
    }
    return removed;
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

std::vector<HWND> ChannelWindowList(int channel)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    std::vector<HWND> windows;
    for (auto& [region, entries] : slot.regions)
        for (const WindowEntry& entry : entries)
            windows.push_back(entry.window);
    return windows;
}

void SetRtspFrameObserver(int channel, RtspFrameObserver observer)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.observer = std::move(observer);
}

bool IsRtspChannelEnded(int channel) { return g_slots[channel].ended; }

void SetRtspErrorNotifier(void (*notify)()) { g_errorNotifier = notify; }

std::vector<std::wstring> TakeRtspErrors()
{
    std::lock_guard<std::mutex> guard(g_errorsLock);
    std::vector<std::wstring> taken;
    taken.swap(g_errors);
    return taken;
}

bool IsRtspChannelRunning(int channel)
{
    HANDLE thread = g_slots[channel].thread;
    return thread && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
}

void SetRtspOpenTimeout(int seconds) { g_openTimeout = seconds; }
