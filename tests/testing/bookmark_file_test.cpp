/*
 * Tests reading and writing the per-student bookmark sections of an INI file. ReadBookmarkInfo
 * gives a HasBookMark and WasOrigTest pair for a user and course. Through its optional problem
 * string it says why a file or section that is present but unusable counts as no bookmark.
 * WriteBookmarkInfo rewrites only that section, creating the file or section when absent. It
 * returns a status whose code tells which kind of failure stopped it, and a failed write leaves
 * the file as it was.
 */
#include "testing/bookmark_file.h"

#include "status_checks.h"
#include "temp_folder.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace corvala {
namespace {

using testing::Ok;
using testing::readFile;
using testing::TempFolder;

// Both values false: the result for every missing or unusable bookmark.
constexpr BookmarkInfo NoBookmark{};

TEST(BookmarkFile, SectionIsTheUserPaddedToSixFollowedByTheCourse)
{
    // The user number is padded with zeros to six digits; 1234567 already has more digits and is
    // kept whole.
    EXPECT_EQ(BookmarkSection(12, "C1"), "000012C1");
    EXPECT_EQ(BookmarkSection(0, "Course 7"), "000000Course 7");
    EXPECT_EQ(BookmarkSection(123456, "X"), "123456X");
    EXPECT_EQ(BookmarkSection(1234567, "X"), "1234567X");
    // Course IDs come from fixed-width fields; their padding is no part of the name.
    EXPECT_EQ(BookmarkSection(12, "  C1   "), "000012C1");
}

// A student who never bookmarked, in a file that is missing or holds only others: no bookmark
// and nothing to tell.
TEST(BookmarkFile, AMissingFileOrSectionIsNoBookmarkWithoutANotice)
{
    TempFolder folder;
    const auto others = folder.write("NSTInf.ini", "[000007C1]\r\nHasBookMark=1\r\nWasOrigTest=0\r\n");
    // A missing file and a file holding only another student's section both give no bookmark.
    for (const auto& file : {folder / "absent.ini", others}) {
        SCOPED_TRACE(file.string());
        std::string problem = "not touched";
        EXPECT_EQ(ReadBookmarkInfo(file, 12, "C1", &problem), NoBookmark);
        // The reader clears the problem string, replacing "not touched", even when it has nothing
        // to report.
        EXPECT_EQ(problem, "");
    }
    // A null problem pointer is accepted, and user 7 reads that section's values.
    EXPECT_EQ(ReadBookmarkInfo(others, 7, "C1", nullptr), (BookmarkInfo{true, false}));
}

TEST(BookmarkFile, ValuesReadAsWholeNumbersNonZeroMeaningTrue)
{
    TempFolder folder;
    // Key names match regardless of case, and spaces around the value are dropped; 2, -1 and +1
    // read as true, 0 as false.
    const auto file = folder.write("NSTInf.ini", "[000012C1]\r\nhasbookmark = 2 \r\nWASORIGTEST=-1\r\n"
                                                 "[000012C2]\r\nHasBookMark=+1\r\nWasOrigTest=0\r\n");
    std::string problem;
    EXPECT_EQ(ReadBookmarkInfo(file, 12, "C1", &problem), (BookmarkInfo{true, true}));
    EXPECT_EQ(problem, "");
    // The course "c2" still finds section [000012C2].
    EXPECT_EQ(ReadBookmarkInfo(file, 12, "c2", &problem), (BookmarkInfo{true, false}));
    EXPECT_EQ(problem, "");
}

// A section the player did not write whole, or that was edited into something else, must not
// resume a test on tables it may not mean: no bookmark, and a notice that says what is wrong.
TEST(BookmarkFile, AnIncompleteOrUnreadableSectionIsNoBookmarkWithANotice)
{
    struct Case {
        const char* section;
        const char* mentions;
    };
    // Each section lacks a key, holds a value that is no integer, holds an empty value, or holds
    // twenty digits that overflow; every case gives no bookmark.
    for (const Case& test : {
             Case{"HasBookMark=1\r\n", "has no WasOrigTest"},
             Case{"WasOrigTest=0\r\n", "has no HasBookMark"},
             Case{"HasBookMark=yes\r\nWasOrigTest=0\r\n", "HasBookMark in section [000012C1] is not a whole number (\"yes\")"},
             Case{"HasBookMark=1\r\nWasOrigTest=1x\r\n", "WasOrigTest in section [000012C1] is not a whole number"},
             Case{"HasBookMark=\r\nWasOrigTest=1\r\n", "HasBookMark in section [000012C1] is not a whole number"},
             Case{"HasBookMark=1\r\nWasOrigTest=99999999999999999999\r\n", "is not a whole number"},
         }) {
        SCOPED_TRACE(test.section);
        TempFolder folder;
        const auto file = folder.write("NSTInf.ini", std::string("[000012C1]\r\n") + test.section);
        std::string problem;
        EXPECT_EQ(ReadBookmarkInfo(file, 12, "C1", &problem), NoBookmark);
        EXPECT_NE(problem.find(test.mentions), std::string::npos) << problem;
        // The notice names the file's path as well as the key and section.
        EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
    }
}

TEST(BookmarkFile, AFileThatIsNoTextOrCannotBeReadIsNoBookmarkWithANotice)
{
    TempFolder folder;
    // A binary file that happens to hold the student's section in readable bytes.
    const auto binary = folder.write("binary.ini", std::string("[000012C1]\r\nHasBookMark=1\r\nWasOrigTest=0\r\n\0\x01\xff\x7f", 46));
    // A folder with the file's name exists but cannot be read as a file.
    std::filesystem::create_directory(folder / "folder.ini");
    struct Case {
        std::filesystem::path file;
        const char* mentions;
    };
    for (const Case& test : {Case{binary, "binary data (byte 0x00 at offset 42)"}, Case{folder / "folder.ini", "cannot be read"}}) {
        SCOPED_TRACE(test.file.string());
        std::string problem;
        EXPECT_EQ(ReadBookmarkInfo(test.file, 12, "C1", &problem), NoBookmark);
        EXPECT_NE(problem.find(test.mentions), std::string::npos) << problem;
    }
    // A file of random bytes.
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string problem;
    EXPECT_EQ(ReadBookmarkInfo(folder.write("noise.ini", noise), 12, "C1", &problem), NoBookmark);
    EXPECT_NE(problem.find("binary data"), std::string::npos) << problem;
}

TEST(BookmarkFile, AWriteChangesOnlyTheStudentsSectionByteForByte)
{
    TempFolder folder;
    const std::string before = "; bookmarks of the centre\r\n"
                               "[000007C1]\r\nHasBookMark=1\r\nWasOrigTest=0\r\n\r\n"
                               "[000012C1]\r\nHasBookMark=0\r\nWasOrigTest=1\r\n\r\n"
                               "[000031C2]\r\nHasBookMark=1\r\nWasOrigTest=1\r\n";
    const auto file = folder.write("NSTInf.ini", before);
    ASSERT_TRUE(Ok(WriteBookmarkInfo(file, 12, "C1", {true, false})));
    std::string expected = before;
    // The 40 replaced characters are the section header and its two lines, without the last line
    // break; the comment line, the blank lines and the other sections must stay byte for byte.
    expected.replace(expected.find("[000012C1]\r\nHasBookMark=0\r\nWasOrigTest=1"), 40,
                     "[000012C1]\r\nHasBookMark=1\r\nWasOrigTest=0");
    EXPECT_EQ(readFile(file), expected);
    // A student new to the file gets a section of their own at its end.
    ASSERT_TRUE(Ok(WriteBookmarkInfo(file, 40, "C2", {true, true})));
    // The file already ends in a line break, so the added "\r\n" leaves a blank line before the
    // new section.
    EXPECT_EQ(readFile(file), expected + "\r\n[000040C2]\r\nHasBookMark=1\r\nWasOrigTest=1\r\n");
    EXPECT_EQ(ReadBookmarkInfo(file, 7, "C1", nullptr), (BookmarkInfo{true, false}));
    EXPECT_EQ(ReadBookmarkInfo(file, 31, "C2", nullptr), (BookmarkInfo{true, true}));
}

// A bookmark of an open-book attempt on the "Q" tables resumes on the "Q" tables.
TEST(BookmarkFile, AMissingFileIsCreatedAndReadsBackWhatWasWritten)
{
    TempFolder folder;
    const auto file = folder / "NSTInf.ini";
    // Each write replaces the section, so after the four writes the file holds one section with
    // the last values.
    for (const BookmarkInfo info : {BookmarkInfo{true, false}, BookmarkInfo{false, true}, BookmarkInfo{true, true},
                                    BookmarkInfo{false, false}}) {
        ASSERT_TRUE(Ok(WriteBookmarkInfo(file, 12, "C1", info)));
        std::string problem;
        EXPECT_EQ(ReadBookmarkInfo(file, 12, "C1", &problem), info);
        EXPECT_EQ(problem, "");
    }
    EXPECT_EQ(readFile(file), "[000012C1]\r\nHasBookMark=0\r\nWasOrigTest=0\r\n");
}

TEST(BookmarkFile, AWriteThatCannotBeMadeSaysSoAndLeavesTheFile)
{
    TempFolder folder;
    const std::string binary("[000012C1]\r\nHasBookMark=0\0\r\n", 28);
    const auto damaged = folder.write("damaged.ini", binary);
    // A file holding a NUL byte is refused with e4data and is not rewritten.
    EXPECT_EQ(WriteBookmarkInfo(damaged, 12, "C1", {true, true}).code(), xbase::e4data);
    EXPECT_EQ(readFile(damaged), binary);

    std::filesystem::create_directory(folder / "folder.ini");
    // A folder standing where the file should be gives e4open.
    EXPECT_EQ(WriteBookmarkInfo(folder / "folder.ini", 12, "C1", {true, true}).code(), xbase::e4open);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.ini"));

    const auto good = folder.write("NSTInf.ini", "[000007C1]\r\nHasBookMark=1\r\nWasOrigTest=1\r\n");
    // A course containing "]" would end the section header early, and one containing a line break
    // would start a line of its own, here a second [000007C1] header; both give e4value.
    EXPECT_EQ(WriteBookmarkInfo(good, 12, "C]1", {true, true}).code(), xbase::e4value);
    EXPECT_EQ(WriteBookmarkInfo(good, 12, "C\n[000007C1", {true, true}).code(), xbase::e4value);
    // A path whose folder does not exist gives e4write.
    EXPECT_EQ(WriteBookmarkInfo(folder / "no folder" / "NSTInf.ini", 12, "C1", {true, true}).code(), xbase::e4write);
    // None of the refused writes touched the good file.
    EXPECT_EQ(readFile(good), "[000007C1]\r\nHasBookMark=1\r\nWasOrigTest=1\r\n");
}

// The program's folder may be one the student's account cannot write. Root writes anywhere, so
// the check runs in a child that gives up root first.
TEST(BookmarkFile, AFolderThatCannotBeWrittenFailsTheWriteAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string before = "[000007C1]\r\nHasBookMark=1\r\nWasOrigTest=0\r\n";
    const auto file = folder.write("program/NSTInf.ini", before);
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(file, fs::perms::all);
    // Others may read and enter the program folder, but only its owner may write to it.
    fs::permissions(folder / "program", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(2);
            const xbase::Status written = WriteBookmarkInfo(file, 12, "C1", {true, true});
            std::_Exit(written.code() == xbase::e4write && !written.message().empty() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(file), before);
    // No NSTInf.ini.new may be left in the folder after the failed write.
    EXPECT_FALSE(fs::exists(folder / "program" / "NSTInf.ini.new"));
}

}  // namespace
}  // namespace corvala
