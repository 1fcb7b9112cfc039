// The print module: Qt's print preview and printers, loaded when the first report is previewed.
#include "print_preview_module.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

void corvala_show_print_preview(QWidget* owner, const QString& title, const QPageLayout& layout,
                                const std::function<void(QPagedPaintDevice&)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&print](QPrinter* target) { print(*target); });
    preview.exec();
}
