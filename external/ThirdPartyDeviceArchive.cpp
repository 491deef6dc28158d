// ThirdPartyDeviceArchive.cpp: CThirdPartyDevice and the device list's
// archive form (see ThirdPartyDevice.h). No Windows header.
#include "external/ThirdPartyDevice.h"

#include "app/WideXmlArchive.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <istream>
#include <ostream>

// A private address no room equipment is likely to have by accident.
CThirdPartyDevice::CThirdPartyDevice()
    : m_ip(L"192.168.1.200"), m_port(L"62452"), m_com_port(L"COM1"), m_baud_rate(L"9600"), m_data_bit(L"8"),
      m_stop_bit(L"1")
{
}

// Replaces all eight texts at once, the constructor's defaults included, and checks none of them.
// An empty argument is therefore stored as an empty text; the default does not come back.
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

// One body serves both directions: "&" writes to an output archive and reads from an input one.
// Each member's own name becomes its XML tag and the fields are read in sequence, so renaming or
// reordering a member changes the file format. The version is ignored, so a field added here would
// be expected in older files too.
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
    WriteWideXmlArchive(stream, "devs", list);
}

// The item name must stay the same as in WriteThirdPartyArchive.
bool ReadThirdPartyArchive(std::wistream& stream, ThirdPartyDeviceList& list)
{
    return ReadWideXmlArchive(stream, "devs", list);
}
