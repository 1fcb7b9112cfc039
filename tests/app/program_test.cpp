// The player and the tool run as the programs a user starts.
#include "temp_folder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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
