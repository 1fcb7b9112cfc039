#include "student_log_rows.h"

#include "store/t_assignment.h"
#include "store/t_user.h"
#include "testing/t_testing.h"

#include <charconv>

namespace corvala::reports {

QString PostTestResult(int percent)
{
    return percent > 0 ? QString::number(percent) + QChar('%') : QStringLiteral("N/A");
}

StudentLogListing::StudentLogListing(TUser& users, TAssignment& assignments, TTesting& testing)
    : users_(users), assignments_(assignments), testing_(testing)
{
}

void StudentLogListing::Assignment(const std::string& assignmentId)
{
    int id = 0;
    const char* end = assignmentId.data() + assignmentId.size();
    if (const auto [last, error] = std::from_chars(assignmentId.data(), end, id); error == std::errc{} && last == end)
        assignmentIds_.push_back(id);
}

std::vector<StudentLogRow> StudentLogListing::ListRows()
{
    std::vector<StudentLogRow> rows;
    const std::int32_t nextId = users_.GetNextId();
    for (std::int32_t id = 1; id < nextId; ++id) {
        if (!users_.UserExistsByID(id))
            continue;
        UserInfoStruct user;
        user.ID = id;
        // A record that cannot be read is left out rather than shown with empty columns.
        if (!users_.GetUser(user).ok())
            continue;
        const QStringList userColumns{QString::fromStdString(user.USERNAME),
                                      QString::fromStdString(user.FIRSTNAME + " " + user.LASTNAME),
                                      QString::fromStdString(user.PASSWORD)};
        assignmentIds_.clear();
        assignments_.ListAssignmentsByTypes(id, ProductTest);
        addUserRows(userColumns, rows);
    }
    return rows;
}

void StudentLogListing::addUserRows(const QStringList& user, std::vector<StudentLogRow>& rows)
{
    if (assignmentIds_.empty()) {
        rows.push_back({user, -1});
        return;
    }
    for (const int assignmentId : assignmentIds_) {
        if (!assignments_.GoToRecord(assignmentId))
            continue;
        const std::string testId = assignments_.GetProdId();
        // A test missing from the catalogue is named by its ID.
        QString title = QString::fromStdString(testId).trimmed();
        if (testing_.OpenTest(testId) == 0)
            title = QString::fromStdString(testing_.GetOpenTitle());
        testing_.CloseTest();
        rows.push_back({user + QStringList{title, PostTestResult(assignments_.GetLastPost()),
                                           PostTestResult(assignments_.GetBestPost())},
                        assignmentId});
    }
}

void RouteListingEvents(TAssignment& assignments, StudentLogListing& listing)
{
    assignments.OnAssignmentListStart = [&listing] { listing.AssignmentListStart(); };
    assignments.OnAssignment = [&listing](const std::string& assignmentId, const std::string&) {
        listing.Assignment(assignmentId);
    };
    assignments.OnAssignmentListEnd = [] {};
}

}  // namespace corvala::reports
