/*
 * Reads the students' part of an installation from its data folder. ReadStudentTables loads Users
 * and Assign once, whole, into maps keyed by ID. Each call to sessions opens TestSess afresh and
 * returns a pass over its records in order. The pass fills one reused StoredSession per record and
 * takes its user and product from the maps. Those views point into strings held by the
 * StudentTables, so it must outlive every pass; views into the current record last only until next
 * moves on.
 */
#include "scanned_table.h"
#include "student_records.h"

#include "store/utilities.h"
#include "xbase/xbase.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace corvala::tool {

namespace {

using xbase::Result;
using xbase::Status;

struct User {
    std::string signInName;
    std::string fullName;
};

// "First Last", or whichever of them is stored.
std::string FullName(std::string first, const std::string& last)
{
    if (!first.empty() && !last.empty())
        first += ' ';
    return first + last;
}

struct Assignment {
    std::int32_t userId = 0;
    std::string productId;
};

// Who each assignment belongs to and what it is for: Users and Assign, read whole.
class AssignmentDirectory {
public:
    Status read(xbase::Code4& code, const std::filesystem::path& dataDir, StudentNames names)
    {
        // The memo fields for the names are opened and read only when the names are asked for.
        if (Status users = names == StudentNames::Read ? readNamedUsers(code, dataDir) : readUsers(code, dataDir); !users)
            return users;
        return readAssignments(code, dataDir);
    }

    // Sets the session's user and product from its assignment; no user when either is gone.
    void name(std::int32_t assignmentId, StoredSession& session) const
    {
        // User and product are cleared first because the same StoredSession is reused for every
        // record; otherwise a session without an assignment would keep the last one's user.
        session.user.reset();
        session.productId = {};
        const auto assignment = assignments_.find(assignmentId);
        if (assignment == assignments_.end())
            return;
        const auto user = users_.find(assignment->second.userId);
        if (user == users_.end())
            return;
        // These views point into the maps, which stay put for as long as the directory does.
        session.user = user->second.signInName;
        session.fullName = user->second.fullName;
        session.productId = assignment->second.productId;
    }

private:
    Status readUsers(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "Users", {{"ID", 'N'}, {"USERNAME", 'C'}});
        if (!table)
            return table.status();
        return table->forEachRecord([&](const ScannedTable& users) {
            // A record without a readable ID is skipped, and emplace keeps the first user of an ID
            // that appears twice.
            if (const auto id = users.integer(0))
                users_.emplace(*id, User{users.text(1), {}});
            return Status();
        });
    }

    Status readNamedUsers(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "Users",
                                        {{"ID", 'N'}, {"USERNAME", 'C'}, {"FIRSTNAME", 'M'}, {"LASTNAME", 'M'}});
        if (!table)
            return table.status();
        return table->forEachRecord([&](ScannedTable& users) -> Status {
            const auto id = users.integer(0);
            if (!id)
                return {};
            auto first = users.memoText(2);
            // A memo that cannot be read fails the whole read, while a record without an ID is
            // only skipped.
            if (!first)
                return first.status();
            auto last = users.memoText(3);
            if (!last)
                return last.status();
            users_.emplace(*id, User{users.text(1), FullName(std::move(*first), *last)});
            return {};
        });
    }

    Status readAssignments(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "Assign", {{"ID", 'N'}, {"USERID", 'N'}, {"PRODID", 'C'}});
        if (!table)
            return table.status();
        return table->forEachRecord([&](const ScannedTable& assign) {
            const auto id = assign.integer(0);
            const auto user = assign.integer(1);
            // An assignment is kept only when both its ID and its user's ID can be read.
            if (id && user)
                assignments_.emplace(*id, Assignment{*user, assign.text(2)});
            return Status();
        });
    }

    std::unordered_map<std::int32_t, User> users_;
    std::unordered_map<std::int32_t, Assignment> assignments_;
};

