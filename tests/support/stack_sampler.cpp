// stack_sampler.cpp: StackSampler (see stack_sampler.h).
#include "tests/support/stack_sampler.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace testsupport {

double CounterMs()
{
    // The counter's frequency is fixed while the system runs, so it is read once, on the first
    // call; the language makes that first initialisation safe between threads.
    static const double frequency = [] {
        LARGE_INTEGER value{};
        ::QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    // With a frequency of 10,000,000, a count of 25,000,000 gives 2500.0 ms.
    return 1000.0 * static_cast<double>(now.QuadPart) / frequency;
}

// The context is a copy that each turn of the loop rewinds by one frame, from callee to caller;
// the caller's own context stays as it was.
int WalkStack(CONTEXT context, std::uintptr_t* frames, int max)
{
    int depth = 0;
    while (depth < max && context.Rip != 0 && context.Rsp != 0) {
        frames[depth++] = static_cast<std::uintptr_t>(context.Rip);
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (function == nullptr) {
            // A leaf function: its return address is on the top of the stack.
            if (::IsBadReadPtr(reinterpret_cast<void*>(context.Rsp), sizeof(DWORD64)))
                break;
            // Does by hand what the function's return would do: with Rsp at 0x1000, Rip takes the
            // eight bytes there and Rsp becomes 0x1008.
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
            continue;
        }
        PVOID handlerData = nullptr;
        DWORD64 establisher = 0;
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                           nullptr);
    }
    return depth;
}

namespace {

// Walks the suspended thread's stack into "sample".
void Walk(HANDLE thread, StackSampler::Sample& sample)
{
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    // On failure the depth stays 0; the sample is still stored and counts in the report's total,
    // but adds no address.
    if (!::GetThreadContext(thread, &context))
        return;
    sample.depth = WalkStack(context, sample.frames, StackSampler::kMaxDepth);
}

} // namespace

bool StackSampler::Start(DWORD threadId, DWORD periodMs)
{
    // Assigning to a std::thread that is still joinable ends the program, so a running sampler is
    // joined first. This also sets m_stop, which has to be cleared again before the new thread
    // starts.
    Stop();
    HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, threadId);
    if (thread == nullptr)
        return false;
    m_stop = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_samples.clear();
    }
    // The new thread owns the handle from here and closes it when its loop ends.
    m_thread = std::thread([this, thread, periodMs] {
        while (!m_stop.load()) {
            Sample sample;
            if (::SuspendThread(thread) != static_cast<DWORD>(-1)) {
                sample.atMs = CounterMs();
                Walk(thread, sample);
                ::ResumeThread(thread);
                // Taken only after the thread runs again: while suspended it could hold this lock
                // or the heap's, which push_back may need, and both threads would then wait for
                // ever.
                std::lock_guard<std::mutex> hold(m_lock);
                m_samples.push_back(sample);
            }
            ::Sleep(periodMs);
        }
        ::CloseHandle(thread);
    });
    return true;
}

void StackSampler::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<StackSampler::Sample> StackSampler::Samples() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_samples;
}

void StackSampler::Report(FILE* out, double fromMs, double toMs, int top) const
{
    const auto exe = reinterpret_cast<std::uintptr_t>(::GetModuleHandleW(nullptr));
    std::map<std::uintptr_t, int> counts;
    int taken = 0;
    // Samples() returns a copy, so the lock is not held while counting and printing, and sampling
    // can go on.
    for (const Sample& sample : Samples()) {
        if (sample.atMs < fromMs || sample.atMs > toMs)
            continue;
        ++taken;
        // Each address once per sample (recursion counts once).
        std::set<std::uintptr_t> seen(sample.frames, sample.frames + sample.depth);
        for (std::uintptr_t address : seen)
            ++counts[address];
    }
    std::vector<std::pair<int, std::uintptr_t>> ordered;
    for (const auto& [address, count] : counts)
        ordered.emplace_back(count, address);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(out, "  %d samples\n", taken);
    int written = 0;
    for (const auto& [count, address] : ordered) {
        if (written++ >= top)
            break;
        HMODULE module = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(address), &module);
        const auto base = reinterpret_cast<std::uintptr_t>(module);
        // With the executable loaded at 0x140000000, the address 0x140001235 prints as exe+0x1234.
        if (base == exe) {
            // The return address's call instruction lies just before it.
            std::fprintf(out, "  %5d exe+0x%llx\n", count, static_cast<unsigned long long>(address - exe - 1));
        } else {
            wchar_t name[MAX_PATH] = L"?";
            // An address in no module keeps the name "?" and a base of 0, so its whole value is
            // printed as the offset.
            if (module)
                ::GetModuleFileNameW(module, name, MAX_PATH);
            std::wstring file(name);
            // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps
            // the whole name.
            file = file.substr(file.find_last_of(L"\\/") + 1);
            std::fprintf(out, "  %5d %ls+0x%llx\n", count, file.c_str(), static_cast<unsigned long long>(address - base));
        }
    }
}

} // namespace testsupport
