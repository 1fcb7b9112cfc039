/*
 * Reads and writes one row of bookmark flags per student and course in corvala.bookmarks. The
 * course ID is trimmed on both paths, so a read finds what a write stored.
 */
#include "pg_bookmarks.h"

#include "store/utilities.h"

namespace corvala {

BookmarkInfo PgBookmarks::Read(int userId, const std::string& courseId, std::string* problem)
{
    if (problem)
        problem->clear();
    const auto rows = database_->run(
        "SELECT has_bookmark, was_orig_test FROM corvala.bookmarks WHERE userid = $1 AND courseid = $2",
        {userId, TrimBlanks(courseId)});
    if (!rows) {
        if (problem)
            *problem = rows.status().message();
        return {};
    }
    // No row yet gives default flags, not an error.
    if (rows->empty())
        return {};
    // Boolean columns arrive in text form as 't' or 'f'.
    return BookmarkInfo{rows->text(0, 0) == "t", rows->text(0, 1) == "t"};
}

xbase::Status PgBookmarks::Write(int userId, const std::string& courseId, const BookmarkInfo& info)
{
    // The upsert inserts on the first write and overwrites both flags afterwards, all in one
    // statement.
    return database_
        ->run("INSERT INTO corvala.bookmarks (userid, courseid, has_bookmark, was_orig_test) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (userid, courseid) DO UPDATE SET has_bookmark = EXCLUDED.has_bookmark, "
              "was_orig_test = EXCLUDED.was_orig_test",
              {userId, TrimBlanks(courseId), info.HasBookMark ? "true" : "false", info.WasOrigTest ? "true" : "false"})
        .status();
}

}  // namespace corvala
