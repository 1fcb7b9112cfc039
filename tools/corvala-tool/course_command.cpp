#include "command.h"
#include "command_line.h"
#include "course/course_builder.h"

#include "platform/installation_lock.h"

#include <QCoreApplication>

#include <cstdio>

namespace corvala::tool {

namespace {

constexpr CommandSyntax CourseSyntax{
    "course",
    "usage: corvala-tool course build DESCRIPTION.json INSTALLDIR\n",
    "Writes the course a JSON description describes into an installation: its tables, index,\n"
    "glossary, test, registry key and movies. The whole description is checked before anything is\n"
    "written; a course of an ID that is installed is replaced.\n",
    {}};

int fail(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool course build: %s\n", message.c_str());
    return 1;
}

int build(const char* descriptionFile, const char* folder)
{
    // The whole description is checked before anything in the installation is touched.
    const course::CourseDescriptionResult description = course::ReadCourseDescriptionFile(descriptionFile);
    if (!description.course)
        return fail(std::string(descriptionFile) + ": " + description.error);
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    const course::CourseInstallation& installation = *found.installation;
    const InstallationLock lock(installation.dataDir.string());
    if (const std::string problem = course::InstallationLockProblem(lock, installation.root); !problem.empty())
        return fail(problem);

    const course::MovieMaker movies;
    const std::string failed = course::BuildCourse(*description.course, installation, movies, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!failed.empty())
        return fail(failed);
    std::printf("course %s (%s) written to %s\n", description.course->id.c_str(), description.course->title.c_str(),
                installation.root.c_str());
    return 0;
}

}  // namespace

int runCourseCommand(CommandArguments arguments)
{
    return RunCommandLine(CourseSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"build"}))
            return RefuseCommandLine(CourseSyntax, *problem);
        if (const auto problem = OperandCountProblem(line, 3))
            return RefuseCommandLine(CourseSyntax, *problem);
        // Simulation pictures are read through Qt's image plug-ins.
        return RunWithApplication<QCoreApplication>(
            [&] { return build(line.operands[1].c_str(), line.operands[2].c_str()); });
    });
}

}  // namespace corvala::tool
