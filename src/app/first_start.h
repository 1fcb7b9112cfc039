#pragma once

#include "installation_check.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace corvala {

class DialogService;
class RememberedInstallation;

// The folder questions of the first-start window.
class FolderPrompts {
public:
    virtual ~FolderPrompts() = default;

    // An existing folder the person picks, starting the search at `startAt`; nullopt when the
    // person cancels.
    virtual std::optional<std::filesystem::path> chooseInstallationFolder(const std::filesystem::path& startAt) = 0;
    // The folder to write the demo installation into, `proposed` unless the person names
    // another; nullopt when the person cancels.
    virtual std::optional<std::filesystem::path> confirmDemoFolder(const std::filesystem::path& proposed) = 0;
};

// Writes the demo installation into a folder, showing the person its progress.
class DemoInstallationWriter {
public:
    virtual ~DemoInstallationWriter() = default;

    // Empty when written; otherwise why it was not.
    virtual QString write(const std::filesystem::path& folder) = 0;
};

// The installation folder remembered in the settings, when it is an installation still.
std::optional<std::filesystem::path> RememberedInstallationFolder(const RememberedInstallation& memory,
                                                                   const InstallationSearch& search);

// What the first-start window tells: where the player looked, and what it found.
QString FirstStartExplanation(const InstallationSearch& search, const std::filesystem::path& remembered);

// The two ways out of the first-start window that lead to an installation: a folder the person
// chooses, refused with the reason while it is no installation, and the demo installation
// written into a folder. The folder taken is remembered in the settings.
class FirstStartChoices {
public:
    struct Services {
        FolderPrompts& prompts;
        DemoInstallationWriter& demo;
        DialogService& dialogs;
        RememberedInstallation& memory;
    };

    FirstStartChoices(Services services, InstallationSearch search, std::filesystem::path demoFolder)
        : services_(services), search_(std::move(search)), demoFolder_(std::move(demoFolder))
    {
    }

    // The installation to start in; nullopt while there is none (cancelled, or refused with a message).
    std::optional<std::filesystem::path> chooseInstallationFolder();
    std::optional<std::filesystem::path> createDemoInstallation();

private:
    // The folder once it proves to be an installation, remembered; nullopt after the message
    // saying what is missing.
    std::optional<std::filesystem::path> take(const std::filesystem::path& folder);

    Services services_;
    InstallationSearch search_;
    std::filesystem::path demoFolder_;
};

}  // namespace corvala
