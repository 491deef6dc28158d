// SyncPickers.h: the two synchronisation pickers — CDlgSyncInput (template
// 435: the input to lock the outputs to, and the vertical-sync option) and
// CDlgSyncToBackBoard (template 494: the option for backplane sync). Both
// open collapsed behind "Advanced>>"; their OK writes the choice into the
// dialog that opened them, which implements CSyncChoiceTarget (the output
// sync dialog, or the splice settings dialog), and sends nothing.
#pragma once

#include "platform/ui/Dialog.h"

// What a picker hands its parent on OK.
class CSyncChoiceTarget {
public:
    virtual ~CSyncChoiceTarget() = default;
    // The wall input index chosen (CDlgSyncInput only).
    virtual void SetSyncInputChoice(int inputIndex) = 0;
    // The vertical-sync option: 0 native, 1 compensation for LCD/DLP.
    virtual void SetSyncOptionChoice(int option) = 0;
};

// The fold-out of both pickers: button 1025 and every showing toggle it.
class CSyncPickerBase : public CDialog {
    DECLARE_DYNAMIC(CSyncPickerBase)
public:
    CSyncPickerBase(UINT templateId, CWnd* parent);

    // 1 while the options are shown; 1 at construction, so the first
    // showing collapses the dialog.
    int expanded;
    // The radio group 1399/1400.
    int option;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CSyncChoiceTarget* Target() const;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnAdvanced();
    DECLARE_MESSAGE_MAP()

private:
    void Toggle();
};

class CDlgSyncInput : public CSyncPickerBase {
    DECLARE_DYNAMIC(CDlgSyncInput)
public:
    static constexpr UINT IDD = 435;
    static constexpr int kMaxInputs = 255;
    explicit CDlgSyncInput(CWnd* parent);

    // The wall input index behind each entry of the combo box 1415.
    int inputIndexes[kMaxInputs] = {};
    int inputCount = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CDlgSyncToBackBoard : public CSyncPickerBase {
    DECLARE_DYNAMIC(CDlgSyncToBackBoard)
public:
    static constexpr UINT IDD = 494;
    explicit CDlgSyncToBackBoard(CWnd* parent);

protected:
    void OnOK() override;
};
