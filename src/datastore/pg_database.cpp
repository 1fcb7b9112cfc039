/*
 * Wraps a libpq connection, reached at run time through Pq(), behind PgParam values, PgRows
 * results and PgDatabase statements. Every statement goes through execute, which sends it and
 * classifies the outcome with Judge. On a lost connection or a retryable SQLSTATE, execute sleeps
 * with growing pauses, reconnects and sends the statement again until reconnectWait_ runs out;
 * lost() then tells OnServerLost once and returns e4server. Inside transaction(), the
 * inTransaction_ flag turns these retries off. Connect checks the setting, opens the connection
 * and runs the schema script before handing out the object.
 */
#include "pg_database.h"

#include "pg_schema.h"
#include "xbase/xbase.h"

#include "libpq_library.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace corvala {

namespace {

using Clock = std::chrono::steady_clock;

// This is PostgreSQL's SQLSTATE for a unique violation; Judge maps it to e4duplicate and never
// retries it.
constexpr const char* UniqueViolation = "23505";

// Failures that another try on a new connection may cure: the connection was lost or refused,
// the server is shutting down or starting, it has no connection left, or the transaction lost a
// race with another seat's.
bool WorthRetrying(std::string_view sqlState)
{
    // Class 08 is matched by prefix and covers every connection-exception code; the other states
    // are matched one by one.
    return sqlState.starts_with("08") || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03" ||
           sqlState == "53300" || sqlState == "40001" || sqlState == "40P01";
}

std::string TrimmedMessage(const char* message)
{
    std::string text = message ? message : "";
    // libpq messages end in a newline, which is cut so the text can sit mid-sentence: "connection
    // refused\n" becomes "connection refused".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

struct ConninfoRelease {
    void operator()(PQconninfoOption* options) const { Pq().PQconninfoFree(options); }
};

// The connection string's settings; nothing when it cannot be read.
std::unique_ptr<PQconninfoOption, ConninfoRelease> ParseConnection(const std::string& connection, std::string& error)
{
    char* message = nullptr;
    // On bad syntax PQconninfoParse returns null and sets message, which libpq requires be freed
    // with PQfreemem.
    std::unique_ptr<PQconninfoOption, ConninfoRelease> options(Pq().PQconninfoParse(connection.c_str(), &message));
    if (message) {
        error = TrimmedMessage(message);
        Pq().PQfreemem(message);
    }
    return options;
}

std::string OptionValue(const PQconninfoOption* options, std::string_view keyword)
{
    // The options array ends with an entry whose keyword is null. An option the string does not
    // set has a null val and reads as empty.
    for (const PQconninfoOption* option = options; option && option->keyword; ++option)
        if (keyword == option->keyword && option->val)
            return option->val;
    return {};
}

std::string DescribeServer(const std::string& host, const std::string& port, const std::string& database)
{
    // Example: host "db", port "5432" and dbname "corvala" give "db:5432, database corvala"; an
    // empty host reads as localhost.
    std::string name = host.empty() ? std::string("localhost") : host;
    if (!port.empty())
        name += ":" + port;
    if (!database.empty())
        name += ", database " + database;
    return name;
}

}  // namespace

PgParam::PgParam(double number)
{
    std::array<char, 32> text{};
    // to_chars writes the shortest text that reads back as the same double, for example 0.1 as
    // "0.1".
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
    value_.assign(text.data(), written.ptr);
}

void PgRows::Release::operator()(pg_result* result) const
{
    Pq().PQclear(result);
}

PgRows::PgRows(pg_result* result) : result_(result, Release()) {}

int PgRows::size() const
{
    return result_ ? Pq().PQntuples(result_.get()) : 0;
}

bool PgRows::isNull(int row, int column) const
{
    // A missing result reads as NULL, so text and bytes give empty strings.
    return !result_ || Pq().PQgetisnull(result_.get(), row, column);
}

std::string PgRows::text(int row, int column) const
{
    if (isNull(row, column))
        return {};
    // The length comes from PQgetlength, so embedded zero bytes do not cut the value short.
    return std::string(Pq().PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(Pq().PQgetlength(result_.get(), row, column)));
}

std::int64_t PgRows::integer(int row, int column) const
{
    const std::string value = text(row, column);
    std::int64_t number = 0;
    // from_chars leaves number at 0 when the text does not start with a number; "12abc" gives 12.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

double PgRows::real(int row, int column) const
{
    const std::string value = text(row, column);
    double number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

std::string PgRows::bytes(int row, int column) const
{
    if (isNull(row, column))
        return {};
    std::size_t length = 0;
    const auto* value = reinterpret_cast<const unsigned char*>(Pq().PQgetvalue(result_.get(), row, column));
    struct FreeMemory {
        void operator()(unsigned char* bytes) const { Pq().PQfreemem(bytes); }
    };
    // A bytea value arrives escaped in text form. PQunescapeBytea returns raw bytes that must be
    // freed with PQfreemem; if it fails, the result is empty.
    const std::unique_ptr<unsigned char, FreeMemory> bytes(Pq().PQunescapeBytea(value, &length));
    if (!bytes)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

void PgDatabase::Release::operator()(pg_conn* connection) const
{
    Pq().PQfinish(connection);
}

std::string ServerUnreachableMessage(const std::string& serverName, const std::string& why)
{
    return "The data server " + serverName + " cannot be reached" + (why.empty() ? std::string() : " (" + why + ")") +
           ". Nothing stored before was lost. Check that the server is running and that this computer can reach "
           "it (network, firewall, the DataServer setting of the installation), then try again.";
}

namespace {

// Opens a connection that gives up after a few seconds instead of libpq's endless wait. The
// server's notices (a table that exists already) are its own chatter, not printed on stderr.
struct FinishConnection {
    void operator()(pg_conn* connection) const { Pq().PQfinish(connection); }
};

std::unique_ptr<pg_conn, FinishConnection> OpenConnection(const std::string& connection)
{
    // With expand_dbname set to 1 below, the whole setting passed as dbname is read as a full
    // connection string.
    const std::array<const char*, 4> keywords{"connect_timeout", "application_name", "dbname", nullptr};
    const std::array<const char*, 4> values{"5", "corvala", connection.c_str(), nullptr};
    std::unique_ptr<pg_conn, FinishConnection> opened(Pq().PQconnectdbParams(keywords.data(), values.data(), 1));
    if (opened)
        Pq().PQsetNoticeProcessor(opened.get(), [](void*, const char*) {}, nullptr);
    return opened;
}

}  // namespace

xbase::Result<std::unique_ptr<PgDatabase>> PgDatabase::Connect(const std::string& connection)
{
    std::string error;
    // libpq is loaded at run time; without it no connection can be made.
    if (!LoadLibPq(error))
        return xbase::Status(e4server, "The player cannot talk to its data server: " + error + ".");
    const auto options = ParseConnection(connection, error);
    if (!options)
        return xbase::Status(e4server, "The data server setting \"" + connection + "\" cannot be read: " + error);
    const std::string server =
        DescribeServer(OptionValue(options.get(), "host"), OptionValue(options.get(), "port"),
                       OptionValue(options.get(), "dbname"));
    // This check runs before connecting, so a setting that carries a password never reaches the
    // server.
    if (!OptionValue(options.get(), "password").empty())
        return xbase::Status(e4server, "The data server setting names a password. Keep the password in a password "
                                       "file (~/.pgpass, or the file PGPASSFILE names) or in PGPASSWORD instead, "
                                       "never in the installation's settings.");
    auto opened = OpenConnection(connection);
    if (!opened || Pq().PQstatus(opened.get()) != CONNECTION_OK)
        return xbase::Status(e4server, ServerUnreachableMessage(server, TrimmedMessage(Pq().PQerrorMessage(opened.get()))));
    std::unique_ptr<PgDatabase> database(
        new PgDatabase(connection, std::unique_ptr<pg_conn, Release>(opened.release())));
    database->serverName_ = server;
    // The schema script gets a short 5-second wait; later statements wait 10 seconds for a lost
    // server.
    database->setReconnectWait(std::chrono::seconds(5));
    if (xbase::Status made = database->runScript(StoreSchemaScript()); !made)
        return made;
    database->setReconnectWait(std::chrono::seconds(10));
    return database;
}

PgDatabase::PgDatabase(std::string connection, std::unique_ptr<pg_conn, Release> handle)
    : connection_(std::move(connection)), handle_(std::move(handle))
{
}

PgDatabase::~PgDatabase() = default;

bool PgDatabase::reconnect()
{
    auto opened = OpenConnection(connection_);
    if (!opened || Pq().PQstatus(opened.get()) != CONNECTION_OK)
        return false;
    // The reset finishes the old, broken handle.
    handle_.reset(opened.release());
    return true;
}

xbase::Status PgDatabase::lost(const std::string& why)
{
    const std::string message = ServerUnreachableMessage(serverName_, why);
    // execute clears toldOfLoss_ on the next successful statement, so one outage gives one notice
    // however many statements fail during it.
    if (!toldOfLoss_ && OnServerLost) {
        toldOfLoss_ = true;
        OnServerLost(message);
    }
    return xbase::Status(e4server, message);
}

namespace {

// The outcome of one try of a statement.
struct Attempt {
    PgRows rows;
    xbase::Status failure;
    bool retry = false;
};

// Tells of a statement's wait for a lost server when it begins, and of its end however the
// statement ends.
class WaitNotice {
public:
    explicit WaitNotice(const std::function<void(bool)>& notify) : notify_(notify) {}
    ~WaitNotice()
    {
        if (told_)
            notify_(false);
    }
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    void begin()
    {
        if (told_ || !notify_)
            return;
        told_ = true;
        notify_(true);
    }

private:
    // This holds a reference to the PgDatabase's callback, which is valid because the notice lives
    // only inside execute.
    const std::function<void(bool)>& notify_;
    bool told_ = false;
};

Attempt Judge(pg_conn* connection, pg_result* result)
{
    // The rows take ownership of the result at once, so it is cleared on every return path.
    Attempt attempt{PgRows(result), {}, false};
    // A null result, such as from a send on a broken connection, counts as fatal and takes the
    // connection's message.
    const ExecStatusType status = result ? Pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return attempt;
    const char* state = result ? Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string sqlState = state ? state : "";
    const std::string message =
        TrimmedMessage(result ? Pq().PQresultErrorMessage(result) : Pq().PQerrorMessage(connection));
    if (sqlState == UniqueViolation) {
        attempt.failure = xbase::Status(xbase::e4duplicate, message);
        return attempt;
    }
    // A retry is set when the connection itself broke, whatever the SQLSTATE, or for the states
    // WorthRetrying lists; other failures, such as a syntax error, are final.
    attempt.retry = Pq().PQstatus(connection) != CONNECTION_OK || WorthRetrying(sqlState);
    attempt.failure = xbase::Status(e4server, "the data server refused the change: " + message);
    return attempt;
}

}  // namespace

xbase::Result<PgRows> PgDatabase::execute(const std::function<pg_result*(pg_conn*)>& send)
{
    // The deadline is fixed once per statement, not once per try.
    const Clock::time_point deadline = Clock::now() + reconnectWait_;
    // Pauses grow 50, 100, 200, 400 and 800 ms, then stay at 1000 ms. With a 10-second wait that
    // allows roughly a dozen tries at most, fewer when reconnects are slow.
    std::chrono::milliseconds pause(50);
    std::string lastError;
    WaitNotice wait(OnWaitingForServer);
    for (;;) {
        if (handle_ && Pq().PQstatus(handle_.get()) == CONNECTION_OK) {
            Attempt attempt = Judge(handle_.get(), send(handle_.get()));
            if (attempt.failure.ok()) {
                // Any success re-arms the OnServerLost notice.
                toldOfLoss_ = false;
                return std::move(attempt.rows);
            }
            // A failure inside a transaction is the transaction's, which transaction() ends.
            if (inTransaction_)
                return Pq().PQstatus(handle_.get()) == CONNECTION_OK ? attempt.failure : lost(attempt.failure.message());
            // A script stopped by its error leaves its transaction open and refusing all else.
            if (Pq().PQtransactionStatus(handle_.get()) == PQTRANS_INERROR)
                Pq().PQclear(Pq().PQexec(handle_.get(), "ROLLBACK"));
            // Non-retryable failures, e4duplicate among them, return at once.
            if (!attempt.retry)
                return attempt.failure;
            // This is kept as the reason in the final message if the wait runs out.
            lastError = attempt.failure.message();
        } else if (inTransaction_) {
            // Inside a transaction there is no reconnect, because the transaction died with its
            // connection.
            return lost("the connection was lost during the transaction");
        }
        // This check comes after a try, so a statement on a live handle is sent at least once even
        // with a zero wait.
        if (Clock::now() >= deadline)
            return lost(lastError);
        // The wait is announced only when a pause begins, so a statement settled on its first try
        // sends no notice.
        wait.begin();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(1000));
        // A failed reconnect keeps the old handle, and the next pass tests its status again.
        if (!reconnect())
            lastError = "no connection";
    }
}

xbase::Result<PgRows> PgDatabase::run(std::string_view sql, std::initializer_list<PgParam> params)
{
    return runWith(sql, std::span<const PgParam>(params.begin(), params.size()));
}

xbase::Result<PgRows> PgDatabase::run(std::string_view sql, const std::vector<PgParam>& params)
{
    return runWith(sql, params);
}

xbase::Result<PgRows> PgDatabase::runWith(std::string_view sql, std::span<const PgParam> params)
{
    // The lambda captures the statement and these arrays by reference, so each retry resends the
    // same buffers without rebuilding them.
    const std::string statement(sql);
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const PgParam& param : params) {
        // A null pointer tells libpq the value is NULL. Format 1 sends the value's raw bytes with
        // their length, for bytea.
        values.push_back(param.isNull() ? nullptr : param.value().data());
        lengths.push_back(static_cast<int>(param.value().size()));
        formats.push_back(param.binary() ? 1 : 0);
    }
    return execute([&](pg_conn* connection) {
        // A null types array lets the server infer each parameter's type; the final 0 asks for
        // text results, which PgRows expects.
        return Pq().PQexecParams(connection, statement.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                            lengths.data(), formats.data(), 0);
    });
}

xbase::Status PgDatabase::runScript(std::string_view sql)
{
    const std::string script(sql);
    // A script is retried like any statement outside a transaction.
    return execute([&](pg_conn* connection) { return Pq().PQexec(connection, script.c_str()); }).status();
}

xbase::Status PgDatabase::transaction(const std::function<xbase::Status()>& work)
{
    // BEGIN may be sent again on a new connection: nothing has been done yet.
    if (xbase::Status begun = runScript("BEGIN"); !begun)
        return begun;
    // The flag is set only after BEGIN has succeeded, so execute never resends the work's
    // statements on a new connection.
    inTransaction_ = true;
    xbase::Status done = work();
    // If the work reports success but the server has already aborted the transaction, the result
    // becomes a failure instead of a COMMIT that would silently roll back.
    if (done && Pq().PQtransactionStatus(handle_.get()) != PQTRANS_INTRANS)
        done = xbase::Status(e4server, "the data server ended the transaction before its end");
    if (done)
        done = execute([](pg_conn* connection) { return Pq().PQexec(connection, "COMMIT"); }).status();
    inTransaction_ = false;
    // On a failure the transaction may be left open or aborted; ROLLBACK returns the connection to
    // idle so later statements run on their own.
    if (handle_ && Pq().PQstatus(handle_.get()) == CONNECTION_OK && Pq().PQtransactionStatus(handle_.get()) != PQTRANS_IDLE)
        Pq().PQclear(Pq().PQexec(handle_.get(), "ROLLBACK"));
    return done;
}

xbase::Result<std::int64_t> PgDatabase::insertOnce(std::string_view table, std::string_view columns,
                                                   std::initializer_list<PgParam> values)
{
    // The key goes last, so its placeholder is the highest: three values take $1 to $3 and the key
    // takes $4.
    std::vector<PgParam> params(values);
    params.emplace_back(ChangeKey());
    std::string placeholders;
    for (std::size_t i = 1; i <= params.size(); ++i)
        placeholders += (i > 1 ? ", $" : "$") + std::to_string(i);
    const std::string key = "$" + std::to_string(params.size());
    // On the first send the INSERT returns the new id. A resend after the first one committed hits
    // the key conflict, inserts nothing, and the second SELECT finds the row by its key. The CTE's
    // own insert is not visible to that SELECT, so a single send gives one id.
    const std::string sql = "WITH added AS (INSERT INTO " + std::string(table) + " (" + std::string(columns) +
                            ", change_key) VALUES (" + placeholders +
                            ") ON CONFLICT (change_key) DO NOTHING RETURNING id) SELECT id FROM added UNION ALL "
                            "SELECT id FROM " + std::string(table) + " WHERE change_key = " + key;
    const auto added = run(sql, params);
    if (!added)
        return added.status();
    // An empty result means neither branch found a row.
    if (added->empty())
        return xbase::Status(e4server, "the data server did not store the row of " + std::string(table));
    return added->integer(0, 0);
}

std::string PgDatabase::ChangeKey()
{
    // Each thread gets its own generator, seeded once from random_device, so no generator state is
    // shared between threads.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[33];
    // Two 64-bit draws, each written as 16 zero-padded hex digits, give 32 digits plus the
    // terminator, filling text[33].
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

}  // namespace corvala
