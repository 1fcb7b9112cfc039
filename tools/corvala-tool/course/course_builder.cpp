/*
 * Writes a checked course into a course installation in two phases. First the movies, the
 * simulation files and the test's question tables are made in a temporary folder inside the
 * installation, and nothing installed is touched yet. Only then is an installed course of the same
 * ID removed, the made files are renamed into place and the tables and registry are written.
 * CourseBuilder drives this from build(), and each step returns an empty string or the message
 * that ends the build. One WritingContext is shared by every table object the builder opens, and
 * stagedCounts_ is set while staging the test and read when writing it, so staging must come
 * first.
 */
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
#include <iterator>
#include <map>
#include <utility>
#include <set>

namespace corvala::course {

namespace fs = std::filesystem;

namespace {

// The table engine as the writers of an installation use it: each batch of writes holds the
// folder's tables.lock, so that readers (corvala-tool db) see whole writes; failures come back as
// results and the last one is kept for the message.
struct WritingContext {
    // Hands out the per-table locks that the engine's writeGuard asks for.
    TableWriteLocks writeLocks;
    // The one engine that every TCourses, TIndex, TGlossary and TTesting of a build is opened on.
    EngineContext engine;
    // Overwritten by each reported error or message and never cleared here, so it is read right
    // after a call that reported failure.
    std::string failure;

    // The callbacks capture this, so the context must stay where it was made; see the deleted copy
    // below.
    WritingContext()
    {
        // Each table write gets the guard from holdFor for that table, so the lock is held for as
        // long as the returned guard lives.
        engine.code.writeGuard = [this](const fs::path& table) { return writeLocks.holdFor(table); };
        engine.code.errOpen(false);
        engine.code.safety(false);
        // Errors are kept as text instead of being shown, so callers that only get a status number
        // can still report why.
        engine.code.OnError = [this](int, const std::string& description) { failure = description; };
        engine.ShowMessage = [this](const std::string& message) { failure = message; };
    }
    // A copy would keep callbacks pointing at the original's failure, so copying and assignment
    // are refused.
    WritingContext(const WritingContext&) = delete;
    WritingContext& operator=(const WritingContext&) = delete;
};

// The base name of a course test's question table.
const std::string TestTableName = "test";
// The staging catalogue's entry of the open-book tables (beside the test's own entry).
const std::string OpenBookStagingId = "OPENBOOK";

// The files embedded in a test's questions, each made once: an exhibit as it is, a simulation
// built from its description in the staging folder.
class EmbeddedFiles {
public:
    // Simulations built for questions go into this staging folder and are removed with it.
    explicit EmbeddedFiles(fs::path staging) : staging_(std::move(staging)) {}

    // Looks the graphic up by its lower-cased name first, so "Chart.BMP" and "chart.bmp" share the
    // bytes of whichever was asked for first. An exhibit is read where it is. A simulation is
    // built into the staging folder as embedded-N.dqf, where N is the number of files cached so
    // far; with two cached, the next one is embedded-2.dqf. Only a file that was read in full is
    // cached.
    xbase::Result<std::string> bytesOf(const TestQuestionDescription& question)
    {
        const std::string name = question.graphicName();
        if (const auto known = files_.find(paths::lowerCase(name)); known != files_.end())
            return known->second;
        fs::path file = question.exhibit;
        if (!question.simulation.empty()) {
            file = staging_ / ("embedded-" + std::to_string(files_.size()) + ".dqf");
            if (std::string failed = BuildSimulationFile(question.simulation, file); !failed.empty())
                return xbase::Status(xbase::e4create, "simulation " + question.simulation.string() + ": " + failed);
        }
        std::error_code error;
        std::ifstream in(file, std::ios::binary);
        // A folder or a missing file is refused here as well as a file that will not open.
        if (!fs::is_regular_file(file, error) || !in.is_open())
            return xbase::Status(xbase::e4open, "cannot read " + file.string());
        // Reads the whole file; an empty file gives empty bytes, not an error.
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Reaching the end is expected; only badbit marks a read that failed midway.
        if (in.bad())
            return xbase::Status(xbase::e4open, "cannot read " + file.string());
        // The caller gets a copy of the cached bytes.
        return files_.emplace(paths::lowerCase(name), std::move(bytes)).first->second;
    }

private:
    fs::path staging_;
    std::map<std::string, std::string> files_;
};

// What an installed course of the same ID left that a rebuild replaces.
struct InstalledCourse {
    // Set when the Courses table lists a course with the built course's ID in its folder.
    bool exists = false;
    // removeInstalledCourse appends ".avi" to each name and deletes that file from the media
    // folder.
    std::set<std::string> movieFiles;  // base names, without ".avi"
};

// Holds references to the caller's description, installation, movie maker and progress callback,
// so it lives only for one BuildCourse call.
class CourseBuilder {
public:
    // The course's tables go into dataDir/folder; its movies go into the installation's media
    // folder for that folder.
    CourseBuilder(const CourseDescription& course, const CourseInstallation& installation, const MovieMaker& movies,
                  const BuildProgress& progress)
        : course_(course), installation_(installation), movies_(movies), progress_(progress),
          courseDir_(installation.dataDir / course.folder), media_(installation.mediaFolder(course.folder))
    {
    }

