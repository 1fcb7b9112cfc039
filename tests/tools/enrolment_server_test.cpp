// corvala-tool users import and assign on an installation whose students' data lies on the
// tests' PostgreSQL server: the same checks and the same records as on its tables.
#include "../app/demo_installation.h"
#include "datastore/data_store.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "student_records_support.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::Ok;
using testing::RunTool;
using testing::ScratchDatabase;
using testing::TempFolder;
using testing::ToolRun;

TEST(EnrolmentOnServer, ImportsAndAssignsOnTheServer)
{
    // An empty connection means no scratch PostgreSQL database is available, and the test stops
    // with the reason.
    ScratchDatabase database;
    ASSERT_FALSE(database.connection().empty()) << database.error();
    DemoFolder demo;
    const QString folder = QString::fromStdString(demo.path().string());
    // The administrator moves the installation's (empty) students' data to the server first.
    const ToolRun moved = RunTool({"db", "migrate", folder, "--to", QString::fromStdString(database.connection())});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;

    TempFolder lists;
    const auto import = [&](const std::string& text) {
        return RunTool({"users", "import", QString::fromStdString(lists.write("list.csv", text).string()), folder});
    };
    // The list has a header and two valid rows, giving users ann and bob.
    const ToolRun good = import("username,firstname,lastname,password\nann,Ann,Lee,Secret\nbob,Bob,Ray,Hidden\n");
    ASSERT_EQ(good.exitCode, 0) << good.err;
    const ToolRun refused =
        import("username,firstname,lastname,password\ncarl,Carl,Otto,pw\nbob,Bob,Ray,pw\nomega,Olga,\xCE\xA9,pw\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("list.csv:3: the user name 'bob' exists already"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("list.csv:4: the last name cannot hold the character U+03A9"), std::string::npos)
        << refused.err;

    const ToolRun one = RunTool({"assign", "ann", "2", folder});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // The two --all arguments stand in place of the user and the product in the single assign
    // above. Two users times three courses gives 6 pairs; ann's course 2 was already assigned, so
    // 5 are new.
    const ToolRun every = RunTool({"assign", "--all", "--all", folder});
    ASSERT_EQ(every.exitCode, 0) << every.err;
    EXPECT_EQ(every.out, "assigned 5 courses with their tests; 1 was assigned before\n");

    EngineContext context;
    auto store = DataStore::Open(context, {database.connection(), (demo / "data").string() + "/", demo / "NSTInf.ini"});
    ASSERT_TRUE(Ok(store));
    EXPECT_FALSE(store->users().UserExists("carl"));
    for (const auto& [name, password] : {std::pair{"ann", "Secret"}, std::pair{"bob", "Hidden"}}) {
        const std::int32_t id = store->users().Authenticate(name, password);
        ASSERT_GT(id, 0) << name;
        // Each user holds all three courses and their tests, six assignments in all.
        for (const char* product : {"1", "WS100", "2", "NE200", "3", "DB300"})
            EXPECT_TRUE(store->assignments().GoToAssignment(id, product)) << name << " " << product;
    }
    // 2 users times 6 assignments gives 12 records, so the next ID is 13.
    EXPECT_EQ(store->assignments().GetNextId(), 13);
}

}  // namespace
}  // namespace corvala
