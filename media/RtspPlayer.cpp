// RtspPlayer.cpp: the four RTSP channels — their threads, FFmpeg decoding
// into one BGRA picture per run, the drawing of regions (Direct2D, or GDI
// where Direct2D cannot reach the window), and the channel threads' errors
// handed to the main window.
#include "media/RtspPlayer.h"

#include "platform/core/CString.h"
#include "platform/core/LateBoundEntry.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ScopedHandle.h"
#include "platform/core/Sync.h"

#include <d2d1.h>
#include <process.h>

#include <algorithm>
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
// A playing stream whose read waits this long for a packet has ended (a
// stopped or vanished server); the open keeps its own, longer bound.
constexpr ULONGLONG kStallLimitMs = 2000;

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
// entry without them is drawn through GDI. The slot's map and a draw in
// progress share it: the last of them releases the objects.
struct WindowEntry {
    HWND window = nullptr;
    ID2D1Bitmap* bitmap = nullptr;
    ID2D1HwndRenderTarget* target = nullptr;
    // Set under the slot's lock when the entry leaves the map: no draw
    // into its window starts after that.
    bool removed = false;
    WindowEntry(HWND w, ID2D1Bitmap* b, ID2D1HwndRenderTarget* t) : window(w), bitmap(b), target(t) {}
    ~WindowEntry() { Release(); }
    WindowEntry(const WindowEntry&) = delete;
    WindowEntry& operator=(const WindowEntry&) = delete;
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

using EntryPtr = std::shared_ptr<WindowEntry>;

// One draw the channel thread makes: a window entry and its region.
struct DrawJob {
    Region region;
    EntryPtr entry;
};

struct RtspChannelSlot {
    char url[kRtspUrlSize] = {};
    std::atomic<bool> run{false};
    std::atomic<bool> opened{false};
    // Set when the newest run has ended by itself (stream ended, broke or
    // never opened); cleared by a start.
    std::atomic<bool> ended{false};
    // When the read in progress began (0 until the stream plays). Counted
    // from the read, not from the last packet: a slow draw (the first one
    // into a new window takes seconds on a loaded machine) is no silence of
    // the peer.
    std::atomic<ULONGLONG> readSince{0};
    // The newest channel thread, under "threadLock": a start on one thread
    // replaces (and closes) it while a stop or a check on another waits on
    // it, so those wait on a handle of their own (ThreadOf).
    HANDLE thread = nullptr;
    std::mutex threadLock;
    // The region map, the observer and the draw mark below. Held only for
    // moments, never while drawing: a draw can wait on the graphics driver,
    // which may wait on the thread that owns the window, and that thread
    // takes this lock to add or remove windows.
    std::mutex lock;
    std::map<Region, std::list<EntryPtr>> regions;
    RtspFrameObserver observer;
    // The entry the channel thread draws now (null between draws), and the
    // event that is set while no draw runs: a removal of that entry waits
    // for it, so no picture reaches a window after its removal returned.
    WindowEntry* drawing = nullptr;
    HANDLE drawDone = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
};

RtspChannelSlot g_slots[kRtspChannelCount];
// The factory and the lock of its pointer: registrations read it on their
// own threads while the shutdown releases it.
std::mutex g_factoryLock;
ID2D1Factory* g_factory = nullptr;
std::atomic<int> g_openTimeout{30};

// The channel threads' error texts, one per report, in order, when a window
// shows them (see SetRtspErrorNotifier).
std::mutex g_errorsLock;
std::vector<std::wstring> g_errors;
std::atomic<void (*)()> g_errorNotifier{nullptr};

void ShowError(const wchar_t* text) { AfxMessageBox(text); }

// An error met on a channel thread: handed to the notified window, which
// shows its box on its own thread; without one, a box on this thread. Every
// report is its own box: two failing channels are two failures.
void ReportChannelError(const wchar_t* text)
{
    void (*notify)() = g_errorNotifier;
    if (!notify) {
        ShowError(text);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(g_errorsLock);
        g_errors.emplace_back(text);
    }
    notify();
}

// Takes the entries that "leaves" picks out of the slot's map (the caller
// holds the lock) and marks them removed; true when the channel thread
// draws one of them at this moment.
template <typename Leaves>
bool TakeEntries(RtspChannelSlot& slot, Leaves leaves, std::vector<EntryPtr>& taken)
{
    bool drawn = false;
    for (auto it = slot.regions.begin(); it != slot.regions.end();) {
        std::list<EntryPtr>& entries = it->second;
        for (auto entry = entries.begin(); entry != entries.end();) {
            if (!leaves(**entry)) {
                ++entry;
                continue;
            }
            (*entry)->removed = true;
            drawn = drawn || slot.drawing == entry->get();
            taken.push_back(std::move(*entry));
            entry = entries.erase(entry);
        }
        it = entries.empty() ? slot.regions.erase(it) : std::next(it);
    }
    return drawn;
}

// Removes the entries that "leaves" picks and returns once none of their
// windows is drawn any more; the entries are released here (or by the draw
// still holding one, when it ends).
template <typename Leaves>
int RemoveEntries(RtspChannelSlot& slot, Leaves leaves)
{
    std::vector<EntryPtr> taken;
    bool drawn;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        drawn = TakeEntries(slot, leaves, taken);
    }
    if (drawn)
        WaitAnsweringSentMessages(slot.drawDone);
    return static_cast<int>(taken.size());
}

