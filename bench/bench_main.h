// bench_main.h: the entry of a benchmark program. It installs what the
// program's own start installs (tests/support/program_services.h: the
// toolkit's hand-overs in a benchmark that links the toolkit), then runs as
// Google Benchmark's BENCHMARK_MAIN does.
#pragma once

#include <benchmark/benchmark.h>

#include "tests/support/program_services.h"

// Written where BENCHMARK_MAIN() would be (the closing declaration takes the
// semicolon after it).
#define ORVANTA_BENCHMARK_MAIN()                                            \
    int main(int argc, char** argv)                                         \
    {                                                                       \
        testsupport::InstallProgramServices();                              \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))           \
            return 1;                                                       \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        return 0;                                                           \
    }                                                                       \
    int main(int, char**)
