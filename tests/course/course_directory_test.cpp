/*
 * Tests CourseDirectory, which lays pages and their buttons out as consecutive lines, and
 * ProgressMarks, which keeps one byte per directory line followed by one byte per challenge.
 * TwoPages builds the directory that every test here shares.
 */
#include "course/course_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

using namespace std::string_literals;

// Pages A (buttons 1, 2) and B (button 1): lines A, A1, A2, B, B1.
CourseDirectory TwoPages()
{
    CourseDirectory directory;
    directory.addPage("A");
    directory.addButton("A1");
    directory.addButton("A2");
    directory.addPage("B");
    directory.addButton("B1");
    return directory;
}

TEST(CourseDirectory, LinesFollowThePagesAndCarryPageAndButtonInTheirValue)
{
    const CourseDirectory directory = TwoPages();
    ASSERT_EQ(directory.size(), 5u);
    EXPECT_EQ(directory.lineOf(1, 2), 2u);
    EXPECT_EQ(directory.lineOf(2, 1), 4u);
    EXPECT_EQ(directory.lineOf(2, 0), 3u);
    EXPECT_FALSE(directory.lineOf(1, 3));
    EXPECT_FALSE(directory.lineOf(3, 1));
    EXPECT_FALSE(directory.lineOf(0, 1));
    EXPECT_TRUE(directory[3].isPage());
    EXPECT_EQ(directory[3].value(), 2);
    // A value keeps the page in its low 16 bits and the button above them, so A2 (page 1, button
    // 2) is 2 << 16 plus 1.
    EXPECT_EQ(directory[2].value(), (2 << 16) + 1);
}

TEST(ProgressMarks, StoredMarksAreReadRepairedAndNeverCut)
{
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::size_t challenges;
        std::string expected;
    };
    // The course has five lines, so each expected string is 5 plus the challenge count long,
    // except a longer stored string, which stays at 8 bytes. In the last case A1's 0x14 and A2's 2
    // become 0, while B1's 1 stays.
    const Case cases[] = {
        {"none stored: every line and challenge not done", std::nullopt, 2, std::string(7, '\0')},
        {"directory only: the challenge bytes are added", "\0\1\0\0\1"s, 2, "\0\1\0\0\1\0\0"s},
        {"directory and challenges as stored", "\0\1\1\0\0\1\0"s, 2, "\0\1\1\0\0\1\0"s},
        {"shorter than the course: missing lines not done", "\0\1"s, 0, "\0\1\0\0\0"s},
        {"longer than known: kept whole", "\0\0\1\0\1\1\1\1"s, 1, "\0\0\1\0\1\1\1\1"s},
        {"a button byte other than 1 reads as not done", "\0\x14\2\0\1"s, 0, "\0\0\0\0\1"s},
    };
    const CourseDirectory directory = TwoPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgressMarks marks(directory, c.challenges, c.stored);
        EXPECT_EQ(marks.bytes(), c.expected);
    }
}

TEST(ProgressMarks, MarksChangeOneByteEach)
{
    const CourseDirectory directory = TwoPages();
    ProgressMarks marks(directory, 1, std::nullopt);
    marks.setDone(2, true);
    marks.setChallengeDone(0, true);
    EXPECT_TRUE(marks.done(2));
    EXPECT_FALSE(marks.done(1));
    EXPECT_TRUE(marks.challengeDone(0));
    // Byte 2 is A2's line, and byte 5, just after the five lines, is challenge 0.
    EXPECT_EQ(marks.bytes(), "\0\0\1\0\0\1"s);
    marks.setDone(2, false);
    EXPECT_EQ(marks.bytes(), "\0\0\0\0\0\1"s);
}

}  // namespace
}  // namespace corvala
