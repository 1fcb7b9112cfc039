#include "course_builder.h"

#include "app/shell_config.h"
#include "course/t_index.h"
#include "platform/installation_lock.h"
#include "platform/paths.h"
#include "platform/ini_file.h"
#include "platform/table_locks.h"
#include "simulation/simulation_description.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "testing/t_testing.h"

#include <QTemporaryDir>

#include <fstream>
#include <set>

namespace corvala::course {

namespace fs = std::filesystem;

namespace {

// The table engine as the writers of an installation use it: each batch of writes holds the
// folder's tables.lock, so that readers (corvala-tool db) see whole writes; failures come back as
// results and the last one is kept for the message.
struct WritingContext {
    TableWriteLocks writeLocks;
    EngineContext engine;
    std::string failure;

    WritingContext()
    {
        engine.code.writeGuard = [this](const fs::path& table) { return writeLocks.holdFor(table); };
        engine.code.errOpen(false);
        engine.code.safety(false);
        engine.code.OnError = [this](int, const std::string& description) { failure = description; };
        engine.ShowMessage = [this](const std::string& message) { failure = message; };
    }
    WritingContext(const WritingContext&) = delete;
    WritingContext& operator=(const WritingContext&) = delete;
};

// What an installed course of the same ID left that a rebuild replaces.
struct InstalledCourse {
    bool exists = false;
    std::set<std::string> movieFiles;  // base names, without ".avi"
};

class CourseBuilder {
public:
    CourseBuilder(const CourseDescription& course, const CourseInstallation& installation, const MovieMaker& movies,
                  const BuildProgress& progress)
        : course_(course), installation_(installation), movies_(movies), progress_(progress),
          courseDir_(installation.dataDir / course.folder), media_(installation.mediaFolder(course.folder))
    {
    }

    std::string build()
    {
        InstalledCourse installed;
        if (std::string clash = checkInstalledCourses(installed); !clash.empty())
            return clash;
        if (!course_.mediumMissing && !movies_.problem().empty())
            return movies_.problem();

        std::error_code error;
        fs::create_directories(installation_.root, error);
        // Inside the installation, so that the finished files are renamed into place on one disk.
        QTemporaryDir staging(QString::fromStdString((installation_.root / ".course-build-XXXXXX").string()));
        if (!staging.isValid())
            return "cannot make a temporary folder in " + installation_.root.string() + ": " +
                   staging.errorString().toStdString();
        const fs::path stagingFolder = staging.path().toStdString();
        std::vector<std::string> madeFiles;
        if (!course_.mediumMissing)
            if (std::string failed = makeMediaFiles(stagingFolder, madeFiles); !failed.empty())
                return failed;

        if (installed.exists)
            if (std::string failed = removeInstalledCourse(installed); !failed.empty())
                return failed;
        if (std::string failed = placeMediaFiles(stagingFolder, madeFiles); !failed.empty())
            return failed;
        if (std::string failed = writeTables(); !failed.empty())
            return failed;
        return writeRegistry();
    }

private:
    std::string say(const std::string& line) const
    {
        if (progress_)
            progress_(line);
        return {};
    }

    // The installed courses, read without creating anything: a clash refuses the course before
    // a file is written; a course of the same ID in the same folder is the one this build replaces.
    std::string checkInstalledCourses(InstalledCourse& installed)
    {
        if (!paths::exists((installation_.dataDir / "Courses.dbf").string()))
            return {};
        TCourses courses(writing_.engine, FolderText(installation_.dataDir));
        // A catalogue that cannot be read cannot say what the course would clash with.
        if (!writing_.failure.empty())
            return "cannot read the installed courses: " + writing_.failure;
        const std::string folder = course_.folder + "\\";
        std::string clash;
        courses.OnCourseTitle = [&](const std::string&, const std::string& id, const std::string&) {
            if (!clash.empty())
                return;
            const std::string path = courses.GetPath();
            const bool sameFolder = paths::equalsIgnoreCase(paths::normalize(path), paths::normalize(folder));
            if (id == course_.id) {
                if (!sameFolder)
                    clash = "id: course " + id + " is installed already, in the folder " + path +
                            "; a rebuild must keep its folder (" + course_.folder + " was given)";
                installed.exists = true;
                installed.movieFiles.insert(courses.GetGenFile());
            } else if (sameFolder) {
                clash = "folder: " + course_.folder + " is the folder of course " + id + " (" + courses.GetTitle() + ")";
            } else if (courses.GetTestId() == course_.testId) {
                clash = "testId: " + course_.testId + " is the test of course " + id + " (" + courses.GetTitle() + ")";
            }
        };
        courses.ListCourseTitles();
        if (!clash.empty())
            return clash;
        if (installed.exists)
            collectIndexMovies(installed);
        return {};
    }

