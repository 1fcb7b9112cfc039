// corvala-tool course build run as an author runs it, on an installation folder of its own.
#include "course/t_index.h"
#include "status_checks.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "simulation/simulation_description.h"
#include "temp_folder.h"
#include "testing/question_answer.h"
#include "testing/t_testing.h"

#include "platform/ini_file.h"

#include <QImage>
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

// Holds the outcome of one tool run. exitCode stays -1 when the process does not finish within the
// wait, so a hung or unstartable run fails every exit-code assertion instead of passing as 0.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A course of one page with a framed and a motion movie, a simulation clip and one glossary term.
std::string smallCourse(const std::string& clipFile = "clip1", const std::string& extraClip = "")
{
    // Assembled by splicing clipFile in as the first clip's file name and extraClip directly after
    // the third clip, inside the clips array. extraClip must therefore begin with a comma, as the
    // rebuild test's added clip does. The euro sign in the definition checks that a non-ASCII
    // character survives the trip into the glossary.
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
    // The installation names a database key, and registry.ini maps that key to DatabaseDir, the
    // data folder with a trailing slash. dataDir() below returns the same slash-ended form for the
    // readers.
    void SetUp() override
    {
        // Both ini files use CRLF line ends and a [section] header followed by key=value, which
        // IniFile reads back in the tests.
        folder.write("install.ini", "[Main]\r\nDatabaseKey=Software\\Tavrex\\Corvala\\Lumora\r\n");
        folder.write("registry.ini", "[Software\\Tavrex\\Corvala\\Lumora]\r\nDatabaseDir=" +
                                         (folder.path() / "data").string() + "/\r\n");
        // Created up front so that every snapshot taken before a first build already lists the
        // data folder as an entry.
        fs::create_directories(folder / "data");
    }

    // Runs "course check <installation>". The check reports on stdout when the course is sound and
    // on stderr with exit code 1 when it is not, as the check test expects.
    ToolRun check() const { return runTool({"course", "check", QString::fromStdString(folder.path().string())}); }

    // Each call overwrites course.json in the descriptions folder. That folder lies outside the
    // installation, so writing a description never shows up in a snapshot comparison. Callers pass
    // a changed environment to hide ffmpeg or to redirect the movie cache.
    ToolRun build(const std::string& description, const QProcessEnvironment& environment =
                                                      QProcessEnvironment::systemEnvironment()) const
    {
        const fs::path file = descriptions.write("course.json", description);
        return runTool({"course", "build", QString::fromStdString(file.string()), QString::fromStdString(folder.path().string())},
                       environment);
    }

    // Starts the tool by its absolute path, so a PATH without the tool's folder does not stop it
    // from launching. It waits up to two minutes (120000 ms) because builds encode movies.
    static ToolRun runTool(const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(Tool, arguments);
        ToolRun run;
        // On timeout, or when the process could not start, the default run with exitCode -1 and
        // empty output is returned.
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
            // Entries that are not regular files count as "<folder>", so a folder created by a
            // refused build also makes the maps differ.
            const std::string content = entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
            files[fs::relative(entry.path(), folder.path()).string()] =
                std::to_string(content.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(content));
        }
        return files;
    }

    // Movies and Course.ini for the course whose folder is "small" land here. media("") ends with
    // a separator, which the link test relies on.
    fs::path media(const std::string& file) const { return folder.path() / "media" / "small" / file; }
    // The trailing slash matches the DatabaseDir written in SetUp. The readers below append the
    // course folder directly, as in dataDir() + "small/".
    std::string dataDir() const { return (folder.path() / "data").string() + "/"; }

    // The installation the tool writes into. Snapshots walk this folder only.
    TempFolder folder;
    // Holds descriptions and the files they refer to, kept apart from the installation.
    TempFolder descriptions;
};

// The file is an AVI (RIFF header) whose length ffprobe reads as about a second.
void ExpectOneSecondAvi(const fs::path& file)
{
    // The header checks follow the RIFF layout: a four-byte tag, four bytes of size, then the
    // four-byte form type. The 12-byte minimum keeps both substr calls in range.
    const std::string bytes = readFile(file);
    ASSERT_GE(bytes.size(), 12u) << file;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << file;
    EXPECT_EQ(bytes.substr(8, 4), "AVI ") << file;
    QProcess probe;
    // With csv=p=0, ffprobe prints one bare value per line. The code expects the codec names
    // somewhere in the output and parses the last non-empty line as the format's duration.
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration:stream=codec_name", "-of", "csv=p=0",
                            QString::fromStdString(file.string())});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(report.contains("mjpeg")) << report.toStdString();
    EXPECT_TRUE(report.contains("pcm_s16le")) << report.toStdString();
    const double seconds = report.split('\n', Qt::SkipEmptyParts).last().toDouble();
    // The duration may be off by a fifth of a second: 1.15 passes, while 1.3 fails.
    EXPECT_NEAR(seconds, 1.0, 0.2) << report.toStdString();
}

