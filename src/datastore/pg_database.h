#pragma once

#include "xbase/status.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace corvala {

// The code of a failure the database server gave: it could not be reached in time, or it
// refused the statement for a reason of its own (the message says which).
inline constexpr int e4server = -900;

// One value of a statement: text, bytes (sent as bytea), or NULL.
class PgParam {
public:
    PgParam(std::string_view text) : value_(text) {}
    PgParam(const char* text) : value_(text) {}
    PgParam(const std::string& text) : value_(text) {}
    PgParam(std::int64_t number) : value_(std::to_string(number)) {}
    PgParam(int number) : value_(std::to_string(number)) {}
    PgParam(double number);
    static PgParam bytes(std::string_view bytes)
    {
        PgParam param(bytes);
        param.binary_ = true;
        return param;
    }
    static PgParam null()
    {
        PgParam param(std::string_view{});
        param.null_ = true;
        return param;
    }

    const std::string& value() const { return value_; }
    bool binary() const { return binary_; }
    bool isNull() const { return null_; }

private:
    std::string value_;
    bool binary_ = false;
    bool null_ = false;
};

// The rows a statement gave, in text form.
class PgRows {
public:
    PgRows() = default;
    explicit PgRows(pg_result* result);

    int size() const;
    bool empty() const { return size() == 0; }
    bool isNull(int row, int column) const;
    // The column's text; empty for NULL.
    std::string text(int row, int column) const;
    // The column as a whole number; 0 for NULL or what is no number.
    std::int64_t integer(int row, int column) const;
    double real(int row, int column) const;
    // A bytea column's bytes.
    std::string bytes(int row, int column) const;

private:
    struct Release {
        void operator()(pg_result* result) const;
    };
    std::shared_ptr<pg_result> result_;
};

// The installation's connection to its database server, shared by the store's parts on one seat.
// Every change a seat makes is one statement and so one transaction of its own: it is stored whole
// or not at all (transaction() groups several, for the tools that move a whole store). A statement
// that meets a lost connection (the server restarted, the network dropped) is run again on a new
// connection until the wait for the server runs out; statements that insert carry a key of their
// own, so running one again never stores it twice.
class PgDatabase {
public:
    // Connects and makes the store's tables when the database has none; the failure says why
    // not, naming the server.
    static xbase::Result<std::unique_ptr<PgDatabase>> Connect(const std::string& connection);
    ~PgDatabase();
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    // Runs the statement; e4duplicate when it breaks a uniqueness rule, e4server when the server
    // refused it or could not be reached again in time.
    xbase::Result<PgRows> run(std::string_view sql, std::initializer_list<PgParam> params = {});
    // The same with values counted at run time.
    xbase::Result<PgRows> run(std::string_view sql, const std::vector<PgParam>& params);
    // Runs several statements, separated by semicolons, as one transaction; no parameters.
    xbase::Status runScript(std::string_view sql);
    // Runs the work's statements as one transaction: all are stored when the work succeeds and
    // the commit does, none otherwise. Inside it nothing is sent again on a new connection, as
    // the transaction dies with the connection it began on: a lost server fails the work.
    xbase::Status transaction(const std::function<xbase::Status()>& work);

    // The server as messages name it: "dbhost:5432, database corvala".
    const std::string& serverName() const { return serverName_; }
    // How long a statement waits for a lost server to come back before it fails.
    void setReconnectWait(std::chrono::milliseconds wait) { reconnectWait_ = wait; }

    // Told once when the server is lost for longer than the wait, with the message to show;
    // again only after the server has answered since.
    std::function<void(const std::string& message)> OnServerLost;
    // Told true when a statement begins to wait for a lost server, false when the wait is over.
    std::function<void(bool waiting)> OnWaitingForServer;

    // A key that names one insert, whatever the number of times it is sent: 32 hex digits.
    static std::string ChangeKey();
    // Inserts a row of the values into the columns (a comma-separated list) of the table under a
    // key of its own, and gives its ID. Sent again after a lost connection, the insert finds the
    // row it made the first time instead of adding another.
    xbase::Result<std::int64_t> insertOnce(std::string_view table, std::string_view columns,
                                           std::initializer_list<PgParam> values);

private:
    struct Release {
        void operator()(pg_conn* connection) const;
    };
    PgDatabase(std::string connection, std::unique_ptr<pg_conn, Release> handle);
    bool reconnect();
    // Sends the statement until it gives a judgement, on new connections while the server is lost.
    xbase::Result<PgRows> execute(const std::function<pg_result*(pg_conn*)>& send);
    xbase::Result<PgRows> runWith(std::string_view sql, std::span<const PgParam> params);
    xbase::Status lost(const std::string& why);

    std::string connection_;
    std::unique_ptr<pg_conn, Release> handle_;
    std::string serverName_;
    std::chrono::milliseconds reconnectWait_{10'000};
    bool toldOfLoss_ = false;
    bool inTransaction_ = false;
};

// The message for a server that cannot be reached: which one, why, and what to do.
std::string ServerUnreachableMessage(const std::string& serverName, const std::string& why);

}  // namespace corvala
