#pragma once

#include <QString>

#include <functional>

namespace corvala {

class ExecutableChooser;
class WindowFinder;

// The program a course works with beside its movies, as the course record names it.
struct CompanionProgram {
    QString name;         // shown to the student
    QString windowClass;  // the class of its main window, by which a running copy is found
    QString path;         // where it usually is installed
};

// What a launch did.
enum class CompanionOutcome {
    MinimisedOnly,  // the course names no window class: the player only stepped aside
    RaisedRunning,  // a running copy was brought up; nothing was started
    OpenedDefault,  // the program at its usual path was opened
    OpenedChosen,   // the student found the program, and it was opened
    Cancelled,      // the student gave up looking for it: nothing changed
};

// Whether the player carries on after the launch (resumes a paused movie): not when it only
// stepped aside or the student cancelled.
bool ContinuesAfterLaunch(CompanionOutcome outcome);

// Brings up a course's companion program: a running copy is raised rather than started again;
// otherwise the program at its usual path is opened, and when it is not there the student is
// asked where it is, every time. The player is minimised whenever the program comes up.
class CompanionLauncher {
public:
    using Opener = std::function<void(const QString& file)>;
    using Minimiser = std::function<void()>;

    CompanionLauncher(WindowFinder& windows, ExecutableChooser& chooser, Opener open, Minimiser minimise);

    CompanionOutcome launch(const CompanionProgram& program);

private:
    void openMinimised(const QString& file) const;

    WindowFinder& windows_;
    ExecutableChooser& chooser_;
    Opener open_;
    Minimiser minimise_;
};

}  // namespace corvala
