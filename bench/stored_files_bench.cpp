// Benchmarks of reading stored files: the free-id search of the account
// list (it was quadratic: 1.56 s for 40,000 accounts) and the count check
// of a wide XML archive of 100,000 items.
#include "app/UserRecord.h"
#include "app/XmlArchiveCheck.h"

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include <string>
#include <vector>

namespace {

void BM_FreeUserId(benchmark::State& state)
{
    // Ids 0 .. n-1 all taken but one near the end: the search walks them all.
    const int count = static_cast<int>(state.range(0));
    std::vector<tagUserData> users(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        MakeUserRecord(users[static_cast<size_t>(i)], i == count - 2 ? count : i, u"user", u"", kLevelNormalUser);
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeUserId(users));
}
BENCHMARK(BM_FreeUserId)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ArchiveCountCheck(benchmark::State& state)
{
    std::string xml = "<devs><count>100000</count><item_version>0</item_version>";
    for (int i = 0; i < 100000; ++i)
        xml += "<item><name>camera</name></item>";
    xml += "</devs>";
    for (auto _ : state)
        benchmark::DoNotOptimize(ArchiveCountsAreSane(xml));
}
BENCHMARK(BM_ArchiveCountCheck)->Unit(benchmark::kMillisecond);

} // namespace

ORVANTA_BENCHMARK_MAIN();
