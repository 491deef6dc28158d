// ThirdPartyDeviceArchive.cpp: CThirdPartyDevice and the device list's
// archive form (see ThirdPartyDevice.h). No Windows header.
#include "external/ThirdPartyDevice.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <exception>
#include <istream>
#include <ostream>

// A private address no room equipment is likely to have by accident.
CThirdPartyDevice::CThirdPartyDevice()
    : m_ip(L"192.168.1.200"), m_port(L"62452"), m_com_port(L"COM1"), m_baud_rate(L"9600"), m_data_bit(L"8"),
      m_stop_bit(L"1")
{
}

void CThirdPartyDevice::SetDevice(const std::wstring& name, const std::wstring& way, const std::wstring& ip,
                                  const std::wstring& port, const std::wstring& comPort,
                                  const std::wstring& baudRate, const std::wstring& dataBits,
                                  const std::wstring& stopBits)
{
    m_devName = name;
    m_conectWay = way;
    m_ip = ip;
    m_port = port;
    m_com_port = comPort;
    m_baud_rate = baudRate;
    m_data_bit = dataBits;
    m_stop_bit = stopBits;
}

template <class Archive> void CThirdPartyDevice::serialize(Archive& archive, const unsigned int /*version*/)
{
    archive& BOOST_SERIALIZATION_NVP(m_devName);
    archive& BOOST_SERIALIZATION_NVP(m_conectWay);
    archive& BOOST_SERIALIZATION_NVP(m_ip);
    archive& BOOST_SERIALIZATION_NVP(m_port);
    archive& BOOST_SERIALIZATION_NVP(m_com_port);
    archive& BOOST_SERIALIZATION_NVP(m_baud_rate);
    archive& BOOST_SERIALIZATION_NVP(m_data_bit);
    archive& BOOST_SERIALIZATION_NVP(m_stop_bit);
}

void WriteThirdPartyArchive(std::wostream& stream, const ThirdPartyDeviceList& list)
{
    // The stored files carry archive version 15, whatever version this
    // library would write: the header is ours, the body the library's.
    boost::archive::xml_woarchive archive(stream, boost::archive::no_header);
    stream << L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
           << L"<!DOCTYPE boost_serialization>\n"
           << L"<boost_serialization signature=\"serialization::archive\" version=\"15\">\n";
    archive << boost::serialization::make_nvp("devs", list);
    stream << L"</boost_serialization>";
}

bool ReadThirdPartyArchive(std::wistream& stream, ThirdPartyDeviceList& list)
{
    list.clear();
    try {
        boost::archive::xml_wiarchive archive(stream);
        archive >> boost::serialization::make_nvp("devs", list);
        return true;
    } catch (const std::exception&) {
        list.clear();
        return false;
    }
}
