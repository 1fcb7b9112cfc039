// corvala-tool: the command line of a Corvala installation's authors and administrators.
#include "command.h"
#include "command_line.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace {

// One entry of the dispatch table: the word that selects the command, its lines of the usage text,
// and the function that is given the arguments following that word.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(corvala::tool::CommandArguments);
};

// The order here is the order of the usage listing, and main compares each name exactly, taking
// the first match; a continuation line of a usage string carries its own leading spaces so that it
// lines up under the first.
constexpr Command Commands[] = {
    {"demo", "demo DIR                      write a complete demo installation into DIR\n"
             "  demo --sources DIR            write the demo's course descriptions and skins into DIR",
     corvala::tool::runDemoCommand},
    {"db", "db info|dump TABLE [...]      show a table's layout or its records (db --help for details)\n"
           "  db migrate INSTALLDIR --to|--from CONNECTION\n"
           "                                move the students' data to a PostgreSQL server, or back",
     corvala::tool::runDbCommand},
    {"dqf", "dqf dump FILE                 print a simulation file (.dqf) as JSON\n"
            "  dqf build DESCRIPTION OUT     build a simulation file (.dqf) from a JSON description",
     corvala::tool::runDqfCommand},
    {"course", "course build DESCRIPTION INSTALLDIR  write a course from a JSON description into an installation\n"
               "  course check INSTALLDIR       name the course index entries the player leaves out",
     corvala::tool::runCourseCommand},
    {"results", "results export INSTALLDIR [--format csv|xapi] [--since YYYY-MM-DD] [--base-iri IRI]\n"
                "                                what the students did: test attempts and movie visits\n"
                "  results send INSTALLDIR --lrs URL [--user NAME[:PASSWORD]|--token TOKEN] [--since YYYY-MM-DD]\n"
                "                                send them as xAPI statements to a learning-record store "
                "(results --help for details)",
     corvala::tool::runResultsCommand},
    {"report", "report certificate|study-guide INSTALLDIR USERNAME COURSEID --pdf OUT.pdf\n"
               "  report student-log INSTALLDIR --pdf OUT.pdf\n"
               "                                a printed report as a PDF file",
     corvala::tool::runReportCommand},
    {"users", "users import FILE.csv INSTALLDIR\n"
              "                                add the students a CSV file lists (users --help for its columns)",
     corvala::tool::runUsersCommand},
    {"assign", "assign USER|--all COURSE|--all INSTALLDIR\n"
               "                                assign courses and their tests to students ahead of their first sign-in",
     corvala::tool::runAssignCommand},
};

// The tool's command line, as its manual page gives it.
void printUsage(std::FILE* stream)
{
    // Help asked for goes to stdout and ends with 0, while usage() prints the same text to stderr
    // for a misused command line.
    std::fprintf(stream, "usage: corvala-tool COMMAND [ARGUMENTS]\n"
                         "       corvala-tool --help\n"
                         "       corvala-tool --version\n\ncommands:\n");
    // Only the first line of each usage string gets the two spaces here; its later lines already
    // begin with theirs.
    for (const Command& command : Commands)
        std::fprintf(stream, "  %s\n", command.usage);
    std::fprintf(stream, "\nEvery command takes --help (its own help) and --version; \"--\" ends its options.\n");
}

// Exit status 2 marks a misused command line, apart from the 1 a command such as report returns
// when its work fails.
int usage()
{
    printUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // With no command word at all, the usage goes to stderr.
    if (argc < 2)
        return usage();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        printUsage(stdout);
        return 0;
    }
    if (first == "--version") {
        corvala::tool::PrintVersion();
        return 0;
    }
    // Any other word starting with a dash is refused before the command lookup, so an option is
    // never matched against a command name.
    if (first.starts_with('-')) {
        std::fprintf(stderr, "corvala-tool: unknown option '%s'\n", argv[1]);
        return usage();
    }
    // The command gets the words after its own name: for "corvala-tool report student-log DIR
    // --pdf x.pdf" argc is 6, so the span holds 4 words starting at "student-log"; argc is at
    // least 2 here, so the size never goes negative.
    for (const Command& command : Commands)
        if (first == command.name)
            return command.run(std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)));
    // A word that is neither an option nor a listed command.
    std::fprintf(stderr, "corvala-tool: unknown command '%s'\n", argv[1]);
    return usage();
}
