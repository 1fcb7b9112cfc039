// A people table of 1M records shaped like the Users table (a character key, numbers, a date, a
// text and a binary memo per record): opening it with the first seek on its character tag, and
// dumping it. The table is written once and kept in the temporary folder for later runs.
#include "people_table.h"
#include "table_dump.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace corvala::xbase;
using corvala::benchmarks::PeopleRecords;
using corvala::benchmarks::PeopleTable;
using corvala::benchmarks::PeopleTags;
using corvala::benchmarks::RequireOk;

// Opening the table and the first seek on its character tag, which the first open builds and
// later ones read from the tag's file.
void Xbase_OpenThenSeekCharacterTag(benchmark::State& state)
{
    const fs::path path = PeopleTable();
    Code4 code;
    for (auto _ : state) {
        auto table = Data4::open(code, path.string(), PeopleTags);
        RequireOk(table.status());
        (*table)->tagSelect((*table)->tag("USERNAME"));
        benchmark::DoNotOptimize((*table)->seek("mmmmm"));
    }
}

// The whole dump as corvala-tool db dump writes it, into /dev/null; bytes are those of the
// table's two files.
void DumpTable(benchmark::State& state)
{
    const fs::path path = PeopleTable();
    const auto format = state.range(0) == 0 ? corvala::tool::DumpFormat::Csv : corvala::tool::DumpFormat::Json;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::fopen("/dev/null", "w"), std::fclose);
    Code4 code;
    for (auto _ : state) {
        auto scan = TableScan::open(code, path.string());
        RequireOk(scan.status());
        const auto result = corvala::tool::TableDump(*scan, format, false).writeTo(sink.get());
        if (result.outcome != corvala::tool::DumpResult::Outcome::Written)
            state.SkipWithError("the dump failed");
    }
    const auto tableBytes = fs::file_size(path.string() + ".dbf") + fs::file_size(path.string() + ".fpt");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tableBytes));
    state.SetItemsProcessed(state.iterations() * PeopleRecords);
    state.SetLabel(format == corvala::tool::DumpFormat::Csv ? "csv" : "json");
}

BENCHMARK(Xbase_OpenThenSeekCharacterTag)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(DumpTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
