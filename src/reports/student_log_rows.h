#pragma once

#include "reports/printed_reports.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
class TAssignment;
class TTesting;
class TUser;
}  // namespace corvala

namespace corvala::reports {

// A line of the administration screen's list and of the student log: the user name, then the
// real name and the password (unless the passwords are hidden), and for a test assignment the test's title and the last and best
// post-test results.
struct StudentLogRow {
    QStringList columns;
    // The assignment the line shows; -1 on the line of a user without a test.
    int assignmentId = -1;
};

// A post-test result as the list shows it: "N/A" while there is none above 0, else "85%".
QString PostTestResult(int percent);

// Lists every user, in ascending ID, with each of their test assignments in the order the
// assignment table lists them: one line per test, repeating the user's columns, or one line of
// three columns for a user without a test. The lines are read one at a time, a user's tests
// listed when the first of their lines is asked for, so that a log of any length holds no more
// than one user's. The assignment table's listing events must reach AssignmentListStart and
// Assignment while lines are read. A test is looked up in the catalogue once a pass, however many
// users have it, and is not left open.
class StudentLogListing final : public StudentLogRows {
public:
    StudentLogListing(TUser& users, TAssignment& assignments, TTesting& testing,
                      Passwords passwords = Passwords::Shown);

    // Goes back before the first user.
    void restart() override;
    // The next line; nothing past the last.
    std::optional<StudentLogRow> NextRow();
    std::optional<QStringList> next() override;
    // Every line of a pass from the first.
    std::vector<StudentLogRow> ListRows();

    void AssignmentListStart() { listed_.clear(); }
    void Assignment(const std::string& assignmentId);

private:
    // Moves on to the next user whose record can be read, with their test assignments; false
    // past the last user.
    bool nextUser();
    // The line of the user's next test assignment that can be found; nothing when none is left.
    std::optional<StudentLogRow> nextTestRow();
    // The test's title in the catalogue; the ID without blanks when the test cannot be opened.
    const QString& testTitle(const std::string& testId);

    TUser& users_;
    TAssignment& assignments_;
    TTesting& testing_;
    Passwords passwords_;
    // The IDs the listing events give.
    std::vector<int> listed_;
    std::int32_t nextUserId_ = 1;
    std::int32_t endUserId_ = 0;
    // The current user's columns, test assignments and how many of them have been read; a user
    // without a test has their one line still to be read while userLinePending_.
    QStringList userColumns_;
    std::vector<int> userTests_;
    std::size_t testsRead_ = 0;
    bool userLinePending_ = false;
    std::map<std::string, QString> titles_;
};

// Routes the table's listing events to the listing: for a program in which nothing else lists.
void RouteListingEvents(TAssignment& assignments, StudentLogListing& listing);

}  // namespace corvala::reports
