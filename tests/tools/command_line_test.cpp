// corvala-tool's command lines as a person types them, run in a folder of their own: help and
// version on stdout, refusals on stderr, and nothing written where an option was meant.
#include "temp_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::TempFolder;
namespace fs = std::filesystem;

// Defaults stand for a run that timed out or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One command line and what it must give: the exit status, the start of stdout and a part of
// stderr (each stream empty when its text is).
struct Case {
    // Passed to the tool exactly as listed, after the program name.
    std::vector<const char*> arguments;
    // 0 for help or version, 2 for a refused command line, 1 for a command that ran but failed.
    int status;
    // Compared as a prefix, so only the first line of a help text needs to be given.
    std::string out;
    // Looked for anywhere in stderr, so a message can be matched without its file-name prefix.
    std::string err;
};

// Built by literal concatenation with the CORVALA_VERSION macro, so it must match the tool's
// version line exactly, including the newline.
const std::string Version = "corvala-tool " CORVALA_VERSION "\n";

class ToolCommandLine : public ::testing::Test {
protected:
    ToolRun run(const std::vector<const char*>& arguments) const
    {
        QStringList list;
        for (const char* argument : arguments)
            list << QString::fromUtf8(argument);
        QProcess tool;
        tool.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        // The binary's path comes from CORVALA_TEST_BINARY_DIR, so the test only runs where the
        // build has placed the tool.
        tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"), list);
        ToolRun result;
        // On timeout the process is killed and waited for so it is reaped. The result keeps exit
        // code -1 and empty output, which fails any case.
        if (!tool.waitForFinished(60000)) {
            tool.kill();
            tool.waitForFinished();
            return result;
        }
        // A crash counts as -1, so it can never match an expected status of 0, 1 or 2.
        result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        result.out = tool.readAllStandardOutput().toStdString();
        result.err = tool.readAllStandardError().toStdString();
        return result;
    }

    void expectAll(const std::vector<Case>& cases) const
    {
        for (const Case& c : cases) {
            // The trace shows the command as typed, so a failure identifies its case.
            std::string line = "corvala-tool";
            for (const char* argument : c.arguments)
                line += std::string(" ") + argument;
            SCOPED_TRACE(line);
            const ToolRun result = run(c.arguments);
            EXPECT_EQ(result.exitCode, c.status) << result.err;
            if (c.out.empty()) {
                EXPECT_EQ(result.out, "");
            } else {
                EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
            }
            if (c.err.empty()) {
                EXPECT_EQ(result.err, "");
            } else {
                EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
            }
            // Every refusal with status 2 must also print the usage line along with its own
            // message.
            if (c.status == 2) {
                EXPECT_NE(result.err.find("usage: corvala-tool"), std::string::npos) << result.err;
            }
            // No folder or file named like an option, nor any other.
            for (const auto& entry : fs::directory_iterator(folder.path()))
                ADD_FAILURE() << "left behind: " << entry.path().filename();
            // Emptying the folder after each case keeps one case's leftovers from being reported
            // against the next.
            fs::remove_all(folder.path());
            fs::create_directory(folder.path());
        }
    }

    // Used as the working directory of every run, so any file the tool creates lands here and is
    // caught by the check in expectAll.
    TempFolder folder;
};