// A full build of the small course, read back through each store the player uses.
TEST_F(CourseBuild, WritesRowsIndexGlossaryRegistryAndRealMovies)
{
    const ToolRun run = build(smallCourse());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The tool names the movies it made on stdout, among them the introduction movie.
    EXPECT_NE(run.out.find("intro.avi"), std::string::npos) << run.out;

    EngineContext context;
    TCourses courses(context, dataDir());
    ASSERT_TRUE(courses.GoToCourseId("7"));
    EXPECT_EQ(courses.GetTitle(), "Small Course");
    EXPECT_EQ(courses.GetTestId(), "SC7");
    EXPECT_EQ(courses.GetGenFile(), "intro");
    // The catalogue stores the course folder with a backslash ending, while the files on disk sit
    // under data/small/.
    EXPECT_EQ(courses.GetPath(), "small\\");

    // Pages, buttons and clips are numbered from 1 in the index.
    const TIndex index(context, dataDir() + "small/");
    ASSERT_EQ(index.PageCount(), 1);
    EXPECT_EQ(index.GetPage(1), "First page");
    EXPECT_EQ(index.GetButton(1, 1), "First button");
    ASSERT_EQ(index.ClipCount(1, 1), 3);
    // Clip 2 is the motion clip, the only one given a reel and a timecode, so its fields check
    // that both are carried into the index.
    const TMoviePageLinkList* motion = index.GetClip(1, 1, 2);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->FileName, "clip2");
    EXPECT_EQ(motion->ClipType, 258);
    EXPECT_EQ(motion->Reel, 3);
    EXPECT_EQ(motion->TimeIn, "00:00:01:00");
    EXPECT_EQ(index.GetClip(1, 1, 3)->ClipType, 261);

    TGlossary glossary(context, dataDir() + "small/");
    EXPECT_EQ(Text(glossary.GetTerm("Cell")), "Where a row meets a column; price in €.");

    // Course.ini sits in the media folder and carries the course id. The registry gains a subkey,
    // the database key plus "\7", whose StreamDir is that media folder with a trailing slash.
    EXPECT_EQ(IniFile(media("Course.ini").string()).readString("Main", "CourseId"), "7");
    EXPECT_EQ(IniFile((folder / "registry.ini").string()).readString("Software\\Tavrex\\Corvala\\Lumora\\7", "StreamDir"),
              (folder.path() / "media" / "small").string() + "/");
    for (const char* movie : {"intro.avi", "clip1.avi", "clip2.avi"})
        ExpectOneSecondAvi(media(movie));
    // Nothing is left of the temporary folder the movies were made in.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".course-build"), std::string::npos) << entry.path();
}

// The author, not the student, learns of index entries that belong to no page or button.
TEST_F(CourseBuild, CheckNamesTheIndexEntriesThePlayerLeavesOut)
{
    // A clean build should pass the check with exit code 0 and the exact one-line report below.
    ASSERT_EQ(build(smallCourse()).exitCode, 0);
    ToolRun run = check();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "course 7 (Small Course): 1 pages, every index entry in its place\n");
    {
        // Another authoring program takes the button away and leaves its clips behind.
        EngineContext context;
        // The index is changed behind the tool's back, inside a block that ends the index and its
        // context before the next check runs.
        TIndex index(context, (folder / "data" / "small").string() + "/");
        ASSERT_TRUE(index.DeleteButton(1, 1).ok());
    }
    run = check();
    // Exit code 1 together with the message shows the check now finds entries with no page or
    // button.
    EXPECT_EQ(run.exitCode, 1);
    // Only the start of the message is pinned: the list of IDs after "IDs " is not checked.
    EXPECT_NE(run.err.find("course 7 (Small Course): The course index " + (folder / "data" / "small" / "index.dbf").string() +
                           " has entries that belong to no page or button and are left out: IDs "),
              std::string::npos)
        << run.err;
}

