// rdfn_reply_test.cpp: the reading of a device's "RDFN" answer to the UDP
// search — which texts give a value, and that a hostile datagram (any host on
// the LAN may send one) is read in time that grows with its length. Includes
// no Windows header of its own: runs in the Windows suite and natively.
#include "link/LanDiscovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include "tests/support/thread_time.h"
#else
#include <time.h>
#endif

namespace {

// The processor time the calling thread has used, in milliseconds: what a
// reading costs, whatever else the machine is doing.
unsigned long long CpuMilliseconds()
{
#ifdef _WIN32
    return testsupport::ThreadCpuMilliseconds();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000 + static_cast<unsigned long long>(now.tv_nsec) / 1000000;
#endif
}

TEST(RdfnReply, Parses)
{
    struct Case {
        std::string reply;
        std::vector<int> values;
    } cases[] = {
        {"<RDFN,-1174405119>\r\n", {-1174405119}},  // 0xBA000001
        {"<RDFN,186>", {186}},
        {"<RDFN,,,7>", {7}},
        {"<RDFN,\r1\n2>", {12}},
        {"\r\n<RD\rFN,5>\n", {5}},
        {"<RDFN,-0>", {0}},
        {"<RDFN,007>", {7}},
        {"<RDFN,2147483647>", {2147483647}},
        {"<RDFN,-2147483648>", {-2147483647 - 1}},
        {"<RDFN,2147483648>", {}},   // does not fit an int
        {"<RDFN,4294967296>", {}},
        {"<RDFN,1,2>", {}},
        {"<RDFN,12>x", {}},
        {"<RDFN,12>>", {}},
        {"<RDFN,12", {}},
        {"<RDFN>", {}},
        {"<RDFN,>", {}},
        {"<RDFN,->", {}},
        {"<RDFN,--1>", {}},
        {"<RDFN,+1>", {}},
        {"<RDFN,1-2>", {}},          // one number, not two
        {"<RDFN,1 >", {}},
        {"<RDFN1>", {}},
        {"<rdfn,1>", {}},
        {"x<RDFN,1>", {}},
        {" <RDFN,1>", {}},
        {std::string("<RDFN,1\0>", 9), {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.values, ParseRdfnReply(c.reply)) << c.reply;
}

// Texts that nearly match — long runs of digits, signs or commas without the
// closing ">" — cost a pattern matcher that backtracks twice the work per
// digit more. Each length is read within a budget far above a linear
// reading's need; a backtracking one overruns it by 24 digits (half a
// second), long before the 100 KB datagram is reached.
TEST(RdfnReply, HostileTextsAreReadInLinearTime)
{
    constexpr unsigned long long kBudgetMs = 200;
    auto hostile = [](size_t length) {
        return std::vector<std::string>{"<RDFN," + std::string(length, '7') + "x",
                                        "<RDFN," + std::string(length, '7') + ">>",
                                        "<RDFN" + std::string(length, ',') + "x",
                                        "<RDFN," + std::string(length / 2, '7') + std::string(length / 2, '\r') + "-"};
    };
    for (size_t length : {8u, 16u, 20u, 24u, 28u, 32u, 40u, 64u, 100000u}) {
        for (const std::string& text : hostile(length)) {
            SCOPED_TRACE(text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)");
            unsigned long long before = CpuMilliseconds();
            EXPECT_TRUE(ParseRdfnReply(text).empty());
            unsigned long long spent = CpuMilliseconds() - before;
            ASSERT_LT(spent, kBudgetMs) << "processor time to read it";
        }
    }
    // A long but valid answer still reads.
    EXPECT_EQ(std::vector<int>{42}, ParseRdfnReply("<RDFN," + std::string(100000, ',') + std::string(50000, '0') + "42>"));
}

} // namespace
