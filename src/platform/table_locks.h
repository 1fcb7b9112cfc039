#pragma once

#include "lock_file.h"

#include <filesystem>
#include <map>
#include <memory>

namespace corvala {

// Keeps readers of a folder's tables from seeing half of a write: a writer holds the folder's
// "tables.lock" exclusively around each batch of writes to a table there (a record, a new table,
// a pack), a reader holds it shared for the length of its read. Writers wait for readers and
// readers for writers; one writer per installation is the installation lock's concern.
inline constexpr const char* TableLockFileName = "tables.lock";

// The write holds of one process (one engine context; not for use from several threads). A batch
// begun while this object already holds the folder shares that hold, so a caller may hold a
// folder around several batches of the engine.
class TableWriteLocks {
public:
    // The exclusive lock of the folder of the table, held while the result lives; waits while
    // readers hold it. Null when the lock file cannot be opened or locked.
    std::shared_ptr<const LockFile> holdFor(const std::filesystem::path& table);

private:
    std::map<std::filesystem::path, std::weak_ptr<const LockFile>> holds_;
};

// A reader's shared hold on the folder of a table, waiting while a writer's batch runs. A folder
// without a lock file has never been written by a writer that locks, and is read without one.
class TableReadLock {
public:
    explicit TableReadLock(const std::filesystem::path& table);

    bool held() const { return lock_.acquired(); }
    const std::string& error() const { return lock_.error(); }

private:
    LockFile lock_;
};

}  // namespace corvala
