#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace corvala {

// The player of the course's movies: one movie file at a time, shown in its display window and
// played whole, from its start to its end.
//
// Commands follow the media control rules the screens are written against. `Notify` applies to
// the next command only and is true again after it. Only `Play` reports anything: the end of
// the movie it started arrives through OnNotify, posted like a window message, when that Play
// was issued with `Notify` true. Stop, Close and a new Open supersede a Play that has not ended:
// its report is dropped, also when it is already on its way. Pause toggles between paused and
// playing and keeps the report of the Play it interrupts, so a movie paused and resumed still
// reports its end.
//
// A movie that cannot be played (a missing, empty, damaged or truncated file, one whose pictures
// no decoder takes) is reported once through OnFailure with the file and the reason, posted
// like a window message; after it, the Play in force ends, reporting its end as a finished
// movie would, so that whatever waits for it goes on. A file whose first picture has not been
// decoded ten seconds after Open counts as one that cannot be played. A machine without a
// sound output plays the movies silently; that is no failure.
//
// Nothing the player posts outlives it, and nothing reported of a movie reaches the next one.
//
// The player lives in the movie module, loaded when the first movie is shown (MakeMediaPlayer):
// the multimedia libraries are not loaded at start-up.
// Where a player shows the movie's pictures: each picture as it comes, and the display cleared
// for the next movie; the size the pictures are shown at, which the player makes them as (a
// picture of another size is scaled when it is drawn). Plain functions, so that the movie module
// needs nothing of the program's own classes.
struct PictureOutput {
    std::function<void(QImage)> show;
    std::function<void()> clear;
    std::function<QSize()> size;
};

class MediaPlayer {
public:
    enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

    virtual ~MediaPlayer() = default;

    // The file as it is on disk (the path rules already applied).
    virtual void setFileName(const QString& fileName) = 0;
    virtual const QString& fileName() const = 0;
    // Whether the next command reports its completion.
    virtual void setNotify(bool notify) = 0;

    virtual void Open() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    virtual void Pause() = 0;
    virtual TMPModes Mode() const = 0;

    // The end of a Play issued with Notify true.
    std::function<void()> OnNotify;
    // A movie that cannot be played: the file and the reason.
    std::function<void(const QString& file, const QString& reason)> OnFailure;
};

}  // namespace corvala
