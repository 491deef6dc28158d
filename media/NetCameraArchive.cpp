// NetCameraArchive.cpp: the camera list in the serialization library's wide
// XML archive form. No Windows header.
#include "media/NetCameraStore.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <istream>
#include <ostream>

template <class Archive>
void CNetCamera::serialize(Archive& archive, const unsigned int /*version*/)
{
    archive& boost::serialization::make_nvp("camera_name", camera_name);
    archive& boost::serialization::make_nvp("rtsp_url", rtsp_url);
    archive& boost::serialization::make_nvp("ip", ip);
    archive& boost::serialization::make_nvp("user_name", user_name);
    archive& boost::serialization::make_nvp("password", password);
}

void WriteNetCameraArchive(std::wostream& stream, const NetCameraList& list)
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

bool ReadNetCameraArchive(std::wistream& stream, NetCameraList& list)
{
    list.clear();
    // A damaged file or one of a newer archive version is refused here
    // rather than left to throw through the dialogs.
    try {
        boost::archive::xml_wiarchive archive(stream);
        archive >> boost::serialization::make_nvp("devs", list);
        return true;
    } catch (const std::exception&) {
        list.clear();
        return false;
    }
}
