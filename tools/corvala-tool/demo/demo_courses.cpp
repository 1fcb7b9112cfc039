#include "demo_courses.h"

#include "link_materials.h"
#include "test_materials.h"

#include "course/course_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        // The description is read beside the files its test embeds, in the installation's
        // sources folder, where an author finds them all.
        const std::string courseName = QFileInfo(name).completeBaseName().toStdString();
        const fs::path sources = root / "sources" / courseName;
        const fs::path file = sources / name.toStdString();
        std::error_code error;
        fs::create_directories(sources, error);
        fs::remove(file, error);
        if (!QFile::copy(CourseDescriptions + "/" + name, QString::fromStdString(file.string())))
            return DemoResult::failure("cannot write " + file.string());
        if (const DemoResult written = WriteTestMaterials(courseName, sources); !written.ok)
            return DemoResult::failure("demo course " + name.toStdString() + ": " + written.error);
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
        // The guide the course's links open lies beside its movies.
        if (!description.course->links.empty() && !description.course->mediumMissing)
            if (const DemoResult written =
                    WriteCourseGuide(*description.course, found.installation->mediaFolder(description.course->folder));
                !written.ok)
                return DemoResult::failure("demo course " + description.course->id + ": " + written.error);
    }
    return {};
}

}  // namespace corvala::demo
