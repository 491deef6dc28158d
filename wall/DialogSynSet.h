// DialogSynSet.h: CDialogSynSet, the modal output synchronisation dialog
// ("Syn Set", template 556): asynchronous output or sync to the backplane,
// applied with "SYNC" and read back with "GYNC"; and the text that
// describes a synchronisation mode read from the processor, which the
// splice settings dialog shows too.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"
#include "ports/SyncPickers.h"

// Mode 0 "Asynchronous output", 2 "Sync to backplane", 1 "Sync to" + " " +
// the input's name + "." (the name "Source<n>" when the input has none);
// empty for any other mode.
CString SyncModeDescription(int mode, int source);

class CDialogSynSet : public CDialog, public CSyncChoiceTarget {
    DECLARE_DYNAMIC(CDialogSynSet)
public:
    static constexpr UINT IDD = 556;
    explicit CDialogSynSet(CWnd* parent = nullptr);

    void SetSyncInputChoice(int inputIndex) override { chosenInput = inputIndex; }
    void SetSyncOptionChoice(int value) override { option = value; }

    int chosenInput;
    int option;
    int group;
    int mode;
    int source;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    afx_msg void OnRead();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
