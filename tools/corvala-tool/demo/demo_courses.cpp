#include "demo_courses.h"

#include "course/course_builder.h"

#include <QDir>

#include <cstdio>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// Where the descriptions are compiled into the tool.
const QString CourseDescriptions = QStringLiteral(":/corvala/demo/courses");

}  // namespace

DemoResult WriteDemoCourses(const fs::path& root)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(root);
    if (!found.installation)
        return DemoResult::failure(found.error);
    const QStringList names = QDir(CourseDescriptions).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return DemoResult::failure("the demo course descriptions are missing from the tool");
    const course::MovieMaker movies;
    for (const QString& name : names) {
        const fs::path file = (CourseDescriptions + "/" + name).toStdString();
        const course::CourseDescriptionResult description = course::ReadCourseDescriptionFile(file);
        if (!description.course)
            return DemoResult::failure("demo course " + name.toStdString() + ": " + description.error);
        std::printf("course %s: %s\n", description.course->id.c_str(), description.course->title.c_str());
        const std::string failed = course::BuildCourse(*description.course, *found.installation, movies,
                                                       [](const std::string& line) {
                                                           std::printf("  %s\n", line.c_str());
                                                           std::fflush(stdout);
                                                       });
        if (!failed.empty())
            return DemoResult::failure("demo course " + description.course->id + ": " + failed);
    }
    return {};
}

}  // namespace corvala::demo
