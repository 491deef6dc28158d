// ScreenPowerSender.h: CScreenPowerSender, what switches the screens of the
// walls on and off — the screen-power serial port (a CSerialPortOther), the
// sending of one command to it, and the sending of the stored power-on or
// power-off command list ("turnOnOrder.DAT", "turnOffOrder.DAT") through
// the processor's loop-out port or through that serial port.
//
// One sender lives for the whole run (GetScreenPowerSender): the main
// window's power commands and the screen power settings dialog share its
// port, which stays open from the command or the dialog that opened it
// until the dialog closes it or the main window calls ShutdownPort.
#pragma once

#include "link/SerialPortOther.h"
#include "platform/core/CString.h"

class CScreenPowerSender {
public:
    static constexpr UINT kBufferSize = 512;  // the port's write buffer and the hex conversion
    static constexpr DWORD kEventMask = 3;    // EV_RXCHAR | EV_RXFLAG

    enum Power { PowerOn = 0, PowerOff = 1 };

    CScreenPowerSender() = default;
    CScreenPowerSender(const CScreenPowerSender&) = delete;
    CScreenPowerSender& operator=(const CScreenPowerSender&) = delete;

    // ---- The port
    // Opens "COM<portNumber>" with the settings and starts its writer; FALSE
    // when the port cannot be opened (nothing started then).
    BOOL OpenPort(UINT portNumber, UINT baud, char parity, UINT dataBits, UINT stopBits);
    bool IsPortOpen() { return m_port.IsOpen(); }
    // Tells the writer to close the port and waits (at most two seconds)
    // until it has, so the port counts as closed at once.
    void ClosePort();
    // Signals the writer to close the port without waiting (the main
    // window's destruction).
    void ShutdownPort() { m_port.SignalShutdown(); }
    CSerialPortOther& GetPort() { return m_port; }

    // ---- One command
    // The digit pairs of the text as bytes (HexTextToBytes into the 512-byte
    // buffer); a line of more pairs is cut at 512 bytes.
    void SendHexToScreenPort(const CString& text);
    // The text in the OEM code page, no terminator added.
    void SendTextToScreenPort(const CString& text);

    // ---- The power commands (the main window's 35137 and 35138)
    // Reads the route, the hex flag, the pause and (route 1) the port
    // settings from "sys.ini" anew, opens the port when route 1 needs it,
    // and sends the list line by line, pausing after each. A port that does
    // not open, a missing list and a failed loop-out send end it (the first
    // two with a message box).
    void SendPowerList(Power power);

private:
    CSerialPortOther m_port;
};

// The process-wide sender, made on first use.
CScreenPowerSender* GetScreenPowerSender();

// "<local application data>\Ostrelle Controller\Config\turnOnOrder.DAT" (or
// "turnOffOrder.DAT").
CString ScreenPowerListPath(CScreenPowerSender::Power power);

// The parity letter of a parity index: 0 "E", 1 "O", anything else "N".
char ScreenPowerParityLetter(int parityIndex);
