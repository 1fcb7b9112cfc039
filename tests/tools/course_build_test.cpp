// corvala-tool course build run as an author runs it, on an installation folder of its own.
#include "course/t_index.h"
#include "status_checks.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "temp_folder.h"

#include "platform/ini_file.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace corvala {
namespace {

using corvala::testing::TempFolder;
using corvala::testing::Text;
using corvala::testing::readFile;
namespace fs = std::filesystem;

const QString Tool = QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool");

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A course of one page with a framed and a motion movie, a simulation clip and one glossary term.
std::string smallCourse(const std::string& clipFile = "clip1", const std::string& extraClip = "")
{
    return R"({"id": "7", "title": "Small Course", "testId": "SC7", "folder": "small",
  "introduction": {"file": "intro", "seconds": 1},
  "glossary": [{"term": "Cell", "definition": "Where a row meets a column; price in €."}],
  "pages": [{"title": "First page", "buttons": [{"title": "First button", "clips": [
    {"title": "Framed clip", "type": 257, "file": ")" + clipFile + R"(", "seconds": 1},
    {"title": "Motion clip", "type": 258, "file": "clip2", "seconds": 1, "reel": 3, "timeIn": "00:00:01:00"},
    {"title": "Try it", "type": 261, "file": "sim1"})" + extraClip + R"(]}]}]})";
}

class CourseBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("install.ini", "[Main]\r\nDatabaseKey=Software\\Tavrex\\Corvala\\Lumora\r\n");
        folder.write("registry.ini", "[Software\\Tavrex\\Corvala\\Lumora]\r\nDatabaseDir=" +
                                         (folder.path() / "data").string() + "/\r\n");
        fs::create_directories(folder / "data");
    }

    ToolRun build(const std::string& description, const QProcessEnvironment& environment =
                                                      QProcessEnvironment::systemEnvironment()) const
    {
        const fs::path file = descriptions.write("course.json", description);
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(Tool, {"course", "build", QString::fromStdString(file.string()),
                          QString::fromStdString(folder.path().string())});
        ToolRun run;
        if (!tool.waitForFinished(120000))
            return run;
        run.exitCode = tool.exitCode();
        run.out = tool.readAllStandardOutput().toStdString();
        run.err = tool.readAllStandardError().toStdString();
        return run;
    }

    // Every file below the installation with its size and a digest of its contents, to see
    // that nothing changed; but for the installation lock, whose note names the last writer.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.path().filename() == "installation.lock")
                continue;
            const std::string content = entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
            files[fs::relative(entry.path(), folder.path()).string()] =
                std::to_string(content.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(content));
        }
        return files;
    }

    fs::path media(const std::string& file) const { return folder.path() / "media" / "small" / file; }
    std::string dataDir() const { return (folder.path() / "data").string() + "/"; }

    TempFolder folder;
    TempFolder descriptions;
};

// The file is an AVI (RIFF header) whose length ffprobe reads as about a second.
void ExpectOneSecondAvi(const fs::path& file)
{
    const std::string bytes = readFile(file);
    ASSERT_GE(bytes.size(), 12u) << file;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << file;
    EXPECT_EQ(bytes.substr(8, 4), "AVI ") << file;
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration:stream=codec_name", "-of", "csv=p=0",
                            QString::fromStdString(file.string())});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(report.contains("mjpeg")) << report.toStdString();
    EXPECT_TRUE(report.contains("pcm_s16le")) << report.toStdString();
    const double seconds = report.split('\n', Qt::SkipEmptyParts).last().toDouble();
    EXPECT_NEAR(seconds, 1.0, 0.2) << report.toStdString();
}

TEST_F(CourseBuild, WritesRowsIndexGlossaryRegistryAndRealMovies)
{
    const ToolRun run = build(smallCourse());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("intro.avi"), std::string::npos) << run.out;

    EngineContext context;
    TCourses courses(context, dataDir());
    ASSERT_TRUE(courses.GoToCourseId("7"));
    EXPECT_EQ(courses.GetTitle(), "Small Course");
    EXPECT_EQ(courses.GetTestId(), "SC7");
    EXPECT_EQ(courses.GetGenFile(), "intro");
    EXPECT_EQ(courses.GetPath(), "small\\");

    const TIndex index(context, dataDir() + "small/");
    ASSERT_EQ(index.PageCount(), 1);
    EXPECT_EQ(index.GetPage(1), "First page");
    EXPECT_EQ(index.GetButton(1, 1), "First button");
    ASSERT_EQ(index.ClipCount(1, 1), 3);
    const TMoviePageLinkList* motion = index.GetClip(1, 1, 2);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->FileName, "clip2");
    EXPECT_EQ(motion->ClipType, 258);
    EXPECT_EQ(motion->Reel, 3);
    EXPECT_EQ(motion->TimeIn, "00:00:01:00");
    EXPECT_EQ(index.GetClip(1, 1, 3)->ClipType, 261);

    TGlossary glossary(context, dataDir() + "small/");
    EXPECT_EQ(Text(glossary.GetTerm("Cell")), "Where a row meets a column; price in €.");

    EXPECT_EQ(IniFile(media("Course.ini").string()).readString("Main", "CourseId"), "7");
    EXPECT_EQ(IniFile((folder / "registry.ini").string()).readString("Software\\Tavrex\\Corvala\\Lumora\\7", "StreamDir"),
              (folder.path() / "media" / "small").string() + "/");
    for (const char* movie : {"intro.avi", "clip1.avi", "clip2.avi"})
        ExpectOneSecondAvi(media(movie));
    // Nothing is left of the temporary folder the movies were made in.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".course-build"), std::string::npos) << entry.path();
}

