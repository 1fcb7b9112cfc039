#include "command.h"
#include "course/course_builder.h"

#include "platform/installation_lock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace corvala::tool {

namespace {

int usage()
{
    std::fprintf(stderr, "usage: corvala-tool course build DESCRIPTION.json INSTALLDIR\n");
    return 2;
}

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
    if (arguments.size() != 3 || std::strcmp(arguments[0], "build") != 0)
        return usage();
    // Simulation pictures are read through Qt's image plug-ins.
    return RunWithApplication<QCoreApplication>([&] { return build(arguments[1], arguments[2]); });
}

}  // namespace corvala::tool
