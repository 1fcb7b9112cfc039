/*
 * Builds the modal window for assigning courses and runs one choice through it. ChooseCourses
 * stores the offered courses, fills the list in the same order and blocks in exec. Row i of the
 * list stands for courses_[i], which both showAssigned and choice rely on. Switching between the
 * two radio buttons runs showAssigned again, so the ticks and locks follow the users chosen. Only
 * rows that are still checkable and ticked when OK closes the window are returned.
 */
#include "assign_courses_form.h"

#include "screen_controls.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace corvala {

namespace {

// The white texts of the window, readable on its picture and on the deep shade without one.
void MakeWhiteText(QWidget& widget, int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    widget.setFont(font);
    QPalette colors = widget.palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    widget.setPalette(colors);
    // Translucent so that the window's picture shows behind the text.
    widget.setAttribute(Qt::WA_TranslucentBackground);
}

QRadioButton* MakeChoice(QWidget* parent, const QRect& geometry)
{
    auto* choice = new QRadioButton(parent);
    choice->setGeometry(geometry);
    MakeWhiteText(*choice, 13);
    return choice;
}

}  // namespace

TAssignCoursesForm::TAssignCoursesForm(QWidget* parent)
    : SkinnedWindow({326, 300}, parent), Label1(new QLabel(this)),
      rbSelectedUser(MakeChoice(this, {16, 40, 294, 22})), rbEveryUser(MakeChoice(this, {16, 64, 294, 22})),
      CourseList(new QListWidget(this)), btnOK(addButton({12, 250, 147, 40}, tr("OK"))),
      btnCancel(addButton({167, 250, 147, 40}, tr("Cancel")))
{
    setWindowTitle(tr("Assign Courses"));
    Label1->setGeometry(16, 8, 294, 28);
    Label1->setText(tr("Assign Courses"));
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPixelSize(22);
    heading.setBold(true);
    MakeWhiteText(*Label1, 22);
    // MakeWhiteText sets a plain 22-pixel font, so the bold heading has to be set after it; in the
    // other order the bold would be lost.
    Label1->setFont(heading);
    rbEveryUser->setText(tr("Every user"));
    rbSelectedUser->setChecked(true);
    CourseList->setGeometry(16, 92, 294, 148);
    CourseList->setAccessibleName(tr("Courses"));
    CourseList->setAccessibleDescription(tr("Tick the courses to assign; those assigned already are ticked"));
    // Only one button is connected: in an exclusive pair, it toggles whenever either of the two
    // choices changes.
    connect(rbSelectedUser, &QRadioButton::toggled, this, &TAssignCoursesForm::showAssigned);
    connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    setTabOrder(rbSelectedUser, rbEveryUser);
    setTabOrder(rbEveryUser, CourseList);
    setTabOrder(CourseList, btnOK);
    setTabOrder(btnOK, btnCancel);
}

void TAssignCoursesForm::ApplySkin(const TSkin& skin)
{
    // As the notice window: a deep shade of the skin's dark colour where the skin gives no picture.
    QPalette colors = palette();
    // darker(200) halves the brightness, so a dark colour of value 160 becomes 80.
    colors.setColor(QPalette::Window, ToQColor(skin.colors.DarkColor).darker(200));
    setPalette(colors);
    QPalette listColors = CourseList->palette();
    listColors.setColor(QPalette::Base, ToQColor(skin.colors.LightColor));
    listColors.setColor(QPalette::Text, Qt::black);
    CourseList->setPalette(listColors);
    setSkinPicture(skin.picture(SkinPicture::AssignCourses));
    SetButtonImage(btnOK, skin, SkinButton::AssignOk);
    SetButtonImage(btnCancel, skin, SkinButton::AssignCancel);
}

std::optional<CourseAssignmentChoice> TAssignCoursesForm::ChooseCourses(const QString& userName,
                                                                        std::vector<OfferedCourse> courses)
{
    courses_ = std::move(courses);
    rbSelectedUser->setText(tr("Only %1").arg(userName));
    // Each opening starts on the selected user; showAssigned is called below as well, because no
    // toggle fires when this button was already checked.
    rbSelectedUser->setChecked(true);
    CourseList->clear();
    for (const OfferedCourse& course : courses_)
        CourseList->addItem(course.title);
    showAssigned();
    // On an empty list row 0 does not exist, and no row becomes current.
    CourseList->setCurrentRow(0);
    CourseList->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    CourseAssignmentChoice chosen = choice();
    // OK with nothing newly ticked gives nothing, as Cancel does.
    if (chosen.courseIds.empty())
        return std::nullopt;
    return chosen;
}

void TAssignCoursesForm::showAssigned()
{
    const bool everyUser = rbEveryUser->isChecked();
    for (std::size_t row = 0; row < courses_.size(); ++row) {
        QListWidgetItem* item = CourseList->item(static_cast<int>(row));
        const OfferedCourse& course = courses_[row];
        const bool assigned = everyUser ? course.everyUserHasIt : course.userHasIt;
        // An assigned course is selectable but neither enabled nor checkable, so its tick cannot
        // be removed. Each switch of users resets the other courses to unticked, so ticks made
        // before the switch are dropped.
        item->setFlags(assigned ? Qt::ItemIsSelectable : Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(assigned ? Qt::Checked : Qt::Unchecked);
    }
}

CourseAssignmentChoice TAssignCoursesForm::choice() const
{
    CourseAssignmentChoice chosen;
    chosen.everyUser = rbEveryUser->isChecked();
    for (std::size_t row = 0; row < courses_.size(); ++row) {
        const QListWidgetItem* item = CourseList->item(static_cast<int>(row));
        // The flag test leaves out the locked courses that showAssigned ticked.
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked)
            chosen.courseIds.push_back(courses_[row].id);
    }
    return chosen;
}

}  // namespace corvala
