// NetCameraArchive.cpp: the camera list in the serialization library's wide
// XML archive form. No Windows header.
#include "media/NetCameraStore.h"

#include "app/WideXmlArchive.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <istream>
#include <ostream>

// Converts the camera list to its XML archive and back. Writing and reading both go through the
// shared archive helpers under the element name "devs", and the one serialize template serves both
// directions, because the & operator stores into an output archive and loads from an input
// archive.
template <class Archive>
void CNetCamera::serialize(Archive& archive, const unsigned int /*version*/)
{
    // Element names and their order are the file format: a field renamed or moved here no longer
    // matches the files already stored.
    archive& boost::serialization::make_nvp("camera_name", camera_name);
    archive& boost::serialization::make_nvp("rtsp_url", rtsp_url);
    archive& boost::serialization::make_nvp("ip", ip);
    archive& boost::serialization::make_nvp("user_name", user_name);
    archive& boost::serialization::make_nvp("password", password);
}

void WriteNetCameraArchive(std::wostream& stream, const NetCameraList& list)
{
    WriteWideXmlArchive(stream, "devs", list);
}

bool ReadNetCameraArchive(std::wistream& stream, NetCameraList& list)
{
    return ReadWideXmlArchive(stream, "devs", list);
}
