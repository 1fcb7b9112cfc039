#include "command.h"
#include "demo/demo_installation.h"

#include <QGuiApplication>

#include <cstdio>

namespace corvala::tool {

int runDemoCommand(CommandArguments arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: corvala-tool demo DIR\n");
        return 2;
    }
    // Pictures are drawn with fonts, which need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunWithApplication<QGuiApplication>([&] {
        const auto result = demo::WriteDemoInstallation(arguments[0]);
        if (!result.ok) {
            std::fprintf(stderr, "corvala-tool demo: %s\n", result.error.c_str());
            return 1;
        }
        std::printf("demo installation written to %s\n", arguments[0]);
        return 0;
    });
}

}  // namespace corvala::tool