TEST_F(CourseBuild, BadDescriptionsAreRefusedNamingEntryAndFieldAndWriteNothing)
{
    const std::string good = smallCourse();
    // Replaces only the first occurrence of from. A from that is absent gives npos, and
    // std::string::replace then throws out_of_range, so each case's from text must occur in the
    // small course.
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
    // One snapshot serves every case, so any case that writes something also shows up as a
    // difference in every later case.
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
    // The first clip's movie is renamed, and a fourth clip of type 259 is appended after the
    // simulation clip.
    const ToolRun again =
        build(smallCourse("renamed", R"(, {"title": "Added clip", "type": 259, "file": "clip3", "seconds": 1})"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The movie the old description named is removed, not left beside the new ones.
    EXPECT_FALSE(fs::exists(media("clip1.avi")));
    ExpectOneSecondAvi(media("renamed.avi"));
    ExpectOneSecondAvi(media("clip3.avi"));

    EngineContext context;
    TCourses courses(context, dataDir());
    // The rebuild replaces the course record instead of adding a second one.
    EXPECT_EQ(courses.GetNumCourses(), 1);
    const TIndex index(context, dataDir() + "small/");
    ASSERT_EQ(index.PageCount(), 1);
    ASSERT_EQ(index.ClipCount(1, 1), 4);
    EXPECT_EQ(index.GetClip(1, 1, 1)->FileName, "renamed");
    EXPECT_EQ(index.GetClip(1, 1, 4)->FileName, "clip3");
    TGlossary glossary(context, dataDir() + "small/");
    int terms = 0;
    // ListTerms reports each term through this callback. Counting them shows the glossary holds
    // one term, not two, after the rebuild.
    glossary.OnGlossaryTerm = [&](const std::string&) { ++terms; };
    glossary.ListTerms();
    EXPECT_EQ(terms, 1);
}

TEST_F(CourseBuild, AMovieMadeBeforeIsCopiedFromTheCacheAndAChangedOneIsEncodedAnew)
{
    const TempFolder cache;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the tool's cache at a temporary folder, so the test can count the movies the tool
    // stores there and never touches the user's cache.
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(cache.path().string()));
    const auto cached = [&] {
        std::size_t movies = 0;
        for (const auto& entry : fs::recursive_directory_iterator(cache.path()))
            movies += entry.path().extension() == ".avi" ? 1 : 0;
        return movies;
    };
    ASSERT_EQ(build(smallCourse(), environment).exitCode, 0);
    const std::string framed = readFile(media("clip1.avi"));
    const std::size_t made = cached();
    // The first build caches three movies: intro, clip1 and clip2.
    EXPECT_EQ(made, 3u);

    // Deleting the media folder forces the second build to produce every movie again. Identical
    // bytes with an unchanged cache count show the movies came from the cache rather than from new
    // encoding.
    fs::remove_all(folder / "media");
    ASSERT_EQ(build(smallCourse(), environment).exitCode, 0);
    EXPECT_EQ(readFile(media("clip1.avi")), framed);
    EXPECT_EQ(cached(), made);

    std::string retitled = smallCourse();
    // Only the framed clip's title changes, its 11 characters "Framed clip" becoming "Framed
    // film". That alone yields a movie with different bytes and exactly one new cache entry.
    retitled.replace(retitled.find("Framed clip"), 11, "Framed film");
    ASSERT_EQ(build(retitled, environment).exitCode, 0);
    EXPECT_NE(readFile(media("clip1.avi")), framed);
    EXPECT_EQ(cached(), made + 1);
    ExpectOneSecondAvi(media("clip1.avi"));
}

// The small course with links given before its pages.
std::string withLinks(const std::string& links)
{
    // A zero-length replace inserts the links field before the first "pages" key, leaving the rest
    // of the course unchanged.
    std::string course = smallCourse();
    const std::string pages = "\"pages\":";
    return course.replace(course.find(pages), 0, "\"links\": " + links + ", ");
}

TEST_F(CourseBuild, LinksGoIntoTheProductFileAndARebuildWithoutThemTakesItAway)
{
    // The three links cover a web address, the {media} placeholder, and a "<CD-ROM>:" prefix with
    // {media-on-disc}. Characters such as ";", "%" and "<>" in labels must come back unchanged.
    const ToolRun run = build(withLinks(R"([
      {"picture": "web.bmp", "label": "Our site; 100% <free>", "link": "https://example.com/a?b=c"},
      {"picture": "guide.bmp", "label": "Guide", "link": "{media}Docs\\guide.pdf"},
      {"picture": "disc.bmp", "label": "", "link": "<CD-ROM>:{media-on-disc}guide.pdf"}])"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const IniFile product(dataDir() + "small/Product.Ini");
    ASSERT_TRUE(product.fileExisted());
    // NumLinks counts the entries, and the links are written to sections Link1 to Link3 in the
    // order given.
    EXPECT_EQ(product.readString("Main", "NumLinks"), "3");
    const struct {
        const char* section;
        const char* picture;
        const char* label;
    } entries[] = {{"Link1", "web.bmp", "Our site; 100% <free>"}, {"Link2", "guide.bmp", "Guide"}, {"Link3", "disc.bmp", ""}};
    for (const auto& entry : entries) {
        EXPECT_EQ(product.readString(entry.section, "Bmp"), entry.picture) << entry.section;
        EXPECT_EQ(product.readString(entry.section, "Label"), entry.label) << entry.section;
    }
    EXPECT_EQ(product.readString("Link1", "Link"), "https://example.com/a?b=c");
    // {media} becomes the absolute media folder with its trailing separator. The rest of the link,
    // backslash included, is kept verbatim.
    EXPECT_EQ(product.readString("Link2", "Link"), media("").string() + "Docs\\guide.pdf");
    // From the disc's root: a relative path that ends the media folder's absolute one.
    const std::string disc = product.readString("Link3", "Link");
    const std::string tag = "<CD-ROM>:";
    ASSERT_EQ(disc.substr(0, tag.size()), tag) << disc;
    const std::string fromRoot = disc.substr(tag.size());
    // The part after the prefix must be relative and must form the tail of the absolute media
    // path. For a media file at /tmp/x/media/small/guide.pdf, a value such as
    // "x/media/small/guide.pdf" would pass.
    EXPECT_NE(fromRoot.front(), '/') << disc;
    const std::string mediaGuide = fs::absolute(media("guide.pdf")).string();
    EXPECT_EQ(mediaGuide.substr(mediaGuide.size() - fromRoot.size()), fromRoot) << disc;

    // A rebuild whose description has no links deletes Product.Ini rather than leaving the old one
    // behind.
    ASSERT_EQ(build(smallCourse()).exitCode, 0);
    EXPECT_FALSE(fs::exists(folder / "data" / "small" / "Product.Ini"));
}

TEST_F(CourseBuild, LinksThatCannotBeWrittenAreRefused)
{
    const std::string one = R"({"picture": "web.bmp", "label": "Site", "link": "https://example.com/"})";
    // One entry plus fifteen more makes sixteen, one over the limit of 15 named in the expected
    // message.
    std::string sixteen = "[" + one;
    for (int i = 1; i < 16; ++i)
        sixteen += ", " + one;
    sixteen += "]";
    const struct {
        std::string links;
        std::string message;
    } cases[] = {
        {sixteen, "links: 16 links; a course lists at most 15"},
        {R"([{"picture": "pics/web.bmp", "label": "Site", "link": "x.htm"}])", "links[0].picture: \"pics/web.bmp\" is a file name"},
        {R"([{"picture": "web.bmp", "label": "Two\nlines", "link": "x.htm"}])", "links[0].label: a line break"},
        {R"([{"picture": "web.bmp", "label": "Site", "link": "x.htm\r"}])", "links[0].link: a line break"},
        {R"([{"picture": "web.bmp", "label": "Site"}])", "links[0].link: missing"},
        {R"([{"picture": "web.bmp", "label": "Site", "link": "x.htm", "target": "_blank"}])", "links[0].target: no such field"},
        {R"({"picture": "web.bmp"})", "links: must be a list"},
    };
    // As in the description test, a single snapshot is compared after every refused case.
    const auto before = snapshot();
    for (const auto& bad : cases) {
        const ToolRun run = build(withLinks(bad.links));
        EXPECT_EQ(run.exitCode, 1) << bad.message;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << "expected: " << bad.message << "\nstderr: " << run.err;
        EXPECT_EQ(snapshot(), before) << bad.message;
    }
}

TEST_F(CourseBuild, AnotherCourseInTheSameFolderOrWithTheSameTestIsRefused)
{
    ASSERT_EQ(build(smallCourse()).exitCode, 0);
    const auto before = snapshot();
    std::string other = smallCourse();
    // The nine characters of "id": "7" are swapped for course 8. The folder stays "small", which
    // course 7 already holds.
    other.replace(other.find("\"id\": \"7\""), 9, "\"id\": \"8\"");
    const ToolRun sameFolder = build(other);
    EXPECT_EQ(sameFolder.exitCode, 1);
    EXPECT_NE(sameFolder.err.find("folder: small is the folder of course 7"), std::string::npos) << sameFolder.err;
    // Replaces the seven characters "small", quotes included. Its first occurrence is the folder
    // value, because the title is spelled with a capital S. The folder now differs, but the test
    // id SC7 still clashes with course 7.
    other.replace(other.find("\"small\""), 7, "\"other\"");
    const ToolRun sameTest = build(other);
    EXPECT_EQ(sameTest.exitCode, 1);
    EXPECT_NE(sameTest.err.find("testId: SC7 is the test of course 7"), std::string::npos) << sameTest.err;
    // Neither refused attempt may change anything course 7's build wrote.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CourseBuild, ADamagedCourseCatalogueRefusesTheBuildAndWritesNothing)
{
    // The damaged catalogue is written before the snapshot, so the refused build must also leave
    // that file untouched.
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
    // The eight characters "folder", quotes included, become a medium field followed by the same
    // key, so the course names a medium called "missing".
    missing.replace(missing.find("\"folder\""), 8, "\"medium\": \"missing\", \"folder\"");
    const ToolRun run = build(missing);
    // With that medium the build still succeeds. It writes the registry key and the course record
    // but no Course.ini or movies.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(IniFile((folder / "registry.ini").string()).readString("Software\\Tavrex\\Corvala\\Lumora\\7", "StreamDir"),
              (folder.path() / "media" / "small").string() + "/");
    EXPECT_FALSE(fs::exists(media("Course.ini")));
    EXPECT_FALSE(fs::exists(media("intro.avi")));
    EngineContext context;
    TCourses courses(context, dataDir());
    EXPECT_TRUE(courses.GoToCourseId("7"));
}

TEST_F(CourseBuild, TheCompanionProgramIsNamedInTheCourseRecord)
{
    std::string course = smallCourse();
    course.replace(course.find("\"folder\""), 8, "\"medium\": \"missing\", \"folder\"");
    const auto with = [&](const std::string& companion) {
        // Drops the final closing brace and appends the companion before closing again, so each
        // companion string begins with a comma, and the empty one leaves the course as it is.
        return course.substr(0, course.size() - 1) + companion + "}";
    };
    // {installation} expands to the installation root with a trailing slash, and {media} expands
    // to the course's media folder.
    const std::string root = folder.path().string() + "/";
    const struct {
        std::string companion;
        std::string name, windowClass, path;
    } cases[] = {
        {R"(, "companion": {"name": "Table Notes", "windowClass": "CorvalaNotes",
                           "path": "{installation}programs/notes.sh"})",
         "Table Notes", "CorvalaNotes", root + "programs/notes.sh"},
        {R"(, "companion": {"name": "Viewer", "path": "{media}viewer"})", "Viewer", "", media("viewer").string()},
        {"", "", "", ""},  // rebuilt without one
    };
    // The cases build in order on one installation. The last, without a companion, checks that a
    // rebuild clears the name, class and path the earlier builds stored. A companion without
    // windowClass stores an empty class.
    for (const auto& c : cases) {
        const ToolRun run = build(with(c.companion));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EngineContext context;
        TCourses courses(context, dataDir());
        ASSERT_TRUE(courses.GoToCourseId("7"));
        EXPECT_EQ(courses.GetIntName(), c.name) << c.companion;
        EXPECT_EQ(courses.GetIntClsName(), c.windowClass) << c.companion;
        EXPECT_EQ(courses.GetIntDefPath(), c.path) << c.companion;
    }

    const struct {
        std::string companion;
        std::string message;
    } refused[] = {
        {R"(, "companion": {"name": "Notes", "class": "CorvalaNotes", "path": "notes"})",
         "companion.class: no such field here"},
        {R"(, "companion": {"windowClass": "CorvalaNotes", "path": "notes"})", "companion.name: missing"},
        {R"(, "companion": "notes")", "companion: must be an object"},
    };
    // Taken after the successful builds, so refused companions must leave the last good build in
    // place.
    const auto before = snapshot();
    for (const auto& bad : refused) {
        const ToolRun run = build(with(bad.companion));
        EXPECT_EQ(run.exitCode, 1) << bad.message;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << "expected: " << bad.message << "\nstderr: " << run.err;
        EXPECT_EQ(snapshot(), before) << bad.message;
    }
}

