#pragma once

#include "assign_courses_form.h"
#include "reports/student_log_rows.h"
#include "screen.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;

namespace corvala {

class ImageButton;
class TAssignCoursesForm;
class TForm1;

// The administrators' overview: every user with their password (unless the installation hides
// it) and the last and best results of each of their tests, printed as the student log. Reached
// from the add-user form. Its one change to the stored data is assigning courses ahead of
// sign-in, as the course list assigns them on a user's first visit.
class AdminScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit AdminScreen(TForm1& form);
    ~AdminScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    void btnAdminPrintClick();
    void btnAdminDoneClick();
    // Offers the catalogue for the selected user, or every user, and assigns the courses ticked.
    void btnAdminAssignClick();
    // Gives the users the courses, each as the course list does, and lists the screen anew; a
    // refusal of the store is shown and ends the assigning.
    void AssignCourses(const std::vector<std::int32_t>& userIds, const std::vector<std::string>& courseIds);

    // The assignment table's listing events while this screen lists.
    void AssignmentListStart() { listing_.AssignmentListStart(); }
    void Assignment(const std::string& assignmentId) { listing_.Assignment(assignmentId); }

    // The assignment each line shows; -1 on the line of a user without a test.
    int AssignmentOfLine(int line) const;
    // The lines listed when the screen was last entered, as the student log prints them.
    std::vector<QStringList> LogLines() const;

    QTreeWidget* AdminListView;
    ImageButton* btnAdminPrint;
    ImageButton* btnAdminDone;
    ImageButton* btnAdminAssign;
    TAssignCoursesForm* AssignCoursesForm;

private:
    void fillList();
    // The user of the current line; nothing when the list is empty.
    std::optional<std::int32_t> selectedUser() const;
    std::vector<OfferedCourse> offeredCourses(std::int32_t userId, const std::vector<std::int32_t>& everyUser);

    TForm1& form_;
    reports::Passwords passwords_;
    reports::StudentLogListing listing_;
    std::vector<reports::StudentLogRow> rows_;
    // Set while the student log is being produced: a second click waits for it.
    bool printing_ = false;
};

}  // namespace corvala
