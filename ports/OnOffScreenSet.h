// OnOffScreenSet.h: COnOffScreenSet (dialog 408), the screen power settings —
// the route of the power commands (the processor's loop-out serial port or
// the computer's own screen-power port) with its port settings, and the
// power-on and power-off command lists: typed, imported from a script,
// tested and stored in "turnOnOrder.DAT" / "turnOffOrder.DAT". And
// CLoopCOMDialog, the same dialog cut to its port settings, which the
// connection dialog opens.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CScreenPowerSender;

class COnOffScreenSet : public CDialog {
public:
    enum { IDD = 408 };

    explicit COnOffScreenSet(CWnd* pParent = nullptr);
    COnOffScreenSet(UINT nIDTemplate, CWnd* pParent);

    // Reads a command script (the import of "Load Command File" after the
    // file was chosen) into the list and maps it, as the button does.
    void ImportCommandFile(const CString& path);

    // The computer's serial ports, each name preceded by ","
    // (CCommunicateCore::EnumerateComPorts unless a test puts another in).
    static CString (*listComPorts)();

    int m_nBaudRate;     // 9600 at construction
    int m_nParity;       // 0 even, 1 odd, 2 none
    int m_nStopBits;     // 1 or 2
    int m_nMode;         // 0 loop-out through the processor, 1 host port
    CString m_strCommand;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnApply();
    afx_msg void OnMapCommand();
    afx_msg void OnUnmapCommand();
    afx_msg void OnTestCommand();
    afx_msg void OnLoadCommandFile();
    afx_msg void ShowLoopOutSettings();
    afx_msg void ShowHostPortSettings();
    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void FillPortList();
    // The port settings the combo boxes show.
    int SelectedBaudRate() const;
    char SelectedParityLetter() const;
    int SelectedStopBits() const;
    int SelectedDataBits() const;
    // The list file of the power combo's selection; empty when none.
    CString SelectedListPath() const;
    CString Text(const char* key) const;
    CScreenPowerSender& Sender() const;

    CComboBox m_baud;
    CComboBox m_parity;
    CComboBox m_stopBits;
    CComboBox m_dataBits;
    CComboBox m_power;
    CComboBox m_hostPort;
    CEdit m_commands;
};

class CLoopCOMDialog : public COnOffScreenSet {
public:
    explicit CLoopCOMDialog(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
};

// Runs CLoopCOMDialog modally (the connection dialog's loop-out button).
void RunLoopComDialog();