TEST_F(CourseBuild, WithoutFfmpegNothingIsWritten)
{
    const auto before = snapshot();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PATH names a folder that holds no programs, so ffmpeg cannot be found. The error must name
    // ffmpeg, and nothing may be written.
    environment.insert("PATH", QString::fromStdString((descriptions.path() / "no-programs").string()));
    const ToolRun run = build(smallCourse(), environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("ffmpeg"), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(), before);
}

// The small course without media (no movies to wait for), with the test given as JSON.
std::string smallCourseWithTest(const std::string& test)
{
    std::string course = smallCourse();
    // Naming the medium "missing" means no movies are made. pop_back removes the final closing
    // brace so that the test can be added as one more field.
    course.replace(course.find("\"folder\""), 8, "\"medium\": \"missing\", \"folder\"");
    course.pop_back();
    return course + ", \"test\": " + test + "}";
}

// One question of every type, with exhibits, hints and references in each of their forms.
const char* const EveryQuestionType = R"({"questions": [
  {"type": "trueFalse", "title": "Cells", "question": "A cell can hold a formula.", "answer": true,
   "hint": "Look at the formula bar.", "reference": "texts/cells.rtf", "exhibit": "pictures/grid.png"},
  {"type": "single", "title": "Adding", "question": "Which formula adds A1 and B1?",
   "answers": ["A1+B1", "=A1+B1", "SUM A1 B1"], "answer": 2,
   "hint": "{\\rtf1\\ansi {\\b Formulas} begin with =.}", "exhibit": "pictures/formula.gif"},
  {"type": "multiple", "title": "Functions", "question": "Which are functions?",
   "answers": ["SUM", "Cell", "AVERAGE", "Row"], "answer": [3, 1], "exhibit": "pictures/grid.png"},
  {"type": "simulation", "question": "Type 5 into cell A1.", "answers": ["Click A1", "Type 5"],
   "simulation": "sims/cell.json", "hint": "Caf\u00e9 prices: \u20ac5"}],
 "openBook": [
  {"type": "trueFalse", "title": "Open cells", "question": "A cell is where a row meets a column.", "answer": true},
  {"type": "single", "title": "Open adding", "question": "Which formula adds A1 and B1?",
   "answers": ["=A1+B1", "A1+B1"], "answer": 1, "exhibit": "pictures/formula.gif"}]})";

