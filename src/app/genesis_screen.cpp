/*
 * The introduction screen. Enter draws the background, shows the Continue button, opens the large
 * movie panel and frame, and starts the course's introduction file. Leave undoes each of these and
 * moves the frame back to its large-movie position. Both the button click and MovieEnded go
 * through btnGenesisContinueClick, which checks the current screen, so only the first of the two
 * asks the form for the movie pages.
 */
#include "genesis_screen.h"

#include "main_form.h"
#include "movie_area.h"
#include "screen_controls.h"
#include "skins/picture_box.h"
#include "store/t_courses.h"

#include <QCoreApplication>

namespace corvala {

GenesisScreen::GenesisScreen(TForm1& form)
    : btnGenesisContinue(MakeScreenButton(&form, {10, 209, 202, 39}, tr("Continue"))), form_(form)
{
    connect(btnGenesisContinue, &QAbstractButton::clicked, this, &GenesisScreen::btnGenesisContinueClick);
}

void GenesisScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnGenesisContinue, skin, SkinButton::GenesisContinue);
}

void GenesisScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skGenesis);
    form_.DrawBackground(SkinBackground::Genesis);
    btnGenesisContinue->setGeometry(10, 209, 202, 39);
    btnGenesisContinue->show();
    btnGenesisContinue->setFocus();
    // Lets the background and button paint before the movie panel is set up.
    QCoreApplication::processEvents();

    TMovieArea& area = form_.MovieArea();
    const MoviePositions& positions = form_.Skin().moviePositions;
    area.ShowPanel({positions.largeGenesisMovie, QSize(320, 240)});
    area.ShowFrame(positions.largeGenesisFrame);
    QCoreApplication::processEvents();
    // The screen may have been left while the messages ran.
    if (form_.CurrentScreen() != TScreenKind::skGenesis)
        return;
    // The courses store is moved to the session's course first, so GetGenFile names that course's
    // file.
    form_.Courses().GoToCourseId(form_.Session().SelectedCourseId);
    // The path is StreamDir, then the file name, then ".avi", with no separator added, so
    // StreamDir must already end in one.
    area.PlayFile(QString::fromStdString(form_.Session().StreamDir + form_.Courses().GetGenFile() + ".avi"));
}

void GenesisScreen::MovieEnded()
{
    // Leaving the screen puts the movie away.
    btnGenesisContinueClick();
}

void GenesisScreen::btnGenesisContinueClick()
{
    // Only the first of the button and the end of the movie leads on.
    if (form_.CurrentScreen() != TScreenKind::skGenesis)
        return;
    // The screen kind is passed to the form as an int.
    form_.SendShowScreen(static_cast<int>(TScreenKind::skMoviePage));
}

void GenesisScreen::Leave()
{
    btnGenesisContinue->hide();
    TMovieArea& area = form_.MovieArea();
    area.StopAndClose();
    area.CollapsePanel();
    area.HideFrame();
    // Enter showed the frame at the genesis position, so Leave puts it back at the large-movie
    // position for the next screen.
    area.MovieFrame->move(form_.Skin().moviePositions.largeMovieFrame);
}

}  // namespace corvala
