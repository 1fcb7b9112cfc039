/*
 * Lets the signed-in user pick a course. Enter assigns every catalogue course to the user, then
 * asks the assignment table to list the user's course assignments. That listing calls
 * AssignmentListStart, Assignment and AssignmentListEnd, which fill the list and the session's
 * CourseIdList in step. Choosing a course checks its registry key and its medium, then hands it to
 * the form. In unattended mode the list is never shown; the first listed course is chosen at once,
 * or, when none was listed, a message asks for a disc and the window is asked to close.
 */
#include "course_selection_screen.h"

#include "main_form.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "screen_controls.h"
#include "store_failure.h"
#include "store/course_assignment.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>

#include <vector>

namespace corvala {

CourseSelectionScreen::CourseSelectionScreen(TForm1& form)
    : CourseListbox(new QListWidget(&form)), btnSelectCourse(MakeScreenButton(&form, {282, 417, 152, 39}, tr("Select"))),
      form_(form)
{
    CourseListbox->setFrameShape(QFrame::NoFrame);
    CourseListbox->setAccessibleName(tr("Courses"));
    CourseListbox->hide();
    CourseListbox->installEventFilter(this);
    connect(btnSelectCourse, &QAbstractButton::clicked, this, &CourseSelectionScreen::SelectCourseClick);
    connect(CourseListbox, &QListWidget::itemDoubleClicked, this, &CourseSelectionScreen::SelectCourseClick);
}

bool CourseSelectionScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Without this filter, Return or Enter would go to the list widget. Here it chooses the
    // course, and the key is consumed.
    if (watched == CourseListbox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SelectCourseClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CourseSelectionScreen::ApplySkin(const TSkin& skin)
{
    QPalette colors = CourseListbox->palette();
    colors.setColor(QPalette::Base, ToQColor(skin.courseList.color));
    colors.setColor(QPalette::Text, ToQColor(skin.courseList.fontColor));
    CourseListbox->setPalette(colors);
    QFont font(skin.courseList.fontName);
    font.setPointSize(skin.courseList.fontSize);
    CourseListbox->setFont(font);
    SetButtonImage(btnSelectCourse, skin, SkinButton::SelectCourse);
}

void CourseSelectionScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skCourseSelection);
    const bool unattended = form_.Config().SkipRegistration;
    if (!unattended) {
        form_.DrawBackground(SkinBackground::CourseSelection);
        CourseListbox->setGeometry(141, 200, 405, 176);
        CourseListbox->clear();
        CourseListbox->show();
    }
    assignEveryCourse();

    TShellSession& session = form_.Session();
    session.CurrentPage = 1;
    session.CurrentButton = 1;
    session.MovieBookmarksChanged = false;
    // With no user id the listing is made for user 0, the same id assignEveryCourse used.
    form_.Assignments().ListAssignmentsByTypes(session.CurrentUserId.value_or(0), ProductCourse);

    btnSelectCourse->move(282, 417);
    btnSelectCourse->show();
    // Attended, the student chooses from the list. Unattended, only a course whose medium passed
    // the check can have been listed.
    if (!unattended)
        CourseListbox->setFocus();
    else if (session.CourseWasListed)
        SelectCourseClick();
    else {
        form_.Dialogs().showMessage(QStringLiteral("Please insert a valid CD-ROM and try again."));
        form_.PostCloseRequest();
    }
}

void CourseSelectionScreen::Leave()
{
    btnSelectCourse->hide();
    CourseListbox->hide();
}

void CourseSelectionScreen::assignEveryCourse()
{
    TCourses& courses = form_.Courses();
    const int userId = form_.Session().CurrentUserId.value_or(0);
    // Courses the catalogue names but cannot move to are skipped. Each assignment's status goes to
    // ShowStoreFailure, and the loop goes on either way.
    for (const std::string& courseId : CatalogueCourseIds(courses)) {
        if (!courses.GoToCourseId(courseId))
            continue;
        ShowStoreFailure(form_.Dialogs(),
                         AssignCourse(form_.Assignments(), userId, courseId, courses.GetTestId()).status());
    }
}

