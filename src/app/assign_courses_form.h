#pragma once

#include "skinned_window.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QRadioButton;

namespace corvala {

// A course of the catalogue as the window offers it: whether the selected user, and whether every
// user, has it already.
struct OfferedCourse {
    std::string id;
    QString title;
    bool userHasIt = false;
    bool everyUserHasIt = false;
};

// What the administrator asked for: the courses ticked anew, for the selected user or for every user.
struct CourseAssignmentChoice {
    bool everyUser = false;
    std::vector<std::string> courseIds;
};

// The administration screen's window that assigns courses ahead of sign-in: the catalogue with a
// check box a course, those already assigned ticked and out of reach, for the selected user or for
// every user.
class TAssignCoursesForm : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TAssignCoursesForm(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;
    // Offers the courses for the user (every user's choice as well) and waits for the window to
    // close; the choice when OK closed it with a course ticked anew, nothing otherwise.
    std::optional<CourseAssignmentChoice> ChooseCourses(const QString& userName, std::vector<OfferedCourse> courses);

    QLabel* Label1;
    QRadioButton* rbSelectedUser;
    QRadioButton* rbEveryUser;
    QListWidget* CourseList;
    ImageButton* btnOK;
    ImageButton* btnCancel;

private:
    // Ticks and locks the courses the chosen users have already; the others are left unticked.
    void showAssigned();
    CourseAssignmentChoice choice() const;

    std::vector<OfferedCourse> courses_;
};

}  // namespace corvala
