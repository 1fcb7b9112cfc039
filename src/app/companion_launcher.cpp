#include "companion_launcher.h"

#include "platform/executable_chooser.h"
#include "platform/paths.h"
#include "platform/window_finder.h"

#include <QFileInfo>

namespace corvala {

namespace {

// The usual path as the course names it, Windows separators and letter case aside; empty when
// no file is there.
QString ExistingFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo file(QString::fromStdString(paths::resolve(path.toStdString()).string()));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

}  // namespace

bool ContinuesAfterLaunch(CompanionOutcome outcome)
{
    return outcome != CompanionOutcome::MinimisedOnly && outcome != CompanionOutcome::Cancelled;
}

CompanionLauncher::CompanionLauncher(WindowFinder& windows, ExecutableChooser& chooser, Opener open,
                                     Minimiser minimise)
    : windows_(windows), chooser_(chooser), open_(std::move(open)), minimise_(std::move(minimise))
{
}

CompanionOutcome CompanionLauncher::launch(const CompanionProgram& program)
{
    // The course record keeps its texts as typed, trailing blanks and line ends included.
    const QString windowClass = program.windowClass.trimmed();
    if (windowClass.isEmpty()) {
        minimise_();
        return CompanionOutcome::MinimisedOnly;
    }
    if (windows_.showWindowOfClass(windowClass)) {
        minimise_();
        return CompanionOutcome::RaisedRunning;
    }
    if (const QString usual = ExistingFile(program.path.trimmed()); !usual.isEmpty()) {
        openMinimised(usual);
        return CompanionOutcome::OpenedDefault;
    }
    const std::optional<QString> chosen = chooser_.chooseExecutable(program.name.trimmed());
    if (!chosen)
        return CompanionOutcome::Cancelled;
    openMinimised(*chosen);
    return CompanionOutcome::OpenedChosen;
}

void CompanionLauncher::openMinimised(const QString& file) const
{
    minimise_();
    open_(file);
}

}  // namespace corvala
