#pragma once

#include "xbase/status.h"

#include <filesystem>
#include <string>

namespace corvala::seats {

// A PostgreSQL server of the run's own, made by the tests' control script (postgres-scratch) in
// a folder of its own: its socket lives there, so it runs beside any other. Stopped, and its
// folder removed, when the object goes.
class ScratchServer {
public:
    // Makes and starts the server; the script's output goes to log.
    static xbase::Result<ScratchServer> Start(const std::filesystem::path& script, const std::filesystem::path& folder,
                                              const std::filesystem::path& log);
    ScratchServer(ScratchServer&& other) noexcept;
    ScratchServer& operator=(ScratchServer&&) = delete;
    ScratchServer(const ScratchServer&) = delete;
    ScratchServer& operator=(const ScratchServer&) = delete;
    ~ScratchServer();

    const std::string& connection() const { return connection_; }
    // Restarts it (fast shutdown: the sessions of the seats are cut off) and waits until it serves again.
    xbase::Status restart();

private:
    ScratchServer(std::filesystem::path script, std::filesystem::path folder, std::filesystem::path log)
        : script_(std::move(script)), folder_(std::move(folder)), log_(std::move(log))
    {
    }

    std::filesystem::path script_;
    std::filesystem::path folder_;  // empty once moved from
    std::filesystem::path log_;
    std::string connection_;
};

// A database of one run on a server, so that a run finds no rows but its own; dropped when the
// object goes.
class RunDatabase {
public:
    static xbase::Result<RunDatabase> Create(const std::string& serverConnection, const std::string& name);
    RunDatabase(RunDatabase&& other) noexcept;
    RunDatabase& operator=(RunDatabase&&) = delete;
    RunDatabase(const RunDatabase&) = delete;
    RunDatabase& operator=(const RunDatabase&) = delete;
    ~RunDatabase();

    // The server's connection string with the run's database in place of its own.
    const std::string& connection() const { return connection_; }

private:
    RunDatabase(std::string serverConnection, std::string name, std::string connection)
        : serverConnection_(std::move(serverConnection)), name_(std::move(name)), connection_(std::move(connection))
    {
    }

    std::string serverConnection_;
    std::string name_;  // empty once moved from
    std::string connection_;
};

// The connection string with another database: keyword = value pairs, values quoted as libpq
// wants them. The failure says why the string cannot be read.
xbase::Result<std::string> WithDatabase(const std::string& connection, const std::string& database);

}  // namespace corvala::seats
