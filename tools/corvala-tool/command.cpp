/*
 * Runs drawing commands under a GUI application, choosing offscreen when QT_QPA_PLATFORM is unset
 * or empty.
 */
#include "command.h"

#include <QGuiApplication>

namespace corvala::tool {

int RunDrawingCommand(const std::function<int()>& command)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunWithApplication<QGuiApplication>(command);
}

}  // namespace corvala::tool
