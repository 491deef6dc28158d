// PlanCommandArchive.cpp: the plan file's archive form (see PlanCommand.h).
// No Windows header.
#include "scenes/PlanCommand.h"

#include "app/WideXmlArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <exception>
#include <istream>
#include <ostream>

template <class Archive> void CPlanCommdInfo::serialize(Archive& archive, const unsigned int /*version*/)
{
    archive& BOOST_SERIALIZATION_NVP(m_planID);
    archive& BOOST_SERIALIZATION_NVP(m_commandName);
    archive& BOOST_SERIALIZATION_NVP(m_funcType);
    archive& BOOST_SERIALIZATION_NVP(m_Enable);
    archive& BOOST_SERIALIZATION_NVP(m_commandContent);
    archive& BOOST_SERIALIZATION_NVP(m_controlDev);
    archive& BOOST_SERIALIZATION_NVP(m_delayTime);
}

void WritePlanArchive(std::wostream& stream, const PlanCommandList& records)
{
    boost::archive::xml_woarchive archive(stream);
    int count = static_cast<int>(records.size());
    archive << boost::serialization::make_nvp("plansNum", count);
    for (const CPlanCommdInfo& record : records)
        archive << boost::serialization::make_nvp("planInfo", record);
}

bool ReadPlanArchive(std::wistream& stream, PlanCommandList& records)
{
    records.clear();
    // Record elements of any name are taken (files were written with other
    // names), so the library's check of end tags against the names is off.
    // Each record is read whole before it joins the list: a damaged file
    // gives the complete records before the damage.
    try {
        StoredXmlReader archive(stream, boost::archive::no_xml_tag_checking);
        int count = 0;
        archive >> boost::serialization::make_nvp("plansNum", count);
        for (int i = 0; i < count; ++i) {
            CPlanCommdInfo record;
            archive >> boost::serialization::make_nvp("planInfo", record);
            records.push_back(record);
        }
        archive.Finish();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
