#include "admin_screen.h"

#include "busy_flag.h"
#include "main_form.h"
#include "reports/printed_reports.h"
#include "screen_controls.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace corvala {

namespace {

QTreeWidget* MakeAdminList(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setGeometry(48, 148, 547, 248);
    list->setRootIsDecorated(false);
    list->setAccessibleName(QStringLiteral("Users and Results"));
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels({QStringLiteral("User Name"), QStringLiteral("Real Name"), QStringLiteral("Password"),
                           QStringLiteral("Course"), QStringLiteral("Last Post Test"),
                           QStringLiteral("Best Post Test")});
    const int widths[] = {73, 120, 60, 150, 70, 70};
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, widths[column]);
    list->header()->setStretchLastSection(false);
    list->hide();
    return list;
}

}  // namespace

AdminScreen::AdminScreen(TForm1& form)
    : AdminListView(MakeAdminList(&form)),
      btnAdminPrint(MakeScreenButton(&form, {348, 415, 152, 39}, tr("Print"))),
      btnAdminDone(MakeScreenButton(&form, {110, 415, 152, 39}, tr("Done"))), form_(form),
      listing_(form.Users(), form.Assignments(), form.Testing())
{
    connect(btnAdminPrint, &QAbstractButton::clicked, this, &AdminScreen::btnAdminPrintClick);
    connect(btnAdminDone, &QAbstractButton::clicked, this, &AdminScreen::btnAdminDoneClick);
}

AdminScreen::~AdminScreen() = default;

void AdminScreen::ApplySkin(const TSkin& skin)
{
    QPalette colors = AdminListView->palette();
    colors.setColor(QPalette::Base, ToQColor(skin.colors.LightColor));
    AdminListView->setPalette(colors);
    SetButtonImage(btnAdminPrint, skin, SkinButton::AdminPrint);
    SetButtonImage(btnAdminDone, skin, SkinButton::AdminDone);
}

void AdminScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skAdmin);
    form_.DrawBackground(SkinBackground::Admin);
    btnAdminPrint->show();
    btnAdminDone->show();
    AdminListView->clear();
    AdminListView->show();
    QCoreApplication::processEvents();
    fillList();
    AdminListView->setFocus();
}

void AdminScreen::Leave()
{
    btnAdminPrint->hide();
    btnAdminDone->hide();
    AdminListView->hide();
}

void AdminScreen::fillList()
{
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
    if (printing_ || form_.CurrentScreen() != TScreenKind::skAdmin)
        return;
    const BusyFlag busy(printing_);
    reports::TStudentLog log;
    log.setRows(LogLines());
    form_.PreviewReport(log.report(), QStringLiteral("Student Log"));
}

void AdminScreen::btnAdminDoneClick()
{
    if (form_.CurrentScreen() == TScreenKind::skAdmin)
        form_.ShowScreen(TScreenKind::skRegistration);
}

}  // namespace corvala
