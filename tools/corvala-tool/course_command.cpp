/*
 * Runs the `course` command. Its build action writes a course from a JSON description into an
 * installation; its check action reports index entries of installed courses that belong to no page
 * or button. Build keeps a fixed order: it reads and checks the whole description, finds the
 * installation, takes the installation lock, and only then calls BuildCourse with a movie maker
 * and a progress printer. Check only reads: it lists the courses from the course table and opens
 * each one's index.
 */
#include "command.h"
#include "command_line.h"
#include "course/course_builder.h"

#include "course/t_index.h"
#include "platform/installation_lock.h"
#include "store/engine_context.h"
#include "store/t_courses.h"

#include <QCoreApplication>

#include <cstdio>

namespace corvala::tool {

namespace {

constexpr CommandSyntax CourseSyntax{
    "course",
    "usage: corvala-tool course build DESCRIPTION.json INSTALLDIR\n"
    "       corvala-tool course check INSTALLDIR\n",
    "build writes the course a JSON description describes into an installation: its tables, index,\n"
    "glossary, test, registry key and movies. The whole description is checked before anything is\n"
    "written; a course of an ID that is installed is replaced.\n"
    "check reads the index of every course of an installation and names the entries that belong to\n"
    "no page or button, which the player leaves out; the status is 1 when there are any.\n",
    {}};

// Prints one line on stderr, named by the action (build unless told otherwise), and returns the
// exit status 1 for the caller to pass on.
int fail(const std::string& message, const char* action = "build")
{
    std::fprintf(stderr, "corvala-tool course %s: %s\n", action, message.c_str());
    return 1;
}

int build(const char* descriptionFile, const char* folder)
{
    // The whole description is checked before anything in the installation is touched.
    const course::CourseDescriptionResult description = course::ReadCourseDescriptionFile(descriptionFile);
    // A description that fails any check stops the build before the installation is even looked
    // for.
    if (!description.course)
        return fail(std::string(descriptionFile) + ": " + description.error);
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    const course::CourseInstallation& installation = *found.installation;
    // The lock lives until build returns, so the whole of BuildCourse runs while it is held; a
    // non-empty problem means it could not be had.
    const InstallationLock lock(installation.dataDir.string());
    if (const std::string problem = course::InstallationLockProblem(lock, installation.root); !problem.empty())
        return fail(problem);

    // The maker's own problem (no ffmpeg, no font) is not checked here; its make() returns that
    // problem once BuildCourse asks it for a movie.
    const course::MovieMaker movies;
    const std::string failed = course::BuildCourse(*description.course, installation, movies, [](const std::string& line) {
        // Each progress line is flushed at once, so it shows while slow steps such as movie
        // encoding are still running.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!failed.empty())
        return fail(failed);
    std::printf("course %s (%s) written to %s\n", description.course->id.c_str(), description.course->title.c_str(),
                installation.root.c_str());
    return 0;
}

int check(const char* folder)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error, "check");
    // FolderText ends the folder with "/", so a course's path can be appended straight after it
    // below.
    const std::string dataDir = course::FolderText(found.installation->dataDir);
    EngineContext context;
    TCourses courses(context, dataDir);
    struct Listed {
        std::string id;
        std::string title;
        std::string path;
    };
    std::vector<Listed> listed;
    courses.OnCourseTitle = [&](const std::string& title, const std::string& id, const std::string&) {
        // GetPath() is read inside the callback, so each entry takes the path current while that
        // course is listed; the ID and title come as arguments.
        listed.push_back({id, title, courses.GetPath()});
    };
    courses.ListCourseTitles();
    // The status stays 1 once any course has unplaced entries, but every listed course is still
    // checked and reported.
    int status = 0;
    for (const Listed& course : listed) {
        const TIndex index(context, dataDir + course.path);
        if (const std::string report = index.UnplacedReport(); !report.empty()) {
            std::fprintf(stderr, "corvala-tool course check: course %s (%s): %s\n", course.id.c_str(),
                         course.title.c_str(), report.c_str());
            status = 1;
        } else {
            std::printf("course %s (%s): %d pages, every index entry in its place\n", course.id.c_str(),
                        course.title.c_str(), index.PageCount());
        }
    }
    return status;
}

}  // namespace

int runCourseCommand(CommandArguments arguments)
{
    return RunCommandLine(CourseSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"build", "check"}))
            return RefuseCommandLine(CourseSyntax, *problem);
        // check takes two operands (the action and the installation folder); build takes three
        // (the action, the description and the folder).
        if (line.operands[0] == "check") {
            if (const auto problem = OperandCountProblem(line, 2))
                return RefuseCommandLine(CourseSyntax, *problem);
            return check(line.operands[1].c_str());
        }
        // A QCoreApplication is made only for build.
        if (const auto problem = OperandCountProblem(line, 3))
            return RefuseCommandLine(CourseSyntax, *problem);
        // Simulation pictures are read through Qt's image plug-ins.
        return RunWithApplication<QCoreApplication>(
            [&] { return build(line.operands[1].c_str(), line.operands[2].c_str()); });
    });
}

}  // namespace corvala::tool
