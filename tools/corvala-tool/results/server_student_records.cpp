#include "student_records.h"

#include "datastore/pg_database.h"
#include "store/utilities.h"
#include "xbase/xbase.h"

#include <cstdio>
#include <string>
#include <utility>

namespace corvala::tool {

namespace {

using xbase::Result;
using xbase::Status;

// The sessions after a session ID, begun on or after a day, with the user and product of each
// session's assignment and the user's full name (NULL when the assignment or its user is gone), a page at a time. Each page
// is a statement of its own, so that a page the server lost is asked for again, and the next page
// continues from the last ID of the one before whatever was added meanwhile.
constexpr std::string_view PageQuery =
    "SELECT s.id, s.typeflag, to_char(s.started, 'YYYYMMDD'), s.timestart, s.timeend, s.qtaken, s.qright, "
    "u.username, concat_ws(' ', nullif(btrim(u.firstname), ''), nullif(btrim(u.lastname), '')), a.prodid, s.answers "
    "FROM corvala.sessions s "
    "LEFT JOIN corvala.assignments a ON a.id = s.assignid "
    "LEFT JOIN corvala.users u ON u.id = a.userid "
    "WHERE s.id > $1 AND s.started >= $2::date "
    "ORDER BY s.id LIMIT $3";

enum PageColumn : int { Id, TypeFlag, Started, TimeStart, TimeEnd, Taken, Right, UserName, FullName, ProductId, Answers };

constexpr int PageSize = 500;

class ServerSessionPass final : public SessionPass {
public:
    ServerSessionPass(PgDatabase& server, std::optional<std::chrono::year_month_day> since)
        : server_(server), since_(since ? ServerDay(*since) : std::string("-infinity"))
    {
    }

    Result<bool> next() override
    {
        if (++row_ >= page_.size()) {
            if (lastPage_)
                return false;
            auto page = server_.run(PageQuery, {lastId_, since_, PageSize});
            if (!page)
                return page.status();
            page_ = std::move(*page);
            row_ = 0;
            lastPage_ = page_.size() < PageSize;
            if (page_.empty())
                return false;
        }
        take();
        return true;
    }

    const StoredSession& current() const override { return current_; }

    Result<std::string_view> answers() override
    {
        answers_ = page_.bytes(row_, Answers);
        return std::string_view(answers_);
    }

    Status failure(const std::string& reason) const override
    {
        return Status(xbase::e4data, "the data server " + server_.serverName() + ": " + reason);
    }

private:
    // The day as the server reads a date; a day before the server's first year (no stored day
    // lies before it) as the start of time.
    static std::string ServerDay(std::chrono::year_month_day day)
    {
        if (day.year() < std::chrono::year(1))
            return "-infinity";
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                      static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
        return text;
    }

    void take()
    {
        const auto integer = [&](int column) { return static_cast<std::int32_t>(page_.integer(row_, column)); };
        current_.id = integer(Id);
        current_.typeFlag = integer(TypeFlag);
        current_.date.reset();
        if (!page_.isNull(row_, Started))
            current_.date = DbfDateToDate(page_.text(row_, Started));
        current_.timeStart = page_.real(row_, TimeStart);
        current_.timeEnd.reset();
        if (!page_.isNull(row_, TimeEnd))
            current_.timeEnd = page_.real(row_, TimeEnd);
        current_.taken = integer(Taken);
        current_.right = integer(Right);
        current_.user.reset();
        userName_ = TrimBlanks(page_.text(row_, UserName));
        fullName_ = page_.text(row_, FullName);
        productId_ = TrimBlanks(page_.text(row_, ProductId));
        if (!page_.isNull(row_, UserName))
            current_.user = userName_;
        current_.fullName = fullName_;
        current_.productId = productId_;
        lastId_ = current_.id;
    }

    PgDatabase& server_;
    std::string since_;
    PgRows page_;
    int row_ = -1;
    bool lastPage_ = false;
    std::int64_t lastId_ = 0;
    StoredSession current_;
    std::string userName_;
    std::string fullName_;
    std::string productId_;
    std::string answers_;
};

class ServerStudents final : public StudentRecords {
public:
    explicit ServerStudents(std::shared_ptr<PgDatabase> server) : server_(std::move(server)) {}

    Result<std::unique_ptr<SessionPass>> sessions(std::optional<std::chrono::year_month_day> since) const override
    {
        return std::unique_ptr<SessionPass>(std::make_unique<ServerSessionPass>(*server_, since));
    }

private:
    std::shared_ptr<PgDatabase> server_;
};

}  // namespace

std::unique_ptr<StudentRecords> ServerStudentRecords(std::shared_ptr<PgDatabase> server)
{
    return std::make_unique<ServerStudents>(std::move(server));
}

}  // namespace corvala::tool
