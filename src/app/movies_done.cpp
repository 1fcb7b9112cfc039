/*
 * Builds the non-modal window shown when training is complete, with two image buttons that lead to
 * the challenges or to the test. A button is shown only when its callback is set at the time the
 * window shows. A click hides the window and then runs that callback. ApplySkin sets the window's
 * picture and both button images.
 */
#include "movies_done.h"

#include "screen_controls.h"

namespace corvala {

TMoviesDone::TMoviesDone(QWidget* parent)
    : SkinnedWindow({326, 249}, parent), button1(addButton({26, 78, 60, 62}, tr("Challenges"))),
      Button2(addButton({26, 159, 60, 62}, tr("Test")))
{
    setWindowTitle(QStringLiteral("Training Complete"));
    setModal(false);
    // Hides first and then runs the action, so the window is gone before the next step opens. An
    // empty action only hides the window.
    const auto closeThen = [this](const std::function<void()>& action) {
        hide();
        if (action)
            action();
    };
    // The callback is read when the button is clicked, not when the connection is made, so
    // OnChallenges and OnTest can be assigned after construction.
    connect(button1, &QAbstractButton::clicked, this, [this, closeThen] { closeThen(OnChallenges); });
    connect(Button2, &QAbstractButton::clicked, this, [this, closeThen] { closeThen(OnTest); });
    // Each button shows once there is something for it to open.
    button1->hide();
    Button2->hide();
}

void TMoviesDone::showEvent(QShowEvent* event)
{
    // Visibility is worked out again on every show, so a callback set or cleared takes effect the
    // next time the window appears.
    button1->setVisible(static_cast<bool>(OnChallenges));
    Button2->setVisible(static_cast<bool>(OnTest));
    SkinnedWindow::showEvent(event);
}

void TMoviesDone::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::MoviesDone));
    SetButtonImage(button1, skin, SkinButton::MoviesDoneChallenges);
    SetButtonImage(Button2, skin, SkinButton::MoviesDoneTest);
}

}  // namespace corvala