// A handle of the slot's newest thread that stays the caller's, whatever a
// start on another thread does with the slot's own (empty when none runs).
CScopedHandle ThreadOf(RtspChannelSlot& slot)
{
    std::lock_guard<std::mutex> guard(slot.threadLock);
    HANDLE own = nullptr;
    if (slot.thread)
        ::DuplicateHandle(::GetCurrentProcess(), slot.thread, ::GetCurrentProcess(), &own, SYNCHRONIZE, FALSE, 0);
    return CScopedHandle(own);
}

bool IsRunning(RtspChannelSlot& slot)
{
    CScopedHandle thread = ThreadOf(slot);
    return thread.Get() && ::WaitForSingleObject(thread.Get(), 0) == WAIT_TIMEOUT;
}

void ReleaseAll(RtspChannelSlot& slot)
{
    RemoveEntries(slot, [](const WindowEntry&) { return true; });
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
        const ULONGLONG since = slot.readSince;
        return since != 0 && GetTickCount64() - since > kStallLimitMs ? 1 : 0;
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

bool CopyRegion(std::vector<unsigned char>& staging, const Region& r, const unsigned char* picture, int width,
                int height, int stride);

// Lists the slot's window entries with their regions into "jobs" (reused
// from picture to picture, so it stops allocating once it is large enough)
// and calls the observer with the picture, both under the lock.
void ListDraws(RtspChannelSlot& slot, int channel, const unsigned char* picture, int width, int height, int stride,
               std::vector<DrawJob>& jobs)
{
    jobs.clear();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (slot.observer && picture)
        slot.observer(channel, picture, width, height, stride);
    for (auto& [region, entries] : slot.regions)
        for (const EntryPtr& entry : entries)
            jobs.push_back({region, entry});
}

// Draws the staged pixels into one entry's window, unless the entry was
// removed meanwhile; the lock is held only to mark the draw.
void DrawEntry(RtspChannelSlot& slot, WindowEntry& entry, const unsigned char* pixels, int width, int height)
{
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        if (entry.removed)
            return;
        slot.drawing = &entry;
        ::ResetEvent(slot.drawDone);
    }
    DrawChannelFrame(entry, pixels, width, height);
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.drawing = nullptr;
    ::SetEvent(slot.drawDone);
}

