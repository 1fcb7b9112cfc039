/*
 * Runs the administrators' screen inside the main form. A user list, three buttons and the
 * course-assignment window are all parented to the form, and the list and buttons are shown only
 * between Enter and Leave. Enter fills the list from the listing object and keeps the rows, so
 * line numbers map back to assignments and printing reuses exactly what was shown. Assigning
 * builds an offer from the catalogue and the assignment table, writes each assignment, then
 * refills the list and selects the same user again. Each button does nothing unless the form's
 * current screen is this one.
 */
#include "admin_screen.h"

#include "busy_flag.h"
#include "main_form.h"
#include "platform/dialogs.h"
#include "reports/printed_reports.h"
#include "screen_controls.h"
#include "store/course_assignment.h"
#include "store_failure.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace corvala {

namespace {

QTreeWidget* MakeAdminList(QWidget* parent, reports::Passwords passwords)
{
    auto* list = new QTreeWidget(parent);
    // Placed at fixed form coordinates and hidden until Enter shows it.
    list->setGeometry(48, 148, 547, 248);
    list->setRootIsDecorated(false);
    list->setAccessibleName(QStringLiteral("Users and Results"));
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without the password column the real name takes its room.
    struct Column {
        const char* caption;
        int width;
    };
    // Both layouts add up to the same width: 73+120+60+150+70+70 = 543 with passwords, and
    // 73+180+150+70+70 = 543 without them.
    const bool withPasswords = passwords == reports::Passwords::Shown;
    const Column columns[] = {{"User Name", 73},       {"Real Name", withPasswords ? 120 : 180},
                              {"Password", 60},        {"Course", 150},
                              {"Last Post Test", 70},  {"Best Post Test", 70}};
    constexpr std::size_t PasswordColumn = 2;
    QStringList captions;
    std::vector<int> widths;
    for (std::size_t column = 0; column < std::size(columns); ++column) {
        // Skipping the column drops its caption and its width together, so widths[i] stays the
        // width of caption i.
        if (column == PasswordColumn && !withPasswords)
            continue;
        captions.append(QString::fromLatin1(columns[column].caption));
        widths.push_back(columns[column].width);
    }
    list->setHeaderLabels(captions);
    for (std::size_t column = 0; column < widths.size(); ++column)
        list->setColumnWidth(static_cast<int>(column), widths[column]);
    // Without stretching, the last column keeps its 70 pixels instead of taking up the list's
    // spare width.
    list->header()->setStretchLastSection(false);
    list->hide();
    return list;
}

reports::Passwords PasswordsOf(const TShellConfig& config)
{
    return config.ShowPasswords ? reports::Passwords::Shown : reports::Passwords::Hidden;
}

}  // namespace

// The password setting is read from the configuration once here, for both the columns and the
// printed log. passwords_ is declared before listing_, so it is already set when listing_ is built
// with it.
AdminScreen::AdminScreen(TForm1& form)
    : AdminListView(MakeAdminList(&form, PasswordsOf(form.Config()))),
      btnAdminPrint(MakeScreenButton(&form, {348, 415, 152, 39}, tr("Print"))),
      btnAdminDone(MakeScreenButton(&form, {110, 415, 152, 39}, tr("Done"))),
      // Above the list's right-hand end, clear of the buttons below it.
      btnAdminAssign(MakeScreenButton(&form, {443, 104, 152, 39}, tr("Assign Courses"))),
      AssignCoursesForm(new TAssignCoursesForm(&form)), form_(form), passwords_(PasswordsOf(form.Config())),
      listing_(form.Users(), form.Assignments(), form.Testing(), passwords_)
{
    connect(btnAdminPrint, &QAbstractButton::clicked, this, &AdminScreen::btnAdminPrintClick);
    connect(btnAdminDone, &QAbstractButton::clicked, this, &AdminScreen::btnAdminDoneClick);
    connect(btnAdminAssign, &QAbstractButton::clicked, this, &AdminScreen::btnAdminAssignClick);
}

AdminScreen::~AdminScreen() = default;

void AdminScreen::ApplySkin(const TSkin& skin)
{
    QPalette colors = AdminListView->palette();
    colors.setColor(QPalette::Base, ToQColor(skin.colors.LightColor));
    AdminListView->setPalette(colors);
    SetButtonImage(btnAdminPrint, skin, SkinButton::AdminPrint);
    SetButtonImage(btnAdminDone, skin, SkinButton::AdminDone);
    SetButtonImage(btnAdminAssign, skin, SkinButton::AdminAssign);
    AssignCoursesForm->ApplySkin(skin);
}

void AdminScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skAdmin);
    form_.DrawBackground(SkinBackground::Admin);
    btnAdminPrint->show();
    btnAdminDone->show();
    btnAdminAssign->show();
    AdminListView->clear();
    AdminListView->show();
    // Lets the background and the cleared list paint before the rows are read and added.
    QCoreApplication::processEvents();
    fillList();
    AdminListView->setFocus();
}

void AdminScreen::Leave()
{
    btnAdminPrint->hide();
    btnAdminDone->hide();
    btnAdminAssign->hide();
    AdminListView->hide();
}

