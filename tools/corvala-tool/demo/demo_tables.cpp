/*
 * Creates the demo's empty Users and Assign tables in root/data by constructing them through the
 * table engine. A write guard holds each table's lock from TableWriteLocks during writes. OnError
 * keeps the last error description, and any recorded error turns the result into a failure.
 */
#include "demo_tables.h"

#include "platform/table_locks.h"
#include "store/assignments_table.h"
#include "store/users_table.h"

#include <string>

namespace corvala::demo {

namespace fs = std::filesystem;

DemoResult WriteDemoTables(const fs::path& root)
{
    const fs::path data = root / "data";
    std::error_code error;
    fs::create_directories(data, error);
    TableWriteLocks writeLocks;
    EngineContext context;
    // Readers of the tables (corvala-tool db) wait for each batch of writes.
    context.code.writeGuard = [&writeLocks](const fs::path& table) { return writeLocks.holdFor(table); };
    context.code.errOpen(false);
    context.code.safety(false);
    std::string failure;
    context.code.OnError = [&](int, const std::string& description) { failure = description; };
    // The engine receives the folder path with a trailing slash.
    const std::string dataDir = data.string() + "/";

    const UsersTable users(context, dataDir);
    const AssignmentsTable assignments(context, dataDir);
    if (!failure.empty())
        return DemoResult::failure("cannot write the demo tables: " + failure);
    return {};
}

}  // namespace corvala::demo
