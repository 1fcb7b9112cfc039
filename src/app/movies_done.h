#pragma once

#include "skinned_window.h"

#include <functional>

namespace corvala {

// "Training Complete": offered after the last clip of the course, leading on to the challenge
// questions or to the test.
class TMoviesDone : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TMoviesDone(QWidget* parent = nullptr);
    void ApplySkin(const TSkin& skin) override;

    ImageButton* button1;
    ImageButton* Button2;

    std::function<void()> OnChallenges;
    std::function<void()> OnTest;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvala
