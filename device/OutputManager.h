// OutputManager.h: COutputManager, the port manager of an output side (the
// wall outputs and the matrix outputs): its default lists, output resets,
// the matrix routing with "SWCH" and the output-only fields.
#pragma once

#include "device/InputManager.h"

class COutputManager : public CInputManager {
    DECLARE_DYNAMIC(COutputManager)
public:
    COutputManager();
    ~COutputManager() override;

    // Empties the list and builds 40 wall outputs.
    void CreateDefaultPorts() override;
    // Empties the list and builds 20 matrix outputs, output i routed to
    // input i mod (number of wall inputs), -1 with no wall inputs.
    void CreateDefaultMatrixPorts() override;
    // "RSTF" to the output: 0 confirmed, -1 otherwise; 0 out of range.
    int ResetPort(int index, BOOL byId = FALSE) override;
    int ResetAllPorts() override;

    // Routing: the input id is one of the matrix input list; -1 none.
    // SetRoutedInput's rule for every output; the count.
    int SetRoutedInputAll(int inputId, BOOL toggle);
    // Switches the matrix input to one output of this list ("SWCH" mode 0;
    // with toggle set and the output showing that input already, input 0
    // switches it off). A refused switch shows its message and records
    // nothing; an output outside the list sends nothing.
    void SwitchToOutput(int outputIndex, int inputId, BOOL toggle, BOOL byId = FALSE);
    // Switches the matrix input to every output ("SWCH" mode 2).
    void SwitchToAllOutputs(int inputId, BOOL toggle);

    // Output fields: rotation (0 out of range), output type (-1), usable
    // flag (no range test: 0 out of range), feature 816 (0).
    int GetRotation(int index);
    void SetRotation(int index, int degrees);
    int GetOutputType(int index);
    int GetOutputUsable(int index);
    int GetSupports816(int index);

private:
    void CreateDefaultOutputs(int count, bool matrix);
};
