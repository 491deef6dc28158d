// stack_sampler.h: where a thread spends its time — a thread of its own
// suspends the sampled thread every period, walks its stack by the x64
// unwind tables and notes the return addresses with the time. Benchmarks
// use it with the answer probe to name what a window's thread did while an
// answer was late; scripts/stall_trace.sh turns the addresses into names.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// Milliseconds on the performance counter's clock (the probe's and the
// sampler's common time line).
double CounterMs();

// Walks the stack "context" stands in by the x64 unwind tables, writing its
// instruction pointer and then each return address to "frames", at most
// "max" of them; returns how many. Allocates nothing and takes no lock, so a
// suspended thread's holdings or a crashed thread's cannot stop it.
int WalkStack(CONTEXT context, std::uintptr_t* frames, int max);

class StackSampler {
public:
    static constexpr int kMaxDepth = 64;
    struct Sample {
        double atMs = 0;
        int depth = 0;
        std::uintptr_t frames[kMaxDepth] = {};
    };

    StackSampler() = default;
    ~StackSampler() { Stop(); }
    StackSampler(const StackSampler&) = delete;
    StackSampler& operator=(const StackSampler&) = delete;

    // Samples the thread every periodMs until Stop.
    bool Start(DWORD threadId, DWORD periodMs = 5);
    void Stop();
    std::vector<Sample> Samples() const;

    // Writes, for the samples between fromMs and toMs, every return address
    // with the number of samples it was on the stack in (most first, at most
    // "top" of them), as offsets into the executable: "  <count> exe+0x<offset>".
    void Report(FILE* out, double fromMs, double toMs, int top = 40) const;

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<Sample> m_samples;
};

} // namespace testsupport
