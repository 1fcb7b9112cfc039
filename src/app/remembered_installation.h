#pragma once

#include <QString>

#include <filesystem>
#include <memory>

class QSettings;

namespace corvala {

// The installation folder a person chose or created when the player was started outside an
// installation, kept in the user's settings ($XDG_CONFIG_HOME/corvala/corvala.conf, else
// ~/.config/corvala/corvala.conf). A later start outside an installation, such as the desktop
// menu's start in the home folder, goes to it.
class RememberedInstallation {
public:
    // The user's settings.
    RememberedInstallation();
    // The settings kept in the given file.
    explicit RememberedInstallation(const QString& settingsFile);
    ~RememberedInstallation();
    RememberedInstallation(const RememberedInstallation&) = delete;
    RememberedInstallation& operator=(const RememberedInstallation&) = delete;

    // Empty when no folder is remembered.
    std::filesystem::path folder() const;
    // False when the settings cannot be written.
    bool remember(const std::filesystem::path& folder);

    QString settingsFile() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace corvala