// --help or --version anywhere on the line wins, even after operands or other options. A
// subcommand's help starts with that command's usage, such as the db info line.
TEST_F(ToolCommandLine, HelpAndVersionOfEveryCommandGoToStdout)
{
    expectAll({
        {{"--help"}, 0, "usage: corvala-tool COMMAND", ""},
        {{"demo", "--help"}, 0, "usage: corvala-tool demo DIR", ""},
        {{"demo", "--sources", "--help"}, 0, "usage: corvala-tool demo DIR", ""},
        {{"db", "--help"}, 0, "usage: corvala-tool db info", ""},
        {{"db", "dump", "--help"}, 0, "usage: corvala-tool db info", ""},
        {{"dqf", "build", "--help"}, 0, "usage: corvala-tool dqf dump", ""},
        {{"course", "build", "course.json", "--help"}, 0, "usage: corvala-tool course build", ""},
        {{"results", "export", "--help"}, 0, "usage: corvala-tool results export", ""},
        {{"report", "student-log", "--help"}, 0, "usage: corvala-tool report certificate", ""},
        {{"--version"}, 0, Version, ""},
        {{"demo", "--version"}, 0, Version, ""},
        {{"db", "info", "--version"}, 0, Version, ""},
        {{"dqf", "--version"}, 0, Version, ""},
        {{"course", "--version"}, 0, Version, ""},
        {{"results", "export", "--version"}, 0, Version, ""},
        {{"report", "--version"}, 0, Version, ""},
    });
}

// Each case exits with 2, prints nothing on stdout, and names the first argument that broke the
// rules.
TEST_F(ToolCommandLine, UnknownOptionsAndMisplacedOperandsAreRefused)
{
    expectAll({
        {{"--bogus"}, 2, "", "unknown option '--bogus'"},
        {{"demo", "--hlep"}, 2, "", "unknown option '--hlep'"},
        {{"demo", "-x"}, 2, "", "unknown option '-x'"},
        {{"demo", "-"}, 2, "", "unknown option '-'"},
        {{"demo", "--sources", "-out"}, 2, "", "unknown option '-out'"},
        {{"demo", "--sources=out"}, 2, "", "option '--sources' takes no value"},
        {{"demo"}, 2, "", "missing operand"},
        {{"demo", "one", "two"}, 2, "", "extra operand 'two'"},
        {{"db", "dump", "table", "--format", "--deleted"}, 2, "", "option '--format' needs a value"},
        {{"db", "dump", "--format=xml", "table"}, 2, "", "--format takes csv or json, not 'xml'"},
        {{"db", "info", "table", "--deleted"}, 2, "", "info takes no options"},
        {{"db", "dump", "table", "--to", "dbname=corvala"}, 2, "", "--to and --from are options of migrate"},
        {{"db", "migrate", "installation"}, 2, "", "migrate takes either --to CONNECTION or --from CONNECTION"},
        {{"db", "migrate", "installation", "--to", "a", "--from", "b"}, 2, "", "migrate takes either --to"},
        {{"db", "migrate", "installation", "--to", "a", "--deleted"}, 2, "", "--deleted are options of dump"},
        {{"dqf", "dump", "-x.dqf"}, 2, "", "unknown option '-x.dqf'"},
        {{"course", "build", "course.json", "-dir"}, 2, "", "unknown option '-dir'"},
        {{"results", "export", "installation", "--format", "json"}, 2, "", "--format takes csv or xapi, not 'json'"},
        {{"report", "student-log", "installation", "--pdf", "-out.pdf"}, 2, "", "option '--pdf' needs a value"},
        {{"report", "student-log", "installation"}, 2, "", "--pdf OUT.pdf is missing"},
        {{"report", "transcript", "installation", "--pdf", "out.pdf"}, 2, "", "unknown action 'transcript'"},
    });
}

// Status 1, not 2: the arguments pass parsing as operands, and the failure comes from the command
// itself.
TEST_F(ToolCommandLine, AfterDoubleDashEveryArgumentIsAnOperand)
{
    // Each names a file or folder that is not there, which the command then says.
    expectAll({
        {{"dqf", "dump", "--", "-old.dqf"}, 1, "", "-old.dqf: cannot open"},
        {{"db", "info", "--", "--help"}, 1, "", "--help.dbf does not exist"},
        {{"course", "build", "--", "-course.json", "installation"}, 1, "", "-course.json: cannot read"},
        {{"results", "export", "--", "-installation"}, 1, "", "-installation holds no installation"},
        {{"db", "migrate", "--to", "dbname=corvala", "--", "-installation"}, 1, "", "-installation holds no"},
    });
}

}  // namespace
}  // namespace corvala
