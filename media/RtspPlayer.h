// RtspPlayer.h: the RTSP player — four channels, one per record card, each
// receiving one stream on its own thread, decoding it with FFmpeg, turning
// every picture into BGRA and drawing chosen regions of it into registered
// windows through Direct2D (through GDI where Direct2D is missing or cannot
// reach the window).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

constexpr int kRtspChannelCount = 4;
// The slot's address buffer: an address must be shorter than this.
constexpr size_t kRtspUrlSize = 256;

// Creates the process-wide multi-threaded Direct2D factory (a second call
// replaces it). Must run before the first AddChannelWindow. False when the
// factory cannot be made (the one before, if any, stays).
bool CreateD2DFactory();

// Starts the channel's thread on "url". An address of kRtspUrlSize bytes or
// more does not fit the slot: it is refused with -1 and nothing starts. A
// channel has one decoder at most: while it plays "url" a start does nothing
// (the caller's windows, registered before, join the running stream); a run
// on another address, or one that has ended, is replaced.
int StartRtspChannel(int channel, const char* url);
// Stops the channel: drops every registered window, then waits (without
// spinning, answering messages sent to the calling thread) until the thread
// has ended. Channels above 3 throw std::out_of_range.
void StopRtspChannel(unsigned channel);
// Ends the player before the process ends: stops all four channels (their
// threads ended), drops every window and releases the Direct2D factory, so
// the graphics device and the driver's worker threads end while the process
// still runs. Under Wine the process's own exit must be quick: the Wine
// server kills a process that is still tearing the driver down a moment
// after its end.
void ShutdownRtspPlayer();

// Registers "window" to show the region (left, top, right, bottom) of the
// channel's picture, stretched over its client area. The channel thread
// draws without holding the channel's lock; a removal returns once no
// picture is being drawn into the removed window, so the caller may destroy
// it then. Null windows, empty
// regions and regions over 8192 pixels wide or high are ignored.
void AddChannelWindow(int channel, int left, int top, int right, int bottom, HWND window);
// Removes the first entry drawing into *window (at most one).
void RemoveChannelWindow(int channel, HWND* window);
void RemoveChannelWindowArray(int channel, HWND* windows, int count);
void RemoveChannelWindows(int channel, HWND* windows, int count, void (*done)());
// Removes every entry drawing into "window" from all four channels; a window
// that registered video calls it before it is destroyed. Returns how many
// entries there were.
int RemoveWindowFromChannels(HWND window);

// Errors met on the channel threads ("Connect Error!" and the decoder's own):
// with a notifier set, a thread queues its text and calls the notifier, and
// the notified window shows a box for each text from its own thread; without
// one, the thread shows its own box.
void SetRtspErrorNotifier(void (*notify)());
std::vector<std::wstring> TakeRtspErrors();

// "%ld - %s": the result and its message.
std::wstring HResultText(HRESULT result);

// ---- Observation (tests, diagnostics)

// Number of registered window entries of the channel.
int ChannelWindowCount(int channel);
// The windows of the channel's entries, in map order.
std::vector<HWND> ChannelWindowList(int channel);
// Called on the channel thread with each converted picture (BGRA, row
// pitch "stride") before the regions are drawn, while the slot is locked.
using RtspFrameObserver = std::function<void(int channel, const unsigned char* bgra, int width, int height, int stride)>;
void SetRtspFrameObserver(int channel, RtspFrameObserver observer);
// Whether the channel's newest run ended by itself (the stream ended or
// broke, or never opened): its windows keep their last picture. A start
// clears it.
bool IsRtspChannelEnded(int channel);
// Whether the channel's newest thread still runs.
bool IsRtspChannelRunning(int channel);
// The time an open may take before it is given up, in seconds (30).
void SetRtspOpenTimeout(int seconds);
