#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace corvala {

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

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
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, owner_);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&print](QPrinter* target) { print(*target); });
    preview.exec();
}

}  // namespace corvala
