// WindowRefusals.h: what the operator is told when the processor refuses
// window changes (an open, move, size or layer change that the model has
// already taken back): the reason of each refusal in the chosen language,
// and a run of refusals (a held arrow key, a scene file's windows) gathered
// into one message.
#pragma once

#include "platform/core/CString.h"

#include <vector>

// The processor's answer to one window command (link/CommunicateManagerWall.h):
// declared only, so that what includes the wall view does not recompile at
// each change of the link's wall commands.
struct WindowCommandAnswer;

// The reason of one refusal, in the chosen language.
CString WindowRefusalReason(const WindowCommandAnswer& answer);

class CWindowRefusalNotice {
public:
    // One refusal more in the current run.
    void Note(const CString& reason);
    bool IsPending() const { return m_count > 0; }
    // The message for the run noted so far (each reason once, in the order
    // they came, with the count when more than one change was refused), and
    // a fresh run; empty when nothing was noted.
    CString Take();

private:
    std::vector<CString> m_reasons;
    int m_count = 0;
};
