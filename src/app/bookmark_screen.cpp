/*
 * Offers a choice between taking up a bookmarked test attempt and starting a new one. Enter shows
 * both buttons with Yes focused. Both buttons lead to ContinueTestClick, which tells them apart by
 * the pointer. Leave hides them again.
 */
#include "bookmark_screen.h"

#include "main_form.h"
#include "screen_controls.h"
#include "test_screen.h"

namespace corvala {

BookmarkScreen::BookmarkScreen(TForm1& form)
    : btnYes(MakeScreenButton(&form, {161, 150, 87, 39}, tr("Yes"))),
      btnNo(MakeScreenButton(&form, {276, 150, 202, 39}, tr("New Test"))), form_(form)
{
    for (ImageButton* button : {btnYes, btnNo})
        connect(button, &QAbstractButton::clicked, this, [this, button] { ContinueTestClick(button); });
}

void BookmarkScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnYes, skin, SkinButton::BookmarkYes);
    SetButtonImage(btnNo, skin, SkinButton::BookmarkNo);
}

void BookmarkScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skBookmark);
    form_.DrawBackground(SkinBackground::Bookmark);
    btnYes->show();
    btnNo->show();
    btnYes->setFocus();
}

void BookmarkScreen::Leave()
{
    btnYes->hide();
    btnNo->hide();
}

void BookmarkScreen::ContinueTestClick(const QObject* button)
{
    // A click that arrives once another screen is current is dropped, so it cannot clear the
    // bookmark. Otherwise the bookmark flag is cleared whichever button was pressed, before the
    // screen changes.
    if (form_.CurrentScreen() != TScreenKind::skBookmark)
        return;
    form_.Session().HasBookMark = false;
    if (button == btnYes) {
        form_.Test().ResumeAttempt();
        form_.ShowScreen(TScreenKind::skTest);
    } else {
        form_.ShowScreen(TScreenKind::skTestTypeSelection);
    }
}

}  // namespace corvala
