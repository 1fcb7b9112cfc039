/*
 * Places each table's lock file in the table's own folder; writers share one exclusive hold per
 * lock file through weak references, and readers take a shared hold only on a file that already
 * exists.
 */
#include "table_locks.h"

namespace corvala {

namespace {

std::filesystem::path lockFileBeside(const std::filesystem::path& table)
{
    const std::filesystem::path folder = table.parent_path();
    return (folder.empty() ? std::filesystem::path(".") : folder) / TableLockFileName;
}

}  // namespace

std::shared_ptr<const LockFile> TableWriteLocks::holdFor(const std::filesystem::path& table)
{
    const std::filesystem::path file = lockFileBeside(table);
    // A hold still alive from an earlier call is handed out again, so nested batches on one folder
    // do not lock the same file a second time.
    if (auto held = holds_[file].lock())
        return held;
    auto hold = std::make_shared<const LockFile>(file, LockFile::Mode::Exclusive, LockFile::Wait::Yes);
    if (!hold->acquired())
        return nullptr;
    holds_[file] = hold;
    return hold;
}

TableReadLock::TableReadLock(const std::filesystem::path& table)
    : lock_(lockFileBeside(table), LockFile::Mode::Shared, LockFile::Wait::Yes, LockFile::Open::ExistingOnly)
{
}

}  // namespace corvala
