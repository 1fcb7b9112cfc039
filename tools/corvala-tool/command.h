#pragma once

#include <functional>
#include <span>
#include <string>

namespace corvala::tool {

// One sub-command of corvala-tool: its arguments after the command word; the process's exit code.
using CommandArguments = std::span<char* const>;

// Runs the command with a Qt application object of that kind: Qt's image plug-ins need one,
// drawing text needs a GUI one.
template <typename Application>
int RunWithApplication(const std::function<int()>& command)
{
    int argc = 1;
    char name[] = "corvala-tool";
    char* argv[] = {name, nullptr};
    Application application(argc, argv);
    return command();
}

// Runs a command that draws text or pictures into files: a GUI application that needs no screen
// (the offscreen platform unless the caller chose another), so the tool works without a display.
int RunDrawingCommand(const std::function<int()>& command);

int runDemoCommand(CommandArguments arguments);
int runDbCommand(CommandArguments arguments);
int runDqfCommand(CommandArguments arguments);
int runCourseCommand(CommandArguments arguments);
int runResultsCommand(CommandArguments arguments);
int runReportCommand(CommandArguments arguments);
int runUsersCommand(CommandArguments arguments);
int runAssignCommand(CommandArguments arguments);

}  // namespace corvala::tool
