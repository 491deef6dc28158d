// Tests of the freed-memory trap: blocks made under it are trapped, and a
// trap that can no longer trap fails its test instead of passing quietly.
#include "tests/support/freed_memory_trap.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <new>

namespace {

using testsupport::FreedMemoryTrap;

TEST(FreedMemoryTrap, TrapsBlocksOnlyWhileItLives)
{
    char* before = new char[8];
    {
        FreedMemoryTrap trap;
        char* during = new char[8];
        EXPECT_TRUE(FreedMemoryTrap::IsTrapped(during));
        delete[] during;
    }
    char* after = new char[8];
    EXPECT_FALSE(FreedMemoryTrap::IsTrapped(before));
    EXPECT_FALSE(FreedMemoryTrap::IsTrapped(after));
    delete[] before;
    delete[] after;
}

// A block larger than the whole range cannot be trapped (nor may its page
// count wrap into a small block); the range stays usable after it.
TEST(FreedMemoryTrap, FailsTheTestForABlockLargerThanItsRange)
{
    EXPECT_NONFATAL_FAILURE(
        {
            FreedMemoryTrap trap;
            void* huge = ::operator new(static_cast<size_t>(-1) - 64, std::nothrow);
            EXPECT_EQ(nullptr, huge);
            ::operator delete(huge);
        },
        "was not trapped");
    FreedMemoryTrap trap;
    char* block = new char;
    EXPECT_TRUE(FreedMemoryTrap::IsTrapped(block));
    delete block;
}

// Last in this program: the range is never reused, so once it is full no
// later trap of the program traps anything.
TEST(FreedMemoryTrap, FailsTheTestOnceItsRangeIsUsedUp)
{
    EXPECT_NONFATAL_FAILURE(
        {
            FreedMemoryTrap trap;
            // Address space and commit only: nothing but its first page is
            // written.
            char* filler = new (std::nothrow) char[FreedMemoryTrap::kRangeBytes / 2];
            char* past = new (std::nothrow) char[FreedMemoryTrap::kRangeBytes / 2];
            EXPECT_TRUE(FreedMemoryTrap::IsTrapped(filler));
            EXPECT_FALSE(past != nullptr && FreedMemoryTrap::IsTrapped(past));
            delete[] filler;
            delete[] past;
            char* small = new char;
            EXPECT_FALSE(FreedMemoryTrap::IsTrapped(small));
            delete small;
        },
        "was not trapped");
}

} // namespace
