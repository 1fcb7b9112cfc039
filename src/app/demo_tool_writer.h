#pragma once

#include "first_start.h"

class QWidget;

namespace corvala {

// Writes the demo installation with `corvala-tool demo DIR`, the tool installed beside the
// player (or where the build wrote it), while a progress window runs; the person may cancel it.
class ToolDemoWriter final : public DemoInstallationWriter {
public:
    explicit ToolDemoWriter(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    QString write(const std::filesystem::path& folder) override;

private:
    QWidget* owner_;
};

}  // namespace corvala
