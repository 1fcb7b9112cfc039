#pragma once

// The command line of corvala-tool's commands, read the way GNU programs read theirs: options may
// stand before, between or after the operands, a long option's value follows it as the next
// argument or after "=", every command answers "--help" and "--version", and an argument that
// starts with "-" is an option, never an operand (a file, a folder, a name), unless it follows "--".

#include "command.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvala::tool {

// An option of a command as its help lists it: its name with its dashes ("--format"), what its
// value is ("csv|json"; empty for an option without one) and what it does.
struct OptionSpec {
    std::string_view name;
    std::string_view value;
    std::string_view description;

    bool takesValue() const { return !value.empty(); }
};

// How a command is called: its word after "corvala-tool", its usage lines, what its help tells
// beyond them (what it does with its operands), and its options beside --help and --version.
struct CommandSyntax {
    std::string_view name;
    std::string_view usage;
    std::string_view details;
    std::span<const OptionSpec> options;
};

// A command line as read: the operands in order and the options given with their values (empty
// for an option without one); of an option given twice the last value counts.
struct CommandLine {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> options;

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    // The option's value; nothing when it was not given.
    std::optional<std::string> value(std::string_view option) const;
};

struct HelpRequested {};
struct VersionRequested {};
struct CommandLineRefused {
    std::string reason;
};

// What reading a command line came to. The first of --help, --version and a refused option
// decides; "--" ends the options, every argument after it is an operand.
using CommandLineReading = std::variant<CommandLine, HelpRequested, VersionRequested, CommandLineRefused>;

CommandLineReading ReadCommandLine(CommandArguments arguments, std::span<const OptionSpec> options);

// Runs the command on what its command line gives. --help prints the command's help and --version
// the tool's version on stdout, status 0; an unknown option, or an option lacking its value, is
// refused as RefuseCommandLine refuses it.
int RunCommandLine(const CommandSyntax& syntax, CommandArguments arguments,
                   const std::function<int(const CommandLine&)>& run);

// A command line the command does not understand: "corvala-tool NAME: REASON" and the usage on
// stderr; the exit status 2.
int RefuseCommandLine(const CommandSyntax& syntax, std::string_view reason);

// Why the command line does not hold exactly that many operands ("missing operand", "extra operand
// 'X'"); nothing when it does.
std::optional<std::string> OperandCountProblem(const CommandLine& line, std::size_t count);

// Why the first operand is none of the command's actions ("missing operand", "unknown action 'X'");
// nothing when it is one of them.
std::optional<std::string> ActionProblem(const CommandLine& line, std::initializer_list<std::string_view> actions);

// "corvala-tool VERSION" on stdout.
void PrintVersion();

}  // namespace corvala::tool
