// Boost: wide XML archives (application data is stored as one) and GBK
// conversion through Boost.Locale's Windows code pages.
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/locale/encoding.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One number, one wide string and one vector, so that a round trip covers a plain value, text
// outside ASCII and a container.
struct Sample {
    int number = 0;
    std::wstring text;
    std::vector<int> values;

    // Serves both directions: & writes with an output archive and reads with an input one, so the
    // member order is the same by construction. The NVP macro makes each member's name its XML
    // tag.
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar& BOOST_SERIALIZATION_NVP(number) & BOOST_SERIALIZATION_NVP(text) & BOOST_SERIALIZATION_NVP(values);
    }
};

TEST(Boost, WideXmlArchiveRoundTrip)
{
    Sample in{42, L"拼接 wall", {1, 2, 3}};
    std::wstringstream stream;
    {
        // The inner scope matters: the archive writes its closing tags in its destructor, and the
        // reader needs the finished document.
        boost::archive::xml_woarchive out(stream);
        out << boost::serialization::make_nvp("sample", in);
    }
    EXPECT_NE(stream.str().find(L"<number>42</number>"), std::wstring::npos) << stream.str().size();

    Sample back;
    {
        boost::archive::xml_wiarchive reader(stream);
        reader >> boost::serialization::make_nvp("sample", back);
    }
    EXPECT_EQ(back.number, 42);
    EXPECT_EQ(back.text, L"拼接 wall");
    EXPECT_EQ(back.values, (std::vector<int>{1, 2, 3}));
}

TEST(Boost, LocaleConvertsGbk)
{
    // GBK takes two bytes for each of these characters, so eight bytes make four.
    const std::string gbk = "\xB3\xAC\xCA\xB1\xCC\xF8\xB3\xF6";
    EXPECT_EQ(boost::locale::conv::to_utf<wchar_t>(gbk, "GBK"), L"超时跳出");
    EXPECT_EQ(boost::locale::conv::from_utf<wchar_t>(L"超时跳出", "GBK"), gbk);
}

} // namespace
