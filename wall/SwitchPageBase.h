// SwitchPageBase.h: CSwitchPageBase, what the wall view asks of the matrix
// switch page it owns. The page itself (CSwitchPage, switchview/) sits in a
// layer above the wall view, so the view holds it through this interface and
// gets it from the factory that layer registers (SetSwitchPageFactory, in
// the program's entry before the view exists; tests register it too). With
// no factory the view has no page and work mode 1 shows an empty view.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What the read-out's exchanges found for the switch page, gathered on the
// stage's thread and handed to the page on the user-interface thread.
struct MatrixPortReading {
    bool read = false;   // false: the port has no number, nothing was asked
    int volume = -1;     // the audio volume, -1 when the port has none
    int attribute = 0;   // the port's video feature answer
};
struct MatrixReadoutData {
    std::vector<MatrixPortReading> inputs;   // by matrix input index
    std::vector<MatrixPortReading> outputs;  // by matrix output index
    std::map<int, std::vector<uint32_t>> channelMap;  // by matrix input index
};

class CSwitchPageBase : public CWnd {
public:
    // Control id of the page and of its output tree (a child of the view).
    static constexpr UINT kPageId = 502;
    static constexpr UINT kOutputTreeId = 35173;

    // Stores the page rectangle in the view's client coordinates; nothing moves.
    virtual void SetViewRect(int left, int top, int right, int bottom) = 0;
    // Computes the layout from the page rectangle, pictures, zoom level and port counts.
    virtual void RecalcLayout() = 0;
    // RecalcLayout, then moves every child.
    virtual void UpdateLayout() = 0;
    // Creates the page as the view's child (id 502, with its strips, buttons,
    // scroll bar and output tree), hidden; FALSE when that failed.
    virtual BOOL CreatePage(CWnd* view) = 0;
    // A routing list of the processor: count n, then the input port number
    // shown by each output port 1 to n; "length" ints are readable (-1:
    // trust the count). Stores it and redraws.
    virtual void ApplyRouting(const int* list, int length) = 0;
    // The exchanges of the read-out's steps (flags of WM_MATRIX_READOUT),
    // on any thread: they read the matrix port lists and ask the processor,
    // and change nothing.
    virtual void ReadFromDevice(unsigned steps, MatrixReadoutData& data) const = 0;
    // The read-out's steps on the user-interface thread: with data, what
    // ReadFromDevice found goes into the model; without, the exchanges run
    // here first.
    virtual void RunReadoutSteps(unsigned steps, const MatrixReadoutData* data = nullptr) = 0;
    // The output tree's notification (a child of the view, kOutputTreeId).
    virtual void OnOutputTreeNotify(UINT code) = 0;
    virtual CWnd* GetOutputTree() = 0;
};

using SwitchPageFactory = std::unique_ptr<CSwitchPageBase> (*)();
// Registers the factory (null: none); answers the previous one.
SwitchPageFactory SetSwitchPageFactory(SwitchPageFactory factory);
// A new page from the registered factory, or null.
std::unique_ptr<CSwitchPageBase> MakeSwitchPage();

// The prompt for a matrix output's new name (the main window's dialog):
// true and the new name in "name" on OK. Registered by the main window's
// layer; without one the rename does nothing.
using MatrixOutputNamePrompt = bool (*)(CString& name);
MatrixOutputNamePrompt SetMatrixOutputNamePrompt(MatrixOutputNamePrompt prompt);
bool RunMatrixOutputNamePrompt(CString& name);

// Asks the read-out for stage 2 with the wait box shown: the ports, volumes,
// channel map and matrix scenes are read again (the head strip's refresh
// button, and the source menu after a mode change). Registered by the layer
// that runs the read-out; without one nothing happens.
using MatrixReadoutRestart = void (*)();
MatrixReadoutRestart SetMatrixReadoutRestart(MatrixReadoutRestart restart);
void RequestMatrixReadoutRestart();
