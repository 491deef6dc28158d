// freed_memory_trap.cpp: operator new and delete of the programs that use a
// trap: trapped blocks are carved from one reserved range, each on pages of
// its own with an uncommitted page after it, and decommitted (never reused)
// when released; a vectored handler names a fault in such a block.
#include "tests/support/freed_memory_trap.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Address space only: pages are committed block by block.
constexpr size_t kRangeBytes = testsupport::FreedMemoryTrap::kRangeBytes;
constexpr size_t kPage = 4096;
// The block's size sits in front of it, keeping the block 16-byte aligned.
constexpr size_t kHeader = 16;

std::atomic<int> g_traps{0};
std::atomic<char*> g_range{nullptr};
std::atomic<size_t> g_used{0};
// Set when a block made while a trap lived could not be trapped (the range
// used up, or its pages not committed): the trap fails its test at its end.
std::atomic<bool> g_missed{false};
// Every block operator new has handed out, trapped or not.
std::atomic<unsigned long long> g_allocations{0};

char* Range()
{
    char* range = g_range.load();
    if (range == nullptr) {
        auto* reserved = static_cast<char*>(::VirtualAlloc(nullptr, kRangeBytes, MEM_RESERVE, PAGE_NOACCESS));
        if (reserved == nullptr)
            return nullptr;
        if (!g_range.compare_exchange_strong(range, reserved))
            ::VirtualFree(reserved, 0, MEM_RELEASE);
        else
            range = reserved;
    }
    return range;
}

bool InRange(const void* p)
{
    const char* range = g_range.load();
    return range != nullptr && p >= range && static_cast<const char*>(p) < range + kRangeBytes;
}

void* TrappedAlloc(size_t size)
{
    char* range = Range();
    // Larger than the range, the page count below would wrap.
    if (range == nullptr || size > kRangeBytes)
        return nullptr;
    const size_t pages = (kHeader + size + kPage - 1) / kPage;
    // One more page stays reserved after the block, so a run past its end faults too.
    const size_t offset = g_used.fetch_add((pages + 1) * kPage);
    if (offset + (pages + 1) * kPage > kRangeBytes)
        return nullptr;
    char* base = static_cast<char*>(::VirtualAlloc(range + offset, pages * kPage, MEM_COMMIT, PAGE_READWRITE));
    if (base == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(base) = size;
    return base + kHeader;
}

void TrappedFree(void* block)
{
    char* base = static_cast<char*>(block) - kHeader;
    const size_t size = *reinterpret_cast<size_t*>(base);
    ::VirtualFree(base, (kHeader + size + kPage - 1) / kPage * kPage, MEM_DECOMMIT);
}

LONG CALLBACK NameFreedBlock(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto* address = reinterpret_cast<const void*>(record->ExceptionInformation[1]);
    if (!InRange(address))
        return EXCEPTION_CONTINUE_SEARCH;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "%s of freed memory at %p (code at %p) in %s.%s\n",
        record->ExceptionInformation[0] == 0 ? "Read" : "Write", address, record->ExceptionAddress,
        test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?");
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

void* Allocate(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0)
        size = 1;
    if (g_traps.load() > 0) {
        if (void* block = TrappedAlloc(size))
            return block;
        // The block is still made, from the heap (a failure here could not
        // be reported safely), and the trap says at its end that it missed.
        g_missed = true;
    }
    return std::malloc(size);
}

void Release(void* block)
{
    if (block == nullptr)
        return;
    if (InRange(block))
        TrappedFree(block);
    else
        std::free(block);
}

} // namespace

namespace testsupport {

FreedMemoryTrap::FreedMemoryTrap()
{
    static PVOID handler = ::AddVectoredExceptionHandler(1, NameFreedBlock);
    (void)handler;
    ++g_traps;
    // A program whose operator new is not this file's would trap nothing:
    // say so instead of passing.
    auto* probe = new char;
    if (!IsTrapped(probe) && !g_missed)
        ADD_FAILURE() << "operator new is not the trap's: blocks made now are not trapped";
    delete probe;
}

FreedMemoryTrap::~FreedMemoryTrap()
{
    --g_traps;
    // Trapping stopped silently would let a use of freed memory pass.
    if (g_missed.exchange(false))
        ADD_FAILURE() << "freed-memory trap: a block made under it was not trapped (its " << (kRangeBytes >> 30)
                      << " GiB range used up, the block larger than that, or its pages not committed)";
}

unsigned long long AllocationCount()
{
    return g_allocations.load();
}

bool FreedMemoryTrap::IsTrapped(const void* block)
{
    return InRange(block);
}

} // namespace testsupport

void* operator new(size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    Release(block);
}

void operator delete[](void* block) noexcept
{
    Release(block);
}

void operator delete(void* block, size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, size_t) noexcept
{
    Release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
