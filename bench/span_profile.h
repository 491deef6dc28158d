// span_profile.h: with ORVANTA_PROFILE set to a file, samples the thread's
// stack every millisecond and, when it ends, writes each sample taken within
// a span marked by Begin()/End() there, one a line ("<module>+0x<offset> ..."
// innermost first); bench/start_profile.py sums them per function. Without
// the variable it does nothing.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <utility>
#include <vector>

#include "tests/support/stack_sampler.h"

namespace benchsupport {

class SpanProfile {
public:
    // "mode": "w" starts the file afresh, "a" adds to it.
    explicit SpanProfile(const char* mode = "w") : m_path(std::getenv("ORVANTA_PROFILE")), m_mode(mode)
    {
        if (m_path != nullptr)
            m_sampler.Start(::GetCurrentThreadId(), 1);
    }
    ~SpanProfile() { Write(); }
    SpanProfile(const SpanProfile&) = delete;
    SpanProfile& operator=(const SpanProfile&) = delete;

    void Begin() { m_from = testsupport::CounterMs(); }
    void End() { m_spans.emplace_back(m_from, testsupport::CounterMs()); }

private:
    void Write()
    {
        if (m_path == nullptr)
            return;
        m_sampler.Stop();
        FILE* out = std::fopen(m_path, m_mode);
        if (out == nullptr)
            return;
        for (const auto& sample : m_sampler.Samples()) {
            if (std::none_of(m_spans.begin(), m_spans.end(),
                             [&](const auto& span) { return sample.atMs >= span.first && sample.atMs <= span.second; }))
                continue;
            for (int i = 0; i < sample.depth; ++i) {
                HMODULE module = nullptr;
                ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<LPCWSTR>(sample.frames[i]), &module);
                wchar_t name[MAX_PATH] = L"?";
                if (module != nullptr)
                    ::GetModuleFileNameW(module, name, MAX_PATH);
                const wchar_t* file = std::max(std::wcsrchr(name, L'\\'), std::wcsrchr(name, L'/'));
                // A return address: its call lies just before it (the innermost frame is where it ran).
                const auto offset = sample.frames[i] - reinterpret_cast<std::uintptr_t>(module) - (i > 0 ? 1 : 0);
                std::fprintf(out, "%ls+0x%llx ", file != nullptr ? file + 1 : name,
                             static_cast<unsigned long long>(offset));
            }
            std::fprintf(out, "\n");
        }
        std::fclose(out);
    }

    const char* m_path;
    const char* m_mode;
    double m_from = 0;
    std::vector<std::pair<double, double>> m_spans;
    testsupport::StackSampler m_sampler;
};

} // namespace benchsupport
