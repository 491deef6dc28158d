// answer_probe.cpp: AnswerProbe (see answer_probe.h).
#include "tests/support/answer_probe.h"

#include "tests/support/message_pump.h"

#include <algorithm>

namespace testsupport {

// Ends an earlier run first, since assigning to a std::thread that is still joinable terminates
// the program. The flags are reset before the new thread starts; a stop flag left set would end
// its loop at once.
void AnswerProbe::Start(HWND window, DWORD periodMs, DWORD waitMs)
{
    Stop();
    m_stop = false;
    m_finished = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_answers.clear();
        m_starts.clear();
    }
    m_thread = std::thread([this, window, periodMs, waitMs] {
        LARGE_INTEGER frequency{};
        ::QueryPerformanceFrequency(&frequency);
        while (!m_stop.load()) {
            LARGE_INTEGER start{}, end{};
            ::QueryPerformanceCounter(&start);
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, waitMs, &result);
            ::QueryPerformanceCounter(&end);
            // Counter ticks become milliseconds: 25,000 ticks at 10,000,000 a second give 2.5 ms.
            const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart)
                              / static_cast<double>(frequency.QuadPart);
            {
                std::lock_guard<std::mutex> hold(m_lock);
                // A timed-out ask measures slightly over the limit, so 5003 ms is noted as 5000.
                // Both lists grow under one lock and stay index for index in step.
                m_answers.push_back(std::min(ms, static_cast<double>(waitMs)));
                m_starts.push_back(1000.0 * static_cast<double>(start.QuadPart) / static_cast<double>(frequency.QuadPart));
            }
            // The next ask a period after this one began.
            if (ms < periodMs)
                ::Sleep(static_cast<DWORD>(periodMs - ms));
        }
        m_finished = true;
    });
}

void AnswerProbe::Stop()
{
    m_stop = true;
    if (!m_thread.joinable())
        return;
    // A plain join here could leave the asking thread waiting on a window of this very thread,
    // which answers nothing while it blocks. Sent messages are therefore answered until the loop
    // reports its end, and only then is the thread joined.
    AnswerSentUntil([this] { return m_finished.load(); }, INFINITE);
    m_thread.join();
}

std::vector<double> AnswerProbe::Answers() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_answers;
}

std::vector<double> AnswerProbe::Starts() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_starts;
}

double AnswerProbe::Longest() const
{
    std::vector<double> answers = Answers();
    return answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end());
}

double AnswerProbe::ShareWithin(double ms) const
{
    std::vector<double> answers = Answers();
    if (answers.empty())
        return 1;
    const auto within = std::count_if(answers.begin(), answers.end(), [ms](double a) { return a <= ms; });
    return static_cast<double>(within) / static_cast<double>(answers.size());
}

std::vector<double> AnswerProbe::IdleAnswers(HWND window, DWORD ms)
{
    AnswerProbe probe;
    probe.Start(window);
    PumpFor(ms);
    probe.Stop();
    return probe.Answers();
}

double AnswerProbe::Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    // For ten values, q = 0.95 gives index 9, and q = 1 gives 10, held to 9. nth_element reorders
    // only the by-value copy.
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

} // namespace testsupport
