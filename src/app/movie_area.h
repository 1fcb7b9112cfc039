#pragma once

#include "platform/media_player.h"
#include "skins/skinned.h"

#include <QObject>
#include <QPoint>

#include <memory>

namespace corvala {

class PictureBox;
class VideoPanel;

// Where the main window shows movies: the display window `MoviePanel`, the picture
// `MovieFrame` drawn around framed movies, and the player `MediaPlayer1` that plays into the
// display window. The introduction screen and the movie pages share it.
class TMovieArea : public QObject, public Skinned {
    Q_OBJECT
public:
    explicit TMovieArea(QWidget& mainWindow);
    ~TMovieArea() override;

    void ApplySkin(const TSkin& skin) override;

    // Places the display window and shows it in front.
    void ShowPanel(const QRect& geometry);
    // Places the frame picture with its top-left corner there and shows it behind the movie.
    void ShowFrame(QPoint topLeft);
    // Hides the display window, shrunk to 1 × 1.
    void CollapsePanel();
    void HideFrame();

    // Opens the file and plays it, its end reported (PlayerOpen from now on).
    void PlayFile(const QString& file);
    // Stops and closes an open movie without a report of its end.
    void StopAndClose();
    // Stops the movie without a report of its end; the file stays open, nothing moves the
    // movie pages on.
    void StopPlaying();
    // StopPlaying, and the display window and frame hidden.
    void OldButtonStopFn();
    // Toggles between playing and paused without a report of the toggle.
    void PausePlayer();
    // A playing movie pauses; an open movie that is not paused, that is.
    void PauseIfPlaying();
    // A paused movie plays on.
    void ResumeIfPaused();
    // The reaction to minimising and restoring the application.
    void AppMinimize() { PauseIfPlaying(); }
    void AppRestore() { ResumeIfPaused(); }

    VideoPanel* MoviePanel;
    PictureBox* MovieFrame;

private:
    // Made with the display window, which it plays into.
    std::unique_ptr<MediaPlayer> player_;

public:
    MediaPlayer& MediaPlayer1;
    // A file is open in the player: its end moves the movie pages on.
    bool PlayerOpen = false;
};

}  // namespace corvala
