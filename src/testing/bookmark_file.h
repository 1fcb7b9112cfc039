#pragma once

#include "test_bookmarks.h"
#include "xbase/status.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala {

// The bookmark file beside the program: one section per student and course, saying whether the
// student left the course's test with a bookmark and which question tables that attempt used.
// All students share the one file, so a write changes only the student's own section and
// replaces the file whole (a new file renamed over it); a damaged file is reported and never
// taken for a bookmark.

// The section of a student and course: the user ID in decimal, padded with "0" on the left to
// six characters, directly followed by the course ID without its surrounding blanks
// (user 12, course "C1": "000012C1").
std::string BookmarkSection(int userId, const std::string& courseId);

// The students and courses whose section the name is, each of which BookmarkSection gives it
// back for: one for the sections the player writes; more only where a user ID of seven digits or
// more followed by a course ID could also be a shorter ID followed by digits of the course ID;
// none for a name no student and course give.
std::vector<std::pair<int, std::string>> BookmarkSectionOwners(std::string_view section);

// The student's bookmark. A missing file or section is no bookmark. A section that lacks a key,
// holds a value that is not a whole number, or a file that cannot be read or is no text file
// gives no bookmark either, with the reason in problem (left empty otherwise) for the notice
// the student is shown: such a file is never taken for a bookmark it may not mean.
BookmarkInfo ReadBookmarkInfo(const std::filesystem::path& file, int userId, const std::string& courseId,
                              std::string* problem);

// Writes both keys ("1" or "0") into the student's section, creating the file when it is
// missing. Every other byte of the file stays as it was. e4open when the file is there but cannot
// be read, e4data when it is no text file, e4value when the course ID cannot name a section,
// e4write when the new file cannot be written; the file is left unchanged in each case.
xbase::Status WriteBookmarkInfo(const std::filesystem::path& file, int userId, const std::string& courseId,
                                const BookmarkInfo& info);

// A section of the bookmark file with the bookmark it holds.
struct BookmarkSectionEntry {
    std::string section;
    BookmarkInfo info;
};

// Every section of the file with its bookmark, in file order; of sections named alike the first,
// as the player reads them. A missing file holds none. A file that cannot be read or is damaged,
// or a section that lacks a key or holds a value that is not a whole number, is refused (e4data)
// with the reason.
xbase::Result<std::vector<BookmarkSectionEntry>> ReadBookmarkSections(const std::filesystem::path& file);

// A student's bookmark of a course.
struct StudentBookmark {
    int userId = 0;
    std::string courseId;
    BookmarkInfo info;
};

// Writes each bookmark into its student's section in one replacement of the file, creating the
// file when it is missing; every other byte of it stays as it was. Refused as WriteBookmarkInfo
// refuses one, the file left unchanged.
xbase::Status WriteBookmarks(const std::filesystem::path& file, const std::vector<StudentBookmark>& bookmarks);

// The bookmarks in the bookmark file.
class BookmarkIniFile final : public TestBookmarks {
public:
    explicit BookmarkIniFile(std::filesystem::path file) : file_(std::move(file)) {}

    BookmarkInfo Read(int userId, const std::string& courseId, std::string* problem) override
    {
        return ReadBookmarkInfo(file_, userId, courseId, problem);
    }
    xbase::Status Write(int userId, const std::string& courseId, const BookmarkInfo& info) override
    {
        return WriteBookmarkInfo(file_, userId, courseId, info);
    }

private:
    std::filesystem::path file_;
};

}  // namespace corvala
