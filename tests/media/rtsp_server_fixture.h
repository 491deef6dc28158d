// rtsp_server_fixture.h: Debian's GStreamer RTSP server (rtsp_test_server.py)
// as a real peer of the player's tests, started from the test and stopped
// by a stop file; a Linux shell command run from the test; and the helpers
// of tests that read a played picture off the screen (raise, hold the
// player still, look for colours) and wait at the stream's own pace.
#pragma once

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/unix_program.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace mediatest {

class RtspTestServer {
public:
    // Serves rtsp://address:port/main for "lifetime" seconds at most; false
    // when it did not come up.
    bool Start(const std::string& address, int port, int width, int height, int lifetime = 120)
    {
        std::wstring folder = testsupport::FreshTestFolder();
        m_folder = folder;
        m_stop = folder + L"rtsp-stop";
        std::wstring ready = folder + L"rtsp-ready";
        std::optional<std::string> pid = testsupport::RunUnixProgram(
            {"/usr/bin/python3", "-I", ORVANTA_RTSP_SERVER, address, std::to_string(port), std::to_string(width),
             std::to_string(height), testsupport::UnixPath(ready), testsupport::UnixPath(m_stop),
             std::to_string(lifetime)},
            ready, 30000);
        if (!pid)
            return false;
        m_pid = *pid;
        m_url = "rtsp://" + address + ":" + std::to_string(port) + "/main";
        return true;
    }
    ~RtspTestServer() { Stop(); }
    // Ends the server and waits (up to 5 s) until its process is gone, so
    // the next server can take the port at once.
    void Stop()
    {
        if (m_stop.empty())
            return;
        Signal("CONT");
        std::ofstream(m_stop.c_str()) << "stop";
        m_stop.clear();
        std::wstring gone = m_folder + L"rtsp-gone";
        std::string command = "while kill -0 " + m_pid + " 2>/dev/null; do sleep 0.05; done; echo ok > " +
                              testsupport::UnixPath(gone);
        testsupport::RunUnixProgram({"/bin/sh", "-c", command}, gone, 5000);
    }
    // Freezes ("STOP") or thaws ("CONT") the server process.
    bool Signal(const std::string& name)
    {
        if (m_pid.empty())
            return false;
        std::wstring done = m_folder + L"signal-" + std::to_wstring(++m_signals);
        std::string command = "kill -" + name + " " + m_pid + "; echo ok > " + testsupport::UnixPath(done);
        return testsupport::RunUnixProgram({"/bin/sh", "-c", command}, done, 10000).has_value();
    }
    const std::string& Url() const { return m_url; }

private:
    std::wstring m_folder;
    std::wstring m_stop;
    int m_signals = 0;
    std::string m_pid;
    std::string m_url;
};

// The four numbers of a dotted IPv4 address, as a card reports its own.
inline std::vector<int> AddressBytes(const std::string& address)
{
    std::vector<int> bytes;
    std::istringstream in(address);
    for (std::string part; std::getline(in, part, '.');)
        bytes.push_back(std::stoi(part));
    return bytes;
}

// Whether a captured 0x00RRGGBB pixel is the colour (r, g, b), give or
// take what the video coding changes.
inline bool LooksLike(uint32_t rgb, int r, int g, int b)
{
    auto close = [](int a, int b) { return a - b < 60 && b - a < 60; };
    return close(static_cast<int>(rgb >> 16), r) && close(static_cast<int>((rgb >> 8) & 0xFF), g) &&
           close(static_cast<int>(rgb & 0xFF), b);
}

// A colour expected at a point of a window's client area.
struct ColourAt {
    int x, y;
    int r, g, b;
};

// The points of a window that do not show their colour on the screen, as
// text ("" when all do).
inline std::string MissingColours(HWND window, const std::vector<ColourAt>& points)
{
    testsupport::WindowPixels shown = testsupport::CaptureClientOnScreen(window);
    std::ostringstream missing;
    for (const ColourAt& p : points) {
        if (p.x < 0 || p.y < 0 || p.x >= shown.width || p.y >= shown.height) {
            missing << "(" << p.x << "," << p.y << ") outside; ";
            continue;
        }
        const uint32_t rgb = shown.At(p.x, p.y);
        if (!LooksLike(rgb, p.r, p.g, p.b))
            missing << "(" << p.x << "," << p.y << ") shows " << std::hex << rgb << std::dec << "; ";
    }
    return missing.str();
}

// Pumps until "done" holds, judged by the stream's own pace rather than by
// the clock: a loaded machine delivers fewer pictures a second (two in
// twenty seconds beside eight builds), not other ones. False once "budget"
// more pictures came without it (they came and the state did not: the
// fault), or once no picture came for "stallMs" (the stream stopped or
// never started: the player's open gives up after thirty seconds).
inline bool PumpUntilInPictures(const std::function<bool()>& done, const std::atomic<int>& pictures, int budget,
                                DWORD stallMs = 30000)
{
    const int first = pictures;
    int last = first;
    DWORD lastTick = ::GetTickCount();
    for (;;) {
        if (testsupport::PumpUntil(done, 50))
            return true;
        const int now = pictures;
        if (now - first >= budget)
            return done();
        if (now != last) {
            last = now;
            lastTick = ::GetTickCount();
        } else if (::GetTickCount() - lastTick > stallMs) {
            return done();
        }
    }
}

// Waits until "pictures" reaches "count", however slowly they come, while
// they keep coming (see PumpUntilInPictures).
inline bool WaitForPictures(const std::atomic<int>& pictures, int count, DWORD stallMs = 30000)
{
    return PumpUntilInPictures([&] { return pictures >= count; }, pictures, INT_MAX, stallMs);
}

// The window's top-level window goes above the test's own others before it
// is read. Another test program's top-most window could still lie over it:
// a test that reads pictures back from the screen is named in
// ORVANTA_ALONE_TESTS (tests/CMakeLists.txt) so that none runs beside it.
inline void RaiseAboveOthers(HWND window)
{
    ::SetWindowPos(::GetAncestor(window, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Holds a player thread still while the test reads the screen. Under Wine a
// window Direct2D presents into is drawn by Wine's Direct3D thread through
// OpenGL and X; an X error that thread meets while the test's thread reads
// the screen (which holds Xlib's display lock) stops both threads for good.
// The channel's frame observer calls Pass() with each picture: while the
// gate is closed, the player waits there, before it draws the picture.
class PresentGate {
public:
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_closed)
            return;
        m_parked = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_closed; });
        m_parked = false;
    }
    // Closes the gate and answers once the player waits at it (false when
    // no picture came within the time); then lets the last present end.
    bool Close(DWORD timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_closed = true;
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_parked; })) {
            m_closed = false;  // a picture coming later must not wait at a gate nobody opens
            return false;
        }
        lock.unlock();
        // The picture before was handed to Wine's Direct3D thread, which
        // presents it on its own; a present takes a few milliseconds.
        ::Sleep(200);
        return true;
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closed = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_closed = false;
    bool m_parked = false;
};

// Raises "window" while the stream plays, lets two more pictures draw it
// there, then holds the player still for the screen to be read (false when
// no picture came to hold: none for thirty seconds); gate.Open() lets it
// go on. The pictures are waited for at the stream's pace, which a loaded
// machine slows to a few a minute.
inline bool RaiseAndHold(HWND window, PresentGate& gate, const std::atomic<int>& pictures)
{
    RaiseAboveOthers(window);
    WaitForPictures(pictures, pictures + 2);
    return gate.Close(30000);
}

// A plain popup window to draw into.
inline HWND CreateSinkWindow(int x, int y, int width, int height)
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace mediatest
