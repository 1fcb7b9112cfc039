#pragma once

#include <span>
#include <string>

namespace corvala::tool {

// One sub-command of corvala-tool: its arguments after the command word; the process's exit code.
using CommandArguments = std::span<char* const>;

int runDemoCommand(CommandArguments arguments);
int runDbCommand(CommandArguments arguments);
int runDqfCommand(CommandArguments arguments);
int runCourseCommand(CommandArguments arguments);

}  // namespace corvala::tool
