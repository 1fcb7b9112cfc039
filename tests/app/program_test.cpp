// The player and the tool run as the programs a user starts.
#include "demo_installation.h"
#include "platform/ini_file.h"
#include "temp_folder.h"

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include <sys/types.h>

namespace corvala {
namespace {

const QString Player = QStringLiteral(CORVALA_TEST_BINARY_DIR "/src/app/corvala");
const QString Tool = QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool");

struct DemoInstallation {
    testing::TempFolder folder;
    testing::TempFolder runtime;

    DemoInstallation()
    {
        QProcess tool;
        tool.start(Tool, {QStringLiteral("demo"), QString::fromStdString(folder.path().string())});
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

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

TEST(Program, VersionIsPrinted)
{
    QProcess player;
    player.start(Player, {QStringLiteral("--version")});
    ASSERT_TRUE(player.waitForFinished(10000));
    EXPECT_EQ(player.exitCode(), 0);
    EXPECT_TRUE(player.readAllStandardOutput().startsWith("corvala "));
}

}  // namespace
}  // namespace corvala
