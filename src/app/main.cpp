#include "demo_tool_writer.h"
#include "desktop_folder_prompts.h"
#include "first_start.h"
#include "first_start_platform.h"
#include "first_start_window.h"
#include "display_scale.h"
#include "installation_check.h"
#include "main_form.h"
#include "player_application.h"
#include "platform/administrator.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "platform/single_instance.h"
#include "remembered_installation.h"
#include "termination_signals.h"

#include <QDir>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* MutexName = "YuunfhzJuiMfxDnc";

// The player's command line, as its manual page gives it.
constexpr const char* Usage =
    "usage: corvala [--exit-when-idle] [--scaling=auto|off] | --version | --help\n"
    "\n"
    "Starts the courseware player in the installation folder: the working directory, which holds\n"
    "install.ini. The registry file is $CORVALA_REGISTRY, else registry.ini in the working\n"
    "directory, else /etc/corvala/registry.ini. 'corvala-tool demo DIR' writes an installation.\n"
    "Started outside an installation, the player starts in the installation folder remembered in\n"
    "$XDG_CONFIG_HOME/corvala/corvala.conf; without one, on a display it asks for the folder or\n"
    "writes the demo installation, and remembers the folder.\n"
    "\n"
    "options:\n"
    "  --exit-when-idle  start up, show the first screen and close the normal way\n"
    "  --scaling=auto    on a screen that holds the 640x480 windows at twice their size or more,\n"
    "                    scale them by the largest whole factor that fits (the default)\n"
    "  --scaling=off     leave the windows at the size the desktop gives every program\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n";

bool hasArgument(int argc, char** argv, const char* wanted)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    return false;
}

std::string_view Variable(const QByteArray& value)
{
    return {value.constData(), static_cast<std::size_t>(value.size())};
}

void NameApplication()
{
    QApplication::setApplicationName(QStringLiteral("corvala"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvendale Training"));
    QApplication::setApplicationVersion(QStringLiteral(CORVALA_VERSION));
}

// Makes the application on a display a person can see; false when there is none, and no window
// can be shown. Qt is told to fall back to its offscreen platform rather than end the program
// when the display cannot be reached.
bool OpenDisplayForFirstStart(int& argc, char** argv, std::optional<corvala::PlayerApplication>& application)
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const std::optional<std::string> platforms =
        corvala::FirstStartPlatforms(Variable(requested), Variable(qgetenv("DISPLAY")), Variable(qgetenv("WAYLAND_DISPLAY")));
    if (!platforms)
        return false;
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));
    application.emplace(argc, argv);
    // The programs the player starts later see the environment as it was given.
    if (requested.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", requested);
    return QGuiApplication::platformName() != QLatin1String(corvala::NoScreenPlatform.data());
}

// Outside an installation: the installation folder remembered in the settings, else, where a
// person can see it, the one taken in the first-start window. nullopt when there is none.
std::optional<fs::path> InstallationElsewhere(const corvala::InstallationSearch& search, int& argc, char** argv,
                                              std::optional<corvala::PlayerApplication>& application)
{
    corvala::RememberedInstallation memory;
    const QByteArray settings = memory.settingsFile().toLocal8Bit();
    if (std::optional<fs::path> remembered = corvala::RememberedInstallationFolder(memory, search)) {
        std::fprintf(stderr, "corvala: starting in the installation folder remembered in %s: %s\n",
                     settings.constData(), remembered->c_str());
        return remembered;
    }
    const fs::path stale = memory.folder();
    if (!stale.empty())
        std::fprintf(stderr, "corvala: the installation folder remembered in %s, %s, is not an installation\n",
                     settings.constData(), stale.c_str());
    if (!OpenDisplayForFirstStart(argc, argv, application))
        return std::nullopt;
    NameApplication();

    corvala::MessageBoxDialogs dialogs;
    corvala::DesktopFolderPrompts prompts;
    corvala::ToolDemoWriter demo;
    corvala::FirstStartChoices choices({prompts, demo, dialogs, memory}, search,
                                       fs::path(QDir::homePath().toStdString()) / "Corvala Demo");
    corvala::FirstStartWindow window(choices, corvala::FirstStartExplanation(search, stale));
    dialogs.setOwner(&window);
    prompts.setOwner(&window);
    demo.setOwner(&window);
    window.exec();
    return window.chosen();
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
    // On a large screen the windows are scaled by a whole factor: Qt is told before it starts.
    corvala::DisplayScaling scaling(argc, argv);
    if (!scaling.problem().empty()) {
        std::fprintf(stderr, "%s\n", scaling.problem().c_str());
        return 2;
    }
    // Outside an installation, say so on the terminal before any window or display is needed;
    // then go to the installation remembered or taken in the first-start window.
    std::error_code noFolder;
    fs::path folder = fs::current_path(noFolder);
    if (noFolder) {
        std::fprintf(stderr, "corvala: cannot tell the working directory: %s\n", noFolder.message().c_str());
        return 1;
    }
    std::optional<corvala::PlayerApplication> application;
    const char* registryFromEnvironment = std::getenv("CORVALA_REGISTRY");
    const corvala::InstallationSearch search{folder, registryFromEnvironment ? registryFromEnvironment : "",
                                             corvala::Registry::SystemLocation};
    if (const std::string problem = corvala::InstallationProblem(search); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        const std::optional<fs::path> elsewhere = InstallationElsewhere(search, argc, argv, application);
        if (!elsewhere)
            return 1;
        std::error_code notEntered;
        fs::current_path(*elsewhere, notEntered);
        if (notEntered) {
            std::fprintf(stderr, "corvala: cannot change into %s: %s\n", elsewhere->c_str(), notEntered.message().c_str());
            return 1;
        }
        folder = *elsewhere;
    }
    const bool exitWhenIdle = hasArgument(argc, argv, "--exit-when-idle");

    // A second copy ends at once, showing nothing; the running copy is left alone.
    const corvala::SingleInstanceLock instance(MutexName);
    if (instance.alreadyRunning())
        return 0;

    if (!application) {
        application.emplace(argc, argv);
        NameApplication();
    }
    scaling.applicationMade();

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
    application->OnQuitRequest = [form] {
        if (form)
            form->EndRun();
    };
    QObject::connect(&*application, &QGuiApplication::commitDataRequest, &mainForm,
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
