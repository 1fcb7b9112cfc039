/*
 * Opens the installation's data store from its setting and reports where the data lives. An empty
 * server string gives file tables in the data folder plus an ini bookmark file. Any other string
 * connects to the server, and all four stores share that one connection.
 */
#include "data_store.h"

#include "pg_assignments.h"
#include "pg_bookmarks.h"
#include "pg_database.h"
#include "pg_test_sessions.h"
#include "pg_users.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "testing/bookmark_file.h"
#include "testing/test_sessions_table.h"

namespace corvala {

DataStore::DataStore(DataStore&&) noexcept = default;
DataStore& DataStore::operator=(DataStore&&) noexcept = default;
DataStore::~DataStore() = default;

xbase::Result<DataStore> DataStore::Open(EngineContext& context, const DataStoreSetting& setting)
{
    DataStore store;
    store.folder_ = setting.dataFolder;
    if (setting.dataServer.empty()) {
        store.assignments_ = std::make_unique<AssignmentsTable>(context, setting.dataFolder);
        store.users_ = std::make_unique<UsersTable>(context, setting.dataFolder);
        store.sessions_ = std::make_unique<TestSessionsTable>(context, setting.dataFolder);
        store.bookmarks_ = std::make_unique<BookmarkIniFile>(setting.bookmarkFile);
        return store;
    }
    auto connected = PgDatabase::Connect(setting.dataServer);
    // A failed connection returns its status, and no store is built.
    if (!connected)
        return connected.status();
    // The connection stays in server_, and each server-backed store gets the same shared
    // connection.
    store.server_ = std::move(*connected);
    store.assignments_ = std::make_unique<PgAssignments>(store.server_);
    store.users_ = std::make_unique<PgUsers>(store.server_);
    store.sessions_ = std::make_unique<PgTestSessions>(store.server_);
    store.bookmarks_ = std::make_unique<PgBookmarks>(store.server_);
    return store;
}

std::string DataStore::description() const
{
    // A connected store describes the server, even though folder_ is also set.
    if (server_)
        return "the data server " + server_->serverName();
    return "the tables in " + folder_;
}

}  // namespace corvala