TEST_F(CourseBuild, BadDescriptionsAreRefusedNamingEntryAndFieldAndWriteNothing)
{
    const std::string good = smallCourse();
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string description;
        std::string message;
    } cases[] = {
        {with("\"Small Course\",", "\"Small Course\""), "not JSON at line 1, column"},
        {with("\"type\": 257", "\"type\": 300"), "pages[0].buttons[0].clips[0].type: 300 is no clip type this player plays"},
        {with("\"First page\"", "\"" + std::string(52, 'P') + "\""), "pages[0].title: 52 characters, the field holds 40"},
        {with("\"First button\"", "\"\u4e2d\""), "pages[0].buttons[0].title: the character U+4E2D"},
        {with("\"file\": \"clip2\"", "\"file\": \"../clip2\""), "pages[0].buttons[0].clips[1].file: \"../clip2\" is a file name"},
        {with("\"file\": \"clip2\"", "\"file\": \"" + std::string(41, 'c') + "\""), "clips[1].file: 41 characters, the field holds 40"},
        {with("\"file\": \"clip2\", \"seconds\": 1", "\"file\": \"clip1\", \"seconds\": 2"),
         "pages[0].buttons[0].clips[1].file: the movie \"clip1.avi\" is described before"},
        {with("\"testId\": \"SC7\", ", ""), "testId: missing"},
        {with("\"id\": \"7\"", "\"id\": 7"), "id: must be a text, not a number"},
        {with("\"id\": \"7\"", "\"id\": \"x7\""), "id: \"x7\" is no course ID"},
        {with("\"seconds\": 1, \"reel\"", "\"secs\": 1, \"reel\""), "clips[1].secs: no such field here"},
    };
    const auto before = snapshot();
    for (const auto& bad : cases) {
        const ToolRun run = build(bad.description);
        EXPECT_EQ(run.exitCode, 1) << bad.message;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << "expected: " << bad.message << "\nstderr: " << run.err;
        EXPECT_EQ(snapshot(), before) << bad.message;
    }
}

TEST_F(CourseBuild, RebuildReplacesTheCourseAndItsMovies)
{
    ASSERT_EQ(build(smallCourse()).exitCode, 0);
    const ToolRun again =
        build(smallCourse("renamed", R"(, {"title": "Added clip", "type": 259, "file": "clip3", "seconds": 1})"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(fs::exists(media("clip1.avi")));
    ExpectOneSecondAvi(media("renamed.avi"));
    ExpectOneSecondAvi(media("clip3.avi"));

    EngineContext context;
    TCourses courses(context, dataDir());
    EXPECT_EQ(courses.GetNumCourses(), 1);
    const TIndex index(context, dataDir() + "small/");
    ASSERT_EQ(index.PageCount(), 1);
    ASSERT_EQ(index.ClipCount(1, 1), 4);
    EXPECT_EQ(index.GetClip(1, 1, 1)->FileName, "renamed");
    EXPECT_EQ(index.GetClip(1, 1, 4)->FileName, "clip3");
    TGlossary glossary(context, dataDir() + "small/");
    int terms = 0;
    glossary.OnGlossaryTerm = [&](const std::string&) { ++terms; };
    glossary.ListTerms();
    EXPECT_EQ(terms, 1);
}

TEST_F(CourseBuild, AnotherCourseInTheSameFolderOrWithTheSameTestIsRefused)
{
    ASSERT_EQ(build(smallCourse()).exitCode, 0);
    const auto before = snapshot();
    std::string other = smallCourse();
    other.replace(other.find("\"id\": \"7\""), 9, "\"id\": \"8\"");
    const ToolRun sameFolder = build(other);
    EXPECT_EQ(sameFolder.exitCode, 1);
    EXPECT_NE(sameFolder.err.find("folder: small is the folder of course 7"), std::string::npos) << sameFolder.err;
    other.replace(other.find("\"small\""), 7, "\"other\"");
    const ToolRun sameTest = build(other);
    EXPECT_EQ(sameTest.exitCode, 1);
    EXPECT_NE(sameTest.err.find("testId: SC7 is the test of course 7"), std::string::npos) << sameTest.err;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CourseBuild, ADamagedCourseCatalogueRefusesTheBuildAndWritesNothing)
{
    folder.write("data/Courses.dbf", std::string("\x30\x7e\x01\x01", 4) + std::string(40, '\xff'));
    const auto before = snapshot();
    const ToolRun run = build(smallCourse());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot read the installed courses"), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CourseBuild, MissingMediumGetsItsRegistryKeyButNoMedia)
{
    std::string missing = smallCourse();
    missing.replace(missing.find("\"folder\""), 8, "\"medium\": \"missing\", \"folder\"");
    const ToolRun run = build(missing);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(IniFile((folder / "registry.ini").string()).readString("Software\\Tavrex\\Corvala\\Lumora\\7", "StreamDir"),
              (folder.path() / "media" / "small").string() + "/");
    EXPECT_FALSE(fs::exists(media("Course.ini")));
    EXPECT_FALSE(fs::exists(media("intro.avi")));
    EngineContext context;
    TCourses courses(context, dataDir());
    EXPECT_TRUE(courses.GoToCourseId("7"));
}

TEST_F(CourseBuild, WithoutFfmpegNothingIsWritten)
{
    const auto before = snapshot();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QString::fromStdString((descriptions.path() / "no-programs").string()));
    const ToolRun run = build(smallCourse(), environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("ffmpeg"), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace corvala
