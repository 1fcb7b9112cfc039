/*
 * Shows a skinned alert whose picture carries the verdict. Try Again rejects the window and Coach
 * Me accepts it, so Ask returns true only when coaching was chosen.
 */
#include "challenge_incorrect.h"

#include "platform/accessible_role.h"
#include "screen_controls.h"

namespace corvala {

TChallengeIncorrect::TChallengeIncorrect(QWidget* parent)
    : SkinnedWindow({325, 165}, parent), btnTryAgain(addButton({18, 106, 132, 35}, tr("Try Again"))),
      btnCoachMe(addButton({171, 106, 132, 35}, tr("Coach Me")))
{
    SetAccessibleRole(*this, QAccessible::AlertMessage);
    // The verdict is part of the skin's picture; a screen reader reads it from here, at once.
    setWindowTitle(tr("Incorrect"));
    setAccessibleDescription(tr("That answer is not correct. Try again, or let the coach show you how."));
    GIFImage1->setGeometry(0, 0, 325, 165);
    connect(btnTryAgain, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnCoachMe, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TChallengeIncorrect::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::ChallengeIncorrect));
    SetButtonImage(btnTryAgain, skin, SkinButton::TryAgain);
    SetButtonImage(btnCoachMe, skin, SkinButton::CoachMe);
}

bool TChallengeIncorrect::Ask()
{
    // Focus starts on Try Again, the choice that keeps the student on the same challenge.
    btnTryAgain->setFocus();
    // Only accept counts, so closing the window any other way also gives false, the same as Try
    // Again.
    return exec() == QDialog::Accepted;
}

}  // namespace corvala
