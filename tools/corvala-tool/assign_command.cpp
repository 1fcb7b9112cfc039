// corvala-tool assign: giving students their courses ahead of their first sign-in.
#include "command.h"
#include "command_line.h"
#include "course/course_installation.h"
#include "enrolment/enrolment_store.h"

#include "store/course_assignment.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

namespace {

// Matched exactly; AssignOperands drops any other argument starting with a dash, since
// RunCommandLine has already refused unknown options.
constexpr std::string_view Every = "--all";

constexpr OptionSpec AssignOptions[] = {
    {"--all", "", "in place of USER: every user; in place of COURSE: every course"},
};

constexpr CommandSyntax AssignSyntax{
    "assign",
    "usage: corvala-tool assign USER|--all COURSE|--all INSTALLDIR\n",
    "Assigns the course (its ID) to the user, as the course list does when a student first sees it:\n"
    "the course and its test. A user who has the course already keeps it as it is. With --all in\n"
    "place of the user or the course, every user or every course of the installation.\n",
    AssignOptions};

int fail(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool assign: %s\n", message.c_str());
    return 1;
}

// USER, COURSE and INSTALLDIR as they stand on the command line, nothing for "--all": the
// option stands for an operand, so its place among them says what it means. After "--" it is
// a name like any other.
std::vector<std::optional<std::string>> AssignOperands(CommandArguments arguments)
{
    std::vector<std::optional<std::string>> operands;
    bool optionsEnded = false;
    // For example, "--all CS1 /srv" gives {none, "CS1", "/srv"}, while "-- --all CS1 /srv" gives a
    // user literally named --all.
    for (const char* argument : arguments) {
        const std::string_view text = argument;
        if (optionsEnded || !text.starts_with('-'))
            operands.emplace_back(std::string(text));
        else if (text == "--")
            optionsEnded = true;
        else if (text == Every)
            operands.emplace_back(std::nullopt);
    }
    return operands;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    // Counted(1, ...) gives "1 course was"; Counted(0, ...) gives "0 courses were".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

int assign(const std::optional<std::string>& user, const std::optional<std::string>& course,
           const std::string& folder)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    auto opened = EnrolmentStore::open(*found.installation);
    if (!opened)
        return fail(opened.status().message());
    EnrolmentStore& store = **opened;

    std::vector<std::int32_t> userIds;
    if (user) {
        const std::int32_t id = store.users().UserbyName(*user);
        // A negative ID means no user has that name.
        if (id < 0)
            return fail("there is no user named '" + *user + "'");
        userIds.push_back(id);
    } else {
        userIds = EveryUserId(store.users());
    }
    std::vector<std::string> courseIds;
    if (course) {
        // Positioning on the course doubles as the check that it exists.
        if (!store.courses().GoToCourseId(*course))
            return fail("there is no course " + *course);
        courseIds.push_back(*course);
    } else {
        courseIds = CatalogueCourseIds(store.courses());
    }

    std::size_t added = 0;
    std::size_t before = 0;
    for (const std::int32_t userId : userIds) {
        for (const std::string& courseId : courseIds) {
            // The course is positioned again on every pass because GetTestId reads the test of the
            // course currently selected.
            if (!store.courses().GoToCourseId(courseId))
                return fail("course " + courseId + " cannot be read");
            const auto assigned = AssignCourse(store.assignments(), userId, courseId, store.courses().GetTestId());
            if (!assigned)
                return fail(assigned.status().message() + "; " + Counted(added, "course was", "courses were") +
                            " assigned before");
            // Any result other than Added counts as assigned before.
            ++(*assigned == CourseAssignment::Added ? added : before);
        }
    }
    std::printf("assigned %s; %s assigned before\n",
                Counted(added, "course with its test", "courses with their tests").c_str(),
                Counted(before, "was", "were").c_str());
    return 0;
}

}  // namespace

int runAssignCommand(CommandArguments arguments)
{
    return RunCommandLine(AssignSyntax, arguments, [arguments](const CommandLine&) {
        const auto operands = AssignOperands(arguments);
        if (operands.size() < 3)
            return RefuseCommandLine(AssignSyntax, "missing operand");
        if (operands.size() > 3)
            return RefuseCommandLine(AssignSyntax, "extra operand '" + operands[3].value_or(std::string(Every)) + "'");
        // Only USER and COURSE may be left open; the installation folder must be named.
        if (!operands[2])
            return RefuseCommandLine(AssignSyntax, "INSTALLDIR cannot be --all");
        return assign(operands[0], operands[1], *operands[2]);
    });
}

}  // namespace corvala::tool
