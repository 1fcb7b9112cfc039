#pragma once

#include "store/engine_context.h"
#include "store/t_assignment.h"
#include "store/t_user.h"
#include "testing/t_test_session.h"
#include "testing/test_bookmarks.h"

#include <filesystem>
#include <memory>
#include <string>

namespace corvala {

class PgDatabase;

// Where an installation keeps what its students do: the tables of its data folder and the
// bookmark file beside the program (one seat), or a database server that every seat shares.
struct DataStoreSetting {
    // The server's connection string (libpq's "host=... dbname=..." or a postgresql:// address);
    // empty for the tables of the data folder.
    std::string dataServer;
    // The data folder, ending in a separator.
    std::string dataFolder;
    std::filesystem::path bookmarkFile;
};

// The name of the installation's setting that names the server, beside its folders.
inline constexpr const char* DataServerSetting = "DataServer";

// The users, assignments, test sessions and bookmarks of an installation, from whichever store
// its setting names. Course content (catalogue, index, tests, glossary, media) stays in files.
class DataStore {
public:
    // Opens the store. The tables of a folder always open (a table that cannot be used says so
    // through its failure()); a server that cannot be reached, or a setting that cannot be
    // used, is refused with the message to show.
    static xbase::Result<DataStore> Open(EngineContext& context, const DataStoreSetting& setting);

    DataStore(DataStore&&) noexcept;
    DataStore& operator=(DataStore&&) noexcept;
    ~DataStore();

    TUser& users() { return *users_; }
    TAssignment& assignments() { return *assignments_; }
    TTestSession& sessions() { return *sessions_; }
    TestBookmarks& bookmarks() { return *bookmarks_; }

    // The server, when the store is one; every seat may then run at once.
    PgDatabase* server() const { return server_.get(); }
    // "the tables in /srv/corvala/data/" or "the data server dbhost:5432, database corvala".
    std::string description() const;

private:
    DataStore() = default;

    std::shared_ptr<PgDatabase> server_;
    std::string folder_;
    std::unique_ptr<TUser> users_;
    std::unique_ptr<TAssignment> assignments_;
    std::unique_ptr<TTestSession> sessions_;
    std::unique_ptr<TestBookmarks> bookmarks_;
};

}  // namespace corvala
