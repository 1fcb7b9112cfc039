#pragma once

#include "skins/skinned.h"

class QAbstractButton;

namespace corvala {

// The screens of the main window. The numbers are the ones the private show-screen request
// carries.
enum class TScreenKind {
    skNone = 0,
    skExit = 1,
    skMoviePage = 2,
    skChallenge = 3,
    skLogin = 4,
    skCourseSelection = 5,
    skSwitching = 6,
    skTest = 7,
    skTestTypeSelection = 8,
    skItemReview = 9,
    skExamAnalysis = 10,
    skBookmark = 11,
    skGenesis = 12,
    skRegistration = 13,
    skAdmin = 15,
};

// One screen of the main window: the controls it shows on entry and hides when left, dressed in
// the skin. The main window makes a screen when it is first entered or asked for.
class Screen : public Skinned {
public:
    virtual ~Screen() = default;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    // The button Enter presses when the focused control does not take Enter itself; none by
    // default.
    virtual QAbstractButton* DefaultButton() const { return nullptr; }
};

}  // namespace corvala
