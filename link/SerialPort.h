// SerialPort.h: CSerialPort, the serial form of the device link — a COM
// port opened for overlapped I/O, one request written and its reply (the
// frame that answers it, as on the network link) polled for in short
// rounds. Stale frames reach the log at most once a second, counted.
#pragma once

#include "link/PeerLogLimit.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <atomic>

class CSerialPort : public CObject {
public:
    // ---- Construction
    CSerialPort();   // makes the read and write events
    ~CSerialPort() override;  // closes an open port and the events
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // ---- Attributes
    int IsOpen() const { return m_bOpen; }
    int GetPortIndex() const { return m_nPort; }
    const DCB& GetDcb() const { return m_dcb; }
    // The owner's fast-poll flag, read on every polling round (null: never
    // fast): when set a reply must come within about 210 ms, else about 5 s.
    void SetFastPollFlag(const std::atomic<int>* flag) { m_fastPoll = flag; }

    // ---- Operations
    // Opens "\\.\COM<index + 1> " with the settings; 1 when open, else 0
    // ("SetupPort失败!" when the settings cannot be written).
    int Open(int portIndex, DWORD baud, BYTE dataBits, BYTE stopBitsCode, BYTE parityCode);
    void Close();
    void Purge();
    // What the driver holds, at most "count" bytes; 0 when nothing came.
    int Read(char* buffer, int count);
    // Clears both queues and writes the bytes; 1 when written.
    int Write(const char* bytes, int count);
    int SetupDcb(DWORD baud, BYTE dataBits, BYTE stopBitsCode, BYTE parityCode);

    // One request and its reply, assembled into "reply" (replySize bytes,
    // cleared by the caller; its last byte stays zero): an ASCII reply is
    // the first frame that answers the request — it carries "word" (null:
    // the word at the request's head, or it is a bare status frame such as
    // "<RTOK>"), the request's address, if any, and the argument the word's
    // reply repeats, if any — up to its first ">"; other frames are stale
    // and dropped (logged). A binary reply ends by its length. Returns the
    // reply's length, or 0x10000 (closed port, no complete reply, reply too
    // long).
    int Transact(const char* request, int count, char* reply, int replySize, const char* word);
    int Transact(const char* request, int count, char* reply, int replySize);
    int TransactBinary(const char* request, int count, char* reply, int replySize);

    // The device path of a 0-based port index.
    static CString DevicePath(int portIndex);
    // The write time-out per byte at a baud rate (ms).
    static DWORD WriteMultiplierFor(DWORD baud);

private:
    int m_bOpen;
    DCB m_dcb;
    int m_nPort;
    OVERLAPPED m_readOverlap;
    OVERLAPPED m_writeOverlap;
    HANDLE m_hPort;
    const std::atomic<int>* m_fastPoll;
    // Stale frames dropped from replies, and the bound on their log lines.
    devicelink::PeerLogLimit m_staleLog;
};
