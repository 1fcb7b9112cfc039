// The player and the tool run as the programs a user starts.
#include "app/main_form.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "platform/ini_file.h"
#include "platform/table_locks.h"
#include "store/engine_context.h"
#include "store/t_courses.h"
#include "temp_folder.h"
#include "test_x_server.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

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

// The built player and tool, found under the build directory the tests were configured with.
const QString Player = QStringLiteral(CORVALA_TEST_BINARY_DIR "/src/app/corvala");
const QString Tool = QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool");

// A fresh copy of the demo installation plus a private runtime folder, made anew for each test.
struct DemoInstallation {
    testing::TempFolder folder;
    testing::TempFolder runtime;

    // A copy of the demo installation the build wrote.
    DemoInstallation() { testing::CopyDemoInstallation(folder.path()); }

    // Makes a child process run offscreen with its own runtime folder, drops CORVALA_REGISTRY from
    // its environment and starts it in the installation folder, where the player looks for its
    // installation.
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
    // Polls every 20 ms: waitForFinished returns true once the process has ended, which ends the
    // wait with false, as does the two-minute deadline.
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
    // /proc/locks names the file by inode, so a file that cannot be stat'ed is never reported as
    // waited for.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, access, holder, device;
        // A waiting request has "->" as its second field, which shifts the rest: in "1: -> POSIX
        // ADVISORY WRITE 4321 08:02:131 0 EOF" holder is 4321 and device is 08:02:131; lines
        // without the arrow fail the test below.
        fields >> number >> arrow >> kind >> advisory >> access >> holder >> device;
        // Only the inode after the last colon is compared, not the device numbers: "08:02:131"
        // gives 131.
        if (arrow == "->" && holder == std::to_string(pid) &&
            device.substr(device.rfind(':') + 1) == std::to_string(status.st_ino))
            return true;
    }
    return false;
}

// Starts the player's main window inside this test process on a given installation, with fake
// dialogs, display and power and the installation's registry.ini.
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

// --exit-when-idle lets the real player start up and shut down on its own; a clean run is a normal
// exit with status 0.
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
    // The second copy must end within five seconds, silently and with status 0, while the first
    // keeps running.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy never ends by itself, so it is killed.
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
    // The lock file must come to name this player's process id, which shows the first player holds
    // it before anyone else starts.
    const auto lockFile = demo.folder / "data" / "installation.lock";
    const std::string holder = "process " + std::to_string(first.processId());
    ASSERT_TRUE(WaitWhileRunning(first, [&] {
        return std::filesystem::exists(lockFile) && testing::readFile(lockFile).find(holder) != std::string::npos;
    })) << first.readAllStandardError().toStdString();
    // Snapshots of the users table and registry file, to show that the refused writer changed
    // neither.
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
    // The tool's demo command on the same folder is refused with status 1 and an in-use message on
    // standard error.
    writer.start(Tool, {QStringLiteral("demo"), QString::fromStdString(demo.folder.path().string())});
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 1);
    EXPECT_TRUE(writer.readAllStandardError().contains("is in use (user "));
    EXPECT_EQ(testing::readFile(demo.folder / "data" / "Users.dbf"), users);
    EXPECT_EQ(testing::readFile(demo.folder / "registry.ini"), registry);

    // However the player ends, the kernel lets go of its lock.
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    // A start after the kill succeeds with no message, so no lock outlives the killed process.
    SecondStart afterTheFirst(demo.folder.path());
    EXPECT_FALSE(afterTheFirst.form.StartupFailed());
    EXPECT_TRUE(afterTheFirst.dialogs.shown.empty());
}

TEST(Program, ATableReaderWaitsForTheWriteBatchUnderWay)
{
    DemoInstallation demo;
    const auto data = demo.folder / "data";
    // The test holds the write lock of Courses.dbf, as a write batch in progress would.
    TableWriteLocks writeLocks;
    auto batch = writeLocks.holdFor(data / "Courses.dbf");
    ASSERT_NE(batch, nullptr);

    QProcess reader;
    demo.prepare(reader);
    // The tool dumps the courses table; it must block on the table lock file rather than read at
    // once.
    reader.start(Tool, {QStringLiteral("db"), QStringLiteral("dump"), QString::fromStdString((data / "courses").string())});
    // Returns once /proc/locks shows the reader waiting on the shared lock file; false means it
    // finished or timed out without waiting.
    ASSERT_TRUE(WaitWhileRunning(reader, [&] { return WaitsForLock(reader.processId(), data / TableLockFileName); }))
        << "the reader did not wait: " << reader.readAllStandardOutput().toStdString();
    {
        EngineContext context;
        // The write goes through the same TableWriteLocks that holds the batch, so this in-process
        // write is not held up by it.
        context.code.writeGuard = [&writeLocks](const std::filesystem::path& table) { return writeLocks.holdFor(table); };
        TCourses courses(context, data.string() + "/");
        // Written while the reader is blocked, so the dump can contain this title only if the
        // reader ran after the write.
        courses.AddCourse("9", "Added while the reader waits", "T9", "0", "course9\\", "g", 1, 0, 0);
    }
    // Releasing the batch lets the reader's lock request through.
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
    // A read lock on the users table held by the test, which the player's write must wait for.
    auto read = std::make_unique<TableReadLock>(data / "Users.dbf");
    ASSERT_TRUE(read->held()) << read->error();

    QProcess player;
    demo.prepare(player);
    player.start(Player, {QStringLiteral("--exit-when-idle")});
    ASSERT_TRUE(WaitWhileRunning(player, [&] { return WaitsForLock(player.processId(), data / TableLockFileName); }))
        << "the player did not wait: " << player.readAllStandardError().toStdString();
    // Releasing the read lets the player finish its write and then exit when idle.
    read.reset();

    ASSERT_TRUE(player.waitForFinished(60000));
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}

