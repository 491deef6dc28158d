// ThirdPartySend.cpp: sending raw commands to external devices over TCP
// (with a connect deadline), UDP and serial ports through Boost.Asio, on the
// caller's thread (see ThirdPartyDevice.h).
#include "external/ThirdPartyDevice.h"

// <utility> first: this Boost.Asio uses std::exchange without including it.
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/serial_port.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/locale/encoding.hpp>

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <exception>

namespace {

// The leading decimal number of a text (white space and a sign allowed), 0
// when there is none.
int Decimal(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

std::string Gbk(const std::wstring& text)
{
    try {
        return boost::locale::conv::from_utf<wchar_t>(text, "GBK", boost::locale::conv::skip);
    } catch (const std::exception&) {
        return std::string();
    }
}

// A blocking TCP client for one command: connect with a deadline, write,
// close. The deadline timer closes the socket when it expires, which ends a
// pending connect with "operation aborted".
class CTcpClient {
public:
    CTcpClient() : m_socket(m_io), m_deadline(m_io)
    {
        m_deadline.expires_at(std::chrono::steady_clock::time_point::max());
        CheckDeadline();
    }

    bool Connect(const std::string& host, const std::string& service, std::chrono::milliseconds timeout)
    {
        using boost::asio::ip::tcp;
        boost::system::error_code error;
        tcp::resolver resolver(m_io);
        tcp::resolver::results_type endpoints = resolver.resolve(host, service, error);
        if (error)
            return false;
        m_deadline.expires_after(timeout);
        error = boost::asio::error::would_block;
        boost::asio::async_connect(m_socket, endpoints,
                                   [&error](const boost::system::error_code& result, const tcp::endpoint&) {
                                       error = result;
                                   });
        do
            m_io.run_one();
        while (error == boost::asio::error::would_block);
        return !error && m_socket.is_open();
    }

    // The whole command is in the socket's hands before the close.
    void Write(const char* data, int length)
    {
        boost::system::error_code ignored;
        boost::asio::write(m_socket, boost::asio::buffer(data, static_cast<size_t>(length)), ignored);
        m_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    }

private:
    void CheckDeadline()
    {
        if (m_deadline.expiry() <= std::chrono::steady_clock::now()) {
            boost::system::error_code ignored;
            m_socket.close(ignored);
            m_deadline.expires_at(std::chrono::steady_clock::time_point::max());
        }
        m_deadline.async_wait([this](const boost::system::error_code&) { CheckDeadline(); });
    }

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadline;
};

} // namespace

void ExecuteThirdPartyCommand(const std::wstring& deviceName, const char* data, int length)
{
    if (length < 0 || (length > 0 && !data))
        return;
    for (const CThirdPartyDevice& device : LoadThirdPartyDevices(kThirdPartyListName)) {
        if (device.m_devName != deviceName)
            continue;
        if (device.m_conectWay == L"1")
            SendToTcpDevice(device.m_ip, device.m_port, data, length);
        else if (device.m_conectWay == L"2")
            SendToUdpDevice(device.m_ip, Decimal(device.m_port), data, length);
        else if (device.m_conectWay == L"3")
            SendToSerialDevice(device.m_com_port, Decimal(device.m_baud_rate), data, length);
    }
}

void SendToTcpDevice(const std::wstring& ip, const std::wstring& port, const char* data, int length)
{
    try {
        CTcpClient client;
        if (client.Connect(Gbk(ip), Gbk(port), std::chrono::milliseconds(kTcpConnectTimeoutMs)))
            client.Write(data, length);
    } catch (const std::exception&) {
        // A transport failure ends this send quietly.
    }
}

void SendToUdpDevice(const std::wstring& ip, int port, const char* data, int length)
{
    try {
        using boost::asio::ip::udp;
        boost::asio::io_context io;
        udp::socket socket(io);
        socket.open(udp::v4());
        socket.set_option(boost::asio::socket_base::broadcast(true));
        udp::endpoint endpoint(boost::asio::ip::make_address_v4(Gbk(ip)), static_cast<unsigned short>(port & 0xFFFF));
        socket.send_to(boost::asio::buffer(data, static_cast<size_t>(length)), endpoint);
        boost::system::error_code ignored;
        socket.close(ignored);
    } catch (const std::exception&) {
    }
}

void SendToSerialDevice(const std::wstring& comPort, int baudRate, const char* data, int length)
{
    try {
        boost::asio::io_context io;
        boost::asio::serial_port port(io);
        boost::system::error_code error;
        port.open(Gbk(comPort), error);
        if (error)
            return;
        port.set_option(boost::asio::serial_port_base::baud_rate(static_cast<unsigned>(baudRate)));
        boost::asio::write(port, boost::asio::buffer(data, static_cast<size_t>(length)), error);
        port.close(error);
    } catch (const std::exception&) {
    }
}