// The order must match the field list that sessions gives ScannedTable::open, because the values
// are used as field indices.
enum SessionField : std::size_t { Id, AssignId, TypeFlag, Date, TimeStart, TimeEnd, Taken, Right, Answers };

// TestSess in record order; without the table, no sessions.
class TableSessionPass final : public SessionPass {
public:
    TableSessionPass(std::optional<ScannedTable> table, const AssignmentDirectory& directory)
        : table_(std::move(table)), directory_(directory)
    {
    }

    Result<bool> next() override
    {
        if (!table_)
            return false;
        auto more = table_->next();
        // A read failure and the end of the table are passed on as they are.
        if (!more || !*more)
            return more;
        // A session not begun yet (added, but no start stored) has no day.
        const std::string_view storedDate = table_->raw(Date);
        current_.date.reset();
        // A blank date leaves the day unset; any other text is read through DbfDateToDate.
        if (storedDate.find_first_not_of(' ') != std::string_view::npos)
            current_.date = DbfDateToDate(storedDate);
        // Numbers that cannot be read count as zero, except the end time, which stays empty.
        current_.id = table_->integer(Id).value_or(0);
        current_.typeFlag = table_->integer(TypeFlag).value_or(0);
        current_.timeStart = table_->number(TimeStart).value_or(0);
        current_.timeEnd = table_->number(TimeEnd);
        current_.taken = table_->integer(Taken).value_or(0);
        current_.right = table_->integer(Right).value_or(0);
        // An unreadable assignment ID is looked up as 0.
        directory_.name(table_->integer(AssignId).value_or(0), current_);
        return true;
    }

    const StoredSession& current() const override { return current_; }
    // The answers are read from their memo only when asked for, not on each next.
    Result<std::string_view> answers() override { return table_->memo(Answers); }
    Status failure(const std::string& reason) const override { return table_->failure(reason); }

private:
    std::optional<ScannedTable> table_;
    const AssignmentDirectory& directory_;
    StoredSession current_;
};

class StudentTables final : public StudentRecords {
public:
    StudentTables(std::filesystem::path dataDir, AssignmentDirectory directory)
        : dataDir_(std::move(dataDir)), directory_(std::move(directory))
    {
    }

    // The day is not used here: every record of TestSess is passed.
    Result<std::unique_ptr<SessionPass>> sessions(std::optional<std::chrono::year_month_day>) const override
    {
        xbase::Code4 code;
        auto table = ScannedTable::open(code, dataDir_, "TestSess",
                                        {{"ID", 'N'},
                                         {"ASSIGNID", 'N'},
                                         {"TYPEFLAG", 'N'},
                                         {"DATE", 'D'},
                                         {"TIMESTART", 'F'},
                                         {"TIMEEND", 'F'},
                                         {"QTAKEN", 'N'},
                                         {"QRIGHT", 'N'},
                                         {"ANSWERS", 'M'}});
        // The player creates TestSess with the first session it stores: an installation without
        // the table has no sessions yet.
        if (!table && table.status().code() != xbase::e4missing)
            return table.status();
        std::optional<ScannedTable> found;
        if (table)
            found.emplace(std::move(*table));
        // The pass keeps a reference to this object's directory, not a copy.
        return std::unique_ptr<SessionPass>(std::make_unique<TableSessionPass>(std::move(found), directory_));
    }

private:
    std::filesystem::path dataDir_;
    AssignmentDirectory directory_;
};

}  // namespace

Result<std::unique_ptr<StudentRecords>> ReadStudentTables(const std::filesystem::path& dataDir, StudentNames names)
{
    // The handle is used only while Users and Assign are read here; each pass over TestSess opens
    // its own.
    xbase::Code4 code;
    AssignmentDirectory directory;
    if (Status read = directory.read(code, dataDir, names); !read)
        return read;
    return std::unique_ptr<StudentRecords>(std::make_unique<StudentTables>(dataDir, std::move(directory)));
}

}  // namespace corvala::tool
