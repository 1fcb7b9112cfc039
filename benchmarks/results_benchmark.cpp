// Exporting an installation's 100,000 sessions (20-question attempts and movie visits of 1,000
// students) as CSV and as xAPI statements. The tables are written once and kept in the temporary
// folder for later runs.
#include "results/results_csv.h"
#include "results/session_history.h"
#include "results/xapi_statements.h"
#include "store/table_schemas.h"
#include "testing/answers_memo.h"
#include "testing/test_schemas.h"
#include "xbase/xbase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace corvala;

// 100,000 sessions over 1,000 students gives 100 sessions each. The read check below expects
// exactly Sessions records.
constexpr int Sessions = 100000;
constexpr int Students = 1000;
constexpr int Questions = 20;

// Any setup failure aborts the program. Without the "done" marker, a half-written folder is
// removed and written anew on the next run.
void require(const xbase::Status& status)
{
    if (!status.ok()) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", status.message().c_str());
        std::abort();
    }
}

// Writes the table of the schema with `count` records, each filled by `fill` (record index, table).
void writeTable(xbase::Code4& code, const fs::path& folder, const TableSchema& schema, int count,
                const std::function<void(int, xbase::Data4&)>& fill)
{
    // Each record is appended blank, filled by the callback, then unlocked, with every step
    // checked.
    auto table = xbase::Data4::create(code, (folder / schema.name).string(), schema.fields, schema.tags);
    require(table.status());
    for (int i = 0; i < count; ++i) {
        require((*table)->appendBlank());
        fill(i, **table);
        require((*table)->unlock());
    }
}

void set(xbase::Data4& table, const char* field, long value)
{
    require(table.field(field)->assignLong(value));
}

void set(xbase::Data4& table, const char* field, const std::string& value)
{
    require(table.field(field)->assign(value));
}

void writeInstallation(const fs::path& folder)
{
    fs::create_directories(folder);
    xbase::Code4 code;
    // User IDs run 1–1000 and user names student1–student1000.
    writeTable(code, folder, UsersSchema(), Students, [](int i, xbase::Data4& users) {
        set(users, "ID", i + 1);
        set(users, "USERNAME", "student" + std::to_string(i + 1));
    });
    // Each student has a course and a test assignment.
    writeTable(code, folder, AssignSchema(), 2 * Students, [](int i, xbase::Data4& assign) {
        set(assign, "ID", i + 1);
        set(assign, "USERID", i / 2 + 1);
        set(assign, "PRODTYPE", i % 2 == 0 ? 258 : 257);
        set(assign, "PRODID", i % 2 == 0 ? std::string("1") : std::string("WS100"));
    });
    writeTable(code, folder, CoursesSchema(), 1, [](int, xbase::Data4& courses) {
        set(courses, "ID", "1");
        set(courses, "TESTID", "WS100");
        require(courses.field("TITLE")->memoAssign("Working with Spreadsheets"));
    });
    writeTable(code, folder, GlobalTestSchema(), 1, [](int, xbase::Data4& tests) {
        set(tests, "PRODID", "WS100");
        require(tests.field("TITLE")->memoAssign("Working with Spreadsheets Test"));
    });
    // One answers memo of 20 answers is encoded once and written into every attempt.
    StoredAttempt attempt;
    attempt.Complete = true;
    for (int q = 0; q < Questions; ++q)
        attempt.Answers.push_back({q + 1, "WS100     ", q % 3 != 0, true, true, false, 1});
    const std::string answers = *WriteAnswers(attempt);
    // Every fourth session a movie visit, the rest closed-book attempts.
    writeTable(code, folder, TestSessionSchema(), Sessions, [&](int i, xbase::Data4& sessions) {
        // i % 4 == 0 makes 25,000 of the sessions visits and 75,000 attempts.
        const bool visit = i % 4 == 0;
        // student is 0-based, so its user ID is student + 1. Visits use assignment 2·student+1,
        // the course one, and attempts use 2·student+2, the test one. For i = 1001: student 1,
        // ASSIGNID 4, assign index 3, USERID 2, product WS100. For i = 1000: a visit, ASSIGNID 1,
        // USERID 1, course 1.
        const int student = i % Students;
        set(sessions, "ID", i + 1);
        set(sessions, "ASSIGNID", 2 * student + (visit ? 1 : 2));
        set(sessions, "TYPEFLAG", visit ? 20 : 2);
        set(sessions, "DATE", "20240" + std::to_string(1 + i % 9) + "15");
        // Both times cycle with i % 100, the end 0.05 after the start: i = 37 gives 0.437 and
        // 0.487.
        require(sessions.field("TIMESTART")->assignDouble(0.4 + (i % 100) / 1000.0));
        require(sessions.field("TIMEEND")->assignDouble(0.45 + (i % 100) / 1000.0));
        // Visits leave the question counts and answers memo blank.
        if (!visit) {
            set(sessions, "QTAKEN", Questions);
            set(sessions, "QRIGHT", 13);
            require(sessions.field("ANSWERS")->memoAssignN(answers.data(), answers.size()));
        }
    });
}

// The folder is made once per process through a function-local static and kept between runs. Its
// name holds getuid, so each user has their own.
const fs::path& installation()
{
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("corvala-results-benchmark-" + std::to_string(getuid()));
        // "done" is written only after every table, so an interrupted setup is found by its
        // absence and wiped with remove_all.
        if (!fs::exists(path / "done")) {
            fs::remove_all(path);
            writeInstallation(path);
            std::fclose(std::fopen((path / "done").c_str(), "w"));
        }
        return path;
    }();
    return folder;
}

// Reads every session and formats it, the text written away in pieces as the command does.
void exportAll(benchmark::State& state, const std::function<void(std::string&, const tool::SessionRecord&)>& row)
{
    // Called before the timed loop, so writing the tables on a first run is not timed.
    const fs::path folder = installation();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Opening the history happens inside the timed loop, so each iteration pays for it.
        auto history = tool::SessionHistory::open(folder);
        require(history.status());
        std::string out;
        int count = 0;
        const auto read = history->read(std::nullopt, [&](const tool::SessionRecord& session) {
            row(out, session);
            ++count;
            // Past 64 KiB the text counts toward bytes and is cleared. DoNotOptimize keeps the
            // formatting from being optimised away, and memory stays bounded.
            if (out.size() > 64 * 1024) {
                bytes += out.size();
                benchmark::DoNotOptimize(out.data());
                out.clear();
            }
            return true;
        });
        require(read.status());
        // Adds whatever remained under the threshold when reading ended.
        bytes += out.size();
        // A short read marks the run as an error rather than reporting a faster time for less
        // work.
        if (count != Sessions)
            state.SkipWithError("not every session was read");
    }
    state.counters["sessions"] = Sessions;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ExportCsv(benchmark::State& state)
{
    exportAll(state, [](std::string& out, const tool::SessionRecord& session) { tool::AppendResultsCsvRow(out, session); });
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportXapi(benchmark::State& state)
{
    // Built once outside the timing, and captured by reference in the row function.
    tool::XapiStatements statements("file:///srv/corvala/");
    exportAll(state, [&](std::string& out, const tool::SessionRecord& session) { statements.append(out, session); });
}
BENCHMARK(BM_ExportXapi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
