#pragma once

#include "first_start.h"

#include <QDialog>

#include <filesystem>
#include <optional>

namespace corvala {

// The window the player shows when it is started outside an installation: where it looked, and
// the ways on: choosing the installation folder, creating the demo installation, or quitting.
// A plain dialog, as no skin is there yet. It closes accepted once an installation is taken;
// Escape quits.
class FirstStartWindow : public QDialog {
    Q_OBJECT
public:
    FirstStartWindow(FirstStartChoices& choices, const QString& explanation, QWidget* parent = nullptr);

    // The installation to start in, once one is taken.
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

private:
    void takeIfChosen(std::optional<std::filesystem::path> folder);

    FirstStartChoices& choices_;
    std::optional<std::filesystem::path> chosen_;
};

}  // namespace corvala
