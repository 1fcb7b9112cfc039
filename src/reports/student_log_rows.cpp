/*
 * Produces the student log's rows lazily: users are read in ID order, each giving a row per
 * product-test assignment, or a single row of only the user's columns when it has none. nextUser
 * collects a user's assignment IDs through Assignment, which RouteListingEvents attaches to the
 * TAssignment listing events, so listed_ fills during ListAssignmentsByTypes. restart sets the ID
 * range that NextRow walks and empties the test title cache for the pass.
 */
#include "student_log_rows.h"

#include "store/t_assignment.h"
#include "store/t_user.h"
#include "testing/t_testing.h"

#include <charconv>

namespace corvala::reports {

QString PostTestResult(int percent)
{
    // A percent of 0 or less prints "N/A"; 85 prints "85%".
    return percent > 0 ? QString::number(percent) + QChar('%') : QStringLiteral("N/A");
}

StudentLogListing::StudentLogListing(TUser& users, TAssignment& assignments, TTesting& testing,
                                     Passwords passwords)
    : users_(users), assignments_(assignments), testing_(testing), passwords_(passwords)
{
}

void StudentLogListing::Assignment(const std::string& assignmentId)
{
    int id = 0;
    const char* end = assignmentId.data() + assignmentId.size();
    // Only IDs made wholly of digits are kept; "12a" or an empty string is ignored.
    if (const auto [last, error] = std::from_chars(assignmentId.data(), end, id); error == std::errc{} && last == end)
        listed_.push_back(id);
}

void StudentLogListing::restart()
{
    nextUserId_ = 1;
    // GetNextId is taken as the end of the range, one past the last user ID to visit.
    endUserId_ = users_.GetNextId();
    userColumns_.clear();
    userTests_.clear();
    testsRead_ = 0;
    userLinePending_ = false;
    // The catalogue may have changed since the last pass.
    titles_.clear();
}

std::optional<StudentLogRow> StudentLogListing::NextRow()
{
    // Test rows of the current user come first, then a pending user-only line, then the next user;
    // the loop ends when no user is left.
    for (;;) {
        if (auto row = nextTestRow())
            return row;
        if (userLinePending_) {
            userLinePending_ = false;
            // An assignment ID of -1 marks a row that belongs to no assignment.
            return StudentLogRow{userColumns_, -1};
        }
        if (!nextUser())
            return std::nullopt;
    }
}

std::optional<QStringList> StudentLogListing::next()
{
    auto row = NextRow();
    if (!row)
        return std::nullopt;
    return std::move(row->columns);
}

std::vector<StudentLogRow> StudentLogListing::ListRows()
{
    restart();
    std::vector<StudentLogRow> rows;
    while (auto row = NextRow())
        rows.push_back(std::move(*row));
    return rows;
}

bool StudentLogListing::nextUser()
{
    while (nextUserId_ < endUserId_) {
        const std::int32_t id = nextUserId_++;
        if (!users_.UserExistsByID(id))
            continue;
        UserInfoStruct user;
        user.ID = id;
        // A record that cannot be read is left out rather than shown with empty columns.
        if (!users_.GetUser(user).ok())
            continue;
        userColumns_ = QStringList{QString::fromStdString(user.USERNAME),
                                   QString::fromStdString(user.FIRSTNAME + " " + user.LASTNAME)};
        if (passwords_ == Passwords::Shown)
            userColumns_.append(QString::fromStdString(user.PASSWORD));
        // listed_ is emptied before the listing so only this user's IDs are collected, and again
        // after the move so it is empty for the next listing.
        listed_.clear();
        assignments_.ListAssignmentsByTypes(id, ProductTest);
        userTests_ = std::move(listed_);
        listed_.clear();
        testsRead_ = 0;
        // Only a user with no product tests gets the user-only line.
        userLinePending_ = userTests_.empty();
        return true;
    }
    return false;
}

std::optional<StudentLogRow> StudentLogListing::nextTestRow()
{
    while (testsRead_ < userTests_.size()) {
        const int assignmentId = userTests_[testsRead_++];
        // Assignments whose record cannot be found are skipped, not shown.
        if (!assignments_.GoToRecord(assignmentId))
            continue;
        const QString& title = testTitle(assignments_.GetProdId());
        // A test row holds the user's columns followed by the test's title and its last and best
        // post-test results.
        return StudentLogRow{userColumns_ + QStringList{title, PostTestResult(assignments_.GetLastPost()),
                                                        PostTestResult(assignments_.GetBestPost())},
                             assignmentId};
    }
    return std::nullopt;
}

const QString& StudentLogListing::testTitle(const std::string& testId)
{
    if (const auto known = titles_.find(testId); known != titles_.end())
        return known->second;
    // A test missing from the catalogue is named by its ID.
    QString title = QString::fromStdString(testId).trimmed();
    // OpenTest returning 0 means the test opened; CloseTest runs whether or not it did.
    if (testing_.OpenTest(testId) == 0)
        title = QString::fromStdString(testing_.GetOpenTitle());
    testing_.CloseTest();
    // The returned reference is to the cached title, which stays until restart clears the cache.
    return titles_.emplace(testId, std::move(title)).first->second;
}

void RouteListingEvents(TAssignment& assignments, StudentLogListing& listing)
{
    assignments.OnAssignmentListStart = [&listing] { listing.AssignmentListStart(); };
    assignments.OnAssignment = [&listing](const std::string& assignmentId, const std::string&) {
        listing.Assignment(assignmentId);
    };
    // Nothing is needed when the list ends, as each Assignment call has already stored its ID.
    assignments.OnAssignmentListEnd = [] {};
}

}  // namespace corvala::reports
