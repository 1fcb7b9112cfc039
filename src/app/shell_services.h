#pragma once

#include "platform/dialogs.h"
#include "platform/display.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

namespace corvala {

// The operating-system services the main window uses, handed in so that tests can script them.
struct ShellServices {
    DialogService& dialogs;
    DisplaySettings& display;
    SystemPower& power;
    std::function<bool()> isAdministrator;
    // The installation folder: holds install.ini (or app.ini) and the test bookmarks.
    std::filesystem::path programFolder;
    // The registry file.
    std::string registryFile;
    // The desktop's "open" action for a file or web address; the desktop's default handler when
    // not set.
    std::function<void(const QString&)> openDocument;
};

}  // namespace corvala
