#include "gui_application.h"

#include <QGuiApplication>

namespace corvala::fuzz {

void StartGuiApplication()
{
    static int argc = 1;
    static char name[] = "corvala-fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Neither the fuzzer nor the replay driver has a place to end the application before the
    // process exits, and at exit Qt's own global objects go before a static application would:
    // destroying it then crashes. So it lives as long as the process.
    [[maybe_unused]] static const QGuiApplication& application = *new QGuiApplication(argc, argv);
    // Refusing broken images and missing files is what inputs make Qt do all the time; its
    // warnings would bury the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace corvala::fuzz
