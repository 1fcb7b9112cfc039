// Open, append + unlock, seek on the ID tag and the scan of one ASSIGNID key, on tables shaped
// like the test sessions with 10k, 100k and 1M records: the table engine and SQLite (WAL,
// synchronous=NORMAL, one transaction per change, indexes on the keys) side by side. Appends of
// sessions with their ANSWERS and HISTORY memos go to tables whose every session has them: one
// after another on an open table, and the first one after opening, which finds the memo file's
// free space. The tables are written once per run into a scratch folder of the run's own,
// removed when the run ends.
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

// What a finished session stores in its memos: the answer given to each of 50 questions and the
// history of its moves, a few hundred bytes each.
struct SessionMemos {
    std::string answers;
    std::string history;
};

// The memos of a session, one of a few dozen kinds, so that building them costs nothing.
const SessionMemos& memosFor(long id)
{
    static const std::vector<SessionMemos> kinds = [] {
        std::vector<SessionMemos> made(64);
        for (long kind = 0; kind < static_cast<long>(made.size()); ++kind) {
            for (long question = 1; question <= 50; ++question)
                made[kind].answers += std::to_string(question) + ':' + static_cast<char>('A' + (kind + question) % 4) + ';';
            for (long move = 1; move <= 30; ++move)
                made[kind].history += std::to_string(36000 + kind + move * 90) + " Q" + std::to_string(move) + '\n';
        }
        return made;
    }();
    return kinds[static_cast<std::size_t>(id) % kinds.size()];
}

// Whether the sessions of a table have their memos.
enum class Memos { None, Stored };

// A benchmark measures nothing useful past a failed call: it stops with the reason, and the run
// goes on with the next one.
bool Failed(benchmark::State& state, const Status& status)
{
    if (status.ok())
        return false;
    state.SkipWithError(status.message().c_str());
    return true;
}

Status appendSession(Data4& table, long id, long assignment, Memos memos = Memos::None)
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
    if (memos == Memos::Stored) {
        failure += table.field("ANSWERS")->memoAssign(memosFor(id).answers);
        failure += table.field("HISTORY")->memoAssign(memosFor(id).history);
    }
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

// The memos are NULL unless bound.
const char* InsertSession = "INSERT INTO testsess VALUES (?1, ?2, 2, '20240105', 36000, 39600, 40, 33, ?3, ?4)";

