// freed_memory_trap.h: makes a use of freed memory fail at once. While a
// trap lives, every block the program takes with operator new gets pages of
// its own, and its release takes the pages away for good: a later read or
// write of the block faults there and then, instead of reading whatever the
// heap put in its place, and the program ends naming the fault and the test
// (a crash ends the test). The test programs' operator new and delete are
// this file's: outside a trap they are plain malloc and free. They also
// count the blocks they hand out.
#pragma once

#include <cstddef>

namespace testsupport {

class FreedMemoryTrap {
public:
    FreedMemoryTrap();
    ~FreedMemoryTrap();
    FreedMemoryTrap(const FreedMemoryTrap&) = delete;
    FreedMemoryTrap& operator=(const FreedMemoryTrap&) = delete;

    // Whether the block came from a trap (and so faults once released).
    static bool IsTrapped(const void* block);

    // The address space all traps of a program carve their blocks from,
    // never reused. A block that no longer fits in it is taken from the
    // heap, untrapped, and the trap then fails its test at its end.
    static constexpr size_t kRangeBytes = size_t(4) << 30;
};

// How many blocks operator new has handed out so far in this program (all
// threads): a test that must allocate nothing compares two readings.
unsigned long long AllocationCount();

} // namespace testsupport
