// RtspPlayer.h: the RTSP player — four channels, one per record card, each
// receiving one stream on its own thread, decoding it with FFmpeg, turning
// every picture into BGRA and drawing chosen regions of it into registered
// windows through Direct2D (through GDI where Direct2D is missing or cannot
// reach the window).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

constexpr int kRtspChannelCount = 4;
// The slot's address buffer: an address must be shorter than this.
constexpr size_t kRtspUrlSize = 256;

// Creates the process-wide multi-threaded Direct2D factory (a second call
// replaces it). Must run before the first AddChannelWindow. False when the
// factory cannot be made (the one before, if any, stays).
bool CreateD2DFactory();

// Starts the channel's thread on "url". An address of kRtspUrlSize bytes or
// more does not fit the slot: it is refused with -1 and nothing starts.
int StartRtspChannel(int channel, const char* url);
// Stops the channel: drops every registered window, then waits (without
// spinning) until the thread has ended. Channels above 3 throw
// std::out_of_range.
void StopRtspChannel(unsigned channel);

// Registers "window" to show the region (left, top, right, bottom) of the
// channel's picture, stretched over its client area. Null windows and
// regions that are empty or larger than a 1920 x 1080 picture are ignored.
void AddChannelWindow(int channel, int left, int top, int right, int bottom, HWND window);
// Removes the first entry drawing into *window (at most one).
void RemoveChannelWindow(int channel, HWND* window);
void RemoveChannelWindowArray(int channel, HWND* windows, int count);
void RemoveChannelWindows(int channel, HWND* windows, int count, void (*done)());

// "%ld - %s": the result and its message.
std::wstring HResultText(HRESULT result);

// ---- Observation (tests, diagnostics)

// Number of registered window entries of the channel.
int ChannelWindowCount(int channel);
// Called on the channel thread with each converted picture (BGRA, row
// pitch "stride") before the regions are drawn, while the slot is locked.
using RtspFrameObserver = std::function<void(int channel, const unsigned char* bgra, int width, int height, int stride)>;
void SetRtspFrameObserver(int channel, RtspFrameObserver observer);
// Whether the channel's newest thread still runs.
bool IsRtspChannelRunning(int channel);
// The time an open may take before it is given up, in seconds (30).
void SetRtspOpenTimeout(int seconds);
