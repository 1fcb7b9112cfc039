/*
 * Creates a uniquely named database on the server named by the folder's conninfo file and drops it
 * on destruction. Each SQL call opens its own connection through RunOn, which returns the error
 * message or an empty string.
 */
#include "scratch_database.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace corvala::testing {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

std::string RunOn(const std::string& connection, const std::string& sql)
{
    // The handle frees the connection on every return, including when connecting failed.
    const Connection handle(PQconnectdb(connection.c_str()), &PQfinish);
    if (PQstatus(handle.get()) != CONNECTION_OK)
        return PQerrorMessage(handle.get());
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(handle.get(), sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return {};
    return PQresultErrorMessage(result.get());
}

}  // namespace

ScratchDatabase::ScratchDatabase()
{
    const char* folder = std::getenv("CORVALA_TEST_POSTGRES_DIR");
    if (!folder) {
        error_ = "CORVALA_TEST_POSTGRES_DIR is not set: the test runs without the tests' PostgreSQL server";
        return;
    }
    serverFolder_ = folder;
    std::ifstream conninfo(serverFolder_ + "/conninfo");
    if (!std::getline(conninfo, adminConnection_)) {
        error_ = "no connection string in " + serverFolder_ + "/conninfo";
        return;
    }
    static std::atomic<int> made{0};
    // The process id keeps names apart between test programs running at once, and the counter
    // keeps them apart between databases of one process: the second one in process 812 is
    // corvala_test_812_1.
    name_ = "corvala_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    if (std::string failed = RunOn(adminConnection_, "CREATE DATABASE " + name_); !failed.empty()) {
        error_ = failed;
        return;
    }
    // Set only once the database exists, so an empty connection both signals the error and tells
    // the destructor there is nothing to drop.
    connection_ = adminConnection_ + " dbname=" + name_;
}

ScratchDatabase::~ScratchDatabase()
{
    // FORCE ends sessions still open on the database, which would otherwise block the drop.
    if (!connection_.empty())
        RunOn(adminConnection_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

std::string ScratchDatabase::run(const std::string& sql) const
{
    return RunOn(connection_, sql);
}

std::string ScratchDatabase::runOnServer(const std::string& sql) const
{
    return RunOn(adminConnection_, sql);
}

}  // namespace corvala::testing
