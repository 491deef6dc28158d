// ScreenPowerSender.cpp: CScreenPowerSender, the screen-power port and the
// sending of the power command lists.
#include "ports/ScreenPowerSender.h"

#include "app/LanguageText.h"
#include "app/ManagerAccessors.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "ports/ScreenPowerText.h"

#include <string>
#include <vector>

namespace {

// Switches screens by sending a stored command list, either over its own serial port or through
// the device command set. SendPowerList reads the settings anew, opens the port if the serial
// route needs it, loads and decodes the list file and sends one command after another. It runs on
// the calling thread, pauses included, and so returns only after the last line or the first
// failure. The port belongs to the one shared sender and stays open after a list has been sent.
ManagerSingleton<CScreenPowerSender> g_screenPowerSender;

// The casts here and in Wide rely on wchar_t being 16 bits wide, as it is on Windows.
std::u16string Units(const CString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<LPCWSTR>(text)),
                          static_cast<size_t>(text.GetLength()));
}

CString Wide(const std::u16string& units)
{
    return CString(reinterpret_cast<const wchar_t*>(units.data()), static_cast<int>(units.size()));
}

// The whole list file; false when it cannot be opened (the sender opens it
// for reading and writing, as a list is a file the program owns).
bool ReadListFile(const CString& path, std::string& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone))
        return false;
    bytes.resize(static_cast<size_t>(file.GetLength()));
    // An empty file skips the read, and the buffer is then cut to what was really read, so a short
    // read leaves no zero bytes that would decode as commands.
    UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    bytes.resize(read);
    file.Close();
    return true;
}

} // namespace

CScreenPowerSender* GetScreenPowerSender()
{
    return g_screenPowerSender.Get();
}

CString ScreenPowerListPath(CScreenPowerSender::Power power)
{
    return GetConfigFolder() + (power == CScreenPowerSender::PowerOn ? L"turnOnOrder.DAT" : L"turnOffOrder.DAT");
}

char ScreenPowerParityLetter(int parityIndex)
{
    return parityIndex == 0 ? 'E' : parityIndex == 1 ? 'O' : 'N';
}

BOOL CScreenPowerSender::OpenPort(UINT portNumber, UINT baud, char parity, UINT dataBits, UINT stopBits)
{
    if (!m_port.Open(nullptr, portNumber, baud, parity, dataBits, stopBits, kEventMask, kBufferSize))
        return FALSE;
    // The worker starts only on a port that opened.
    m_port.StartWorker();
    return TRUE;
}

void CScreenPowerSender::ClosePort()
{
    m_port.SignalShutdown();
    // Polls in 5 ms steps, at most 400 times; after that it returns even if the worker is still
    // running.
    for (int waited = 0; waited < 2000 && m_port.IsRunning(); waited += 5)
        Sleep(5);
}

void CScreenPowerSender::SendHexToScreenPort(const CString& text)
{
    uint8_t bytes[kBufferSize];
    int count = HexTextToBytes(Units(text), bytes, sizeof bytes);
    // The count goes along with the buffer, so zero bytes inside a command are sent as data.
    m_port.QueueBytes(reinterpret_cast<const char*>(bytes), count);
}

void CScreenPowerSender::SendTextToScreenPort(const CString& text)
{
    m_port.QueueText(text);
}

void CScreenPowerSender::SendPowerList(Power power)
{
    CSysConfManager settings;
    const int route = settings.GetInt(SysConfKeys::LastConnectMode);
    const int hex = settings.GetInt(SysConfKeys::LastHexMode);
    const int pause = settings.GetInt(SysConfKeys::LastDealyTime);

    // A port that is already open keeps the settings it was opened with; the stored ones count
    // only when it is opened here.
    if (route == 1 && !IsPortOpen()) {
        int portNumber = settings.GetInt(SysConfKeys::LastComID);
        int baud = settings.GetInt(SysConfKeys::ScreenPowerComRate);
        int stopBits = settings.GetInt(SysConfKeys::LastComBits);
        int parity = settings.GetInt(SysConfKeys::LastComCheckTypeInMainWindow);
        int dataBits = settings.GetInt(SysConfKeys::LastComDataBit);
        if (!OpenPort(static_cast<UINT>(portNumber), static_cast<UINT>(baud), ScreenPowerParityLetter(parity),
                      static_cast<UINT>(dataBits), static_cast<UINT>(stopBits))) {
            AfxMessageBox(GetLanguageText("MainFrm", "strMessBox4"), MB_OK);
            return;
        }
    }

    std::string bytes;
    if (!ReadListFile(ScreenPowerListPath(power), bytes)) {
        AfxMessageBox(GetLanguageText("MainFrm", power == PowerOn ? "strMessBox5" : "strMessBox12"), MB_OK);
        return;
    }
    for (const std::u16string& line : DecodeCommandList(bytes)) {
        CString command = Wide(line);
        if (route == 1) {
            if (hex == 1)
                SendHexToScreenPort(command);
            else
                SendTextToScreenPort(command);
        } else {
            // A failed send drops the rest of the list without a message.
            if (GetDeviceCommandSet()->SendBypassData(hex, command) == -1)
                return;
            // This route waits 100 ms on top of the set pause: with a pause of 500, at least 600
            // ms lie between two commands.
            Sleep(100);
        }
        // A negative pause becomes 0, since -1 cast to DWORD would be INFINITE and the call would
        // never return.
        Sleep(static_cast<DWORD>(pause < 0 ? 0 : pause));
    }
}