void CourseSelectionScreen::SelectCourseClick()
{
    if (form_.CurrentScreen() != TScreenKind::skCourseSelection)
        return;
    const QListWidgetItem* line = CourseListbox->currentItem();
    if (!line)
        return;
    // The position stored on the line, not the line's row, indexes CourseIdList. A position
    // outside that list is dropped.
    const int position = line->data(Qt::UserRole).toInt();
    const std::vector<std::string>& courseIds = form_.Session().CourseIdList;
    if (position < 0 || position >= static_cast<int>(courseIds.size()))
        return;
    const std::string courseId = courseIds[position];
    TCourses& courses = form_.Courses();
    if (!courses.GoToCourseId(courseId))
        return;

    // The course's key sits under the configured key, for example RegistryKey\C1 for course id C1.
    // A missing key has already been reported by openCourseKey.
    const auto key = openCourseKey(form_.Config().RegistryKey + "\\" + courseId, courseId);
    if (!key)
        return;
    const std::string streamDir = key->readString("StreamDir");
    if (!mediumPresent(courseId, streamDir))
        return;
    form_.OpenCourse(courseId, streamDir);
}

bool CourseSelectionScreen::mediumPresent(const std::string& courseId, const std::string& streamDir)
{
    TCourses& courses = form_.Courses();
    for (;;) {
        // The course is made current again on each round, before its file name and title are read.
        courses.GoToCourseId(courseId);
        const std::string courseIni = streamDir + "Course.ini";
        // When StreamDir holds a Course.ini, its Main/CourseId must equal the course id. Without
        // that file, the course's gen file with .avi must exist there.
        const bool present = paths::exists(courseIni)
                                 ? IniFile(courseIni).readString("Main", "CourseId") == courseId
                                 : paths::exists(streamDir + courses.GetGenFile() + ".avi");
        if (present)
            return true;
        // The question is asked again after each OK until the medium is found; Cancel ends the
        // loop with false.
        if (!form_.Dialogs().confirmOkCancel(
                FromFileText(courses.GetTitle()) +
                QStringLiteral(" is currently not in the CD-ROM tray. Please insert it and then click on OK.")))
            return false;
    }
}

void CourseSelectionScreen::AssignmentListStart()
{
    CourseListbox->clear();
    form_.Session().CourseIdList.clear();
}

std::optional<RegistryKey> CourseSelectionScreen::openCourseKey(const std::string& path, const std::string& courseId)
{
    auto key = Registry(form_.RegistryFile()).openKey(path);
    if (!key)
        form_.Dialogs().showMessage(QStringLiteral("Registry entry not found for the Course directory ") +
                                    FromFileText(courseId));
    return key;
}

bool CourseSelectionScreen::unattendedMediumPresent(const std::string& courseId)
{
    // Unattended courses are looked up under UnattendedCourseKey instead of the configured key. No
    // disc prompt is shown; the course is simply not listed.
    const auto key = openCourseKey(std::string(UnattendedCourseKey) + "\\" + courseId, courseId);
    if (!key)
        return false;
    const std::string streamDir = key->readString("StreamDir");
    return IniFile(streamDir + "Course.ini").readString("Main", "CourseId") == courseId;
}

void CourseSelectionScreen::Assignment(const std::string&, const std::string& productId)
{
    TCourses& courses = form_.Courses();
    // An assignment may outlive its course in the catalogue; only courses that exist can be chosen.
    if (!courses.GoToCourseId(productId))
        return;
    if (form_.Config().SkipRegistration && !unattendedMediumPresent(productId))
        return;
    auto* line = new QListWidgetItem(FromFileText(courses.GetTitle()), CourseListbox);
    // The position is count - 1 just after the line is added, for example 0 for the first line.
    // That is the index the course id gets in CourseIdList on the next line, as both were cleared
    // together in AssignmentListStart.
    line->setData(Qt::UserRole, CourseListbox->count() - 1);
    form_.Session().CourseIdList.push_back(productId);
    // Enter reads this flag in unattended mode to decide between choosing a course and asking for
    // a disc.
    form_.Session().CourseWasListed = true;
}

void CourseSelectionScreen::AssignmentListEnd()
{
    if (CourseListbox->count() > 0)
        CourseListbox->setCurrentRow(0);
    else
        btnSelectCourse->setEnabled(false);
    form_.HidePleaseWait();
}

}  // namespace corvala
