// AppData.cpp: CAppData and its Boost wide XML archive "AppData.xml".
#include "app/AppData.h"

#include "app/AppEnvironment.h"
#include "app/AtomicSave.h"
#include "app/AtomicStreamSave.h"
#include "app/WideXmlArchive.h"
#include "app/XmlArchiveCheck.h"
#include "platform/core/MessageBox.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace {

bool InRange(int group, int wall)
{
    return group >= 0 && group < 2 && wall >= 0 && wall < 6;
}

CAppData::StringList Element(const CAppData::StringList (&lists)[6][2], int group, int wall)
{
    return InRange(group, wall) ? lists[wall][group] : CAppData::StringList();
}

} // namespace

template <class Archive> void CAppData::serialize(Archive& ar, unsigned /*version*/)
{
    using boost::serialization::make_nvp;
    ar& BOOST_SERIALIZATION_NVP(m_LanguageList);
    ar& BOOST_SERIALIZATION_NVP(m_LanguageFileName);
    ar& BOOST_SERIALIZATION_NVP(m_SubTitleText);
    ar& BOOST_SERIALIZATION_NVP(m_SubTitleSize);
    ar& BOOST_SERIALIZATION_NVP(m_InputLogoTextContent);
    int height = m_InputLogo.lfHeight, width = m_InputLogo.lfWidth, escapement = m_InputLogo.lfEscapement,
        orientation = m_InputLogo.lfOrientation, weight = m_InputLogo.lfWeight;
    ar& make_nvp("m_InputLogo.lfHeight", height);
    ar& make_nvp("m_InputLogo.lfWidth", width);
    ar& make_nvp("m_InputLogo.lfEscapement", escapement);
    ar& make_nvp("m_InputLogo.lfOrientation", orientation);
    ar& make_nvp("m_InputLogo.lfWeight", weight);
    m_InputLogo.lfHeight = height;
    m_InputLogo.lfWidth = width;
    m_InputLogo.lfEscapement = escapement;
    m_InputLogo.lfOrientation = orientation;
    m_InputLogo.lfWeight = weight;
    ar& make_nvp("m_InputLogo.lfItalic", m_InputLogo.lfItalic);
    ar& make_nvp("m_InputLogo.lfUnderline", m_InputLogo.lfUnderline);
    ar& make_nvp("m_InputLogo.lfStrikeOut", m_InputLogo.lfStrikeOut);
    ar& make_nvp("m_InputLogo.lfCharSet", m_InputLogo.lfCharSet);
    ar& make_nvp("m_InputLogo.lfOutPrecision", m_InputLogo.lfOutPrecision);
    ar& make_nvp("m_InputLogo.lfClipPrecision", m_InputLogo.lfClipPrecision);
    ar& make_nvp("m_InputLogo.lfQuality", m_InputLogo.lfQuality);
    ar& make_nvp("m_InputLogo.lfPitchAndFamily", m_InputLogo.lfPitchAndFamily);
    // The face name travels as 32 unsigned 16-bit code units.
    uint16_t faceName[LF_FACESIZE];
    for (int i = 0; i < LF_FACESIZE; ++i)
        faceName[i] = static_cast<uint16_t>(m_InputLogo.lfFaceName[i]);
    ar& make_nvp("m_InputLogo.lfFaceName", faceName);
    for (int i = 0; i < LF_FACESIZE; ++i)
        m_InputLogo.lfFaceName[i] = static_cast<WCHAR>(faceName[i]);
    ar& BOOST_SERIALIZATION_NVP(m_InputColor);
    ar& BOOST_SERIALIZATION_NVP(m_bgPaths);
    ar& BOOST_SERIALIZATION_NVP(m_bgStartX);
    ar& BOOST_SERIALIZATION_NVP(m_bgStartY);
    ar& BOOST_SERIALIZATION_NVP(m_bgWidth);
    ar& BOOST_SERIALIZATION_NVP(m_bgHeiht);
}

CAppData& CAppData::Instance()
{
    // Never deleted: the object lives until the process ends.
    static CAppData* const instance = [] {
        CAppData* data = new CAppData;
        data->LoadFrom(FilePath());
        return data;
    }();
    return *instance;
}

void CAppData::Reload()
{
    Instance().LoadFrom(FilePath());
}

BOOL CAppData::Save(const CAppData& data)
{
    return data.SaveTo(FilePath());
}

std::wstring CAppData::FilePath()
{
    return std::wstring(GetProgramFolder().GetString()) + L"AppData.xml";
}

void CAppData::LoadFrom(const std::wstring& path)
{
    RemoveStaleTemporaries(path.c_str());
    StoredArchiveFile file{std::filesystem::path(path)};
    if (!file.IsOpen())
        return;
    // The archive library sizes each list from its stored count before it
    // reads an item: a damaged count is refused here as a bad file.
    if (!ArchiveFileCountsAreSane(std::filesystem::path(path))) {
        NoteUnreadableStoredFile(path.c_str());  // kept aside before a save replaces it
        AfxMessageBox(L"配置文件错误!");
        return;
    }
    CAppData loaded;
    try {
        // The file's text ends at an undecodable byte, and the archive's
        // closing tag is read here: a damaged file is an archive error.
        StoredXmlReader archive(file.Stream());
        archive >> boost::serialization::make_nvp("appData", loaded);
        archive.Finish();
    } catch (const std::exception&) {
        // boost::archive::archive_exception and the stream's own failures.
        NoteUnreadableStoredFile(path.c_str());
        AfxMessageBox(L"配置文件错误!");
        return;
    }
    *this = loaded;
}

BOOL CAppData::SaveTo(const std::wstring& path) const
{
    // Written beside the file and moved over it: a kill during the save
    // leaves the old file, never a cut archive.
    return SaveWideStreamAtomically(path.c_str(), [this](std::wostream& stream) {
        boost::archive::xml_woarchive archive(stream);
        archive << boost::serialization::make_nvp("appData", *this);
    });
}

CAppData::StringList CAppData::GetBgPaths(int group, int wall) const { return Element(m_bgPaths, group, wall); }
CAppData::StringList CAppData::GetBgStartX(int group, int wall) const { return Element(m_bgStartX, group, wall); }
CAppData::StringList CAppData::GetBgStartY(int group, int wall) const { return Element(m_bgStartY, group, wall); }
CAppData::StringList CAppData::GetBgWidths(int group, int wall) const { return Element(m_bgWidth, group, wall); }
CAppData::StringList CAppData::GetBgHeights(int group, int wall) const { return Element(m_bgHeiht, group, wall); }

void CAppData::SetBgLayout(int group, int wall, const StringList& paths, const StringList& startX,
                           const StringList& startY, const StringList& widths, const StringList& heights)
{
    if (!InRange(group, wall))
        return;
    m_bgPaths[wall][group] = paths;
    m_bgStartX[wall][group] = startX;
    m_bgStartY[wall][group] = startY;
    m_bgWidth[wall][group] = widths;
    m_bgHeiht[wall][group] = heights;
}
