// A people table of 1M records shaped like the Users table (a character key, numbers, a date, a
// text and a binary memo per record): opening it with the first seek on its character tag, and
// dumping it. The table is written once and kept in the temporary folder for later runs.
#include "table_dump.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace corvala::xbase;

constexpr long PeopleRecords = 1000000;

const std::vector<Field4Info> PeopleFields{{"USERNAME", 'C', 10, 0}, {"ID", 'N', 7, 0}, {"STATUS", 'N', 2, 0},
                                           {"JOINED", 'D', 8, 0},    {"NAME", 'M', 10, 0}, {"MARKS", 'M', 10, 0}};
const std::vector<Tag4Info> PeopleTags{{"USERNAME", "USERNAME", NotDeletedFilter}};

std::string randomName(std::mt19937& random)
{
    std::string name(5 + random() % 6, ' ');
    for (char& c : name)
        c = static_cast<char>('a' + random() % 26);
    return name;
}

// A benchmark measures nothing useful past a failed call: it stops with the reason.
void require(const corvala::xbase::Status& status)
{
    if (!status.ok()) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", status.message().c_str());
        std::abort();
    }
}

void writePeople(const fs::path& path)
{
    static constexpr std::array<const char*, 6> First{"Anna", "Zo\u00eb", "Jean-Luc", "Mar\u00eda", "Tom", "Li"};
    static constexpr std::array<const char*, 6> Last{"Smith", "O'Brien", "M\u00fcller, Jr.", "Novak", "\"Ace\" Lee", "Wu"};
    Code4 code;
    auto created = Data4::create(code, path.string(), PeopleFields, {});
    require(created.status());
    Data4& table = **created;
    std::mt19937 random(7);
    for (long id = 1; id <= PeopleRecords; ++id) {
        corvala::xbase::FirstFailure failure;
        failure += table.appendBlank();
        failure += table.field("USERNAME")->assign(randomName(random));
        failure += table.field("ID")->assignLong(id);
        failure += table.field("STATUS")->assignLong(id % 4);
        const long day = static_cast<long>(random() % 28) + 1;
        failure += table.field("JOINED")->assign("2023" + std::string(id % 12 < 9 ? "0" : "") + std::to_string(id % 12 + 1) +
                                                 (day < 10 ? "0" : "") + std::to_string(day));
        failure += table.field("NAME")->memoAssign(std::string(First[random() % First.size()]) + " " +
                                                   Last[random() % Last.size()]);
        std::string marks(24, '\0');
        for (char& mark : marks)
            mark = static_cast<char>(random());
        failure += table.field("MARKS")->memoAssignN(marks.data(), marks.size());
        failure += table.unlock();
        require(failure.status());
    }
}

// The people table, written into the temporary folder the first time it is needed.
fs::path peopleTable()
{
    static const fs::path table = [] {
        const fs::path folder = fs::temp_directory_path() / "corvala-bench-people-2";
        if (!fs::exists(folder / "People.fpt")) {
            const fs::path partial = folder.string() + ".partial-" + std::to_string(::getpid());
            fs::create_directories(partial);
            writePeople(partial / "People");
            std::error_code error;
            fs::remove_all(folder, error);
            fs::rename(partial, folder);
        }
        return folder / "People";
    }();
    return table;
}

// Opening the table and the first seek on its character tag, which builds that tag.
void Xbase_OpenThenSeekCharacterTag(benchmark::State& state)
{
    const fs::path path = peopleTable();
    Code4 code;
    for (auto _ : state) {
        auto table = Data4::open(code, path.string(), PeopleTags);
        require(table.status());
        (*table)->tagSelect((*table)->tag("USERNAME"));
        benchmark::DoNotOptimize((*table)->seek("mmmmm"));
    }
}

// The whole dump as corvala-tool db dump writes it, into /dev/null; bytes are those of the
// table's two files.
void DumpTable(benchmark::State& state)
{
    const fs::path path = peopleTable();
    const auto format = state.range(0) == 0 ? corvala::tool::DumpFormat::Csv : corvala::tool::DumpFormat::Json;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::fopen("/dev/null", "w"), std::fclose);
    Code4 code;
    for (auto _ : state) {
        auto scan = TableScan::open(code, path.string());
        require(scan.status());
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
