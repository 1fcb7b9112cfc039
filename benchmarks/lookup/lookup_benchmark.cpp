// Opening a people table of 1M records and the first seek on its user-name tag, as whole
// programs: the engine's `table_seek` against SQLite's `sqlite_seek` on the same people with an
// index on the user name, run alternately, pair by pair, each pair seeking the same name. Prints
// each program's median wall and CPU time and peak memory, and the median of the pairs' ratios.
//
//   lookup_benchmark [--pairs N] [--before PROGRAM]
//
// --before adds a third program, run in every pair on the same table: an earlier build of
// table_seek, for figures before and after a change in one run. The table is the one the dump
// benchmark keeps in the temporary folder; the SQLite database is written beside it once.
#include "people_table.h"
#include "process_run.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala;
using benchmarks::Median;
using benchmarks::ProcessRun;

// Runs the statement, or stops the program: without its database nothing can be measured.
void execute(sqlite3* database, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n", message ? message : "failed");
        std::exit(2);
    }
}

// The people of the table in an SQLite database beside it, with an index on the user name.
fs::path peopleDatabase(const fs::path& table)
{
    const fs::path path = table.parent_path() / "people.sqlite";
    if (fs::exists(path))
        return path;
    const fs::path partial = path.string() + ".partial";
    fs::remove(partial);
    sqlite3* opened = nullptr;
    sqlite3_open(partial.c_str(), &opened);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(opened, sqlite3_close);
    execute(database.get(), "CREATE TABLE people(username TEXT, id INTEGER, status INTEGER, joined TEXT, name TEXT, "
                            "marks BLOB); BEGIN");
    xbase::Code4 code;
    auto people = xbase::Data4::open(code, table.string());
    benchmarks::RequireOk(people.status());
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(), "INSERT INTO people VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(prepared, sqlite3_finalize);
    for (int result = (*people)->top(); result == xbase::r4success; result = (*people)->skip(1)) {
        const auto text = [&](const char* field) { return (*people)->field(field)->str(); };
        std::string username = text("USERNAME");
        username.erase(username.find_last_not_of(' ') + 1);
        const std::string joined = text("JOINED");
        const std::string name = text("NAME");
        const std::string marks = (*people)->field("MARKS")->memoStr().valueOr({});
        sqlite3_bind_text(insert.get(), 1, username.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.get(), 2, (*people)->field("ID")->getLong());
        sqlite3_bind_int64(insert.get(), 3, (*people)->field("STATUS")->getLong());
        sqlite3_bind_text(insert.get(), 4, joined.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert.get(), 5, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert.get(), 6, marks.data(), static_cast<int>(marks.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(database.get()));
            std::exit(2);
        }
        sqlite3_reset(insert.get());
    }
    execute(database.get(), "COMMIT; CREATE INDEX people_username ON people(username)");
    fs::rename(partial, path);
    return path;
}

struct Contender {
    std::string name;
    std::vector<std::string> command;  // the program and its first argument; the name sought follows
    std::vector<ProcessRun> runs;
};

void printFigures(const Contender& contender)
{
    std::vector<double> wall, cpu, peak;
    for (const ProcessRun& run : contender.runs) {
        wall.push_back(run.milliseconds);
        cpu.push_back(run.cpuSeconds * 1000);
        peak.push_back(static_cast<double>(run.peakKiB) / 1024);
    }
    std::printf("%-22s wall %8.2f ms   cpu %8.2f ms   peak %7.1f MiB\n", contender.name.c_str(), Median(wall),
                Median(cpu), Median(peak));
}

void printRatio(const Contender& engine, const Contender& peer)
{
    std::vector<double> wall, cpu;
    for (std::size_t pair = 0; pair < engine.runs.size(); ++pair) {
        wall.push_back(engine.runs[pair].milliseconds / peer.runs[pair].milliseconds);
        cpu.push_back(engine.runs[pair].cpuSeconds / std::max(peer.runs[pair].cpuSeconds, 1e-6));
    }
    std::printf("%-22s against %-12s wall %.2f×   cpu %.2f×\n", engine.name.c_str(), peer.name.c_str(), Median(wall),
                Median(cpu));
}

}  // namespace

int main(int argc, char** argv)
{
    int pairs = 30;
    std::optional<std::string> before;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--pairs" && i + 1 < argc && (pairs = std::atoi(argv[++i])) > 0)
            continue;
        if (argument == "--before" && i + 1 < argc) {
            before = argv[++i];
            continue;
        }
        std::fprintf(stderr, "usage: %s [--pairs N] [--before PROGRAM]\n", argv[0]);
        return 2;
    }
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path table = benchmarks::PeopleTable();
    const fs::path database = peopleDatabase(table);

    std::vector<Contender> contenders{{"engine", {(here / "table_seek").string(), table.string()}, {}},
                                      {"SQLite", {(here / "sqlite_seek").string(), database.string()}, {}}};
    if (before)
        contenders.push_back({"engine before", {*before, table.string()}, {}});
    // The first open builds the tag and saves it; the file is believed once the table's last
    // change lies in the past.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    (void)benchmarks::RunProcess({contenders[0].command[0], table.string(), "warm"});

    std::mt19937 random(11);
    for (int pair = 0; pair < pairs + 1; ++pair) {
        const std::string sought = benchmarks::RandomPeopleName(random);
        std::string answer;
        for (Contender& contender : contenders) {
            std::vector<std::string> command = contender.command;
            command.push_back(sought);
            auto run = benchmarks::RunProcess(command, true);
            if (!run || run->exitStatus != 0) {
                std::fprintf(stderr, "%s failed\n", contender.name.c_str());
                return 1;
            }
            // Every program must find the same: a fast wrong answer is no answer.
            if (answer.empty())
                answer = run->output;
            else if ((run->output == "0\n") != (answer == "0\n")) {
                std::fprintf(stderr, "%s found %s where the engine found %s", contender.name.c_str(),
                             run->output.c_str(), answer.c_str());
                return 1;
            }
            // The first pair warms the page cache and is not counted.
            if (pair > 0)
                contender.runs.push_back(*run);
        }
    }
    std::printf("open and first seek of a %ld-record table, %d pairs\n", benchmarks::PeopleRecords, pairs);
    for (const Contender& contender : contenders)
        printFigures(contender);
    for (std::size_t other = 1; other < contenders.size(); ++other)
        printRatio(contenders[0], contenders[other]);
    return 0;
}
