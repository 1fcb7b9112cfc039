#pragma once

#include <string>

namespace corvala::testing {

// A database of its own on the tests' PostgreSQL server (the folder CORVALA_TEST_POSTGRES_DIR
// names holds its connection string), made fresh and dropped at the end.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Empty when there is no server for the tests; why in error().
    const std::string& connection() const { return connection_; }
    const std::string& error() const { return error_; }
    // The server's folder, for restarting it.
    const std::string& serverFolder() const { return serverFolder_; }
    const std::string& name() const { return name_; }
    // Runs SQL as the server's owner in this database; the error message, empty on success.
    std::string run(const std::string& sql) const;
    // The same in the server's own database, for what cannot be done from inside this one.
    std::string runOnServer(const std::string& sql) const;

private:
    std::string adminConnection_;
    std::string serverFolder_;
    std::string name_;
    std::string connection_;
    std::string error_;
};

}  // namespace corvala::testing
