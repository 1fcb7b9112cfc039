#include "app/companion_launcher.h"

#include "platform/executable_chooser.h"
#include "platform/window_finder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// Everything the launcher asked of the desktop and the student, in order.
using Steps = std::vector<std::string>;

// Stands in for the X server: the classes of the programs that run.
class RunningPrograms final : public WindowFinder {
public:
    // The log is held by reference, so the Steps vector must outlive this object; CompanionLaunch
    // ensures that through its member order.
    RunningPrograms(Steps& steps, std::set<QString> running) : steps_(steps), running_(std::move(running)) {}

    bool canListWindows() const override { return true; }
    bool showWindowOfClass(const QString& windowClass) override
    {
        steps_.push_back("look for " + windowClass.toStdString());
        // Only an exact class match counts as running; the "CorvalaNotes\r\n" case expects "look
        // for CorvalaNotes", so the launcher trims the class before asking.
        return running_.count(windowClass) != 0;
    }

private:
    Steps& steps_;
    std::set<QString> running_;
};

// Stands in for the file dialog: the student picks the scripted file, or cancels.
class ScriptedChooser final : public ExecutableChooser {
public:
    ScriptedChooser(Steps& steps, std::optional<QString> answer) : steps_(steps), answer_(std::move(answer)) {}

    std::optional<QString> chooseExecutable(const QString& programName) override
    {
        steps_.push_back("ask for " + programName.toStdString());
        // The same scripted answer comes back on every call, so repeated launches get the same
        // choice.
        return answer_;
    }

private:
    Steps& steps_;
    std::optional<QString> answer_;
};

class CompanionLaunch {
public:
    // Members are built in declaration order, and steps (declared above the private members)
    // exists before the fakes and lambdas bind to it; declaring it after them would bind
    // references to an unbuilt vector.
    CompanionLaunch(std::set<QString> running, std::optional<QString> choice)
        : windows_(steps, std::move(running)), chooser_(steps, std::move(choice)),
          launcher_(
              windows_, chooser_, [this](const QString& file) { steps.push_back("open " + file.toStdString()); },
              [this] { steps.push_back("minimise"); })
    {
    }

    // Steps are never cleared, so a second launch on the same object appends to the first one's
    // log.
    CompanionOutcome launch(const CompanionProgram& program) { return launcher_.launch(program); }

    Steps steps;

private:
    RunningPrograms windows_;
    ScriptedChooser chooser_;
    CompanionLauncher launcher_;
};

TEST(CompanionLauncher, RaisesOpensOrAsksAsTheCourseAndTheDesktopStand)
{
    const testing::TempFolder folder;
    const std::string program = folder.write("bin/notes.sh", "#!/bin/sh\n").string();
    fs::create_directories(folder / "lib");
    const QString installed = QString::fromStdString(program);
    const QString chosen = QStringLiteral("/opt/notes/notes");
    // The course's record as Windows authoring leaves it: backslashes, another letter case.
    const QString windowsStyle = QString::fromStdString(folder.path().string()) + "\\BIN\\Notes.sh";
    const QString missing = QString::fromStdString((folder / "bin/gone.sh").string());
    // A directory exists at this path but is not a program, so the launcher treats it like a
    // missing file and asks.
    const QString aFolder = QString::fromStdString((folder / "lib").string());

    const struct {
        const char* what;
        CompanionProgram program;
        std::set<QString> running;
        std::optional<QString> choice;
        CompanionOutcome outcome;
        Steps steps;
    } cases[] = {
        {"no window class", {"Notes", "", installed}, {"CorvalaNotes"}, chosen, CompanionOutcome::MinimisedOnly,
         {"minimise"}},
        {"a blank window class", {"Notes", " \r\n", installed}, {}, chosen, CompanionOutcome::MinimisedOnly,
         {"minimise"}},
        {"already running", {"Notes", "CorvalaNotes\r\n", installed}, {"CorvalaNotes"}, chosen,
         CompanionOutcome::RaisedRunning, {"look for CorvalaNotes", "minimise"}},
        {"installed", {"Notes", "CorvalaNotes", installed}, {"Other"}, chosen, CompanionOutcome::OpenedDefault,
         {"look for CorvalaNotes", "minimise", "open " + program}},
        {"installed, named the Windows way", {"Notes", "CorvalaNotes", windowsStyle}, {}, chosen,
         CompanionOutcome::OpenedDefault, {"look for CorvalaNotes", "minimise", "open " + program}},
        {"not installed, found by the student", {"Table Notes ", "CorvalaNotes", missing}, {}, chosen,
         CompanionOutcome::OpenedChosen,
         {"look for CorvalaNotes", "ask for Table Notes", "minimise", "open " + chosen.toStdString()}},
        {"no usual path", {"Notes", "CorvalaNotes", ""}, {}, chosen, CompanionOutcome::OpenedChosen,
         {"look for CorvalaNotes", "ask for Notes", "minimise", "open " + chosen.toStdString()}},
        {"a folder at the usual path", {"Notes", "CorvalaNotes", aFolder}, {}, std::nullopt,
         CompanionOutcome::Cancelled, {"look for CorvalaNotes", "ask for Notes"}},
        {"not installed, student cancels", {"Notes", "CorvalaNotes", missing}, {}, std::nullopt,
         CompanionOutcome::Cancelled, {"look for CorvalaNotes", "ask for Notes"}},
    };
    // A new CompanionLaunch per case gives each case an empty log and its own running set and
    // choice.
    for (const auto& c : cases) {
        CompanionLaunch launch(c.running, c.choice);
        EXPECT_EQ(launch.launch(c.program), c.outcome) << c.what;
        EXPECT_EQ(launch.steps, c.steps) << c.what;
    }
}

TEST(CompanionLauncher, AsksForAMissingProgramEveryTime)
{
    CompanionLaunch launch({}, QStringLiteral("/opt/notes/notes"));
    const CompanionProgram notes{"Notes", "CorvalaNotes", "/nonexistent/notes"};
    launch.launch(notes);
    launch.launch(notes);
    // The second launch asks again instead of reusing the first choice, so eight steps are
    // expected, four per launch.
    EXPECT_EQ(launch.steps, (Steps{"look for CorvalaNotes", "ask for Notes", "minimise", "open /opt/notes/notes",
                                   "look for CorvalaNotes", "ask for Notes", "minimise", "open /opt/notes/notes"}));
}

TEST(CompanionLauncher, ThePlayerCarriesOnUnlessItOnlySteppedAsideOrTheStudentCancelled)
{
    const std::pair<CompanionOutcome, bool> cases[] = {
        {CompanionOutcome::MinimisedOnly, false}, {CompanionOutcome::RaisedRunning, true},
        {CompanionOutcome::OpenedDefault, true},  {CompanionOutcome::OpenedChosen, true},
        {CompanionOutcome::Cancelled, false},
    };
    // Only RaisedRunning, OpenedDefault and OpenedChosen let the player carry on; MinimisedOnly
    // and Cancelled stop it.
    for (const auto& [outcome, continues] : cases)
        EXPECT_EQ(ContinuesAfterLaunch(outcome), continues) << static_cast<int>(outcome);
}

}  // namespace
}  // namespace corvala