// Draws every listed entry, copying each region once into "staging" (the
// thread's own buffer, grown for a larger region). "compose" turns the
// staged region into what is shown (nothing for a live picture).
template <typename Compose>
void DrawJobs(RtspChannelSlot& slot, const std::vector<DrawJob>& jobs, const unsigned char* picture, int width,
              int height, int stride, std::vector<unsigned char>& staging, Compose compose)
{
    const Region* staged = nullptr;
    for (const DrawJob& job : jobs) {
        const Region& r = job.region;
        if (!staged || r < *staged || *staged < r) {
            const size_t bytes = static_cast<size_t>(r.Width()) * r.Height() * 4;
            if (staging.size() < bytes)
                staging.resize(bytes);
            if (!compose(r, CopyRegion(staging, r, picture, width, height, stride)))
                continue;  // a region that does not lie inside this picture is not drawn
            staged = &r;
        }
        DrawEntry(slot, *job.entry, staging.data(), r.Width(), r.Height());
    }
}

// Hands one decoded picture to the observer and the windows. The drawing
// happens outside the slot's lock, so adding or removing a window never
// waits for a draw it does not remove.
void HandOff(RtspChannelSlot& slot, int channel, SwsContext* scaler, AVFrame* decoded, AVFrame* output, int width,
             int height, std::vector<DrawJob>& jobs, std::vector<unsigned char>& staging)
{
    sws_scale(scaler, decoded->data, decoded->linesize, 0, height, output->data, output->linesize);
    const unsigned char* picture = output->data[0];
    const int stride = output->linesize[0];
    ListDraws(slot, channel, picture, width, height, stride, jobs);
    DrawJobs(slot, jobs, picture, width, height, stride, staging,
             [](const Region&, bool inside) { return inside; });
    jobs.clear();  // the entries go back to the map alone
}

