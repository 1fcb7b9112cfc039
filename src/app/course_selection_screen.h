#pragma once

#include "screen.h"

#include <QObject>

#include <string>

class QListWidget;

namespace corvala {

class ImageButton;
class TForm1;
struct TSkin;

// The course selection screen: every installed course is assigned to the signed-in user, and
// the user's course assignments fill the list.
class CourseSelectionScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit CourseSelectionScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    // The assignment table's listing events while this screen is current.
    void AssignmentListStart();
    void Assignment(const std::string& assignmentId, const std::string& productId);
    void AssignmentListEnd();

    QListWidget* CourseListbox;
    ImageButton* btnSelectCourse;

private:
    void assignEveryCourse();
    // In unattended mode only courses whose medium is in the drive are listed.
    bool unattendedMediumPresent(const std::string& courseId);

    TForm1& form_;
};

}  // namespace corvala