// Binds the session's values to the insert; the memos stay bound until the next session's.
void bindSession(sqlite3_stmt* insert, long id, long assignment, Memos memos)
{
    sqlite3_bind_int64(insert, 1, id);
    sqlite3_bind_int64(insert, 2, assignment);
    if (memos == Memos::None)
        return;
    const SessionMemos& stored = memosFor(id);
    sqlite3_bind_blob(insert, 3, stored.answers.data(), static_cast<int>(stored.answers.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 4, stored.history.data(), static_cast<int>(stored.history.size()), SQLITE_STATIC);
}

Status writeXbaseTable(const fs::path& path, long records, Memos memos)
{
    Code4 code;
    auto table = Data4::create(code, path.string(), SessionFields, SessionTags);
    if (!table)
        return table.status();
    std::mt19937 random(1);
    for (long id = 1; id <= records; ++id)
        if (Status appended =
                appendSession(**table, id, static_cast<long>(random() % assignmentsFor(records)) + 1, memos);
            !appended.ok())
            return appended;
    return {};
}

Status writeSqliteDatabase(const fs::path& path, long records, Memos memos)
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
        bindSession(insert.statement, id, static_cast<long>(random() % assignmentsFor(records)) + 1, memos);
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

    std::optional<fs::path> xbase(benchmark::State& state, Memos memos = Memos::None) const
    {
        const fs::path path = folder_ / ("xbase" + infix(memos) + std::to_string(state.range(0)));
        return written(state, path, {".dbf", ".fpt"}, [&] { return writeXbaseTable(path, state.range(0), memos); });
    }

    std::optional<fs::path> sqlite(benchmark::State& state, Memos memos = Memos::None) const
    {
        const fs::path path = folder_ / ("sqlite" + infix(memos) + std::to_string(state.range(0)) + ".db");
        return written(state, path, {"", "-wal", "-shm"},
                       [&] { return writeSqliteDatabase(path, state.range(0), memos); });
    }

    // A copy of the xBase table under the name, for a benchmark that changes it.
    std::optional<fs::path> xbaseCopy(benchmark::State& state, const char* name, Memos memos = Memos::None) const
    {
        const auto table = xbase(state, memos);
        if (!table)
            return std::nullopt;
        const fs::path copy = folder_ / name;
        for (const char* extension : {".dbf", ".fpt"})
            if (Failed(state, copyFile(table->string() + extension, copy.string() + extension)))
                return std::nullopt;
        return copy;
    }

    // A copy of the SQLite database under the name, without a write-ahead log.
    std::optional<fs::path> sqliteCopy(benchmark::State& state, const char* name, Memos memos = Memos::None) const
    {
        const auto database = sqlite(state, memos);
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
    static std::string infix(Memos memos) { return memos == Memos::Stored ? "-memos" : ""; }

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

// Sessions appended one after another to an open table. With memos, the first memo write, which
// finds the memo file's free space, comes before the timing.
void Xbase_Append(benchmark::State& state, const SessionTables& tables, Memos memos)
{
    const long records = state.range(0);
    Code4 code;
    const auto table = openXbase(state, code, tables.xbaseCopy(state, "xbase-append", memos));
    if (!table)
        return;
    std::mt19937 random(2);
    long id = records;
    const auto append = [&] {
        return appendSession(*table, ++id, static_cast<long>(random() % assignmentsFor(records)) + 1, memos);
    };
    if (memos == Memos::Stored && Failed(state, append()))
        return;
    for (auto _ : state)
        if (Failed(state, append()))
            break;
}

// Sessions inserted into a database, each in a transaction of its own.
class SessionInserts {
public:
    explicit SessionInserts(sqlite3* db) : db_(db), begin_(db, "BEGIN"), insert_(db, InsertSession), commit_(db, "COMMIT") {}

    Status insert(long id, long assignment, Memos memos)
    {
        FirstFailure failure;
        failure += step(begin_);
        bindSession(insert_.statement, id, assignment, memos);
        failure += step(insert_);
        failure += step(commit_);
        return failure.status();
    }

private:
    Status step(const Statement& statement)
    {
        const int result = sqlite3_step(statement.statement);
        sqlite3_reset(statement.statement);
        return sqliteStatus(db_, result);
    }

    sqlite3* db_;
    Statement begin_;
    Statement insert_;
    Statement commit_;
};

void Sqlite_Append(benchmark::State& state, const SessionTables& tables, Memos memos)
{
    const long records = state.range(0);
    const auto path = tables.sqliteCopy(state, "sqlite-append.db", memos);
    if (!path)
        return;
    Database database(*path);
    if (Failed(state, database.opened))
        return;
    SessionInserts inserts(database.db);
    std::mt19937 random(2);
    long id = records;
    const auto append = [&] {
        return inserts.insert(++id, static_cast<long>(random() % assignmentsFor(records)) + 1, memos);
    };
    if (memos == Memos::Stored && Failed(state, append()))
        return;
    for (auto _ : state)
        if (Failed(state, append()))
            break;
}

void Xbase_AppendUnlock(benchmark::State& state, const SessionTables& tables)
{
    Xbase_Append(state, tables, Memos::None);
}

void Sqlite_AppendCommit(benchmark::State& state, const SessionTables& tables)
{
    Sqlite_Append(state, tables, Memos::None);
}

void Xbase_AppendMemosUnlock(benchmark::State& state, const SessionTables& tables)
{
    Xbase_Append(state, tables, Memos::Stored);
}

void Sqlite_AppendMemosCommit(benchmark::State& state, const SessionTables& tables)
{
    Sqlite_Append(state, tables, Memos::Stored);
}

// Open, one session with its memos, close: the first memo write of an open table finds the memo
// file's free space. The table grows by a session each time.
void Xbase_OpenAppendMemos(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    const auto path = tables.xbaseCopy(state, "xbase-open-append", Memos::Stored);
    Code4 code;
    long id = records;
    for (auto _ : state) {
        ++id;
        const auto table = openXbase(state, code, path);
        if (!table || Failed(state, appendSession(*table, id, id % assignmentsFor(records) + 1, Memos::Stored)))
            break;
    }
}

void Sqlite_OpenAppendMemos(benchmark::State& state, const SessionTables& tables)
{
    const long records = state.range(0);
    const auto path = tables.sqliteCopy(state, "sqlite-open-append.db", Memos::Stored);
    long id = records;
    for (auto _ : state) {
        ++id;
        const auto database = openSqlite(state, path);
        if (!database || Failed(state, SessionInserts(database->db).insert(id, id % assignmentsFor(records) + 1, Memos::Stored)))
            break;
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
    add("Xbase_AppendMemosUnlock", Xbase_AppendMemosUnlock, benchmark::kMicrosecond);
    add("Sqlite_AppendMemosCommit", Sqlite_AppendMemosCommit, benchmark::kMicrosecond);
    add("Xbase_OpenAppendMemos", Xbase_OpenAppendMemos, benchmark::kMillisecond);
    add("Sqlite_OpenAppendMemos", Sqlite_OpenAppendMemos, benchmark::kMillisecond);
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
