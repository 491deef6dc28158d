// expected_fault.h: ExpectedFaults, the scope in which a test faults on
// purpose (it handles the fault itself); outside one, every fault in the
// program's own code ends the test program with a crash report, even where
// Wine would handle it and go on (test_main.cpp).
#pragma once

namespace testsupport {

// While one lives, on any thread, faults are left to whoever handles them.
class ExpectedFaults {
public:
    ExpectedFaults();
    ~ExpectedFaults();
    ExpectedFaults(const ExpectedFaults&) = delete;
    ExpectedFaults& operator=(const ExpectedFaults&) = delete;
};

} // namespace testsupport
