/*
 * Checks that OpenWithDesktop starts executable files itself, passes non-executable files on to
 * the desktop's handler for files, and refuses an executable that cannot run. A FileHandler, made
 * anew for each case, records what reaches the handler. Each started case runs a script that
 * writes its working folder into a file, and Appears polls for that file for up to ten seconds.
 * One case's file name holds a shell command substitution, and no "injected" file may appear
 * anywhere.
 */
#include "platform/desktop_open.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

#include <filesystem>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop's handlers of files: records what it was given.
class FileHandler : public QObject {
    Q_OBJECT
public:
    // Registers this object's open slot for the "file" scheme, so file URLs opened through
    // QDesktopServices reach it instead of the desktop. The destructor removes it, so no handler
    // outlives its case.
    FileHandler() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileHandler() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QStringList opened;

public slots:
    // Keeps the local path, not the URL, so the list compares directly with the test's file path.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Waits a while for a file that a started program writes.
bool Appears(const fs::path& file)
{
    // Polls every 20 ms until 10000 ms have passed. The started program runs on its own, so its
    // output may come after OpenWithDesktop has returned.
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20))
        if (fs::exists(file))
            return true;
    return false;
}

TEST(OpenWithDesktop, StartsExecutablesWithoutAShellAndHandsOtherFilesOn)
{
    const testing::TempFolder folder;
    const fs::path started = folder / "started";
    const fs::path injected = folder / "injected";
    // The script writes the folder it runs in; a shell reading its name would make "injected".
    const std::string script = "#!/bin/sh\npwd > '" + started.string() + "'\n";
    const struct {
        std::string name;
        std::string content;
        bool executable;
        DesktopOpening opening;
    } cases[] = {
        {"notes.sh", script, true, DesktopOpening::Started},
        {"notes $(touch injected);.sh", script, true, DesktopOpening::Started},
        {"notes.txt", "some notes\n", false, DesktopOpening::HandedOn},
        {"script-without-permission.sh", script, false, DesktopOpening::HandedOn},
        {"not-a-program", "\x01\x02 garbage", true, DesktopOpening::Refused},
    };
    for (const auto& c : cases) {
        // Clears the previous case's output so that Appears cannot be satisfied by an earlier run.
        fs::remove(started);
        const fs::path file = folder.write("programs/" + c.name, c.content);
        if (c.executable)
            fs::permissions(file, fs::perms::owner_all);
        const FileHandler desktop;
        EXPECT_EQ(OpenWithDesktop(QString::fromStdString(file.string())), c.opening) << c.name;
        if (c.opening == DesktopOpening::Started) {
            ASSERT_TRUE(Appears(started)) << c.name;
            // The script runs in the folder that holds it: for a temporary folder F, "started"
            // must read "F/programs\n".
            EXPECT_EQ(testing::readFile(started), (folder / "programs").string() + "\n") << c.name;
        }
        // Only handed-on files may reach the handler. Started and refused files must leave its
        // list empty.
        const QStringList handedOn = c.opening == DesktopOpening::HandedOn
                                         ? QStringList{QString::fromStdString(file.string())}
                                         : QStringList{};
        EXPECT_EQ(desktop.opened, handedOn) << c.name;
    }
    // Both folders are checked, because a shell running the name's touch could run it in either
    // working folder.
    EXPECT_FALSE(fs::exists(injected));
    EXPECT_FALSE(fs::exists(folder / "programs" / "injected"));
}

}  // namespace
}  // namespace corvala

#include "desktop_open_test.moc"
