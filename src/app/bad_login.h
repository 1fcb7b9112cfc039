#pragma once

#include "skinned_window.h"

namespace corvala {

// Tells the student that the user name or password was not accepted; the message is part of the
// skin's picture. Its button or the Enter key closes it.
class TBadLogin : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TBadLogin(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;

    ImageButton* btnNo;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace corvala
