#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The entry of the print module: the desktop's print preview of a paged document, owned by the
// window, from which the user prints it.
using ShowPrintPreviewEntry = void (*)(QWidget* owner, const QString& title, const QPageLayout& layout,
                                       const std::function<void(QPagedPaintDevice&)>& print);

extern "C" Q_DECL_EXPORT void corvala_show_print_preview(QWidget* owner, const QString& title, const QPageLayout& layout,
                                                          const std::function<void(QPagedPaintDevice&)>& print);
