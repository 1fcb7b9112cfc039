#pragma once

#include "first_start.h"

class QWidget;

namespace corvala {

// The folder questions asked with the desktop's dialogs, owned by the given window.
class DesktopFolderPrompts final : public FolderPrompts {
public:
    explicit DesktopFolderPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::filesystem::path> chooseInstallationFolder(const std::filesystem::path& startAt) override;
    std::optional<std::filesystem::path> confirmDemoFolder(const std::filesystem::path& proposed) override;

private:
    QWidget* owner_;
};

}  // namespace corvala
