#pragma once

#include "skinned_window.h"

namespace corvala {

// Tells the student that a challenge was not performed right, and offers to try it again or to
// watch how it is done.
class TChallengeIncorrect : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TChallengeIncorrect(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;
    // Shows the window modally; true when the student chose to be coached.
    bool Ask();

    ImageButton* btnTryAgain;
    ImageButton* btnCoachMe;
};

}  // namespace corvala
