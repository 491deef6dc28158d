// WideXmlArchive.h: reading and writing a list as a wide XML archive of the
// serialization library under the fixed header the stored files carry.
// No Windows header.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include <exception>
#include <istream>
#include <ostream>

// Writes value as the archive's one element "name". The stored files carry
// archive version 15, whatever version this library would write: the
// header is ours, the body the library's.
template <class T> void WriteWideXmlArchive(std::wostream& stream, const char* name, const T& value)
{
    boost::archive::xml_woarchive archive(stream, boost::archive::no_header);
    stream << L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
           << L"<!DOCTYPE boost_serialization>\n"
           << L"<boost_serialization signature=\"serialization::archive\" version=\"15\">\n";
    archive << boost::serialization::make_nvp(name, value);
    stream << L"</boost_serialization>";
}

// Reads element "name" into list; false, with list empty, for a damaged
// file or one of a newer archive version (refused here rather than left to
// throw through the dialogs).
template <class List> bool ReadWideXmlArchive(std::wistream& stream, const char* name, List& list)
{
    list.clear();
    try {
        boost::archive::xml_wiarchive archive(stream);
        archive >> boost::serialization::make_nvp(name, list);
        return true;
    } catch (const std::exception&) {
        list.clear();
        return false;
    }
}
