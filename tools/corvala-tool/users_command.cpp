// corvala-tool users: enrolling a class of students at once, from the list a centre keeps.
#include "command.h"
#include "command_line.h"
#include "course/course_installation.h"
#include "enrolment/enrolment_store.h"
#include "enrolment/user_import.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace corvala::tool {

namespace {

// Usage and help text for the users command; import is its only action.
constexpr CommandSyntax UsersSyntax{
    "users",
    "usage: corvala-tool users import FILE.csv INSTALLDIR\n",
    "import adds the students a CSV file lists to the installation, as the add-user form adds one.\n"
    "Its first line names the columns, in any order: user name, first name, last name and password,\n"
    "and optionally e-mail and company (\"User Name\", \"username\" and \"user_name\" alike). The text\n"
    "is UTF-8; a field in double quotes may hold commas, line breaks and doubled quotes. Every line\n"
    "is checked first: a line with a field missing, a text its field cannot hold, or a user name the\n"
    "installation or the file has already is named with its reason, and then no user is added.\n",
    {}};

// Prints the message under the command's prefix on stderr and gives exit status 1.
int fail(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool users import: %s\n", message.c_str());
    return 1;
}

std::optional<std::string> ReadWholeFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    // The file is read in binary mode so its bytes reach the CSV checker unchanged. An open
    // failure or a bad stream yields nothing.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The CSV file, then the installation, then its enrolment store must all open before any line is
// checked.
int import(const std::string& file, const std::string& folder)
{
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text)
        return fail("cannot read " + file);
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    auto store = EnrolmentStore::open(*found.installation);
    if (!store)
        return fail(store.status().message());

    // Every line is checked against the store's existing users before anything is written, so a
    // refused line means no user is added.
    CheckedUserList checked = CheckUserList(*text, (*store)->users());
    if (!checked.refused.empty()) {
        for (const RefusedLine& refused : checked.refused)
            std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), refused.line, refused.reason.c_str());
        // Each refused line was printed as file:line: reason; the summary then counts them, e.g.
        // "2 lines refused; no user was added".
        return fail(std::to_string(checked.refused.size()) + (checked.refused.size() == 1 ? " line" : " lines") +
                    " refused; no user was added");
    }
    // Adding can stop partway; writing.added names the users that were added before the failure,
    // so the message can list them.
    const UserListWriting writing = AddListedUsers((*store)->users(), checked.users);
    if (!writing.failure.ok())
        return fail("the users could not all be added (" + writing.failure.message() + "). " +
                    (writing.added.empty() ? std::string("No user was added.")
                                           : "Added: " + NameList(writing.added) + "; the rest of the file was not."));
    std::printf("added %zu %s\n", writing.added.size(), writing.added.size() == 1 ? "user" : "users");
    return 0;
}

}  // namespace

int runUsersCommand(CommandArguments arguments)
{
    return RunCommandLine(UsersSyntax, arguments, [](const CommandLine& line) {
        // Only the import action is accepted, with three operands: the file at index 1 and the
        // installation folder at index 2.
        if (const auto problem = ActionProblem(line, {"import"}))
            return RefuseCommandLine(UsersSyntax, *problem);
        if (const auto problem = OperandCountProblem(line, 3))
            return RefuseCommandLine(UsersSyntax, *problem);
        return import(line.operands[1], line.operands[2]);
    });
}

}  // namespace corvala::tool