// Copies the region of the picture into the staging buffer, packed; false
// when it does not lie inside the picture.
bool CopyRegion(std::vector<unsigned char>& staging, const Region& r, const unsigned char* picture, int width,
                int height, int stride)
{
    if (!picture || r.left < 0 || r.top < 0 || r.right > width || r.bottom > height)
        return false;
    const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(staging.data() + static_cast<size_t>(y - r.top) * rowBytes,
                    picture + static_cast<size_t>(y) * stride + static_cast<size_t>(r.left) * 4, rowBytes);
    return true;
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
    // The draws of one picture and the staged region, reused.
    std::vector<DrawJob> jobs;
    std::vector<unsigned char> staging;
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
    slot.readSince = 0;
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
    for (;;) {
        slot.readSince = GetTickCount64();
        if (av_read_frame(run.format, run.packet) < 0)
            break;
        if (!slot.run) {
            av_packet_unref(run.packet);
            break;
        }
        if (run.packet->stream_index == video && avcodec_send_packet(run.decoder, run.packet) >= 0) {
            while (avcodec_receive_frame(run.decoder, run.decoded) >= 0) {
                AVFrame* f = run.decoded;
                if (PrepareOutput(run, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                  format)) {
                    HandOff(slot, channel, run.scaler, f, run.output, width, height, run.jobs, run.staging);
                    converted = true;
                }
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
    // stream that ended or broke by itself leaves its windows their last
    // picture.
    if (slot.run) {
        slot.ended = true;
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

void AppendEntry(int channel, const Region& region, EntryPtr entry)
{
    RtspChannelSlot& slot = g_slots[channel];
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.regions[region].push_back(std::move(entry));
}

// The factory, held for the caller (null when there is none).
ID2D1Factory* HoldFactory()
{
    std::lock_guard<std::mutex> guard(g_factoryLock);
    if (g_factory)
        g_factory->AddRef();
    return g_factory;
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
    ID2D1Factory* factory = Direct2DReaches(window) ? HoldFactory() : nullptr;
    if (!factory) {
        AppendEntry(channel, region, std::make_shared<WindowEntry>(window, nullptr, nullptr));
        return;
    }
    ID2D1HwndRenderTarget* target = nullptr;
    D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties();
    D2D1_HWND_RENDER_TARGET_PROPERTIES windowProperties = D2D1::HwndRenderTargetProperties(
        window, D2D1::SizeU(static_cast<UINT32>(width), static_cast<UINT32>(height)),
        D2D1_PRESENT_OPTIONS_IMMEDIATELY);
    factory->CreateHwndRenderTarget(&properties, &windowProperties, &target);
    factory->Release();  // the render target holds the factory it came from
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
    AppendEntry(channel, region, std::make_shared<WindowEntry>(window, bitmap, target));
}

} // namespace

bool CreateD2DFactory()
{
    // The graphics library (and the device stack behind it) is loaded by
    // the first card that shows video, not at the program's start.
    using CreateFactory = HRESULT WINAPI(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
    static auto* const createFactory = LateBoundEntry<CreateFactory>(L"d2d1.dll", "D2D1CreateFactory");
    ID2D1Factory* factory = nullptr;
    HRESULT result = createFactory != nullptr ? createFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, __uuidof(ID2D1Factory),
                                                              nullptr, reinterpret_cast<void**>(&factory))
                                              : E_NOINTERFACE;
    // A failed creation is reported: without a factory no picture can be
    // drawn, and the caller tells the operator rather than showing black.
    if (FAILED(result) || factory == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(g_factoryLock);
    // Render targets made from the one before hold it themselves.
    if (g_factory)
        g_factory->Release();
    g_factory = factory;
    return true;
}

void ShutdownRtspPlayer()
{
    for (unsigned channel = 0; channel < kRtspChannelCount; ++channel) {
        StopRtspChannel(channel);
        RtspChannelSlot& slot = g_slots[channel];
        std::lock_guard<std::mutex> guard(slot.threadLock);
        if (slot.thread)
            CloseHandle(slot.thread);
        slot.thread = nullptr;
    }
    // With every render target gone, the factory is the last holder of the
    // graphics device: released now, the device, its driver contexts and
    // their worker threads end while the process runs, not in its exit.
    std::lock_guard<std::mutex> guard(g_factoryLock);
    if (g_factory)
        g_factory->Release();
    g_factory = nullptr;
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
    CScopedHandle running = ThreadOf(slot);
    if (running.Get() && WaitForSingleObject(running.Get(), 0) == WAIT_TIMEOUT) {
        if (slot.run && !slot.ended && std::strcmp(slot.url, url) == 0)
            return 0;
        slot.run = false;
        WaitAnsweringSentMessages(running.Get());
    }
    std::strcpy(slot.url, url);
    slot.ended = false;
    slot.run = true;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0, RtspChannelThread, reinterpret_cast<void*>(static_cast<intptr_t>(channel)), 0, nullptr));
    std::lock_guard<std::mutex> guard(slot.threadLock);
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
    ReleaseAll(slot);
    // The thread's blocking calls are interrupted once the run flag is
    // clear, so this wait is short; it sleeps rather than spins.
    CScopedHandle thread = ThreadOf(slot);
    if (thread.Get())
        WaitAnsweringSentMessages(thread.Get());
}

void AddChannelWindow(int channel, int left, int top, int right, int bottom, HWND window)
{
    CreateChannelRenderTarget(channel, {left, top, right, bottom}, window);
}

void RemoveChannelWindow(int channel, HWND* window)
{
    // The first entry in map order that draws into the window, only.
    bool found = false;
    RemoveEntries(g_slots[channel], [&](const WindowEntry& entry) {
        if (found || entry.window != *window)
            return false;
        return found = true;
    });
}

int RemoveWindowFromChannels(HWND window)
{
    int removed = 0;
    for (RtspChannelSlot& slot : g_slots)
        removed += RemoveEntries(slot, [&](const WindowEntry& entry) { return entry.window == window; });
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
        for (const EntryPtr& entry : entries)
            windows.push_back(entry->window);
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
    return IsRunning(g_slots[channel]);
}

void SetRtspOpenTimeout(int seconds) { g_openTimeout = seconds; }
