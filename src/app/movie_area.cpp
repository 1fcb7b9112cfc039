/*
 * Owns the movie display window, the frame picture drawn around framed movies and the media player
 * made on that window, and drives them for the screens. The placement calls position and stack the
 * two widgets, and the playing calls drive the player and keep PlayerOpen in step with what is
 * open in it. Most player calls run between setNotify(false) and setNotify(true), so the player's
 * own reports stay silent while the area changes its state.
 */
#include "movie_area.h"

#include "platform/media_module.h"
#include "platform/paths.h"
#include "platform/video_panel.h"
#include "screen_controls.h"
#include "skins/picture_box.h"
#include "skins/skin.h"

#include <QCoreApplication>

namespace corvala {

// Members are initialised in declaration order, so MoviePanel exists before the player is made on
// it, and MediaPlayer1 refers to the player_ object made just before it.
TMovieArea::TMovieArea(QWidget& mainWindow)
    : MoviePanel(new VideoPanel(&mainWindow)), MovieFrame(new PictureBox(&mainWindow)),
      player_(MakeMediaPlayer(*MoviePanel)), MediaPlayer1(*player_)
{
    // Both widgets start hidden; the screens place and show them when a clip needs them.
    MoviePanel->hide();
    MovieFrame->hide();
}

TMovieArea::~TMovieArea() = default;

void TMovieArea::ApplySkin(const TSkin& skin)
{
    SetSkinPicture(*MovieFrame, skin.picture(SkinPicture::MovieFrame));
    // A skin without a frame picture leaves a 1 × 1 box instead of a picture-sized one.
    MovieFrame->resize(MovieFrame->isEmpty() ? QSize(1, 1) : MovieFrame->pictureSize());
}

void TMovieArea::ShowPanel(const QRect& geometry)
{
    MoviePanel->setGeometry(geometry);
    MoviePanel->show();
    MoviePanel->raise();
}

void TMovieArea::ShowFrame(QPoint topLeft)
{
    MovieFrame->move(topLeft);
    MovieFrame->show();
    // The frame stays below the display window, so the movie is drawn over the frame's middle.
    MovieFrame->stackUnder(MoviePanel);
}

void TMovieArea::CollapsePanel()
{
    MoviePanel->hide();
    MoviePanel->setGeometry(1, 1, 1, 1);
}

void TMovieArea::HideFrame()
{
    MovieFrame->hide();
}

void TMovieArea::PlayFile(const QString& file)
{
    // An open movie is stopped and closed first, so the new file never opens over it.
    if (PlayerOpen)
        StopAndClose();
    MediaPlayer1.setFileName(QString::fromStdString(paths::resolve(file.toStdString()).string()));
    MoviePanel->show();
    MoviePanel->raise();
    // Lets the show and raise be handled before the player opens into the panel.
    QCoreApplication::processEvents();
    MediaPlayer1.setNotify(false);
    MediaPlayer1.Open();
    MediaPlayer1.Play();
    // PlayerOpen is set before reports are turned back on, so an end report always finds it true.
    PlayerOpen = true;
    MediaPlayer1.setNotify(true);
}

void TMovieArea::StopAndClose()
{
    MediaPlayer1.setNotify(false);
    MediaPlayer1.Stop();
    MediaPlayer1.setNotify(false);
    MediaPlayer1.Close();
    MediaPlayer1.setNotify(true);
    PlayerOpen = false;
}

void TMovieArea::StopPlaying()
{
    MediaPlayer1.setNotify(false);
    // Reports are left off after this call until a later player call turns them on.
    PlayerOpen = false;
    MediaPlayer1.Stop();
}

void TMovieArea::OldButtonStopFn()
{
    StopPlaying();
    HideFrame();
    CollapsePanel();
}

void TMovieArea::PausePlayer()
{
    MediaPlayer1.setNotify(false);
    MediaPlayer1.Pause();
    MediaPlayer1.setNotify(true);
}

void TMovieArea::PauseIfPlaying()
{
    // PausePlayer toggles, so each of these two calls checks the mode first and toggles only from
    // the state it is meant to leave.
    if (PlayerOpen && MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPlaying)
        PausePlayer();
}

void TMovieArea::ResumeIfPaused()
{
    if (MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPaused)
        PausePlayer();
}

}  // namespace corvala
