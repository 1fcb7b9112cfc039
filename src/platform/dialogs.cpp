/*
 * Shows the DialogService requests as modal Qt message boxes owned by owner_. They all go through
 * ask, which puts the application display name on an empty title and returns the button pressed.
 * The print preview instead comes from a module loaded on first use.
 */
#include "dialogs.h"

#include "loadable_module.h"
#include "print_preview_module.h"

#include <QApplication>
#include <QMessageBox>

namespace corvala {

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Runs the box modally and returns the StandardButton that exec reports, so comparing it with Yes
// or Ok makes Escape or closing the box count as false.
int ask(QWidget* owner, QMessageBox::Icon icon, const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, titleOr(title), text, buttons, owner);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void MessageBoxDialogs::showMessage(const QString& text, const QString& title)
{
    ask(owner_, QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirmYesNo(const QString& text, const QString& title)
{
    return ask(owner_, QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxDialogs::confirmOkCancel(const QString& text, const QString& title)
{
    return ask(owner_, QMessageBox::Question, text, title, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

void MessageBoxDialogs::showError(const QString& text, bool beepFirst, const QString& title)
{
    if (beepFirst)
        beep();
    ask(owner_, QMessageBox::Critical, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::beep()
{
    QApplication::beep();
}

void MessageBoxDialogs::showPrintPreview(const QString& title, const QPageLayout& layout,
                                         const std::function<void(QPagedPaintDevice&)>& print)
{
    // The print module brings the print libraries along, which start-up need not load.
    static LoadableModule module(QStringLiteral("libcorvala_print.so"), QStringLiteral(CORVALA_PRINT_MODULE));
    QString problem;
    const auto show = reinterpret_cast<ShowPrintPreviewEntry>(module.resolve("corvala_show_print_preview", problem));
    // When the entry cannot be resolved, problem holds the reason, which is shown with a beep and
    // the default title.
    if (!show) {
        showError(QObject::tr("The print preview cannot be opened (%1).").arg(problem), true, {});
        return;
    }
    show(owner_, title, layout, print);
}

}  // namespace corvala