    void collectIndexMovies(InstalledCourse& installed)
    {
        if (!paths::exists((courseDir_ / "index.dbf").string()))
            return;
        const TIndex index(writing_.engine, FolderText(courseDir_));
        for (int page = 1; page <= index.PageCount(); ++page)
            for (int button = 1; button <= index.ButtonCount(page); ++button)
                for (int clip = 1; clip <= index.ClipCount(page, button); ++clip)
                    if (const TMoviePageLinkList* node = index.GetClip(page, button, clip);
                        node && !IsSimulationClip(node->ClipType) && !node->FileName.empty())
                        installed.movieFiles.insert(node->FileName);
    }

    std::string makeMediaFiles(const fs::path& staging, std::vector<std::string>& madeFiles) const
    {
        std::set<std::string> made;
        const std::vector<MovieContent> movies = course_.movies();
        std::size_t number = 0;
        for (const MovieContent& movie : movies) {
            ++number;
            const MovieSize size = SizeOf(movie.layout);
            say("movie " + std::to_string(number) + "/" + std::to_string(movies.size()) + ": " + movie.file +
                ".avi (" + std::to_string(size.width) + "\u00d7" + std::to_string(size.height) + ", " +
                std::to_string(movie.seconds) + " s)");
            if (std::string failed = movies_.make(movie, staging); !failed.empty())
                return failed;
            madeFiles.push_back(movie.file + ".avi");
        }
        for (const PageDescription& page : course_.pages)
            for (const ButtonDescription& button : page.buttons)
                for (const ClipDescription& clip : button.clips) {
                    if (clip.simulation.empty() || !made.insert(paths::lowerCase(clip.file) + ".dqf").second)
                        continue;
                    say("simulation: " + clip.file + ".dqf from " + clip.simulation.string());
                    if (std::string failed = BuildSimulationFile(clip.simulation, staging / (clip.file + ".dqf"));
                        !failed.empty())
                        return "simulation " + clip.file + ".dqf: " + clip.simulation.string() + ": " + failed;
                    madeFiles.push_back(clip.file + ".dqf");
                }
        return {};
    }

    std::string removeInstalledCourse(const InstalledCourse& installed)
    {
        say("replacing the installed course " + course_.id);
        for (const std::string& movie : installed.movieFiles)
            paths::removeFile((media_ / (movie + ".avi")).string());
        paths::removeFile((media_ / "Course.ini").string());
        for (const char* table : {"index.dbf", "Glossary.dbf", "Glossary.fpt"})
            paths::removeFile((courseDir_ / table).string());
        TCourses courses(writing_.engine, FolderText(installation_.dataDir));
        const xbase::Status removed = courses.RemoveCourse(course_.id);
        const xbase::Status packed = removed ? courses.PackDatabases() : removed;
        if (!packed)
            return "cannot remove the installed course " + course_.id + ": " + packed.message();
        return {};
    }

    std::string placeMediaFiles(const fs::path& staging, const std::vector<std::string>& madeFiles) const
    {
        std::error_code error;
        if (course_.mediumMissing) {
            // An empty folder is what a drive without the disc shows; a folder the author filled stays.
            fs::remove(media_, error);
            return {};
        }
        fs::create_directories(media_, error);
        for (const std::string& file : madeFiles) {
            fs::rename(staging / file, paths::resolve((media_ / file).string()), error);
            if (error)
                return "cannot put " + file + " into " + media_.string() + ": " + error.message();
        }
        std::ofstream courseIni(media_ / "Course.ini", std::ios::binary | std::ios::trunc);
        if (!(courseIni << "[Main]\r\nCourseId=" << course_.id << "\r\n" && courseIni.flush()))
            return "cannot write " + (media_ / "Course.ini").string();
        return {};
    }

