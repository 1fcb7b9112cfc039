/*
 * Runs a control script's start, restart and stop commands as child processes to own a PostgreSQL
 * server in a folder, and makes and drops a database per run on a server through libpq. Start
 * reads the connection string that the script leaves in folder/conninfo, and the destructor runs
 * stop unless the object was moved from. RunDatabase::Create builds the new database's connection
 * string with WithDatabase before it creates the database over the server's connection. Its
 * destructor drops the database WITH (FORCE), which ends the sessions still connected to it.
 */
#include "scratch_server.h"

#include "child_process.h"

#include "datastore/pg_database.h"

#include <libpq-fe.h>

#include <fstream>
#include <memory>
#include <utility>

namespace corvala::seats {

namespace fs = std::filesystem;

namespace {

std::string ScriptFailure(const std::string& what, const fs::path& log)
{
    return what + " (see " + log.string() + ")";
}

// These deleters let unique_ptr free libpq's objects on every return path.
struct CloseConnection {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
struct FreeOptions {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// Runs one statement on the server's own database; CREATE and DROP DATABASE cannot be the
// store's statements, which run in transactions.
xbase::Status RunOnServer(const std::string& serverConnection, const std::string& sql)
{
    const std::unique_ptr<PGconn, CloseConnection> connection(PQconnectdb(serverConnection.c_str()));
    // PQconnectdb gives null only when memory runs out; any other failure shows in PQstatus.
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
        return xbase::Status(e4server, std::string("cannot connect to the server: ") +
                                           (connection ? PQerrorMessage(connection.get()) : "out of memory"));
    const std::unique_ptr<PGresult, ClearResult> result(PQexec(connection.get(), sql.c_str()));
    // A null result from PQexec also fails this test.
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        return xbase::Status(e4server, sql + ": " + PQerrorMessage(connection.get()));
    return {};
}

std::string QuotedIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A value of a keyword = value connection string.
std::string ConnectionValue(const std::string& value)
{
    std::string quoted = "'";
    for (const char c : value) {
        // Quotes and backslashes get a backslash, so it's becomes 'it\'s'.
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

xbase::Result<ScratchServer> ScratchServer::Start(const fs::path& script, const fs::path& folder, const fs::path& log)
{
    ScratchServer server(script, folder, log);
    // On failure the returned status destroys server, whose destructor then runs stop on the
    // folder.
    if (RunToEnd({script.string(), "start", folder.string()}, log) != 0)
        return xbase::Status(e4server, ScriptFailure("the scratch server did not start", log));
    std::ifstream conninfo(folder / "conninfo");
    // Only the first line is read, and an empty line counts as a failure.
    if (!std::getline(conninfo, server.connection_) || server.connection_.empty())
        return xbase::Status(e4server, ScriptFailure("the scratch server gave no connection string", log));
    return server;
}

ScratchServer::ScratchServer(ScratchServer&& other) noexcept
    : script_(std::move(other.script_)), folder_(std::exchange(other.folder_, fs::path())), log_(std::move(other.log_)),
      connection_(std::move(other.connection_))
{
}

ScratchServer::~ScratchServer()
{
    if (!folder_.empty())
        RunToEnd({script_.string(), "stop", folder_.string()}, log_);
}

xbase::Status ScratchServer::restart()
{
    if (RunToEnd({script_.string(), "restart", folder_.string()}, log_) != 0)
        return xbase::Status(e4server, ScriptFailure("the scratch server did not restart", log_));
    return {};
}

xbase::Result<std::string> WithDatabase(const std::string& connection, const std::string& database)
{
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, FreeOptions> options(PQconninfoParse(connection.c_str(), &error));
    if (!options) {
        // libpq leaves error null when parsing failed for lack of memory.
        const std::string why = error ? error : "out of memory";
        PQfreemem(error);
        return xbase::Status(e4server, "the connection string cannot be read: " + why);
    }
    // dbname comes first and any dbname in the given string is skipped. For example, host=/tmp/s
    // dbname=postgres with the database r1 gives dbname='r1' host='/tmp/s'.
    std::string result = "dbname=" + ConnectionValue(database);
    // The option array ends at an entry with no keyword, and only options with a value are copied.
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
        if (option->val && std::string(option->keyword) != "dbname")
            result += std::string(" ") + option->keyword + "=" + ConnectionValue(option->val);
    return result;
}

xbase::Result<RunDatabase> RunDatabase::Create(const std::string& serverConnection, const std::string& name)
{
    auto connection = WithDatabase(serverConnection, name);
    if (!connection)
        return connection.status();
    // The connection string is built first, so an unreadable one fails before a database exists
    // that would need dropping.
    if (xbase::Status made = RunOnServer(serverConnection, "CREATE DATABASE " + QuotedIdentifier(name)); !made)
        return made;
    return RunDatabase(serverConnection, name, *connection);
}

RunDatabase::RunDatabase(RunDatabase&& other) noexcept
    : serverConnection_(std::move(other.serverConnection_)), name_(std::exchange(other.name_, std::string())),
      connection_(std::move(other.connection_))
{
}

RunDatabase::~RunDatabase()
{
    // A moved-from object has an empty name and drops nothing. A failure here is ignored, since a
    // destructor cannot report it.
    if (!name_.empty())
        (void)RunOnServer(serverConnection_, "DROP DATABASE IF EXISTS " + QuotedIdentifier(name_) + " WITH (FORCE)");
}

}  // namespace corvala::seats