    // Checks come first and write nothing. Staging comes next, and a failure there returns with
    // the installed course untouched while QTemporaryDir deletes the staging folder on return.
    // Only after all staging succeeded is the old course removed; a failure from there on returns
    // with the old course already gone. The registry is written last.
    std::string build()
    {
        InstalledCourse installed;
        if (std::string clash = checkInstalledCourses(installed); !clash.empty())
            return clash;
        // The movie maker's problem matters only when movies are going to be made.
        if (!course_.mediumMissing && !movies_.problem().empty())
            return movies_.problem();

        std::error_code error;
        // The error is not checked here; a root that cannot be made shows up as an invalid
        // QTemporaryDir.
        fs::create_directories(installation_.root, error);
        // Inside the installation, so that the finished files are renamed into place on one disk.
        QTemporaryDir staging(QString::fromStdString((installation_.root / ".course-build-XXXXXX").string()));
        if (!staging.isValid())
            return "cannot make a temporary folder in " + installation_.root.string() + ": " +
                   staging.errorString().toStdString();
        const fs::path stagingFolder = staging.path().toStdString();
        std::vector<std::string> madeFiles;
        // With the medium missing no media files are made and madeFiles stays empty.
        if (!course_.mediumMissing)
            if (std::string failed = makeMediaFiles(stagingFolder, madeFiles); !failed.empty())
                return failed;
        // Named even without a test, because writeTest receives it but reads it only when the
        // course has a test.
        const fs::path stagedTest = stagingFolder / "test";
        if (course_.test)
            if (std::string failed = makeTestTables(stagingFolder, stagedTest); !failed.empty())
                return failed;

        if (installed.exists)
            if (std::string failed = removeInstalledCourse(installed); !failed.empty())
                return failed;
        if (std::string failed = placeMediaFiles(stagingFolder, madeFiles); !failed.empty())
            return failed;
        if (std::string failed = writeTables(stagedTest); !failed.empty())
            return failed;
        return writeRegistry();
    }

private:
    // An empty progress function is skipped, so a build without a listener prints nothing.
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
        // Without a Courses table nothing is installed, and nothing can clash; the check returns
        // before a table object could create one.
        if (!paths::exists((installation_.dataDir / "Courses.dbf").string()))
            return {};
        TCourses courses(writing_.engine, FolderText(installation_.dataDir));
        // A catalogue that cannot be read cannot say what the course would clash with.
        if (!writing_.failure.empty())
            return "cannot read the installed courses: " + writing_.failure;
        // Folders are stored with a trailing backslash, as AddCourse writes them; "Intro" is
        // compared as "Intro\".
        const std::string folder = course_.folder + "\\";
        std::string clash;
        // Called once per listed course; only the first clash is kept and later courses are
        // skipped.
        courses.OnCourseTitle = [&](const std::string&, const std::string& id, const std::string&) {
            if (!clash.empty())
                return;
            const std::string path = courses.GetPath();
            // Normalised and compared case-insensitively, so a course installed in "INTRO\"
            // clashes with a build into "intro".
            const bool sameFolder = paths::equalsIgnoreCase(paths::normalize(path), paths::normalize(folder));
            // The same ID in its own folder is the course to replace; its record's movie file is
            // queued for removal.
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
        // The old index is read only when a course is replaced, to learn which movie files it
        // named.
        if (installed.exists)
            collectIndexMovies(installed);
        return {};
    }