// The user settings of a scratch configuration folder ($XDG_CONFIG_HOME), remembering an
// installation folder when one is given.
struct ScratchSettings {
    testing::TempFolder config;

    // With a folder given, writes corvala/corvala.conf under the scratch folder naming it; with
    // none, no settings file exists.
    explicit ScratchSettings(const std::filesystem::path& remembered = {})
    {
        if (!remembered.empty())
            config.write("corvala/corvala.conf", "[General]\nInstallationFolder=" + remembered.string() + "\n");
    }
    std::filesystem::path file() const { return config / "corvala/corvala.conf"; }
    // Points $XDG_CONFIG_HOME at the scratch folder, so the player reads and writes its settings
    // there.
    void use(QProcessEnvironment& environment) const
    {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.path().string()));
    }
};

// Started outside an installation with nobody to see a window, the player says where it looked
// and ends with status 1, a remembered folder that is no installation now notwithstanding.
TEST(Program, OutsideAnInstallationWithoutADisplayItSaysWhereItLookedAndEnds)
{
    // Three runs: no platform, offscreen, and no platform with a remembered folder that does not
    // exist.
    const struct {
        const char* platform;  // $QT_QPA_PLATFORM; nullptr when not set
        bool rememberedFolderGone;
    } cases[] = {{nullptr, false}, {"offscreen", false}, {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform ? c.platform : "no platform") + (c.rememberedFolderGone ? ", gone" : ""));
        testing::TempFolder empty;
        testing::TempFolder runtime;
        // In the third case the remembered folder is "gone" inside the empty folder, which never
        // exists.
        const ScratchSettings settings(c.rememberedFolderGone ? empty / "gone" : std::filesystem::path());
        QProcess player;
        auto environment = QProcessEnvironment::systemEnvironment();
        // With no display variables the player has nowhere to show a window.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "CORVALA_REGISTRY"})
            environment.remove(QString::fromLatin1(variable));
        if (c.platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path().string()));
        settings.use(environment);
        player.setProcessEnvironment(environment);
        player.setWorkingDirectory(QString::fromStdString(empty.path().string()));
        player.start(Player);
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 1);
        const std::string said = player.readAllStandardError().toStdString();
        // find returning 0 means the message opens standard error.
        EXPECT_EQ(said.find("corvala: no installation in " + empty.path().string() + ": install.ini (or app.ini) not found there"), 0u)
            << said;
        // The remembered-folder complaint appears only in the case that remembers a folder.
        EXPECT_EQ(said.find("is not an installation") != std::string::npos, c.rememberedFolderGone) << said;
    }
}

TEST(Program, OutsideAnInstallationItStartsInTheRememberedOne)
{
    DemoInstallation demo;
    testing::TempFolder elsewhere;
    // The settings remember the demo folder, while the player starts in an unrelated empty folder.
    const ScratchSettings settings(demo.folder.path());
    QProcess player;
    demo.prepare(player);
    // processEnvironment holds what prepare set, so only XDG_CONFIG_HOME is added to it.
    auto environment = player.processEnvironment();
    settings.use(environment);
    player.setProcessEnvironment(environment);
    player.setWorkingDirectory(QString::fromStdString(elsewhere.path().string()));
    player.start(Player, {QStringLiteral("--exit-when-idle")});
    ASSERT_TRUE(player.waitForFinished(60000));
    const std::string said = player.readAllStandardError().toStdString();
    EXPECT_EQ(player.exitCode(), 0) << said;
    EXPECT_NE(said.find("corvala: starting in the installation folder remembered in " + settings.file().string() + ": " +
                        demo.folder.path().string()),
              std::string::npos)
        << said;
}

