// SwitchPageBase.cpp: the registered switch page factory and output name
// prompt (see SwitchPageBase.h).
#include "wall/SwitchPageBase.h"

#include <atomic>

namespace {

// Keeps three function pointers that another layer installs, so wall code can create the switch
// page, prompt for a name or restart the read-out without calling that layer directly.
std::atomic<SwitchPageFactory> g_factory{nullptr};
std::atomic<MatrixOutputNamePrompt> g_namePrompt{nullptr};

} // namespace

SwitchPageFactory SetSwitchPageFactory(SwitchPageFactory factory) { return g_factory.exchange(factory); }

std::unique_ptr<CSwitchPageBase> MakeSwitchPage()
{
    // Loaded once into a local, so the pointer tested is the pointer called even when another
    // thread swaps it in between.
    SwitchPageFactory factory = g_factory.load();
    return factory ? factory() : nullptr;
}

MatrixOutputNamePrompt SetMatrixOutputNamePrompt(MatrixOutputNamePrompt prompt) { return g_namePrompt.exchange(prompt); }

bool RunMatrixOutputNamePrompt(CString& name)
{
    MatrixOutputNamePrompt prompt = g_namePrompt.load();
    // With no prompt registered this answers false and leaves the name untouched.
    return prompt && prompt(name);
}

namespace {

std::atomic<MatrixReadoutRestart> g_restart{nullptr};

} // namespace

MatrixReadoutRestart SetMatrixReadoutRestart(MatrixReadoutRestart restart) { return g_restart.exchange(restart); }

void RequestMatrixReadoutRestart()
{
    if (MatrixReadoutRestart restart = g_restart.load())
        restart();
}
