// TransferStage.cpp: the registered runner of a dialog's transfer stage.
#include "app/TransferStage.h"

#include <mutex>

namespace {

std::mutex g_lock;
TransferStageRunner g_runner;

// Returns a copy so that the lock is released before the runner is called; a long transfer then
// does not block registration.
TransferStageRunner Current()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_runner;
}

} // namespace

// Reads and replaces under one lock, so the answer is exactly the runner displaced and can be
// passed back to restore it.
TransferStageRunner SetTransferStageRunner(const TransferStageRunner& runner)
{
    std::lock_guard<std::mutex> hold(g_lock);
    TransferStageRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

void RunTransferStage(int stage, HWND dialog, const std::function<void()>& transfer)
{
    if (auto run = Current().run)
        run(stage, dialog, transfer);
    else
        transfer();
}

void RunOnTransferWindowThread(const std::function<void()>& call)
{
    if (auto onWindowThread = Current().onWindowThread)
        onWindowThread(call);
    else
        call();
}