    std::string writeTables()
    {
        std::error_code error;
        fs::create_directories(courseDir_, error);
        TCourses courses(writing_.engine, FolderText(installation_.dataDir));
        if (courses.AddCourse(course_.id, course_.title, course_.testId, "0", course_.folder + "\\",
                              course_.introduction.file, 1, 0, 0) == "0")
            return "cannot add course " + course_.id + " to the Courses table: " + courses.ErrorText;

        TGlossary glossary(writing_.engine, FolderText(courseDir_));
        for (const GlossaryEntry& entry : course_.glossary)
            if (const xbase::Status added = glossary.AddTerm(entry.term, entry.definition); !added)
                return "cannot add the glossary term \"" + entry.term + "\": " + added.message();

        TIndex index(writing_.engine, FolderText(courseDir_));
        for (const PageDescription& page : course_.pages) {
            const auto pageId = index.AddPage(page.title);
            if (!pageId)
                return "cannot add the page \"" + page.title + "\" to the index: " + pageId.status().message();
            for (const ButtonDescription& button : page.buttons) {
                const auto buttonId = index.AddButton(button.title, *pageId);
                if (!buttonId)
                    return "cannot add the button \"" + button.title + "\" to the index: " +
                           buttonId.status().message();
                for (const ClipDescription& clip : button.clips)
                    if (const auto clipId = index.AddClip(clip.title, clip.timeIn, clip.timeOut, clip.wordsIn,
                                                          clip.wordsOut, clip.file, *buttonId, clip.reel, clip.type);
                        !clipId)
                        return "cannot add the clip \"" + clip.title + "\" to the index: " + clipId.status().message();
            }
        }
        // The course's test: its catalogue entry and empty question tables; a test already in the
        // catalogue (a course built again) keeps its questions.
        TTesting testing(writing_.engine, FolderText(installation_.dataDir));
        if (testing.OpenTest(course_.testId) == 0)
            testing.CloseTest();
        else if (const xbase::Status added =
                     testing.AddTest(course_.testId, "", course_.testTitle, "test", course_.folder + "\\");
                 !added)
            return "cannot add the test " + course_.testId + " to the test catalogue: " + added.message();
        say("course " + course_.id + " written to the tables in " + installation_.dataDir.string());
        return {};
    }

    std::string writeRegistry() const
    {
        // The installation's own key, and the fixed one of unattended mode when that differs.
        std::vector<std::string> keys{installation_.registryKey};
        if (!paths::equalsIgnoreCase(installation_.registryKey, UnattendedCourseKey))
            keys.emplace_back(UnattendedCourseKey);
        for (const std::string& key : keys) {
            IniFile registry(installation_.registryFile.string());
            if (!registry.writeString(key + "\\" + course_.id, "StreamDir", FolderText(media_)))
                return "cannot write the registry key of course " + course_.id + " in " +
                       installation_.registryFile.string();
        }
        return {};
    }

    const CourseDescription& course_;
    const CourseInstallation& installation_;
    const MovieMaker& movies_;
    const BuildProgress& progress_;
    const fs::path courseDir_;
    const fs::path media_;
    WritingContext writing_;
};

}  // namespace

std::string BuildCourse(const CourseDescription& course, const CourseInstallation& installation,
                        const MovieMaker& movies, const BuildProgress& progress)
{
    return CourseBuilder(course, installation, movies, progress).build();
}

std::string InstallationLockProblem(const InstallationLock& lock, const fs::path& root)
{
    if (lock.inUse())
        return "the installation in " + root.string() + " is in use" +
               (lock.holder().empty() ? "" : " (" + lock.holder() + ")") + "; close the player first";
    if (!lock.acquired())
        return "cannot lock the installation in " + root.string() + ": " + lock.error();
    return {};
}

}  // namespace corvala::course
