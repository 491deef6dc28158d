// ThirdPartyDevice.h: external devices — CThirdPartyDevice, the device list
// file "plans\ThirdPartydevices.xml" (a Boost wide XML archive) and the
// sending of one raw command to every device of a name over TCP, UDP or a
// serial port. Nothing is ever read back from a device.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CThirdPartyDevice {
public:
    CThirdPartyDevice();
    CThirdPartyDevice(const CThirdPartyDevice&) = default;
    CThirdPartyDevice& operator=(const CThirdPartyDevice&) = default;
    virtual ~CThirdPartyDevice() = default;

    // The eight texts in field order.
    void SetDevice(const std::wstring& name, const std::wstring& way, const std::wstring& ip,
                   const std::wstring& port, const std::wstring& comPort, const std::wstring& baudRate,
                   const std::wstring& dataBits, const std::wstring& stopBits);

    std::wstring GetDevName() const { return m_devName; }
    std::wstring GetConectWay() const { return m_conectWay; }
    std::wstring GetIp() const { return m_ip; }
    std::wstring GetPort() const { return m_port; }
    std::wstring GetComPort() const { return m_com_port; }
    std::wstring GetBaudRate() const { return m_baud_rate; }
    std::wstring GetDataBit() const { return m_data_bit; }
    std::wstring GetStopBit() const { return m_stop_bit; }

    bool operator==(const CThirdPartyDevice&) const = default;

    template <class Archive> void serialize(Archive& archive, const unsigned int version);

    // In this order (also the order in the file).
    std::wstring m_devName;    // the key plans address the device by
    std::wstring m_conectWay;  // "1" TCP, "2" UDP, "3" serial port; anything else sends nothing
    std::wstring m_ip;
    std::wstring m_port;
    std::wstring m_com_port;   // "COM%d"
    std::wstring m_baud_rate;
    std::wstring m_data_bit;   // stored, never applied
    std::wstring m_stop_bit;   // stored, never applied
};

using ThirdPartyDeviceList = std::vector<CThirdPartyDevice>;

// The list name used everywhere.
inline constexpr const char* kThirdPartyListName = "ThirdPartydevices";

// The archive form on a stream (no Windows calls): header with archive
// version 15, the list as the item "devs", the closing root tag. Reading
// returns false (and an empty list) on a stream that is not such an archive.
void WriteThirdPartyArchive(std::wostream& stream, const ThirdPartyDeviceList& list);
bool ReadThirdPartyArchive(std::wistream& stream, ThirdPartyDeviceList& list);

// "<program folder>\plans\<name>.xml".
std::wstring ThirdPartyListPath(const char* name);
// The list in the file, read anew at every call; empty when it cannot be
// opened. A damaged file reads as an empty list and writes one log line.
ThirdPartyDeviceList LoadThirdPartyDevices(const char* name);
// Replaces the file (written beside it and moved over it); nothing is
// written, and nothing said, when the "plans" folder is missing.
void SaveThirdPartyDevices(ThirdPartyDeviceList list, const char* name);

// Sends "data" to every device of the list named exactly "deviceName", in
// list order, over its connection, on the caller's thread: it returns when
// the sends have ended, so a plan's next command follows this one. A TCP
// device that does not accept within 3 s is given up (the caller waits
// that long).
void ExecuteThirdPartyCommand(const std::wstring& deviceName, const char* data, int length);

// The three transports, on the calling thread; failures end quietly.
void SendToTcpDevice(const std::wstring& ip, const std::wstring& port, const char* data, int length);
void SendToUdpDevice(const std::wstring& ip, int port, const char* data, int length);
void SendToSerialDevice(const std::wstring& comPort, int baudRate, const char* data, int length);

// The connect deadline of a TCP device.
inline constexpr unsigned kTcpConnectTimeoutMs = 3000;

// The address check of the device dialog: four dotted decimal numbers
// without leading zeros, the first and last 1 to 254, the middle two 0 to
// 255, the whole text matched.
bool IsValidIPv4Text(const std::string& text);
