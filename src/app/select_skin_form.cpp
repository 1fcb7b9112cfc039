/*
 * Lists the graphic folder's subfolders as skins each time the dialog is shown and selects the
 * line that matches the skin in force. Choosing a line asks the main form to switch to that skin.
 * The dialog closes with accept only when the switch returns no refusal text; otherwise it shows
 * the refusal and stays open. The list's colours come from the skin's course-list look.
 */
#include "select_skin_form.h"

#include "main_form.h"
#include "platform/drive_search.h"
#include "skins/skin_values.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

namespace corvala {

TSelectSkinForm::TSelectSkinForm(TForm1& form)
    : QDialog(&form, Qt::Dialog | Qt::FramelessWindowHint), ListBox1(new QListWidget(this)), form_(form)
{
    setWindowTitle(QStringLiteral("Select Skin"));
    // The list fills the whole fixed client area, so the dialog is nothing but the list.
    setFixedSize(248, 220);
    ListBox1->setGeometry(0, 0, 248, 220);
    // The colours are read once, here, so they are those of the skin in force when the dialog is
    // made.
    const CourseListLook& look = form.Skin().courseList;
    QPalette colors = ListBox1->palette();
    colors.setColor(QPalette::Base, ToQColor(look.color));
    colors.setColor(QPalette::Text, ToQColor(look.fontColor));
    ListBox1->setPalette(colors);
    // A click or Enter on a line chooses it; the arrow keys only move the selection.
    connect(ListBox1, &QListWidget::itemClicked, this, &TSelectSkinForm::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TSelectSkinForm::ListBox1Click);
}

void TSelectSkinForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the primary screen's available area after the base class has run; with no primary
    // screen the dialog stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Refilled on every show, so folders added or removed since the last show are listed.
    FormShow();
}

void TSelectSkinForm::FormShow()
{
    ListBox1->clear();
    for (const std::string& name : ListSubdirectories(form_.Config().GraphicDir, SubfolderListing::Names))
        ListBox1->addItem(QString::fromStdString(name));
    // The skin in force is stored with a trailing separator: a value without one selects nothing.
    const std::string& skinDir = form_.Config().SkinDir;
    // Example: "Blue\" gives "Blue". An empty SkinDir gives an empty name rather than computing
    // size() - 1 on zero.
    const QString active = QString::fromStdString(skinDir.substr(0, skinDir.empty() ? 0 : skinDir.size() - 1));
    const auto lines = ListBox1->findItems(active, Qt::MatchExactly);
    // With no match, the current row is cleared, so Enter picks nothing until the student clicks
    // or moves to a line.
    if (!lines.isEmpty())
        ListBox1->setCurrentItem(lines.front());
    else
        ListBox1->setCurrentRow(-1);
    ListBox1->setFocus();
}

void TSelectSkinForm::ListBox1Click()
{
    const QListWidgetItem* line = ListBox1->currentItem();
    // Both itemClicked and itemActivated land here. Nothing happens unless there is a current line
    // and it is still selected.
    if (!line || !line->isSelected())
        return;
    // The trailing backslash restores the stored form of SkinDir, the inverse of the trim in
    // FormShow. A non-empty return is the reason the skin was refused.
    if (const QString refused = form_.SwitchSkin(line->text().toStdString() + "\\"); !refused.isEmpty()) {
        form_.Dialogs().showError(refused, true);
        // The dialog stays open on a refusal, so another skin can be chosen.
        return;
    }
    accept();
}

}  // namespace corvala
