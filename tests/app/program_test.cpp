// The player and the tool run as the programs a user starts.
#include "app/main_form.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "platform/ini_file.h"
#include "platform/table_locks.h"
#include "store/engine_context.h"
#include "store/t_courses.h"
#include "temp_folder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace corvala {
namespace {

const QString Player = QStringLiteral(CORVALA_TEST_BINARY_DIR "/src/app/corvala");
const QString Tool = QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool");

struct DemoInstallation {
    testing::TempFolder folder;
    testing::TempFolder runtime;

    // A copy of the demo installation the build wrote.
    DemoInstallation() { testing::CopyDemoInstallation(folder.path()); }

    void prepare(QProcess& process) const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path().string()));
        environment.remove(QStringLiteral("CORVALA_REGISTRY"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    }
};

// Waits while the process runs until the condition holds; false when the process ended first.
// The deadline only keeps a broken build from hanging the run.
bool WaitWhileRunning(QProcess& process, const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(120000);
    while (!condition()) {
        if (process.waitForFinished(20) || deadline.hasExpired())
            return false;
    }
    return true;
}

// Whether the process waits in the kernel for a lock on the file: /proc/locks lists each waiting
// request with "->", its process and the device and inode of the file.
bool WaitsForLock(qint64 pid, const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, access, holder, device;
        fields >> number >> arrow >> kind >> advisory >> access >> holder >> device;
        if (arrow == "->" && holder == std::to_string(pid) &&
            device.substr(device.rfind(':') + 1) == std::to_string(status.st_ino))
            return true;
    }
    return false;
}

struct SecondStart {
    testing::FakeDialogs dialogs;
    testing::FakeDisplay display;
    testing::FakePower power;
    TForm1 form;

    explicit SecondStart(const std::filesystem::path& installation)
        : form({dialogs, display, power, [] { return false; }, installation,
                (installation / "registry.ini").string(), {}})
    {
    }
};

TEST(Program, ExitWhenIdleRunsStartUpAndShutDown)
{
    DemoInstallation demo;
    QProcess player;
    demo.prepare(player);
    player.start(Player, {QStringLiteral("--exit-when-idle")});
    ASSERT_TRUE(player.waitForFinished(60000));
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}

TEST(Program, SecondCopyEndsAtOnceShowingNothing)
{
    DemoInstallation demo;
    QProcess first;
    demo.prepare(first);
    first.start(Player);
    ASSERT_TRUE(first.waitForStarted());
    // Give the first copy time to take its lock and show its window.
    ASSERT_FALSE(first.waitForFinished(1500));

    QProcess second;
    demo.prepare(second);
    second.start(Player);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

// Another account, or another machine on the same share, starting the player on an installation
// in use: it has its own single-instance lock, and is stopped by the installation's.
TEST(Program, AnInstallationInUseStopsOtherPlayersAndWritersUntilItsPlayerEnds)
{
    DemoInstallation demo;
    QProcess first;
    demo.prepare(first);
    first.start(Player);
    ASSERT_TRUE(first.waitForStarted());
    const auto lockFile = demo.folder / "data" / "installation.lock";
    const std::string holder = "process " + std::to_string(first.processId());
    ASSERT_TRUE(WaitWhileRunning(first, [&] {
        return std::filesystem::exists(lockFile) && testing::readFile(lockFile).find(holder) != std::string::npos;
    })) << first.readAllStandardError().toStdString();
    const std::string users = testing::readFile(demo.folder / "data" / "Users.dbf");
    const std::string registry = testing::readFile(demo.folder / "registry.ini");

    {
        SecondStart second(demo.folder.path());
        EXPECT_TRUE(second.form.StartupFailed());
        const QStringList shown = second.dialogs.texts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith("This installation is in use by another copy of the player (user ")) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString::fromStdString(holder)));
    }

    QProcess writer;
    demo.prepare(writer);
    writer.start(Tool, {QStringLiteral("demo"), QString::fromStdString(demo.folder.path().string())});
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 1);
    EXPECT_TRUE(writer.readAllStandardError().contains("is in use (user "));
    EXPECT_EQ(testing::readFile(demo.folder / "data" / "Users.dbf"), users);
    EXPECT_EQ(testing::readFile(demo.folder / "registry.ini"), registry);

    // However the player ends, the kernel lets go of its lock.
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    SecondStart afterTheFirst(demo.folder.path());
    EXPECT_FALSE(afterTheFirst.form.StartupFailed());
    EXPECT_TRUE(afterTheFirst.dialogs.shown.empty());
}

