// Open, append + unlock, seek on the ID tag and the scan of one ASSIGNID key, on tables shaped
// like the test sessions with 10k, 100k and 1M records: the table engine and SQLite (WAL,
// synchronous=NORMAL, one transaction per change, indexes on the keys) side by side.
#include "xbase/xbase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace corvala::xbase;

const std::vector<Field4Info> SessionFields{
    {"ID", 'N', 9, 0},        {"ASSIGNID", 'N', 9, 0}, {"TYPEFLAG", 'N', 4, 0}, {"DATE", 'D', 8, 0},
    {"TIMESTART", 'F', 8, 0}, {"TIMEEND", 'F', 8, 0},  {"QTAKEN", 'N', 4, 0},   {"QRIGHT", 'N', 4, 0},
    {"ANSWERS", 'M', 10, 0},  {"HISTORY", 'M', 10, 0}};
const std::vector<Tag4Info> SessionTags{{"ID", "ID", NotDeletedFilter}, {"ASSIGNID", "ASSIGNID", NotDeletedFilter}};

// Ten sessions per assignment on average.
long assignmentsFor(long records) { return records / 10; }

fs::path benchmarkFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("corvala-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

struct FolderCleanup {
    ~FolderCleanup() { std::error_code e; fs::remove_all(benchmarkFolder(), e); }
} cleanup;

std::string fileName(const char* kind, long records) { return std::string(kind) + std::to_string(records); }

// A benchmark measures nothing useful past a failed call: it stops with the reason.
void require(const corvala::xbase::Status& status)
{
    if (!status.ok()) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", status.message().c_str());
        std::abort();
    }
}

std::unique_ptr<Data4> require(corvala::xbase::Result<std::unique_ptr<Data4>> table)
{
    require(table.status());
    return std::move(table).value();
}

void appendSession(Data4& table, long id, long assignment)
{
    corvala::xbase::FirstFailure failure;
    failure += table.appendBlank();
    failure += table.field("ID")->assignLong(id);
    failure += table.field("ASSIGNID")->assignLong(assignment);
    failure += table.field("TYPEFLAG")->assignLong(2);
    failure += table.field("DATE")->assign("20240105");
    failure += table.field("TIMESTART")->assignDouble(36000);
    failure += table.field("TIMEEND")->assignDouble(39600);
    failure += table.field("QTAKEN")->assignLong(40);
    failure += table.field("QRIGHT")->assignLong(33);
    failure += table.unlock();
    require(failure.status());
}

// The xBase table with that many records, written once per run.
fs::path xbaseTable(long records)
{
    const fs::path path = benchmarkFolder() / fileName("xbase", records);
    if (!fs::exists(path.string() + ".dbf")) {
        Code4 code;
        auto table = require(Data4::create(code, path.string(), SessionFields, SessionTags));
        std::mt19937 random(1);
        for (long id = 1; id <= records; ++id)
            appendSession(*table, id, static_cast<long>(random() % assignmentsFor(records)) + 1);
    }
    return path;
}

fs::path copyOf(const fs::path& table, const char* name)
{
    const fs::path copy = benchmarkFolder() / name;
    for (const char* extension : {".dbf", ".fpt"})
        fs::copy_file(table.string() + extension, copy.string() + extension, fs::copy_options::overwrite_existing);
    return copy;
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        sqlite3_free(error);
        std::abort();
    }
}

struct Statement {
    sqlite3_stmt* statement = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
};

