#pragma once

#include "xbase/status.h"

#include <string>

namespace corvala {

// Whether a student left a course's test with a bookmark, and which question tables it used.
struct BookmarkInfo {
    bool HasBookMark = false;
    // The bookmarked attempt used the plain question tables, not the open-book "Q" ones.
    bool WasOrigTest = true;

    bool operator==(const BookmarkInfo&) const = default;
};

// The students' bookmarks of their tests, one per student and course. Kept in the bookmark file
// beside the program (BookmarkIniFile) or, for many seats at once, on a database server.
class TestBookmarks {
public:
    virtual ~TestBookmarks() = default;

    // The student's bookmark of the course's test. None when there is none, or when what is
    // stored cannot be read: the reason is then left in problem (left empty otherwise) for the
    // notice the student is shown.
    virtual BookmarkInfo Read(int userId, const std::string& courseId, std::string* problem) = 0;
    // Stores the student's bookmark of the course's test; what was stored before stays when it
    // is refused.
    virtual xbase::Status Write(int userId, const std::string& courseId, const BookmarkInfo& info) = 0;
};

}  // namespace corvala