    // Pages, buttons and clips are numbered from 1. Simulation clips and clips without a file are
    // skipped, because each collected name is later deleted as NAME.avi.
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
        // The coaching movies are named by their challenge's place: d1.avi, d2.avi and on.
        for (int challenge = 1; paths::exists((media_ / ("d" + std::to_string(challenge) + ".avi")).string());
             ++challenge)
            installed.movieFiles.insert("d" + std::to_string(challenge));
    }

    // Makes every movie first, then each simulation clip's .dqf, and records each made file's name
    // relative to the staging folder for placeMediaFiles. A progress line reads like "movie 2/5:
    // intro.avi (640×480, 30 s)". The first failure ends it, and files already made stay in
    // staging and go with it.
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
                    // Simulation files are deduplicated by lower-cased name: two clips both using
                    // "Lab1" build Lab1.dqf once.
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

    // File removals do not check their results, so a file that is already gone does not stop the
    // rebuild.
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
        // Packing runs only after the record was removed; otherwise the removal's failed status is
        // the one reported.
        const xbase::Status packed = removed ? courses.PackDatabases() : removed;
        if (!packed)
            return "cannot remove the installed course " + course_.id + ": " + packed.message();
        return {};
    }

    // With the medium missing only an empty media folder is removed, since fs::remove does not
    // delete a folder that has content.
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
            // Stops at the first file that cannot be moved; files moved before it stay in the
            // media folder.
            fs::rename(staging / file, paths::resolve((media_ / file).string()), error);
            if (error)
                return "cannot put " + file + " into " + media_.string() + ": " + error.message();
        }
        // Truncates any old file; for course C101 it holds "[Main]\r\nCourseId=C101\r\n".
        std::ofstream courseIni(media_ / "Course.ini", std::ios::binary | std::ios::trunc);
        if (!(courseIni << "[Main]\r\nCourseId=" << course_.id << "\r\n" && courseIni.flush()))
            return "cannot write " + (media_ / "Course.ini").string();
        return {};
    }

    // The test's question and answer tables (and the open-book variant's), written through the
    // question bank into a catalogue of their own in the staging folder, from where whole files
    // replace the installed test's tables.
    std::string makeTestTables(const fs::path& staging, const fs::path& stagedTest)
    {
        std::error_code error;
        // The bank puts the test's tables under this subfolder of its catalogue, where writeTest
        // later takes them from.
        fs::create_directories(stagedTest / course_.folder, error);
        // A catalogue of its own in staging, so the installed test catalogue is not changed while
        // questions are added.
        TTesting bank(writing_.engine, FolderText(stagedTest));
        EmbeddedFiles embedded(staging);
        const TestDescription& test = *course_.test;
        // The test's questions go under the course's test ID into tables based on "test".
        if (std::string failed = stageQuestions(bank, course_.testId, TestTableName, test.questions, "test question",
                                                embedded);
            !failed.empty())
            return failed;
        // Open-book questions go under their own entry into tables based on "testQ"; a graphic
        // used in both sets is read once through the shared cache.
        if (test.openBook)
            if (std::string failed = stageQuestions(bank, OpenBookStagingId, std::string(TestTableName) + "Q",
                                                    *test.openBook, "open-book question", embedded);
                !failed.empty())
                return failed;
        // The staged catalogue's counts are the installed test's.
        if (bank.OpenTest(course_.testId) != 0)
            return "cannot read back the staged test " + course_.testId + ": " + writing_.failure;
        // writeTest copies these into the installed catalogue entry after moving the tables.
        stagedCounts_ = {bank.OpenInfo().NumTestQ, bank.OpenInfo().NextId};
        bank.CloseTest();
        say("test " + course_.testId + ": " + std::to_string(test.questions.size()) + " questions" +
            (test.openBook ? ", open-book " + std::to_string(test.openBook->size()) : std::string()));
        return {};
    }

    // Adds the test entry, opens it and adds the questions numbered from 1. The test is closed
    // both after the last question and on the first failure. Messages are prefixed like `course
    // C1, test question 3 ("Units"): `.
    std::string stageQuestions(TTesting& bank, const std::string& testId, const std::string& tableName,
                               const std::vector<TestQuestionDescription>& questions, const std::string& kind,
                               EmbeddedFiles& embedded)
    {
        if (const xbase::Status added =
                bank.AddTest(testId, "", course_.testTitle, tableName, course_.folder + "\\");
            !added)
            return "course " + course_.id + ": cannot make the tables of test " + course_.testId + ": " +
                   added.message();
        if (bank.OpenTest(testId) != 0)
            return "course " + course_.id + ": cannot open the new tables of test " + course_.testId + ": " +
                   writing_.failure;
        int number = 0;
        for (const TestQuestionDescription& question : questions) {
            ++number;
            const std::string where = "course " + course_.id + ", " + kind + " " + std::to_string(number) + " (\"" +
                                      question.title + "\"): ";
            if (std::string failed = stageQuestion(bank, number, question, embedded); !failed.empty()) {
                bank.CloseTest();
                return where + failed;
            }
        }
        bank.CloseTest();
        return {};
    }

    std::string stageQuestion(TTesting& bank, int number, const TestQuestionDescription& question,
                              EmbeddedFiles& embedded)
    {
        // A true/false question always has two answers, whatever its answer list holds.
        const int answerCount =
            question.type == TrueFalseQuestion ? 2 : static_cast<int>(question.answers.size());
        const auto id = bank.AddTestQuestion(number, question.type, question.graphicName(), question.reference,
                                             question.hint, question.answer, answerCount, question.question,
                                             question.title);
        if (!id)
            return id.status().message();
        int index = 0;
        // Answers are stored with numbers from 1, in the order the description gives them.
        for (const std::string& answer : question.answers)
            if (const xbase::Status stored = bank.SetTestQuestionXtra(*id, ++index, answer); !stored)
                return "answer " + std::to_string(index) + ": " + stored.message();
        // A question without a graphic stores nothing more.
        if (question.graphicName().empty())
            return {};
        const auto file = embedded.bytesOf(question);
        if (!file)
            return file.status().message();
        if (const xbase::Status stored = bank.SetQuestionGraphicDT(*file); !stored)
            return "embedding " + question.graphicName() + ": " + stored.message();
        return {};
    }

    // Writes, in order, the Courses record, the companion program, the glossary, the index, the
    // test and the product file, and stops at the first failure.
    std::string writeTables(const fs::path& stagedTest)
    {
        std::error_code error;
        fs::create_directories(courseDir_, error);
        TCourses courses(writing_.engine, FolderText(installation_.dataDir));
        // AddCourse signals failure by returning "0", and its reason is in ErrorText rather than
        // in the engine's failure text.
        if (courses.AddCourse(course_.id, course_.title, course_.testId, "0", course_.folder + "\\",
                              course_.introduction.file, 1, 0, 0) == "0")
            return "cannot add course " + course_.id + " to the Courses table: " + courses.ErrorText;
        if (course_.companion) {
            const CompanionDescription& companion = *course_.companion;
            // The companion's path has the media folder and then the installation folder put in by
            // these two helpers.
            const std::string path =
                WithInstallationFolder(WithMediaFolder(companion.path, media_), installation_.root);
            if (const xbase::Status named =
                    courses.SetCompanionProgram(course_.id, companion.name, companion.windowClass, path);
                !named)
                return "cannot name the companion program of course " + course_.id + ": " + named.message();
        }

        TGlossary glossary(writing_.engine, FolderText(courseDir_));
        for (const GlossaryEntry& entry : course_.glossary)
            if (const xbase::Status added = glossary.AddTerm(entry.term, entry.definition); !added)
                return "cannot add the glossary term \"" + entry.term + "\": " + added.message();

        // Each button is added under its page's new ID and each clip under its button's, in
        // description order.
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
        if (std::string failed = writeTest(stagedTest); !failed.empty())
            return failed;
        if (std::string failed = writeProductFile(); !failed.empty())
            return failed;
        say("course " + course_.id + " written to the tables in " + installation_.dataDir.string());
        return {};
    }

    // The course's test: its catalogue entry, and its tables. A described test replaces the
    // installed test's tables with the staged ones; without a description, a test already in the
    // catalogue (a course built again) keeps its questions and a new one gets empty tables.
    std::string writeTest(const fs::path& stagedTest)
    {
        // Opened on the installed catalogue, not the staged one.
        TTesting testing(writing_.engine, FolderText(installation_.dataDir));
        // A test already in the catalogue is retitled; a new one is added with tables based on
        // "test".
        if (testing.OpenTest(course_.testId) == 0) {
            const xbase::Status titled = testing.SetOpenTitle(course_.testTitle);
            testing.CloseTest();
            if (!titled)
                return "cannot retitle the test " + course_.testId + ": " + titled.message();
        } else if (const xbase::Status added = testing.AddTest(course_.testId, "", course_.testTitle, TestTableName,
                                                               course_.folder + "\\");
                   !added) {
            return "cannot add the test " + course_.testId + " to the test catalogue: " + added.message();
        }
        // Without a described test, the installed or new tables stay as they are.
        if (!course_.test)
            return {};
        // Removes the eight installed test files, test, testX, testQ and testQX each as .dbf and
        // .fpt, so none of an old test is left beside the staged ones.
        for (const std::string table : {"", "X", "Q", "QX"})
            for (const char* extension : {".dbf", ".fpt"})
                paths::removeFile((courseDir_ / (TestTableName + table + extension)).string());
        std::error_code error;
        // A folder that cannot be iterated gives an empty loop with the error set, which is
        // reported after the loop.
        for (const auto& file : fs::directory_iterator(stagedTest / course_.folder, error)) {
            fs::rename(file.path(), courseDir_ / file.path().filename(), error);
            if (error)
                return "cannot put the test table " + file.path().filename().string() + " into " +
                       courseDir_.string() + ": " + error.message();
        }
        if (error)
            return "cannot find the staged test tables: " + error.message();
        if (testing.OpenTest(course_.testId) != 0)
            return "cannot open the test " + course_.testId + " after writing it: " + writing_.failure;
        // Puts the staged question count and next ID into the installed entry, so that they match
        // the moved tables.
        const xbase::Status counted = testing.ChangeGlobalCrap(stagedCounts_.first, stagedCounts_.second);
        testing.CloseTest();
        if (!counted)
            return "cannot count the questions of test " + course_.testId + ": " + counted.message();
        return {};
    }

    // The course's links, in the product file beside its index. A course without links has none,
    // so that the player offers the companion program instead.
    std::string writeProductFile() const
    {
        // Any old Product.Ini is deleted first, so a course without links has none at all.
        const fs::path file = paths::resolve((courseDir_ / "Product.Ini").string());
        std::error_code error;
        fs::remove(file, error);
        if (course_.links.empty())
            return {};
        // With two links it holds "[Main]\r\nNumLinks=2\r\n" and then the sections [Link1] and
        // [Link2], each with Bmp, Label and Link.
        std::string text = "[Main]\r\nNumLinks=" + std::to_string(course_.links.size()) + "\r\n";
        int number = 0;
        for (const LinkDescription& link : course_.links)
            text += "\r\n[Link" + std::to_string(++number) + "]\r\nBmp=" + link.picture + "\r\nLabel=" + link.label +
                    "\r\nLink=" + WithMediaOnDisc(WithMediaFolder(link.link, media_), media_) + "\r\n";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!(out << text && out.flush()))
            return "cannot write " + file.string();
        say("links: " + std::to_string(course_.links.size()) + " in " + file.string());
        return {};
    }

    // Writes StreamDir, the media folder, under KEY\ID for each key. When the installation's key
    // equals UnattendedCourseKey ignoring case, only one key is written.
    std::string writeRegistry() const
    {
        // The installation's own key, and the fixed one of unattended mode when that differs.
        std::vector<std::string> keys{installation_.registryKey};
        if (!paths::equalsIgnoreCase(installation_.registryKey, UnattendedCourseKey))
            keys.emplace_back(UnattendedCourseKey);
        for (const std::string& key : keys) {
            // Opened afresh for each key, so each write is made to the file as the previous one
            // left it.
            IniFile registry(installation_.registryFile.string());
            if (!registry.writeString(key + "\\" + course_.id, "StreamDir", FolderText(media_)))
                return "cannot write the registry key of course " + course_.id + " in " +
                       installation_.registryFile.string();
        }
        return {};
    }

    // Owned by the caller, like the three references after it.
    const CourseDescription& course_;
    const CourseInstallation& installation_;
    const MovieMaker& movies_;
    const BuildProgress& progress_;
    const fs::path courseDir_;
    const fs::path media_;
    WritingContext writing_;
    // Set only when the course has a test, and writeTest reads it only then.
    std::pair<int, int> stagedCounts_;  // NUMTESTQ and NEXTID of the staged test
};

}  // namespace

// A fresh builder per call, so no engine state or cached file carries over between courses.
std::string BuildCourse(const CourseDescription& course, const CourseInstallation& installation,
                        const MovieMaker& movies, const BuildProgress& progress)
{
    return CourseBuilder(course, installation, movies, progress).build();
}

// A lock held by another process is reported before one that failed to be taken, with its holder
// when known, for example "is in use (player); close the player first".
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