TEST(Program, ATableReaderWaitsForTheWriteBatchUnderWay)
{
    DemoInstallation demo;
    const auto data = demo.folder / "data";
    TableWriteLocks writeLocks;
    auto batch = writeLocks.holdFor(data / "Courses.dbf");
    ASSERT_NE(batch, nullptr);

    QProcess reader;
    demo.prepare(reader);
    reader.start(Tool, {QStringLiteral("db"), QStringLiteral("dump"), QString::fromStdString((data / "courses").string())});
    ASSERT_TRUE(WaitWhileRunning(reader, [&] { return WaitsForLock(reader.processId(), data / TableLockFileName); }))
        << "the reader did not wait: " << reader.readAllStandardOutput().toStdString();
    {
        EngineContext context;
        context.code.writeGuard = [&writeLocks](const std::filesystem::path& table) { return writeLocks.holdFor(table); };
        TCourses courses(context, data.string() + "/");
        courses.AddCourse("9", "Added while the reader waits", "T9", "0", "course9\\", "g", 1, 0, 0);
    }
    batch.reset();

    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_TRUE(reader.readAllStandardOutput().contains("Added while the reader waits"));
}

TEST(Program, ThePlayersTableWritesWaitForAReader)
{
    DemoInstallation demo;
    // Unattended, start-up creates the user tables afresh: a write at once.
    ASSERT_TRUE(IniFile((demo.folder / "skins" / "Classic" / "scheme.ini").string())
                    .writeString("Misc", "SkipRegistration", "True"));
    const auto data = demo.folder / "data";
    auto read = std::make_unique<TableReadLock>(data / "Users.dbf");
    ASSERT_TRUE(read->held()) << read->error();

    QProcess player;
    demo.prepare(player);
    player.start(Player, {QStringLiteral("--exit-when-idle")});
    ASSERT_TRUE(WaitWhileRunning(player, [&] { return WaitsForLock(player.processId(), data / TableLockFileName); }))
        << "the player did not wait: " << player.readAllStandardError().toStdString();
    read.reset();

    ASSERT_TRUE(player.waitForFinished(60000));
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}

TEST(Program, VersionIsPrinted)
{
    QProcess player;
    player.start(Player, {QStringLiteral("--version")});
    ASSERT_TRUE(player.waitForFinished(10000));
    EXPECT_EQ(player.exitCode(), 0);
    EXPECT_TRUE(player.readAllStandardOutput().startsWith("corvala "));
}

// SIGTERM (the system shutting down) and SIGINT (Ctrl+C) end the run the normal way: the player
// exits with status 0 and nobody stays signed in.
TEST(Program, TermAndIntEndTheRunAndSignTheUserOut)
{
    DemoInstallation demo;
    // Unattended mode signs user "1" in by itself.
    IniFile((demo.folder / "skins" / "Classic" / "scheme.ini").string()).writeString("Misc", "SkipRegistration", "True");
    const std::filesystem::path data = demo.folder / "data";
    const std::string dataDir = data.string() + "/";
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number == SIGTERM ? "SIGTERM" : "SIGINT");
        // The player writes the user table anew; it is read only once the player has made it.
        for (const char* file : {"Users.dbf", "Users.fpt"})
            std::filesystem::remove(data / file);
        QProcess player;
        demo.prepare(player);
        player.start(Player);
        ASSERT_TRUE(player.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        std::optional<std::int32_t> status;
        while (status != StatusSignedIn && player.state() == QProcess::Running && waited.elapsed() < 60000) {
            player.waitForFinished(100);
            if (std::filesystem::exists(data / "Users.dbf"))
                status = testing::StoredUserStatus(dataDir, "1");
        }
        ASSERT_EQ(status, StatusSignedIn) << player.readAllStandardError().toStdString();

        ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), number), 0);
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        EXPECT_EQ(testing::StoredUserStatus(dataDir, "1"), StatusSignedOut);
    }
}

}  // namespace
}  // namespace corvala