// Text of the reference file. The first question expects Ref to equal this text, so a reference is
// stored as the file's contents, not its name.
const std::string CellsRtf = "{\\rtf1\\ansi{\\colortbl;\\red192\\green0\\blue0;}{\\b Cells}: see {\\i page 2}.}";

class CourseTest : public CourseBuild {
protected:
    // The base fixture's SetUp must run first to create the installation before the extra files
    // are written.
    void SetUp() override
    {
        CourseBuild::SetUp();
        descriptions.write("texts/cells.rtf", CellsRtf);
        // Both exhibit files are short fixed byte strings with explicit lengths, so embedded zero
        // bytes are kept. They are compared byte for byte after the round trip through the bank.
        descriptions.write("pictures/grid.png", std::string("\x89PNG\r\n\x1a\n\0\0grid", 14));
        descriptions.write("pictures/formula.gif", std::string("GIF89a\0\xff formula", 16));
        fs::create_directories(descriptions / "sims");
        for (const char* frame : {"sims/one.png", "sims/two.png"}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            // frame[5] is the first letter after "sims/": 'o' for one.png, which is filled white,
            // and 't' for two.png, which is filled gray.
            picture.fill(frame[5] == 'o' ? Qt::white : Qt::gray);
            ASSERT_TRUE(picture.save(QString::fromStdString((descriptions / frame).string())));
        }
        // Two frames, where the first has one zone leading to frame 2. The picture names are
        // relative to the simulation's folder, where the frames were just saved.
        descriptions.write("sims/cell.json", R"({"version": "0x0110", "frames": [
          {"picture": "one.png", "zones": [{"Kind": 3, "TargetFrame": 2, "Points": [[10, 5], [60, 20]]}]},
          {"picture": "two.png", "zones": []}]})");
    }

    // The file the question embeds, as the test runner writes it out.
    static std::string writtenGraphic(TTesting& bank)
    {
        // On failure it records a test failure and returns an empty string, so the byte comparison
        // that follows fails as well.
        const auto written = bank.WriteQuestionGraphic();
        EXPECT_TRUE(written.ok()) << written.status().message();
        return written.ok() ? readFile(*written) : std::string();
    }
};

