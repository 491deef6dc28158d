// DlgLanSet.h: CDlgLanSet, a second base class a dialog mixes in to collect
// the language texts of its controls and apply them in one pass (typically
// at the end of its initialisation).
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <map>

// The object that mixes this in must be a window (a dialog): ApplyTexts
// finds it by a run-time cast.
class CDlgLanSet {
public:
    virtual ~CDlgLanSet();

    // Stores the text for the control "id" (a later text replaces an earlier).
    virtual void SetItemText(UINT id, const CString& text);
    // Stores the text for the window "hwnd".
    virtual void SetHandleText(HWND hwnd, const CString& text);
    // Sets every stored, non-empty text: the controls in ascending id order,
    // then the windows in ascending handle order. An empty text (a key the
    // language file lacks) leaves the template's text; an id with no control
    // is skipped.
    virtual void ApplyTexts();

private:
    std::map<UINT, CString> m_itemTexts;
    std::map<HWND, CString> m_handleTexts;
};