struct Database {
    sqlite3* db = nullptr;
    explicit Database(const fs::path& path)
    {
        sqlite3_open(path.c_str(), &db);
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    ~Database() { sqlite3_close(db); }
};

const char* InsertSession =
    "INSERT INTO testsess VALUES (?1, ?2, 2, '20240105', 36000, 39600, 40, 33, NULL, NULL)";

fs::path sqliteDatabase(long records)
{
    const fs::path path = benchmarkFolder() / (fileName("sqlite", records) + ".db");
    if (!fs::exists(path)) {
        Database database(path);
        exec(database.db, "CREATE TABLE testsess (id INTEGER, assignid INTEGER, typeflag INTEGER, date TEXT, "
                          "timestart REAL, timeend REAL, qtaken INTEGER, qright INTEGER, answers BLOB, history BLOB);"
                          "CREATE INDEX testsess_id ON testsess(id); CREATE INDEX testsess_assignid ON testsess(assignid);"
                          "BEGIN");
        Statement insert(database.db, InsertSession);
        std::mt19937 random(1);
        for (long id = 1; id <= records; ++id) {
            sqlite3_bind_int64(insert.statement, 1, id);
            sqlite3_bind_int64(insert.statement, 2, static_cast<long>(random() % assignmentsFor(records)) + 1);
            sqlite3_step(insert.statement);
            sqlite3_reset(insert.statement);
        }
        exec(database.db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
    }
    return path;
}

void Xbase_Open(benchmark::State& state)
{
    const fs::path path = xbaseTable(state.range(0));
    Code4 code;
    for (auto _ : state) {
        auto table = require(Data4::open(code, path.string(), SessionTags));
        benchmark::DoNotOptimize(table->recCount());
    }
}

// Open and the first seek on the ID tag, which builds that tag; the other tag stays unbuilt.
void Xbase_OpenThenSeekId(benchmark::State& state)
{
    const fs::path path = xbaseTable(state.range(0));
    Code4 code;
    for (auto _ : state) {
        auto table = require(Data4::open(code, path.string(), SessionTags));
        table->tagSelect(table->tag("ID"));
        benchmark::DoNotOptimize(table->seekDouble(1));
    }
}

void Sqlite_Open(benchmark::State& state)
{
    const fs::path path = sqliteDatabase(state.range(0));
    for (auto _ : state) {
        Database database(path);
        Statement count(database.db, "SELECT id FROM testsess WHERE id = 1");
        benchmark::DoNotOptimize(sqlite3_step(count.statement));
    }
}

void Xbase_AppendUnlock(benchmark::State& state)
{
    const long records = state.range(0);
    const fs::path path = copyOf(xbaseTable(records), "xbase-append");
    Code4 code;
    auto table = require(Data4::open(code, path.string(), SessionTags));
    std::mt19937 random(2);
    long id = records;
    for (auto _ : state)
        appendSession(*table, ++id, static_cast<long>(random() % assignmentsFor(records)) + 1);
}

void Sqlite_AppendCommit(benchmark::State& state)
{
    const long records = state.range(0);
    const fs::path path = benchmarkFolder() / "sqlite-append.db";
    fs::copy_file(sqliteDatabase(records), path, fs::copy_options::overwrite_existing);
    std::error_code error;
    fs::remove(path.string() + "-wal", error);
    Database database(path);
    Statement begin(database.db, "BEGIN");
    Statement commit(database.db, "COMMIT");
    Statement insert(database.db, InsertSession);
    std::mt19937 random(2);
    long id = records;
    for (auto _ : state) {
        sqlite3_step(begin.statement);
        sqlite3_reset(begin.statement);
        sqlite3_bind_int64(insert.statement, 1, ++id);
        sqlite3_bind_int64(insert.statement, 2, static_cast<long>(random() % assignmentsFor(records)) + 1);
        sqlite3_step(insert.statement);
        sqlite3_reset(insert.statement);
        sqlite3_step(commit.statement);
        sqlite3_reset(commit.statement);
    }
}

void Xbase_SeekId(benchmark::State& state)
{
    const long records = state.range(0);
    Code4 code;
    auto table = require(Data4::open(code, xbaseTable(records).string(), SessionTags));
    table->tagSelect(table->tag("ID"));
    Field4* qright = table->field("QRIGHT");
    std::mt19937 random(3);
    for (auto _ : state) {
        table->seekDouble(static_cast<double>(random() % records + 1));
        benchmark::DoNotOptimize(qright->getLong());
    }
}

void Sqlite_SeekId(benchmark::State& state)
{
    const long records = state.range(0);
    Database database(sqliteDatabase(records));
    Statement select(database.db, "SELECT qright FROM testsess WHERE id = ?1");
    std::mt19937 random(3);
    for (auto _ : state) {
        sqlite3_bind_int64(select.statement, 1, static_cast<long>(random() % records) + 1);
        sqlite3_step(select.statement);
        benchmark::DoNotOptimize(sqlite3_column_int64(select.statement, 0));
        sqlite3_reset(select.statement);
    }
}

void Xbase_ScanAssignment(benchmark::State& state)
{
    const long records = state.range(0);
    Code4 code;
    auto table = require(Data4::open(code, xbaseTable(records).string(), SessionTags));
    table->tagSelect(table->tag("ASSIGNID"));
    Field4* assignment = table->field("ASSIGNID");
    Field4* id = table->field("ID");
    std::mt19937 random(4);
    for (auto _ : state) {
        const long key = static_cast<long>(random() % assignmentsFor(records)) + 1;
        long sum = 0;
        for (int result = table->seekDouble(static_cast<double>(key)); result == r4success && assignment->getLong() == key;
             result = table->skip(1))
            sum += id->getLong();
        benchmark::DoNotOptimize(sum);
    }
}

void Sqlite_ScanAssignment(benchmark::State& state)
{
    const long records = state.range(0);
    Database database(sqliteDatabase(records));
    Statement select(database.db, "SELECT id FROM testsess WHERE assignid = ?1 ORDER BY assignid");
    std::mt19937 random(4);
    for (auto _ : state) {
        sqlite3_bind_int64(select.statement, 1, static_cast<long>(random() % assignmentsFor(records)) + 1);
        long sum = 0;
        while (sqlite3_step(select.statement) == SQLITE_ROW)
            sum += sqlite3_column_int64(select.statement, 0);
        sqlite3_reset(select.statement);
        benchmark::DoNotOptimize(sum);
    }
}

#define TABLE_SIZES RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMicrosecond)

BENCHMARK(Xbase_Open)->TABLE_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Xbase_OpenThenSeekId)->TABLE_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite_Open)->TABLE_SIZES;
BENCHMARK(Xbase_AppendUnlock)->TABLE_SIZES;
BENCHMARK(Sqlite_AppendCommit)->TABLE_SIZES;
BENCHMARK(Xbase_SeekId)->TABLE_SIZES;
BENCHMARK(Sqlite_SeekId)->TABLE_SIZES;
BENCHMARK(Xbase_ScanAssignment)->TABLE_SIZES;
BENCHMARK(Sqlite_ScanAssignment)->TABLE_SIZES;

}  // namespace