// Real keys on an X server of the test's own: Escape quits the first-start window; Enter chooses
// a folder, one that is no installation is refused and the window stays, an installation is
// started in at once and remembered.
TEST(Program, OnADisplayTheFirstStartWindowIsWorkedByKeyboard)
{
    if (!testing::TestXServer::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/bootstrap.sh installs them)";
    testing::TestXServer server;
    const QString problem = server.start();
    // start returns an empty string on success and otherwise names the problem.
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    DemoInstallation demo;
    testing::TempFolder home;
    const std::filesystem::path notAnInstallation = home / "empty";
    std::filesystem::create_directories(notAnInstallation);
    const ScratchSettings settings;

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("CORVALA_REGISTRY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(demo.runtime.path().string()));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    settings.use(environment);
    // Runs xdotool against the test's X server with the player's environment and returns its
    // output lines, each a window id for a search.
    const auto xdotool = [&environment](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // Waits for as many visible windows whose title matches the pattern.
    const auto windowsShown = [&xdotool](const QString& pattern, qsizetype count) {
        // Polls every 100 ms for up to 30 s until exactly count visible windows match; more or
        // fewer keeps waiting.
        for (const QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(100))
            if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}).size() == count)
                return true;
        // Otherwise the titles of the windows shown say what went wrong.
        for (const QString& window : xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")}))
            ADD_FAILURE() << xdotool({QStringLiteral("getwindowname"), window}).join(' ').toStdString();
        return false;
    };
    const auto press = [&xdotool](const QString& key) { xdotool({QStringLiteral("key"), key}); };
    const auto type = [&xdotool](const std::filesystem::path& folder) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QString::fromStdString(folder.string())});
    };
    // Anchored regular expressions for xdotool's title search: the first-start window's exact
    // title and the start of the folder dialog's title.
    const QString firstStart = QStringLiteral("^Orvendale Training$");
    const QString folderDialog = QStringLiteral("^Choose installation folder");
    const auto start = [&](QProcess& player) {
        player.setProcessEnvironment(environment);
        player.setWorkingDirectory(QString::fromStdString(home.path().string()));
        player.start(Player);
        // A start counts once the process runs and exactly one first-start window is visible.
        return player.waitForStarted() && windowsShown(firstStart, 1);
    };

    QProcess quitting;
    ASSERT_TRUE(start(quitting)) << quitting.readAllStandardError().toStdString();
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(quitting.waitForFinished(10000));
    // Escape quits with status 1 and writes no settings.
    EXPECT_EQ(quitting.exitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(settings.file()));

    QProcess choosing;
    ASSERT_TRUE(start(choosing)) << choosing.readAllStandardError().toStdString();
    // Return opens the folder dialog, where a path is typed and confirmed.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(windowsShown(folderDialog, 1));
    type(notAnInstallation);
    press(QStringLiteral("Return"));
    // The refusal comes over the window, which stays.
    ASSERT_TRUE(windowsShown(firstStart, 2));
    // Return dismisses the refusal, leaving the first-start window alone and the player running.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(windowsShown(firstStart, 1));
    EXPECT_EQ(choosing.state(), QProcess::Running);
    // A second Return opens the dialog again, this time for the demo installation.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(windowsShown(folderDialog, 1));
    type(demo.folder.path());
    press(QStringLiteral("Return"));
    // The main window, "Corvala — Orvendale Training" (xdotool matches the title's start alone).
    EXPECT_TRUE(windowsShown(QStringLiteral("^Corvala"), 1)) << choosing.readAllStandardError().toStdString();
    // The chosen installation is remembered in the scratch settings file.
    EXPECT_NE(testing::readFile(settings.file()).find("InstallationFolder=" + demo.folder.path().string()), std::string::npos);

    // SIGTERM ends the player with status 0.
    ASSERT_EQ(::kill(static_cast<pid_t>(choosing.processId()), SIGTERM), 0);
    ASSERT_TRUE(choosing.waitForFinished(30000));
    EXPECT_EQ(choosing.exitCode(), 0) << choosing.readAllStandardError().toStdString();
}

TEST(Program, VersionIsPrinted)
{
    QProcess player;
    // --version needs no installation or prepared environment; it prints a line starting with
    // "corvala " and exits 0.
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
    // Each signal gets its own run on the same installation.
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
        // Polls every 100 ms for at most 60 s until user 1 is stored as signed in or the player
        // stops; status stays empty until the player has made the users table.
        while (status != StatusSignedIn && player.state() == QProcess::Running && waited.elapsed() < 60000) {
            player.waitForFinished(100);
            if (std::filesystem::exists(data / "Users.dbf"))
                status = testing::StoredUserStatus(dataDir, "1");
        }
        ASSERT_EQ(status, StatusSignedIn) << player.readAllStandardError().toStdString();

        // The signal goes straight to the player's process id.
        ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), number), 0);
        ASSERT_TRUE(player.waitForFinished(30000));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        // After the normal exit user 1 is stored as signed out.
        EXPECT_EQ(testing::StoredUserStatus(dataDir, "1"), StatusSignedOut);
    }
}

}  // namespace
}  // namespace corvala
