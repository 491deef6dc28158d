// answer_probe.h: how promptly a window's thread answers — a thread of its
// own sends the window WM_NULL (SendMessageTimeout) every period and notes
// how long each answer took. Tests and benchmarks of a responsive
// user-interface thread share it.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class AnswerProbe {
public:
    AnswerProbe() = default;
    ~AnswerProbe() { Stop(); }
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    // Starts asking "window" every periodMs; an answer that takes longer
    // than waitMs is noted as waitMs.
    void Start(HWND window, DWORD periodMs = 50, DWORD waitMs = 5000);
    // Stops asking and waits for the asking thread, answering the window's
    // sent messages meanwhile (the window may be this thread's).
    void Stop();

    // The time each answer took, in milliseconds, in order.
    std::vector<double> Answers() const;
    // When each ask began, on the performance counter's clock in ms
    // (stack_sampler.h's CounterMs), in the same order.
    std::vector<double> Starts() const;
    double Longest() const;
    // The share of answers within "ms" (1 with no answers).
    double ShareWithin(double ms) const;

    // The answers of "window", a window of the calling thread, while that
    // thread does nothing but answer for "ms": what this machine gives now,
    // the reference a loaded machine's answers are judged against.
    static std::vector<double> IdleAnswers(HWND window, DWORD ms = 1000);
    // The value below which the share "q" of "values" lies (0 with none).
    static double Quantile(std::vector<double> values, double q);

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{true};
    mutable std::mutex m_lock;
    std::vector<double> m_answers;
    std::vector<double> m_starts;
};

} // namespace testsupport