TEST_F(CourseTest, EveryQuestionTypeReadsBackThroughTheQuestionBank)
{
    const ToolRun run = build(smallCourseWithTest(EveryQuestionType));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EngineContext context;
    TTesting bank(context, dataDir());
    ASSERT_EQ(bank.OpenTest("SC7"), 0);
    // NextId 5 is one past the last of the four question numbers.
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 4);
    EXPECT_EQ(bank.OpenInfo().NextId, 5);
    EXPECT_EQ(bank.GetOpenTitle(), "Small Course");

    const struct {
        int type;
        std::string title, question, answer;
        int numAnswer;
        std::vector<std::string> answers;
        std::string hint, reference, graphic;
    } expected[] = {
        {TrueFalseQuestion, "Cells", "A cell can hold a formula.", "TRUE", 2, {"TRUE", "FALSE"},
         "Look at the formula bar.", CellsRtf, "grid.png"},
        {SingleChoiceQuestion, "Adding", "Which formula adds A1 and B1?", "2", 3, {"A1+B1", "=A1+B1", "SUM A1 B1"},
         "{\\rtf1\\ansi {\\b Formulas} begin with =.}", "", "formula.gif"},
        {MultipleChoiceQuestion, "Functions", "Which are functions?", "5", 4, {"SUM", "Cell", "AVERAGE", "Row"}, "", "",
         "grid.png"},
        {SimulationQuestion, "Question 4", "Type 5 into cell A1.", "", 2, {"Click A1", "Type 5"},
         "Caf\u00e9 prices: \u20ac5", "", "cell.dqf"},
    };
    // Each question is reached by its 1-based number. The expectations show the multiple
    // question's answer [3, 1] reading back as "5", and the single question's answer 2 as "2".
    for (int number = 1; number <= 4; ++number) {
        SCOPED_TRACE(number);
        const auto& want = expected[number - 1];
        ASSERT_EQ(bank.GoToTestQuestion(number), 0);
        const TestQuestionInfo& info = bank.QuestionInfo();
        EXPECT_EQ(info.Type, want.type);
        EXPECT_EQ(info.Title, want.title);
        EXPECT_EQ(info.Question, want.question);
        EXPECT_EQ(bank.GetCorrectAnswer(), want.answer);
        EXPECT_EQ(info.NumAnswer, want.numAnswer);
        for (std::size_t i = 0; i < want.answers.size(); ++i)
            EXPECT_EQ(bank.GetAnswerText(static_cast<int>(i) + 1), want.answers[i]);
        EXPECT_EQ(bank.GetAnswerText(static_cast<int>(want.answers.size()) + 1), want.type == 0 ? "FALSE" : "");
        EXPECT_EQ(info.Hint, want.hint);
        EXPECT_EQ(info.Ref, want.reference);
        // An exhibit is stored under its file name alone. The simulation question shows its
        // simulation as cell.dqf, built from sims/cell.json.
        EXPECT_EQ(info.Graphic, want.graphic);
    }

    // The embedded files come out byte for byte: the exhibits as given, the simulation as built.
    ASSERT_EQ(bank.GoToTestQuestion(1), 0);
    EXPECT_EQ(writtenGraphic(bank), readFile(descriptions / "pictures/grid.png"));
    ASSERT_EQ(bank.GoToTestQuestion(2), 0);
    EXPECT_EQ(writtenGraphic(bank), readFile(descriptions / "pictures/formula.gif"));
    ASSERT_EQ(bank.GoToTestQuestion(4), 0);
    // The empty string signals success. Building the same JSON here gives the bytes the embedded
    // simulation must match.
    ASSERT_EQ(BuildSimulationFile(descriptions / "sims/cell.json", descriptions / "expected.dqf"), "");
    EXPECT_EQ(writtenGraphic(bank), readFile(descriptions / "expected.dqf"));

    // The runner's question list takes every question, the choices' right answers as numbers.
    const auto list = BuildQuestionList(bank, QuestionOrder(4));
    ASSERT_TRUE(list.ok()) << list.status().message();
    EXPECT_EQ((*list)[1].CorrectAnswer, 2);
    EXPECT_EQ((*list)[2].CorrectAnswer, 5);
    bank.CloseTest();

    // The open-book variant has its own questions; the closed-book open keeps to the test's own.
    bool original = true;
    // The third argument is set by the call. It is false when the open-book variant with its own
    // questions was opened, and true for the closed-book open below.
    ASSERT_EQ(bank.OpenPrePostTest("SC7", true, original), 0);
    EXPECT_FALSE(original);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 2);
    // Question 2 of the open-book variant carries its own choices and its own embedded exhibit.
    ASSERT_EQ(bank.GoToTestQuestion(2), 0);
    EXPECT_EQ(bank.QuestionInfo().Title, "Open adding");
    EXPECT_EQ(bank.GetAnswerText(1), "=A1+B1");
    EXPECT_EQ(writtenGraphic(bank), readFile(descriptions / "pictures/formula.gif"));
    bank.CloseTest();
    ASSERT_EQ(bank.OpenPrePostTest("SC7", false, original), 0);
    EXPECT_TRUE(original);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 4);
}

