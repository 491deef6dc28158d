// TransferStage.h: how a dialog below the read-out runs a long transfer to
// the processor (the splice apply, the logo upload, the background images)
// as one of the read-out's busy stages: the wait box shows the stage's text
// while the transfer runs on a thread of its own, and closes at its end.
//
// The read-out registers the runner (SetTransferStageRunner) while it
// exists; without one the transfer runs on the calling thread.
#pragma once

#include <windows.h>

#include <functional>

// The busy stages that carry a dialog's transfer.
inline constexpr int kStageSpliceApply = 5;
inline constexpr int kStageLogoUpload = 6;
inline constexpr int kStageBackgroundImages = 8;

// Runs "transfer" as stage "stage" and returns when it has ended. Called on
// the user-interface thread; "dialog" (may be null) is disabled meanwhile so
// that nothing starts the transfer twice. The transfer may only exchange
// with the processor and touch plain data: window work goes before or
// after it, or through the main window's thread.
void RunTransferStage(int stage, HWND dialog, const std::function<void()>& transfer);
// From inside a transfer: runs "call" on the user-interface thread and waits
// for it (the model's updates between the transfer's exchanges).
void RunOnTransferWindowThread(const std::function<void()>& call);

// The read-out's side; a null member runs the work on the calling thread.
struct TransferStageRunner {
    void (*run)(int stage, HWND dialog, const std::function<void()>& transfer) = nullptr;
    void (*onWindowThread)(const std::function<void()>& call) = nullptr;
};
// Makes "runner" the one in use; answers the previous one.
TransferStageRunner SetTransferStageRunner(const TransferStageRunner& runner);
