/*
 * Keeps one folder path under a single key in a QSettings store: either the user's native settings
 * for "corvala" or a given INI file. folder reads the path back and gives an empty path when none
 * is stored. remember writes and syncs at once, then reports whether the store had an error.
 */
#include "remembered_installation.h"

#include <QSettings>

namespace corvala {

namespace {

const QString FolderKey = QStringLiteral("InstallationFolder");

}  // namespace

RememberedInstallation::RememberedInstallation()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("corvala"),
                                            QStringLiteral("corvala")))
{
}

RememberedInstallation::RememberedInstallation(const QString& settingsFile)
    : settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
}

RememberedInstallation::~RememberedInstallation() = default;

std::filesystem::path RememberedInstallation::folder() const
{
    return settings_->value(FolderKey).toString().toStdString();
}

bool RememberedInstallation::remember(const std::filesystem::path& folder)
{
    settings_->setValue(FolderKey, QString::fromStdString(folder.string()));
    // Writing at once lets the status that follows reflect this write.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString RememberedInstallation::settingsFile() const
{
    return settings_->fileName();
}

}  // namespace corvala
