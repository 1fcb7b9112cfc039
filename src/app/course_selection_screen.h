#pragma once

#include "screen.h"
#include "skins/image_button.h"

#include "platform/registry.h"

#include <QObject>

#include <optional>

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
    // Select: Enter chooses the selected course.
    QAbstractButton* DefaultButton() const override { return btnSelectCourse; }

    // The assignment table's listing events while this screen is current.
    void AssignmentListStart();
    void Assignment(const std::string& assignmentId, const std::string& productId);
    void AssignmentListEnd();

    // Opens the course of the selected line: its media must be at hand, then its introduction
    // follows. Also the list's double click and Enter.
    void SelectCourseClick();

    QListWidget* CourseListbox;
    ImageButton* btnSelectCourse;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void assignEveryCourse();
    // The registry key of the course; the message that it is missing when it cannot be opened.
    std::optional<RegistryKey> openCourseKey(const std::string& path, const std::string& courseId);
    // In unattended mode only courses whose medium is in the drive are listed.
    bool unattendedMediumPresent(const std::string& courseId);
    // Asks for the course's disc until its media are found or the student gives up.
    bool mediumPresent(const std::string& courseId, const std::string& streamDir);

    TForm1& form_;
};

}  // namespace corvala
