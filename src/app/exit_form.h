#pragma once

#include "skinned_window.h"

namespace corvala {

// The exit confirmation: asks whether the student really wants to leave. exec() returns
// Accepted for Yes.
class TExitForm : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TExitForm(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;
    bool answeredYes() const { return result() == QDialog::Accepted; }

    ImageButton* btnYes;
    ImageButton* btnNo;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvala
