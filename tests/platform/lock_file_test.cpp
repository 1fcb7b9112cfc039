/*
 * Exercises a cross-process file lock and two helpers built on it. LockFile opens a path in Shared
 * or Exclusive mode and reports Acquired, HeldElsewhere or Unavailable, and its holder can store a
 * note in the file. InstallationLock puts such a file in a data folder that may be written with
 * backslashes and any letter case, and it tells a later opener who holds it. TableWriteLocks hands
 * out one shared hold per lock file, and the file stays locked until the last copy of that hold is
 * dropped. Each test uses its own temporary folder.
 */
#include "platform/installation_lock.h"
#include "platform/lock_file.h"
#include "platform/table_locks.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace corvala {
namespace {

using Mode = LockFile::Mode;
using State = LockFile::State;

// Holders in one process conflict as holders in two would: each opens the file anew.
TEST(LockFile, SharedHoldersKeepAnExclusiveOneOutAndTheOtherWayRound)
{
    testing::TempFolder folder;
    const auto file = folder / "tables.lock";
    // Each row gives the mode a first holder takes, the mode a second opener asks for, and the
    // state the second opener must report.
    struct Case {
        Mode held;
        Mode wanted;
        State expected;
    };
    for (const Case& example : {Case{Mode::Shared, Mode::Shared, State::Acquired},
                                Case{Mode::Shared, Mode::Exclusive, State::HeldElsewhere},
                                Case{Mode::Exclusive, Mode::Shared, State::HeldElsewhere},
                                Case{Mode::Exclusive, Mode::Exclusive, State::HeldElsewhere}}) {
        SCOPED_TRACE(static_cast<int>(example.held) * 2 + static_cast<int>(example.wanted));
        // With Wait::No a conflict comes back as HeldElsewhere rather than waiting. Both locks are
        // destroyed at the end of each pass, so no row sees another row's lock.
        const LockFile held(file, example.held, LockFile::Wait::No);
        ASSERT_TRUE(held.acquired());
        const LockFile wanted(file, example.wanted, LockFile::Wait::No);
        EXPECT_EQ(wanted.state(), example.expected);
    }
    // Every holder from the loop is gone by now, so an exclusive lock succeeding here shows that
    // destruction releases the file.
    const LockFile afterAll(file, Mode::Exclusive, LockFile::Wait::No);
    EXPECT_TRUE(afterAll.acquired());
}

// A holder's note replaces whatever an earlier holder left, longer or shorter.
TEST(LockFile, ANoteReplacesTheEarlierOneWhole)
{
    testing::TempFolder folder;
    const auto file = folder / "installation.lock";
    // The notes run long, then short, then medium, so a tail left by a longer earlier note would
    // show up in the file's bytes.
    for (const std::string note : {"user ann on host a-long-host-name, process 123456\n", "user bo, process 7\n",
                                   "user cy on host c, process 42\n"}) {
        const LockFile held(file, Mode::Exclusive, LockFile::Wait::No);
        ASSERT_TRUE(held.writeNote(note));
        EXPECT_EQ(held.readNote(), note);
        EXPECT_EQ(testing::readFile(file), note);
    }
}

TEST(LockFile, AFileThatCannotBeOpenedIsUnavailableWithTheReason)
{
    testing::TempFolder folder;
    const LockFile missingFolder(folder / "absent" / "x.lock", Mode::Exclusive, LockFile::Wait::No);
    EXPECT_EQ(missingFolder.state(), State::Unavailable);
    EXPECT_NE(missingFolder.error().find("absent/x.lock"), std::string::npos);
    // ExistingOnly must not create the file. With nothing to open, even Wait::Yes gives
    // Unavailable instead of waiting.
    const LockFile notCreated(folder / "x.lock", Mode::Shared, LockFile::Wait::Yes, LockFile::Open::ExistingOnly);
    EXPECT_EQ(notCreated.state(), State::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.lock"));
}

TEST(InstallationLock, ASecondWriterLearnsWhoHoldsTheInstallation)
{
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "Data");
    // The data folder as an installation names it: backslashes, other letter case.
    const std::string written = (folder / "data").string() + "\\";
    {
        const InstallationLock first(written);
        ASSERT_TRUE(first.acquired()) << first.error();
        // The lock file lands in the folder under its on-disk spelling, Data.
        EXPECT_TRUE(std::filesystem::exists(folder / "Data" / InstallationLock::FileName));
        const InstallationLock second(written);
        EXPECT_TRUE(second.inUse());
        EXPECT_EQ(second.holder(), DescribeThisProcess());
        EXPECT_NE(second.holder().find("process " + std::to_string(::getpid())), std::string::npos);
    }
    const InstallationLock afterTheFirst(written);
    EXPECT_TRUE(afterTheFirst.acquired());
}

TEST(TableWriteLocks, BatchesInsideAHoldShareItAndReadersWaitForTheLast)
{
    testing::TempFolder folder;
    const auto table = folder / "Users.dbf";
    const auto lockFile = folder / TableLockFileName;
    TableWriteLocks locks;
    auto outer = locks.holdFor(table);
    ASSERT_NE(outer, nullptr);
    auto batch = locks.holdFor(folder / "Assign.dbf");
    EXPECT_EQ(batch, outer);
    outer.reset();
    // One copy of the hold still lives, so the file stays locked even against a shared opener.
    EXPECT_EQ(LockFile(lockFile, Mode::Shared, LockFile::Wait::No).state(), State::HeldElsewhere);
    batch.reset();
    EXPECT_TRUE(LockFile(lockFile, Mode::Shared, LockFile::Wait::No).acquired());
    // A new hold after the last one went locks the file again.
    const auto again = locks.holdFor(table);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LockFile(lockFile, Mode::Shared, LockFile::Wait::No).state(), State::HeldElsewhere);
}

// With no folder to create the lock file in, holdFor returns null.
TEST(TableWriteLocks, AFolderThatCannotHoldALockFileGivesNoHold)
{
    testing::TempFolder folder;
    TableWriteLocks locks;
    EXPECT_EQ(locks.holdFor(folder / "absent" / "Users.dbf"), nullptr);
}

}  // namespace
}  // namespace corvala
