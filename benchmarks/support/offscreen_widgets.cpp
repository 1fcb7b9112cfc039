/*
 * Makes one offscreen Qt application for the widget benchmarks and shows windows so that their
 * repaints really draw.
 */
#include "offscreen_widgets.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace corvala::benchmarks {

void EnsureOffscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen when the application is built, so the variable is set first; static
    // argc and argv outlive the application.
    static int argc = 1;
    static char name[] = "benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

void ShowExposed(QWidget& window)
{
    window.show();
    QApplication::processEvents();
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        std::abort();
}

}  // namespace corvala::benchmarks
