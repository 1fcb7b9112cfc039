#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace corvala {
class TAssignment;
class TTesting;
class TUser;
}  // namespace corvala

namespace corvala::reports {

// A line of the administration screen's list and of the student log: the user name, then the
// real name and the password, and for a test assignment the test's title and the last and best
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
// three columns for a user without a test. The assignment table's listing events must reach
// AssignmentListStart and Assignment while ListRows runs. No test is left open.
class StudentLogListing {
public:
    StudentLogListing(TUser& users, TAssignment& assignments, TTesting& testing);

    std::vector<StudentLogRow> ListRows();

    void AssignmentListStart() { assignmentIds_.clear(); }
    void Assignment(const std::string& assignmentId);

private:
    void addUserRows(const QStringList& user, std::vector<StudentLogRow>& rows);

    TUser& users_;
    TAssignment& assignments_;
    TTesting& testing_;
    std::vector<int> assignmentIds_;
};

// Routes the table's listing events to the listing: for a program in which nothing else lists.
void RouteListingEvents(TAssignment& assignments, StudentLogListing& listing);

}  // namespace corvala::reports
