/*
 * Reads a sub-command's arguments into operands and option values against that command's
 * OptionSpec list, with --help and --version added for every command. RunCommandLine reads once.
 * On help or version it prints and returns 0, and on a refused line it prints the reason with the
 * usage and returns 2. Otherwise it hands the CommandLine to the command. OperandCountProblem and
 * ActionProblem give reasons that callers pass on to RefuseCommandLine.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>

namespace corvala::tool {

namespace {

constexpr OptionSpec CommonOptions[] = {
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the version and exit"},
};

// Where the descriptions of the help's option lines begin.
constexpr std::size_t DescriptionColumn = 24;

bool LooksLikeOption(std::string_view argument)
{
    // A lone "-" counts as an option, so before "--" it is refused as unknown.
    return !argument.empty() && argument.front() == '-';
}

const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view name)
{
    const auto found =
        std::find_if(options.begin(), options.end(), [&](const OptionSpec& option) { return option.name == name; });
    return found != options.end() ? &*found : nullptr;
}

void PrintOptionLine(const OptionSpec& option)
{
    std::string line = "  " + std::string(option.name);
    if (option.takesValue())
        line += " " + std::string(option.value);
    // Pads the name part to column 24, e.g. "  --all" (7 characters) gets 17 spaces; a name part
    // of 23 characters or more gets just two spaces.
    line.append(line.size() + 2 > DescriptionColumn ? 2 : DescriptionColumn - line.size(), ' ');
    std::printf("%s%.*s\n", line.c_str(), static_cast<int>(option.description.size()), option.description.data());
}

void PrintHelp(const CommandSyntax& syntax)
{
    std::printf("%.*s\n%.*s\noptions:\n", static_cast<int>(syntax.usage.size()), syntax.usage.data(),
                static_cast<int>(syntax.details.size()), syntax.details.data());
    for (const OptionSpec& option : syntax.options)
        PrintOptionLine(option);
    for (const OptionSpec& option : CommonOptions)
        PrintOptionLine(option);
}

}  // namespace

std::optional<std::string> CommandLine::value(std::string_view option) const
{
    const auto found = options.find(option);
    if (found == options.end())
        return std::nullopt;
    // An option given without a value maps to an empty string, distinct from nullopt for an absent
    // option.
    return found->second;
}

CommandLineReading ReadCommandLine(CommandArguments arguments, std::span<const OptionSpec> options)
{
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !LooksLikeOption(argument)) {
            line.operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help or version wins over any argument after it, which is then never checked.
        if (argument == "--help")
            return HelpRequested{};
        if (argument == "--version")
            return VersionRequested{};
        // Only long options split at '=', so "-x=1" is looked up whole and refused unless listed
        // that way.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
        const std::string_view name = argument.substr(0, equals);
        const OptionSpec* const option = FindOption(options, name);
        if (!option)
            return CommandLineRefused{"unknown option '" + std::string(argument) + "'"};
        if (!option->takesValue()) {
            if (equals != std::string_view::npos)
                return CommandLineRefused{"option '" + std::string(name) + "' takes no value"};
            // insert_or_assign lets a repeated option's last occurrence win.
            line.options.insert_or_assign(std::string(name), std::string());
            continue;
        }
        // A value never starts with a dash when it stands on its own: "--pdf --help" names no file.
        if (equals != std::string_view::npos)
            line.options.insert_or_assign(std::string(name), std::string(argument.substr(equals + 1)));
        else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1]))
            line.options.insert_or_assign(std::string(name), std::string(arguments[++i]));
        else
            return CommandLineRefused{"option '" + std::string(name) + "' needs a value (" +
                                      std::string(option->value) + ")"};
    }
    return line;
}

int RunCommandLine(const CommandSyntax& syntax, CommandArguments arguments,
                   const std::function<int(const CommandLine&)>& run)
{
    const CommandLineReading reading = ReadCommandLine(arguments, syntax.options);
    if (std::holds_alternative<HelpRequested>(reading)) {
        PrintHelp(syntax);
        return 0;
    }
    if (std::holds_alternative<VersionRequested>(reading)) {
        PrintVersion();
        return 0;
    }
    if (const auto* refused = std::get_if<CommandLineRefused>(&reading))
        return RefuseCommandLine(syntax, refused->reason);
    return run(std::get<CommandLine>(reading));
}

int RefuseCommandLine(const CommandSyntax& syntax, std::string_view reason)
{
    std::fprintf(stderr, "corvala-tool %.*s: %.*s\n%.*s", static_cast<int>(syntax.name.size()), syntax.name.data(),
                 static_cast<int>(reason.size()), reason.data(), static_cast<int>(syntax.usage.size()),
                 syntax.usage.data());
    // Usage errors exit with 2, apart from the 1 that commands such as assign return when their
    // work fails.
    return 2;
}

std::optional<std::string> OperandCountProblem(const CommandLine& line, std::size_t count)
{
    if (line.operands.size() < count)
        return "missing operand";
    // Names only the first operand beyond the expected count.
    if (line.operands.size() > count)
        return "extra operand '" + line.operands[count] + "'";
    return std::nullopt;
}

std::optional<std::string> ActionProblem(const CommandLine& line, std::initializer_list<std::string_view> actions)
{
    if (line.operands.empty())
        return "missing operand";
    // The action is the first operand and must match one of the given words exactly.
    if (std::find(actions.begin(), actions.end(), line.operands.front()) == actions.end())
        return "unknown action '" + line.operands.front() + "'";
    return std::nullopt;
}

void PrintVersion()
{
    std::printf("corvala-tool %s\n", CORVALA_VERSION);
}

}  // namespace corvala::tool
