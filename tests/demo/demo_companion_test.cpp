/*
 * Opens course 2 of the demo installation's data and checks the program and window class it names.
 * It then starts that program on a private X server and polls the window finder until a window of
 * that class appears, skipping the X part when no such server can be provided.
 */
#include "platform/window_finder.h"
#include "store/engine_context.h"
#include "store/t_courses.h"
#include "test_x_server.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <filesystem>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// The networking course names the demo's companion program, and that program, started as the
// player starts it, shows a window the player finds by the course's window class.
TEST(DemoCompanion, TheDatabaseCourseProgramRunsAndIsFoundByItsWindowClass)
{
    const fs::path demo = CORVALA_TEST_DEMO_DIR;
    EngineContext context;
    TCourses courses(context, (demo / "data").string() + "/");
    // Every getter below reads the course this call selects, so the test stops here if id 2 is
    // absent.
    ASSERT_TRUE(courses.GoToCourseId("2"));
    const QString program = QString::fromStdString(courses.GetIntDefPath());
    const QString windowClass = QString::fromStdString(courses.GetIntClsName());
    EXPECT_EQ(courses.GetIntName(), "Address Notes");
    EXPECT_EQ(program.toStdString(), (demo / "programs" / "address-notes.sh").string());
    ASSERT_TRUE(QFileInfo(program).isExecutable());

    if (!testing::TestXServer::available())
        GTEST_SKIP() << "Xvfb is not installed (scripts/bootstrap.sh installs it)";
    testing::TestXServer server;
    const QString problem = server.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const std::unique_ptr<WindowFinder> finder = MakeWindowFinder(server.display());
    // No window of the class may exist before the program starts, so a later find can only come
    // from the launched program.
    EXPECT_FALSE(finder->showWindowOfClass(windowClass));

    QProcess notes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child keeps the test's environment but draws on the private display, and its Qt toolkit
    // is forced onto X so the finder can see its window.
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    notes.setProcessEnvironment(environment);
    notes.start(program, {});
    ASSERT_TRUE(notes.waitForStarted(10000));
    bool found = false;
    // Looks for the window about every 50 ms for at most 20 seconds and stops once it is found.
    for (const QDeadlineTimer deadline(20000); !found && !deadline.hasExpired(); QThread::msleep(50))
        found = finder->showWindowOfClass(windowClass);
    EXPECT_TRUE(found);
    // The program must still be running when its window is found; it is then killed and waited for
    // so it does not outlive the test.
    EXPECT_EQ(notes.state(), QProcess::Running);
    notes.kill();
    notes.waitForFinished(5000);
}

}  // namespace
}  // namespace corvala
