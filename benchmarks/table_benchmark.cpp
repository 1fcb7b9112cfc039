// Open, append + unlock, seek on the ID tag and the scan of one ASSIGNID key, on tables shaped
// like the test sessions with 10k, 100k and 1M records: the table engine and SQLite (WAL,
// synchronous=NORMAL, one transaction per change, indexes on the keys) side by side. The tables
// are written once per run into a scratch folder of the run's own, removed when the run ends.
#include "scratch_folder.h"
#include "xbase/xbase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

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

// A benchmark measures nothing useful past a failed call: it stops with the reason, and the run
// goes on with the next one.
bool Failed(benchmark::State& state, const Status& status)
{
    if (status.ok())
        return false;
    state.SkipWithError(status.message().c_str());
    return true;
}

Status appendSession(Data4& table, long id, long assignment)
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
    return failure.status();
}

// SQLite's outcome of a call on the database, as the engine tells its own.
Status sqliteStatus(sqlite3* db, int result)
{
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE)
        return {};
    return Status(e4write, std::string("sqlite: ") + sqlite3_errmsg(db));
}

Status exec(sqlite3* db, const char* sql)
{
    return sqliteStatus(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

struct Statement {
    sqlite3_stmt* statement = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

struct Database {
    sqlite3* db = nullptr;
    Status opened;
    explicit Database(const fs::path& path)
    {
        opened = sqliteStatus(db, sqlite3_open(path.c_str(), &db));
        if (opened.ok())
            opened = exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    ~Database() { sqlite3_close(db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
};

const char* InsertSession =
    "INSERT INTO testsess VALUES (?1, ?2, 2, '20240105', 36000, 39600, 40, 33, NULL, NULL)";

Status writeXbaseTable(const fs::path& path, long records)
{
    Code4 code;
    auto table = Data4::create(code, path.string(), SessionFields, SessionTags);
    if (!table)
        return table.status();
    std::mt19937 random(1);
    for (long id = 1; id <= records; ++id)
        if (Status appended = appendSession(**table, id, static_cast<long>(random() % assignmentsFor(records)) + 1);
            !appended.ok())
            return appended;
    return {};
}

Status writeSqliteDatabase(const fs::path& path, long records)
{
    Database database(path);
    if (!database.opened.ok())
        return database.opened;
    const char* const create =
        "CREATE TABLE testsess (id INTEGER, assignid INTEGER, typeflag INTEGER, date TEXT, timestart REAL, "
        "timeend REAL, qtaken INTEGER, qright INTEGER, answers BLOB, history BLOB);"
        "CREATE INDEX testsess_id ON testsess(id); CREATE INDEX testsess_assignid ON testsess(assignid);"
        "BEGIN";
    if (Status created = exec(database.db, create); !created.ok())
        return created;
    Statement insert(database.db, InsertSession);
    std::mt19937 random(1);
    for (long id = 1; id <= records; ++id) {
        sqlite3_bind_int64(insert.statement, 1, id);
        sqlite3_bind_int64(insert.statement, 2, static_cast<long>(random() % assignmentsFor(records)) + 1);
        if (Status inserted = sqliteStatus(database.db, sqlite3_step(insert.statement)); !inserted.ok())
            return inserted;
        sqlite3_reset(insert.statement);
    }
    return exec(database.db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
}

Status copyFile(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        return Status(e4write, "cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
    return {};
}

// The tables of one run, each written the first time a benchmark asks for it, in the folder the
// run owns. A benchmark gets the path of a table with its number of records (its range), or
// nothing when it cannot be had, the benchmark then stopped with the reason.
class SessionTables {
public:
    explicit SessionTables(fs::path folder) : folder_(std::move(folder)) {}

    std::optional<fs::path> xbase(benchmark::State& state) const
    {
        const fs::path path = folder_ / ("xbase" + std::to_string(state.range(0)));
        return written(state, path, {".dbf", ".fpt"}, [&] { return writeXbaseTable(path, state.range(0)); });
    }

    std::optional<fs::path> sqlite(benchmark::State& state) const
    {
        const fs::path path = folder_ / ("sqlite" + std::to_string(state.range(0)) + ".db");
        return written(state, path, {"", "-wal", "-shm"}, [&] { return writeSqliteDatabase(path, state.range(0)); });
    }

    // A copy of the xBase table under the name, for a benchmark that changes it.
    std::optional<fs::path> xbaseCopy(benchmark::State& state, const char* name) const
    {
        const auto table = xbase(state);
        if (!table)
            return std::nullopt;
        const fs::path copy = folder_ / name;
        for (const char* extension : {".dbf", ".fpt"})
            if (Failed(state, copyFile(table->string() + extension, copy.string() + extension)))
                return std::nullopt;
        return copy;
    }

    // A copy of the SQLite database under the name, without a write-ahead log.
    std::optional<fs::path> sqliteCopy(benchmark::State& state, const char* name) const
    {
        const auto database = sqlite(state);
        if (!database)
            return std::nullopt;
        const fs::path copy = folder_ / name;
        if (Failed(state, copyFile(*database, copy)))
            return std::nullopt;
        std::error_code noLog;
        fs::remove(copy.string() + "-wal", noLog);
        return copy;
    }

private:
    // The path once its files are written: by an earlier benchmark, or now. Files written in part
    // are removed, so that no later benchmark takes them for a whole table.
    static std::optional<fs::path> written(benchmark::State& state, const fs::path& path,
                                           std::initializer_list<const char*> extensions,
                                           const std::function<Status()>& write)
    {
        std::error_code unknown;
        if (fs::exists(path.string() + *extensions.begin(), unknown))
            return path;
        if (!Failed(state, write()))
            return path;
        for (const char* extension : extensions)
            fs::remove(path.string() + extension, unknown);
        return std::nullopt;
    }

    fs::path folder_;
};

// Opens the xBase table for a benchmark; nothing, the benchmark stopped with the reason, when it
// cannot be had or opened.
std::unique_ptr<Data4> openXbase(benchmark::State& state, Code4& code, const std::optional<fs::path>& path)
{
    if (!path)
        return nullptr;
    auto table = Data4::open(code, path->string(), SessionTags);
    if (Failed(state, table.status()))
        return nullptr;
    return std::move(table).value();
}

// The SQLite counterpart of openXbase.
std::unique_ptr<Database> openSqlite(benchmark::State& state, const std::optional<fs::path>& path)
{
    if (!path)
        return nullptr;
    auto database = std::make_unique<Database>(*path);
    if (Failed(state, database->opened))
        return nullptr;
    return database;
}

void Xbase_Open(benchmark::State& state, const SessionTables& tables)
{
    const auto path = tables.xbase(state);
    if (!path)
        return;
    Code4 code;
    for (auto _ : state) {
        const auto table = openXbase(state, code, path);
        if (!table)
            break;
        benchmark::DoNotOptimize(table->recCount());
    }
}

// Open and the first seek on the ID tag, which builds that tag; the other tag stays unbuilt.
void Xbase_OpenThenSeekId(benchmark::State& state, const SessionTables& tables)
{
    const auto path = tables.xbase(state);
    if (!path)
        return;
    Code4 code;
    for (auto _ : state) {
        const auto table = openXbase(state, code, path);
        if (!table)
            break;
        table->tagSelect(table->tag("ID"));
        benchmark::DoNotOptimize(table->seekDouble(1));
    }
}

void Sqlite_Open(benchmark::State& state, const SessionTables& tables)
{
    const auto path = tables.sqlite(state);
    if (!path)
        return;
    for (auto _ : state) {
        Database database(*path);
        if (Failed(state, database.opened))
            break;
        Statement count(database.db, "SELECT id FROM testsess WHERE id = 1");
        benchmark::DoNotOptimize(sqlite3_step(count.statement));
    }
}

void Xbase_AppendUnlock(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    Code4 code;
    const auto table = openXbase(state, code, tables.xbaseCopy(state, "xbase-append"));
    if (!table)
        return;
    std::mt19937 random(2);
    long id = records;
    for (auto _ : state)
        if (Failed(state, appendSession(*table, ++id, static_cast<long>(random() % assignmentsFor(records)) + 1)))
            break;
}

void Sqlite_AppendCommit(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    const auto path = tables.sqliteCopy(state, "sqlite-append.db");
    if (!path)
        return;
    Database database(*path);
    if (Failed(state, database.opened))
        return;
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

void Xbase_SeekId(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    Code4 code;
    const auto table = openXbase(state, code, tables.xbase(state));
    if (!table)
        return;
    table->tagSelect(table->tag("ID"));
    Field4* qright = table->field("QRIGHT");
    std::mt19937 random(3);
    for (auto _ : state) {
        table->seekDouble(static_cast<double>(random() % records + 1));
        benchmark::DoNotOptimize(qright->getLong());
    }
}

void Sqlite_SeekId(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    const auto database = openSqlite(state, tables.sqlite(state));
    if (!database)
        return;
    Statement select(database->db, "SELECT qright FROM testsess WHERE id = ?1");
    std::mt19937 random(3);
    for (auto _ : state) {
        sqlite3_bind_int64(select.statement, 1, static_cast<long>(random() % records) + 1);
        sqlite3_step(select.statement);
        benchmark::DoNotOptimize(sqlite3_column_int64(select.statement, 0));
        sqlite3_reset(select.statement);
    }
}

void Xbase_ScanAssignment(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    Code4 code;
    const auto table = openXbase(state, code, tables.xbase(state));
    if (!table)
        return;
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

void Sqlite_ScanAssignment(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    const auto database = openSqlite(state, tables.sqlite(state));
    if (!database)
        return;
    Statement select(database->db, "SELECT id FROM testsess WHERE assignid = ?1 ORDER BY assignid");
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

using TableBenchmark = void (*)(benchmark::State&, const SessionTables&);

// Every benchmark on the run's tables, at 10k, 100k and 1M records.
void RegisterTableBenchmarks(const SessionTables& tables)
{
    const auto add = [&tables](const char* name, TableBenchmark run, benchmark::TimeUnit unit) {
        benchmark::RegisterBenchmark(name, [&tables, run](benchmark::State& state) { run(state, tables); })
            ->RangeMultiplier(10)
            ->Range(10000, 1000000)
            ->Unit(unit);
    };
    add("Xbase_Open", Xbase_Open, benchmark::kMillisecond);
    add("Xbase_OpenThenSeekId", Xbase_OpenThenSeekId, benchmark::kMillisecond);
    add("Sqlite_Open", Sqlite_Open, benchmark::kMicrosecond);
    add("Xbase_AppendUnlock", Xbase_AppendUnlock, benchmark::kMicrosecond);
    add("Sqlite_AppendCommit", Sqlite_AppendCommit, benchmark::kMicrosecond);
    add("Xbase_SeekId", Xbase_SeekId, benchmark::kMicrosecond);
    add("Sqlite_SeekId", Sqlite_SeekId, benchmark::kMicrosecond);
    add("Xbase_ScanAssignment", Xbase_ScanAssignment, benchmark::kMicrosecond);
    add("Sqlite_ScanAssignment", Sqlite_ScanAssignment, benchmark::kMicrosecond);
}

}  // namespace

// The scratch folder belongs to main(): it outlives every benchmark and every table written into
// it, and goes when the run ends, with nothing left to static destruction.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const corvala::benchmarks::ScratchFolder scratch("corvala-table-benchmark");
    if (!scratch.ok()) {
        std::fprintf(stderr, "table_benchmark: cannot make a scratch folder in the temporary folder\n");
        return 1;
    }
    const SessionTables tables(scratch.path());
    RegisterTableBenchmarks(tables);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