TEST_F(CourseTest, RebuildReplacesTheQuestionsAndTheOpenBookVariant)
{
    ASSERT_EQ(build(smallCourseWithTest(EveryQuestionType)).exitCode, 0);
    const ToolRun again = build(smallCourseWithTest(R"({"questions": [
      {"type": "trueFalse", "question": "Rows are numbered.", "answer": true},
      {"type": "single", "question": "Columns are named by", "answers": ["letters", "numbers"], "answer": 1}],
      "openBook": "same"})"));
    ASSERT_EQ(again.exitCode, 0) << again.err;

    EngineContext context;
    TTesting bank(context, dataDir());
    for (const bool openBook : {false, true}) {
        SCOPED_TRACE(openBook);
        bool original = true;
        ASSERT_EQ(bank.OpenPrePostTest("SC7", openBook, original), 0);
        // Even with "same", the open-book open reports false and the closed-book open reports
        // true.
        EXPECT_EQ(original, !openBook);
        EXPECT_EQ(bank.OpenInfo().NumTestQ, 2);
        ASSERT_EQ(bank.GoToTestQuestion(2), 0);
        // Untitled questions take "Question" and their number as a title.
        EXPECT_EQ(bank.QuestionInfo().Title, "Question 2");
        EXPECT_EQ(bank.GetAnswerText(1), "letters");
        // An answer past the question's two choices reads as empty, and a question past the last
        // one returns -1.
        EXPECT_EQ(bank.GetAnswerText(3), "");
        EXPECT_EQ(bank.GoToTestQuestion(3), -1);
        bank.CloseTest();
    }
    ASSERT_EQ(bank.OpenTest("SC7"), 0);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 2);
    // NextId 3 shows the four earlier questions were replaced, not kept alongside the new ones.
    EXPECT_EQ(bank.OpenInfo().NextId, 3);
}

