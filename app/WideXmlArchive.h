// WideXmlArchive.h: reading and writing a list as a wide XML archive of the
// serialization library under the fixed header the stored files carry, and
// the reader every stored wide XML archive is read through. No Windows
// header.
#pragma once

#include "app/ArchiveTextBuffer.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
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

// The library's reader with the archive's closing tag checked by Finish
// instead of by its destructor. The library reads that tag when the reader
// is destroyed and throws there when the stream ends or fails before it (a
// cut file, an unreadable byte in the last line): an exception out of a
// destructor ends the process, whatever the caller catches. This reader
// reads the header as the library's does (its version decides how lists are
// read) and leaves nothing for its destructor to read.
class StoredXmlReader : public boost::archive::xml_wiarchive {
public:
    explicit StoredXmlReader(std::wistream& stream, unsigned flags = 0)
        : boost::archive::xml_wiarchive(stream, flags | boost::archive::no_header)
    {
        init();
    }

    // Reads up to the next ">", as the library's closing read does; throws
    // archive_exception when the stream ends or fails before it.
    void Finish()
    {
        std::wistream& stream = get_is();
        for (;;) {
            const std::wistream::int_type c = stream.get();
            if (!stream)
                throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
            if (c == L'>')
                return;
        }
    }
};

// Reads element "name" into list; false, with list empty, for a damaged
// file or one of a newer archive version (refused here rather than left to
// throw through the dialogs).
template <class List> bool ReadWideXmlArchive(std::wistream& stream, const char* name, List& list)
{
    list.clear();
    try {
        StoredXmlReader archive(stream);
        archive >> boost::serialization::make_nvp(name, list);
        archive.Finish();
        return true;
    } catch (const std::exception&) {
        list.clear();
        return false;
    }
}

// The most bytes of a stored archive that are read: far above any list the
// program writes; what lies beyond reads as the end of a cut file.
inline constexpr std::size_t kMaxStoredArchiveBytes = 64u << 20;

// A stored archive file opened for reading: a wide stream of its text,
// decoded as the library's reader decodes it, that ends (without throwing)
// at the first undecodable byte. The file is read in text mode, as the
// stores always opened it.
class StoredArchiveFile {
public:
    explicit StoredArchiveFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxStoredArchiveBytes)
        : m_text(&m_file, maxBytes), m_stream(&m_text)
    {
        m_open = m_file.open(path, std::ios::in) != nullptr;
    }
    StoredArchiveFile(const StoredArchiveFile&) = delete;
    StoredArchiveFile& operator=(const StoredArchiveFile&) = delete;

    bool IsOpen() const { return m_open; }
    std::wistream& Stream() { return m_stream; }

private:
    std::filebuf m_file;
    ArchiveTextBuffer m_text;
    std::wistream m_stream;
    bool m_open = false;
};
