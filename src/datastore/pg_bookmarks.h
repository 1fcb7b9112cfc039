#pragma once

#include "pg_database.h"
#include "testing/test_bookmarks.h"

#include <memory>

namespace corvala {

// The students' bookmarks on the database server, one row per student and course: a seat
// changes its student's row only, whatever other seats write at the same time.
class PgBookmarks final : public TestBookmarks {
public:
    explicit PgBookmarks(std::shared_ptr<PgDatabase> database) : database_(std::move(database)) {}

    BookmarkInfo Read(int userId, const std::string& courseId, std::string* problem) override;
    xbase::Status Write(int userId, const std::string& courseId, const BookmarkInfo& info) override;

private:
    std::shared_ptr<PgDatabase> database_;
};

}  // namespace corvala
