// IdleBatches.h: CIdleBatches, work the user-interface thread does in short
// batches whenever it has nothing else to do: a thread timer (the lowest of
// the thread's messages, behind input, paints and sent messages) calls the
// batch again until it answers that nothing is left.
#pragma once

#include <windows.h>

#include <functional>

class CIdleBatches {
public:
    // "batch" does one short piece and answers true when nothing is left.
    explicit CIdleBatches(std::function<bool()> batch) : m_batch(std::move(batch)) {}
    ~CIdleBatches() { Disarm(); }
    CIdleBatches(const CIdleBatches&) = delete;
    CIdleBatches& operator=(const CIdleBatches&) = delete;

    // The batch runs from the calling thread's next idle moment on.
    void Arm();
    void Disarm();
    bool Armed() const { return m_timer != 0; }

    // A batch stops after this time (well below what an operator notices).
    static constexpr DWORD kBatchMs = 25;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);

    std::function<bool()> m_batch;
    UINT_PTR m_timer = 0;
};
