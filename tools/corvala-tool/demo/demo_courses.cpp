/*
 * Writes the demo courses' sources from descriptions compiled into the tool's Qt resources, then
 * builds each course into the installation found at root. WriteDemoCourseSources copies every
 * *.json description into a folder named after it, together with its test materials, and returns
 * the copied paths. WriteDemoCourses reads each path back and builds the course with one shared
 * MovieMaker. For a course that has links and is not missing its medium, it also writes the course
 * guide. Both functions stop at the first failure, so the courses before a failing one stay
 * written.
 */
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

// QDir::Name sorts the descriptions, so courses are written and later built in a fixed order. For
// example, course1.json gives completeBaseName course1, the folder folder/course1 and the file
// folder/course1/course1.json.
DemoCourseSources WriteDemoCourseSources(const fs::path& folder)
{
    // Every failure returns an empty list of descriptions, so callers look only at result.
    const auto failure = [](const std::string& error) { return DemoCourseSources{DemoResult::failure(error), {}}; };
    const QStringList names = QDir(CourseDescriptions).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return failure("the demo course descriptions are missing from the tool");
    DemoCourseSources written;
    for (const QString& name : names) {
        // Each description lies beside the files its test embeds, where an author finds them all.
        const std::string courseName = QFileInfo(name).completeBaseName().toStdString();
        const fs::path sources = folder / courseName;
        const fs::path file = sources / name.toStdString();
        std::error_code error;
        fs::create_directories(sources, error);
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
        // Errors from creating the folder or removing the file are ignored; they show up as the
        // copy failing.
        fs::remove(file, error);
        if (!QFile::copy(CourseDescriptions + "/" + name, QString::fromStdString(file.string())))
            return failure("cannot write " + file.string());
        if (const DemoResult materials = WriteTestMaterials(courseName, sources); !materials.ok)
            return failure("demo course " + name.toStdString() + ": " + materials.error);
        written.descriptions.push_back(file);
    }
    return written;
}

// The installation is looked up before anything is written under sources, so a folder without one
// is left untouched.
DemoResult WriteDemoCourses(const fs::path& root)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(root);
    if (!found.installation)
        return DemoResult::failure(found.error);
    const DemoCourseSources sources = WriteDemoCourseSources(root / "sources");
    if (!sources.result.ok)
        return sources.result;
    // One MovieMaker serves every course built in this run.
    const course::MovieMaker movies;
    for (const fs::path& file : sources.descriptions) {
        const course::CourseDescriptionResult description = course::ReadCourseDescriptionFile(file);
        if (!description.course)
            return DemoResult::failure("demo course " + file.filename().string() + ": " + description.error);
        std::printf("course %s: %s\n", description.course->id.c_str(), description.course->title.c_str());
        // BuildCourse reports failure as a non-empty message. Each progress line is printed
        // indented under its course line and flushed at once, so it shows while the build is still
        // running.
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
