/*
 * Tests the filter that keeps only folders and executable files, and the file dialog that uses it,
 * against a temporary folder of mixed files. ProgramFolder makes two files with execute
 * permission, two without and one sub-folder. The filter test loads that folder into a
 * QFileSystemModel, waits for it to load, and lists the rows the ExecutableFilter keeps under the
 * folder's mapped index. The dialog test runs chooseExecutable while a callback given to a
 * ModalWatcher receives the shown dialog. The callback then either selects the script or rejects,
 * and the test checks the result, the title and the dialog's proxy model.
 */
#include "platform/executable_chooser.h"

#include "modal_watcher.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>

#include <filesystem>
#include <set>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// A folder with a program, a script, a document, a read-only program and a sub-folder.
class ProgramFolder {
public:
    ProgramFolder()
    {
        // The two runnable files get owner rwx plus group read and execute. The others get owner
        // read and write only, so "tool.exe" being left out shows that the filter goes by
        // permission, not by extension.
        constexpr auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
        fs::permissions(folder_.write("notes", "\x7f" "ELF"), executable);
        fs::permissions(folder_.write("start-notes.sh", "#!/bin/sh\n"), executable);
        fs::permissions(folder_.write("notes.csv", "a,b\n"), fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(folder_.write("tool.exe", "MZ"), fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(folder_ / "bin");
    }

    QString path() const { return QString::fromStdString(folder_.path().string()); }
    QString file(const char* name) const { return QString::fromStdString((folder_ / name).string()); }

private:
    testing::TempFolder folder_;
};

TEST(ExecutableFilter, ListsFoldersAndExecutableFilesOnly)
{
    const ProgramFolder programs;
    QFileSystemModel files;
    // NoDotAndDotDot keeps "." and ".." out of the rows, so the listed set holds only real
    // entries.
    files.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex folder = files.setRootPath(programs.path());
    // QFileSystemModel fills its rows asynchronously. Without waiting for directoryLoaded the
    // folder could still show zero rows.
    ASSERT_TRUE(loaded.wait(5000));
    ExecutableFilter filter;
    filter.setSourceModel(&files);

    std::set<QString> listed;
    // The root index must be mapped through the filter, because the proxy's indexes and row
    // numbers differ from the source model's.
    const QModelIndex shown = filter.mapFromSource(folder);
    for (int row = 0; row < filter.rowCount(shown); ++row)
        listed.insert(filter.index(row, 0, shown).data().toString());
    EXPECT_EQ(listed, (std::set<QString>{"bin", "notes", "start-notes.sh"}));
}

TEST(ExecutableFileDialog, AsksForTheNamedProgramAndGivesTheChoice)
{
    const ProgramFolder programs;
    const struct {
        bool accept;
        std::optional<QString> chosen;
    } cases[] = {
        {true, programs.file("start-notes.sh")},
        {false, std::nullopt},
    };
    for (const auto& c : cases) {
        testing::ModalWatcher watcher;
        QString title;
        bool filtered = false;
        watcher.then([&](QDialog& shown) {
            auto& dialog = static_cast<QFileDialog&>(shown);
            title = dialog.windowTitle();
            filtered = qobject_cast<ExecutableFilter*>(dialog.proxyModel()) != nullptr;
            // The rejecting case returns only after reading the title and proxy, so both checks
            // run for accepted and rejected dialogs alike.
            if (!c.accept)
                return dialog.reject();
            dialog.setDirectory(programs.path());
            dialog.selectFile(programs.file("start-notes.sh"));
            shown.accept();
        });
        ExecutableFileDialog chooser;
        // An accepted dialog must give the selected script's full path, and a rejected one
        // std::nullopt.
        EXPECT_EQ(chooser.chooseExecutable(QStringLiteral("Table Notes")), c.chosen);
        EXPECT_EQ(title, QStringLiteral("Find executable for Table Notes"));
        EXPECT_TRUE(filtered);
    }
}

}  // namespace
}  // namespace corvala