void AdminScreen::fillList()
{
    // Kept so that AssignmentOfLine and LogLines answer from what was listed last, not from a
    // fresh read.
    rows_ = listing_.ListRows();
    QList<QTreeWidgetItem*> lines;
    lines.reserve(static_cast<qsizetype>(rows_.size()));
    for (const reports::StudentLogRow& row : rows_)
        lines.append(new QTreeWidgetItem(row.columns));
    AdminListView->addTopLevelItems(lines);
    if (!lines.isEmpty())
        AdminListView->setCurrentItem(lines.front());
}

int AdminScreen::AssignmentOfLine(int line) const
{
    return line >= 0 && static_cast<std::size_t>(line) < rows_.size() ? rows_[static_cast<std::size_t>(line)].assignmentId
                                                                        : -1;
}

std::vector<QStringList> AdminScreen::LogLines() const
{
    std::vector<QStringList> lines;
    lines.reserve(rows_.size());
    for (const reports::StudentLogRow& row : rows_)
        lines.push_back(row.columns);
    return lines;
}

void AdminScreen::btnAdminPrintClick()
{
    // A click that arrives while the log is still being produced returns at once.
    if (printing_ || form_.CurrentScreen() != TScreenKind::skAdmin)
        return;
    const BusyFlag busy(printing_);
    reports::TStudentLog log(passwords_);
    // Prints the rows listed last, so the log matches the screen.
    log.setRows(LogLines());
    form_.PreviewReport(log.report(), QStringLiteral("Student Log"));
}

void AdminScreen::btnAdminDoneClick()
{
    if (form_.CurrentScreen() == TScreenKind::skAdmin)
        form_.ShowScreen(TScreenKind::skRegistration);
}

std::optional<std::int32_t> AdminScreen::selectedUser() const
{
    const QTreeWidgetItem* line = AdminListView->currentItem();
    if (!line)
        return std::nullopt;
    // The user is looked up by the name in column 0; a negative id means the name was not found,
    // and then no user is given.
    const std::int32_t id = form_.Users().UserbyName(line->text(0).toStdString());
    return id < 0 ? std::nullopt : std::optional<std::int32_t>(id);
}

std::vector<OfferedCourse> AdminScreen::offeredCourses(std::int32_t userId, const std::vector<std::int32_t>& everyUser)
{
    TAssignment& assignments = form_.Assignments();
    std::vector<OfferedCourse> offered;
    for (const CatalogueCourse& course : CatalogueCourses(form_.Courses())) {
        // With no users at all, all_of over the empty list is true, so every course counts as held
        // by every user.
        const auto has = [&](std::int32_t user) { return assignments.GoToAssignment(user, course.id); };
        offered.push_back({course.id, QString::fromStdString(course.title), has(userId),
                           std::all_of(everyUser.begin(), everyUser.end(), has)});
    }
    return offered;
}

void AdminScreen::btnAdminAssignClick()
{
    if (form_.CurrentScreen() != TScreenKind::skAdmin)
        return;
    const std::optional<std::int32_t> userId = selectedUser();
    if (!userId) {
        form_.Dialogs().showMessage(tr("There is no user to assign courses to."), tr("Assign Courses"));
        return;
    }
    const std::vector<std::int32_t> everyUser = EveryUserId(form_.Users());
    // currentItem is not null here, because selectedUser has just found a user on it.
    const QString userName = AdminListView->currentItem()->text(0);
    const auto chosen = AssignCoursesForm->ChooseCourses(userName, offeredCourses(*userId, everyUser));
    if (chosen)
        AssignCourses(chosen->everyUser ? everyUser : std::vector<std::int32_t>{*userId}, chosen->courseIds);
    AdminListView->setFocus();
}

void AdminScreen::AssignCourses(const std::vector<std::int32_t>& userIds, const std::vector<std::string>& courseIds)
{
    TCourses& courses = form_.Courses();
    // The first refusal ends the whole loop: the pairs written before it stay assigned, and the
    // rest are not tried.
    const auto assignAll = [&]() -> xbase::Status {
        for (const std::string& courseId : courseIds) {
            // A course gone from the catalogue since the window listed it is passed over, as the
            // course list passes it over.
            if (!courses.GoToCourseId(courseId))
                continue;
            // Read after GoToCourseId, which puts the course table on this course.
            const std::string testId = courses.GetTestId();
            for (const std::int32_t userId : userIds)
                if (auto assigned = AssignCourse(form_.Assignments(), userId, courseId, testId); !assigned)
                    return assigned.status();
        }
        return {};
    };
    const xbase::Status assigned = assignAll();
    // The rows written before a refusal are shown as well.
    const QString selected = AdminListView->currentItem() ? AdminListView->currentItem()->text(0) : QString();
    AdminListView->clear();
    fillList();
    // The same user is selected again by exact name; when the name is not found, the first line
    // that fillList selected stays current.
    const QList<QTreeWidgetItem*> userLines = AdminListView->findItems(selected, Qt::MatchExactly, 0);
    if (!userLines.isEmpty())
        AdminListView->setCurrentItem(userLines.front());
    ShowStoreFailure(form_.Dialogs(), assigned);
}

}  // namespace corvala
