// integer_list_query_test.cpp: QueryIntegerList against the emulated
// processor — the values it takes and everything that makes it answer
// nothing.
#include "link/CommandHandleToUI.h"
#include "tests/link/link_fixture.h"

#include <optional>

namespace {

// Runs QueryIntegerList over a TCP link to an emulated device whose replies are scripted for each
// request. Query turns an empty boost::any into std::nullopt, so one table can hold both accepted
// lists and refusals. The checks cover the parsed values and the frame that was sent, and one test
// leaves the link unopened.
class IntegerListQueryTest : public linktest::LinkTest {};

// The query's list, or nothing when it answered nothing.
std::optional<std::vector<int32_t>> Query(int count)
{
    boost::any result = CCommandHandleToUI::Instance().QueryIntegerList("1X", "RADV", {}, count);
    if (result.empty())
        return std::nullopt;
    // any_cast needs the exact held type: a result holding anything but std::vector<int32_t>
    // throws here instead of passing as no answer.
    return boost::any_cast<std::vector<int32_t>>(result);
}

TEST_F(IntegerListQueryTest, TakesOnlyWholeDecimalsOfTheExpectedCount)
{
    ConnectTcp();
    using List = std::optional<std::vector<int32_t>>;
    struct Case {
        const char* reply;
        int count;
        List expected;
    };
    const Case cases[] = {
        {"<1X,RADV,4>", 1, List{{4}}},
        {"<1X,RADV,-5>", 1, List{{-5}}},
        {"<1X,RADV,+7>", 1, List{{7}}},
        {"<1X,RADV,-2147483648>", 1, List{{INT32_MIN}}},
        {"<1X,RADV,4,5>", 2, List{{4, 5}}},
        {"<1X,RADV,4,5>", 1, std::nullopt},
        {"<1X,RADV,4>", 2, std::nullopt},
        {"<1X,RADV,12A>", 1, std::nullopt},
        {"<1X,RADV, 12>", 1, std::nullopt},
        {"<1X,RADV,3.5>", 1, std::nullopt},
        {"<1X,RADV,>", 1, std::nullopt},
        {"<1X,RADV,2147483648>", 1, std::nullopt},
        {"<1X,RADV,4,x>", 2, std::nullopt},
        {"<1X,RADV,RTOK>", 1, std::nullopt},
        {"<1X,RADV,RTNS>", 1, std::nullopt},
        {"<1X,RADV,RTER,2>", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A scripted reply serves one request, so each case sets its own just before its query.
        m_device.Misbehave("RADV", emulator::Misbehaviour().Reply(c.reply));
        EXPECT_EQ(c.expected, Query(c.count));
    }
    // With no arguments the frame ends right after the word, and the expected count is not sent.
    EXPECT_EQ(LastRequest(), "<1X,RADV>");
}

TEST_F(IntegerListQueryTest, ArgumentsFollowTheWord)
{
    ConnectTcp();
    m_device.Misbehave("RADV", emulator::Misbehaviour().Reply("<1X,RADV,2,30>"));
    boost::any result = CCommandHandleToUI::Instance().QueryIntegerList("1X", "RADV", {"2"}, 2);
    ASSERT_FALSE(result.empty());
    // The leading 2 is kept as a value although it equals the argument, hence the count of 2.
    EXPECT_EQ(boost::any_cast<std::vector<int32_t>>(result), (std::vector<int32_t>{2, 30}));
    EXPECT_EQ(LastRequest(), "<1X,RADV,2>");
}

TEST_F(IntegerListQueryTest, WithoutALinkNothing)
{
    EXPECT_EQ(std::nullopt, Query(1));
}

} // namespace
