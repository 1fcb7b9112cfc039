/*
 * Works out where the player starts when it was not started in an installation.
 * RememberedInstallationFolder accepts the folder stored in the settings only while it is
 * startable. FirstStartExplanation builds the window's text from the same examinations.
 * FirstStartChoices asks through its Services, writes the demo when asked, and passes every
 * candidate through take, which examines it again, normalises it and stores it in memory. Services
 * holds references, so the prompts, writer, dialogs and memory must outlive the choices object.
 */
#include "first_start.h"

#include "platform/dialogs.h"
#include "remembered_installation.h"

#include <QCoreApplication>
#include <QStringList>

namespace corvala {

namespace fs = std::filesystem;

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString text(const fs::path& folder)
{
    return QString::fromStdString(folder.string());
}

bool EmptyOrMissing(const fs::path& folder)
{
    std::error_code error;
    // An error while checking existence counts as missing.
    if (!fs::exists(folder, error))
        return true;
    return fs::is_directory(folder, error) && fs::directory_iterator(folder, error) == fs::directory_iterator();
}

// Why the remembered folder is no installation now.
QString RememberedFolderProblem(const InstallationSearch& search, const fs::path& remembered)
{
    std::error_code error;
    if (!fs::is_directory(remembered, error))
        return QCoreApplication::translate("FirstStart", "it is gone");
    // A folder that is there is described by the parts it lacks.
    return text(MissingInstallationParts(ExamineInstallation(search.in(remembered))));
}

}  // namespace

std::optional<fs::path> RememberedInstallationFolder(const RememberedInstallation& memory, const InstallationSearch& search)
{
    const fs::path remembered = memory.folder();
    // An empty path means nothing was stored. A stored folder that is no longer startable is
    // treated as none too.
    if (remembered.empty() || !ExamineInstallation(search.in(remembered)).startable())
        return std::nullopt;
    return remembered;
}

QString FirstStartExplanation(const InstallationSearch& search, const fs::path& remembered)
{
    const InstallationFindings findings = ExamineInstallation(search);
    QStringList lines;
    lines << QCoreApplication::translate("FirstStart", "The player was started in a folder that is not an installation.")
          << QString()
          << QCoreApplication::translate("FirstStart", "Folder: %1").arg(text(search.folder))
          << (findings.identityFound ? QCoreApplication::translate("FirstStart", "install.ini (or app.ini): found there")
                                     : QCoreApplication::translate("FirstStart", "install.ini (or app.ini): not found there"))
          << QCoreApplication::translate("FirstStart", "Registry file looked for at %1: %2")
                 .arg(text(findings.registrySearch),
                      findings.registryFound ? QCoreApplication::translate("FirstStart", "found %1").arg(text(findings.registry))
                                             : QCoreApplication::translate("FirstStart", "none found"));
    // The remembered-folder line appears only when one is stored, with the reason from
    // RememberedFolderProblem.
    if (!remembered.empty())
        lines << QCoreApplication::translate("FirstStart", "Installation folder remembered in the settings: %1, but %2")
                     .arg(text(remembered), RememberedFolderProblem(search, remembered));
    lines << QString()
          << QCoreApplication::translate("FirstStart",
                                         "Choose the folder of an installation, or create the demo installation to try "
                                         "the player. The folder is remembered: from then on the player starts in it, "
                                         "from the desktop menu too.");
    // The empty entries become blank lines between the paragraphs.
    return lines.join(QLatin1Char('\n'));
}

std::optional<fs::path> FirstStartChoices::chooseInstallationFolder()
{
    // The picker opens at the folder the player was started in.
    const std::optional<fs::path> folder = services_.prompts.chooseInstallationFolder(search_.folder);
    if (!folder)
        return std::nullopt;
    return take(*folder);
}

std::optional<fs::path> FirstStartChoices::createDemoInstallation()
{
    const std::optional<fs::path> folder = services_.prompts.confirmDemoFolder(demoFolder_);
    if (!folder)
        return std::nullopt;
    // An installation there keeps its records: the person may start in it as it is.
    if (ExamineInstallation(search_.in(*folder)).startable()) {
        if (!services_.dialogs.confirmYesNo(
                QCoreApplication::translate("FirstStart", "%1 holds an installation already. Start in it as it is?")
                    .arg(text(*folder))))
            return std::nullopt;
        return take(*folder);
    }
    // Writing into a non-empty folder needs a Yes. An empty or missing one is written without
    // asking.
    if (!EmptyOrMissing(*folder) &&
        !services_.dialogs.confirmYesNo(QCoreApplication::translate("FirstStart",
                                                                    "The folder %1 is not empty. Write the demo "
                                                                    "installation into it, replacing files of the "
                                                                    "same names?")
                                            .arg(text(*folder))))
        return std::nullopt;
    // A failed write is shown with its reason, and nothing is remembered.
    if (const QString problem = services_.demo.write(*folder); !problem.isEmpty()) {
        services_.dialogs.showError(
            QCoreApplication::translate("FirstStart", "The demo installation could not be written to %1: %2")
                .arg(text(*folder), problem),
            false);
        return std::nullopt;
    }
    // The written folder still goes through take, which must find it startable.
    return take(*folder);
}

std::optional<fs::path> FirstStartChoices::take(const fs::path& chosen)
{
    std::error_code error;
    fs::path folder = fs::absolute(chosen, error).lexically_normal();
    // A trailing separator survives normalising as an empty filename: "/srv/demo/" becomes
    // "/srv/demo", while "/" stays the root.
    if (folder.filename().empty() && folder.has_parent_path() && folder != folder.root_path())
        folder = folder.parent_path();
    const InstallationFindings findings = ExamineInstallation(search_.in(folder));
    // A folder that is not startable is refused with its missing parts, and nothing is remembered.
    if (!findings.startable()) {
        services_.dialogs.showError(QCoreApplication::translate("FirstStart", "%1 is not an installation: %2.")
                                        .arg(text(folder), text(MissingInstallationParts(findings))),
                                    false);
        return std::nullopt;
    }
    // A failure to store the folder does not refuse it. The person is told which settings file
    // failed, and the folder is still returned.
    if (!services_.memory.remember(folder))
        services_.dialogs.showMessage(QCoreApplication::translate("FirstStart",
                                                                  "The installation folder could not be remembered "
                                                                  "in %1: the player asks again when it is next "
                                                                  "started outside an installation.")
                                          .arg(services_.memory.settingsFile()));
    return folder;
}

}  // namespace corvala
