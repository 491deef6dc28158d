// PeerLogLimit.h: devicelink::PeerLogLimit, the bound on log lines a peer
// can cause (stale frames, datagrams that are no answer).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace devicelink {

// What the peer sends decides how often these lines come: one per stale
// frame grew the log by megabytes a minute under a peer that sends without
// pause. Each event is counted; the log hears of one at most once per
// interval, with how many came since the last such line.
class PeerLogLimit {
public:
    static constexpr ULONGLONG kIntervalMs = 1000;
    // How much of a frame a line shows.
    static constexpr size_t kBytesShown = 256;

    // Counts one event; true when its line is to be written now, with
    // SinceLastLine() events to name (this one among them).
    bool Note(ULONGLONG now)
    {
        ++m_total;
        ++m_unlogged;
        if (m_lastLine != 0 && now - m_lastLine < kIntervalMs)
            return false;
        m_lastLine = now == 0 ? 1 : now;
        return true;
    }
    bool Note() { return Note(::GetTickCount64()); }

    // Events since the last line, this one's among them; counting starts
    // again from there.
    unsigned long long TakeSinceLastLine()
    {
        unsigned long long count = m_unlogged;
        m_unlogged = 0;
        return count;
    }
    unsigned long long Total() const { return m_total; }

    // The usual line: what happened, the first bytes of what came, and the
    // count since the last such line.
    std::string Line(std::string_view what, std::string_view bytes)
    {
        std::string line(what);
        line.append(bytes.substr(0, std::min(bytes.size(), kBytesShown)));
        char count[64];
        int length = std::snprintf(count, sizeof count, "; %llu dropped since the last such line",
                                   TakeSinceLastLine());
        line.append(count, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof count) - 1)));
        return line;
    }

private:
    unsigned long long m_total = 0;
    unsigned long long m_unlogged = 0;
    ULONGLONG m_lastLine = 0;  // 0: never
};

} // namespace devicelink
