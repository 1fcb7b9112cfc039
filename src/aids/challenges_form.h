#pragma once

#include "marked_list_window.h"

#include <functional>

namespace corvala {

// The challenge list beside the movie pages: the simulation questions of the course's test to
// practise, each with its done mark. A left click on a challenge hides the window and opens it;
// a right click ticks it off or on again.
class TChallenges : public TMarkedListWindow {
    Q_OBJECT
public:
    explicit TChallenges(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;

    // The chosen challenge, after the window has hidden itself.
    std::function<void(int index)> OnChoose;

protected:
    void lineClicked(int line) override;
};

}  // namespace corvala