TEST_F(CourseTest, BadTestsAreRefusedNamingQuestionAndFieldAndWriteNothing)
{
    // Wraps the given question objects in a test holding only a questions list.
    const auto question = [](const std::string& fields) { return R"({"questions": [)" + fields + "]}"; };
    std::string seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen += std::string(i > 1 ? ", " : "") + "\"choice " + std::to_string(i) + "\"";
    const struct {
        std::string test;
        std::string message;
    } cases[] = {
        {question(R"({"type": "essay", "question": "Q"})"), "test.questions[0].type: \"essay\" is none of"},
        {question(R"({"type": "single", "question": "Q", "answers": ["a", "b", "c"], "answer": 4})"),
         "test.questions[0].answer: 4 is no choice of this question (1 to 3)"},
        {question(R"({"type": "single", "question": "Q", "answers": ["only"], "answer": 1})"),
         "test.questions[0].answers: 1 entries; NUMANSWER holds 2 to 99"},
        {question(R"({"type": "multiple", "question": "Q", "answers": [)" + seventeen + R"(], "answer": [1, 17]})"),
         "test.questions[0].answer: choice 17 cannot be marked right: ANSWER (5 characters)"},
        {question(R"({"type": "multiple", "question": "Q", "answers": ["a", "b"], "answer": [2, 2]})"),
         "test.questions[0].answer: lists choice 2 twice"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": "yes"})"),
         "test.questions[0].answer: must be true or false, not a text"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": true}, {"type": "trueFalse", "answer": true})"),
         "test.questions[1].question: missing"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": true, "hint": "\u4e2d"})"),
         "test.questions[0].hint: the character U+4E2D"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": true, "reference": "texts/none.rtf"})"),
         "test.questions[0].reference: cannot read"},
        {question(R"({"type": "simulation", "question": "Q", "answers": ["a"], "simulation": "sims/cell.json",
                      "exhibit": "pictures/grid.png"})"),
         "test.questions[0].exhibit: a simulation question shows its simulation"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": true, "exhibit": "pictures/grid.png"},
                     {"type": "trueFalse", "question": "Q", "answer": true, "exhibit": "texts/grid.png"})"),
         "test.questions[1].exhibit: the file \"grid.png\" is embedded before from"},
        {R"({"questions": [{"type": "trueFalse", "question": "Q", "answer": true}], "openBook": "other"})",
         "test.openBook: must be \"same\" or a list of questions"},
        {R"({"questions": [], "openBook": "same"})", "test.questions: must hold at least one entry"},
        // Files are read when the course is built; a missing one stops the build before it writes.
        {question(R"({"type": "single", "title": "Pick", "question": "Q", "answers": ["a", "b"], "answer": 1,
                      "exhibit": "pictures/none.png"})"),
         "course 7, test question 1 (\"Pick\"): cannot read"},
        {question(R"({"type": "trueFalse", "question": "Q", "answer": true},
                     {"type": "simulation", "question": "Q", "answers": ["a"], "simulation": "texts/cells.rtf"})"),
         "course 7, test question 2 (\"Question 2\"): simulation"},
    };
    // Every refused test must leave the installation as the single earlier snapshot recorded it.
    const auto before = snapshot();
    for (const auto& bad : cases) {
        const ToolRun run = build(smallCourseWithTest(bad.test));
        EXPECT_EQ(run.exitCode, 1) << bad.message;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << "expected: " << bad.message << "\nstderr: " << run.err;
        EXPECT_EQ(snapshot(), before) << bad.message;
    }
}

}  // namespace
}  // namespace corvala
