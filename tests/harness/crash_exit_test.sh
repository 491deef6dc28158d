#!/bin/bash
# A test program that crashes must fail its test, whichever thread faults,
# even where Wine handles the exception and goes on (a fault in a window
# procedure, hook or timer procedure it called, a C++ exception thrown into
# its frames, a stack overflow on another thread), and even after GoogleTest
# has reported every test passed; so must a test that ends the program. Left to Wine, the
# crash starts its debugger, whose end kills the process with exit status 0
# about as often as the process ends with the exception code: CTest then
# counted a crashed test as passed. Each case of crash_exit_child.cpp is run
# as CTest runs a test (through wine-run) and must end with a failing status
# and the program's own crash report, with no debugger started; a crash
# before the program's entry must end with a failing status too.
# A program ended from inside a test by a road no handler hears of
# (ExitProcess, _exit, _Exit, TerminateProcess, from any thread) may end
# with status 0: it must not write the line CTest passes a test on.
# Usage: crash_exit_test.sh CHILD.exe EVERY-TEST-RAN-LINE
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
child="$1"
# The line CTest passes a test on (cmake/OrvantaTargets.cmake).
every_test_ran="$2"
failures=0
# case, the report's first words and code, then what it must say of where
# the crash was. The cases past the first three crash where Wine handles the
# exception and goes on, or end the program from inside a test.
while read -r name what where; do
    out="$("$BUILD/wine-run" "$child" --gtest_filter="CrashExit.$name" 2>&1)"
    rc=$?
    printf '%s\n--- CrashExit.%s: exit status %s\n' "$out" "$name" "$rc"
    problems=()
    # CTest passes a test on the program's last line alone (the exit status
    # of an end no handler hears of may be 0): no case may write it.
    grep -q "^$every_test_ran" <<<"$out" && problems+=("it wrote \"$every_test_ran\"")
    if [ "$what" = silent ]; then
        for problem in "${problems[@]}"; do
            echo "FAILED: CrashExit.$name: $problem"
            failures=$((failures + 1))
        done
        continue
    fi
    [ $rc != 0 ] || problems+=("it exited with status 0")
    case "$what" in
    exit) report="^CRASH: the program was ended before every test ran, $where\$" ;;
    *:*) report="^CRASH: .* ${what#*:} at .* $where\$" ;;
    *) report="^CRASH: .*exception 0xc0000005 at .*(reading 0x0*10) $where\$" ;;
    esac
    grep -q "$report" <<<"$out" || problems+=("no crash report \"$report\"")
    [ "$what" = exit ] || grep -q "^  #0 " <<<"$out" || problems+=("no stack in the report")
    grep -q "starting debugger" <<<"$out" && problems+=("Wine's debugger was started")
    if [ "$name" = AfterEveryTestPassed ]; then
        grep -q '^\[  PASSED  \] 1 test' <<<"$out" || problems+=("the test did not pass before the exit")
    fi
    for problem in "${problems[@]}"; do
        echo "FAILED: CrashExit.$name: $problem"
        failures=$((failures + 1))
    done
done <<'CASES'
OnTheMainThread fault in CrashExit.OnTheMainThread
OnAnotherThread fault in CrashExit.OnAnotherThread
AfterEveryTestPassed fault outside any test
InWmCreate fault in CrashExit.InWmCreate
InPaintSentByUpdateWindow fault in CrashExit.InPaintSentByUpdateWindow
InAProcedureReachedByAnotherThreadsSendMessage fault in CrashExit.InAProcedureReachedByAnotherThreadsSendMessage
InACallWndProcHook fault in CrashExit.InACallWndProcHook
InAThreadTimerProcedure fault in CrashExit.InAThreadTimerProcedure
InAWindowTimerProcedure fault in CrashExit.InAWindowTimerProcedure
ACppExceptionThrownFromATimerProcedure throw:0x20474343 in CrashExit.ACppExceptionThrownFromATimerProcedure
StackOverflowOnAnotherThread fault:0xc00000fd in CrashExit.StackOverflowOnAnotherThread
ExitInsideATest exit in CrashExit.ExitInsideATest
ExitProcessInsideATest silent
UnderscoreExitInsideATest silent
CapitalExitInsideATest silent
TerminateProcessInsideATest silent
ExitProcessFromAnotherThread silent
InTheCRuntime fault in CrashExit.InTheCRuntime
InUser32 fault in CrashExit.InUser32
ABreakpointInAProcedureReachedByAnotherThreadsSendMessage fault:0x80000003 in CrashExit.ABreakpointInAProcedureReachedByAnotherThreadsSendMessage
CASES
# A fault a test takes on purpose, inside the scope that says so, is left
# to the frame that handles it: that test passes.
out="$("$BUILD/wine-run" "$child" --gtest_filter=CrashExit.AnExpectedFaultPasses 2>&1)"
rc=$?
printf '%s\n--- CrashExit.AnExpectedFaultPasses: exit status %s\n' "$out" "$rc"
if [ $rc != 0 ] || grep -q "^CRASH:" <<<"$out"; then
    echo "FAILED: CrashExit.AnExpectedFaultPasses: an expected fault ended the program"
    failures=$((failures + 1))
elif ! grep -q "^$every_test_ran" <<<"$out"; then
    echo "FAILED: CrashExit.AnExpectedFaultPasses: it passed without writing \"$every_test_ran\""
    failures=$((failures + 1))
fi
# A crash before the entry's filter exists is Wine's to handle: the prefix
# names no debugger, so the process ends with the exception code. Left to
# winedbg it exited with status 0 about one time in three: ten runs.
for run in $(seq 10); do
    ORVANTA_CRASH_BEFORE_MAIN=1 "$BUILD/wine-run" "$child" >/dev/null 2>&1
    rc=$?
    if [ $rc = 0 ]; then
        echo "FAILED: a crash before main exited with status 0 (run $run of 10)"
        failures=$((failures + 1))
        break
    fi
done
[ $failures = 0 ] && echo "passed: every crash ended its program with a failing status and a report"
[ $failures = 0 ]
