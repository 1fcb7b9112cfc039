#include "installation_check.h"
#include "main_form.h"
#include "player_application.h"
#include "platform/administrator.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "platform/single_instance.h"
#include "termination_signals.h"

#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* MutexName = "YuunfhzJuiMfxDnc";

// The player's command line, as its manual page gives it.
constexpr const char* Usage =
    "usage: corvala [--exit-when-idle | --version | --help]\n"
    "\n"
    "Starts the courseware player in the installation folder: the working directory, which holds\n"
    "install.ini. The registry file is $CORVALA_REGISTRY, else registry.ini in the working\n"
    "directory, else /etc/corvala/registry.ini. 'corvala-tool demo DIR' writes an installation.\n"
    "\n"
    "options:\n"
    "  --exit-when-idle  start up, show the first screen and close the normal way\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n";

bool hasArgument(int argc, char** argv, const char* wanted)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (hasArgument(argc, argv, "--version")) {
        std::printf("corvala %s\n", CORVALA_VERSION);
        return 0;
    }
    // Outside an installation there is nothing to show: say so on the terminal, before any
    // window or display is needed.
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::current_path(noFolder);
    if (noFolder) {
        std::fprintf(stderr, "corvala: cannot tell the working directory: %s\n", noFolder.message().c_str());
        return 1;
    }
    const char* registryFromEnvironment = std::getenv("CORVALA_REGISTRY");
    if (const std::string problem = corvala::InstallationProblem(
            {folder, registryFromEnvironment ? registryFromEnvironment : "", corvala::Registry::SystemLocation});
        !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    const bool exitWhenIdle = hasArgument(argc, argv, "--exit-when-idle");

    // A second copy ends at once, showing nothing; the running copy is left alone.
    const corvala::SingleInstanceLock instance(MutexName);
    if (instance.alreadyRunning())
        return 0;

    corvala::PlayerApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvala"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvendale Training"));
    QApplication::setApplicationVersion(QStringLiteral(CORVALA_VERSION));

    corvala::MessageBoxDialogs dialogs;
    corvala::DesktopDisplaySettings display;
    corvala::SystemdPower power;
    corvala::TForm1 mainForm({dialogs, display, power, &corvala::IsAdministrator,
                              folder, corvala::Registry::defaultLocation(), {}});
    if (mainForm.StartupFailed())
        return 1;
    // The skin dresses every window before the main window is first shown; a skin that cannot
    // be loaded ends the program.
    const QString skinError = mainForm.LoadSkin(mainForm.Config().GraphicDir, mainForm.Config().SkinDir);
    if (!skinError.isEmpty()) {
        dialogs.showError(skinError, true, {});
        return 1;
    }
    dialogs.setOwner(&mainForm);

    // A request to end from outside ends the run the normal way, without asking: the desktop
    // session's end (it first asks the program to commit its records, then to quit), SIGTERM and
    // SIGINT.
    const QPointer<corvala::TForm1> form(&mainForm);
    application.OnQuitRequest = [form] {
        if (form)
            form->EndRun();
    };
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &mainForm,
                     [&mainForm](QSessionManager&) { mainForm.RecordEndOfRun(); });
    const corvala::TerminationSignals termination;
    QObject::connect(&termination, &corvala::TerminationSignals::received, &mainForm, [&mainForm](int) {
        mainForm.EndRun();
        QCoreApplication::exit(0);
    });

    mainForm.show();
    if (exitWhenIdle)
        QTimer::singleShot(0, &mainForm, [&mainForm] {
            QCoreApplication::processEvents();
            mainForm.SendCloseRequest();
        });
    return QApplication::exec();
}
