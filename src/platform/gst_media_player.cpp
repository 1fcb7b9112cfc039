/*
 * Drives one MoviePipeline through the player commands: Open, Play, Stop, Pause and Close change
 * state_ and tell the pipeline what to do. The pipeline calls back into readMessages to drain its
 * messages and into showPicture for each decoded picture. Failures go through fail, which unloads
 * the movie and posts an OnFailure event stamped with serial_. The end of a Play is posted by
 * reportEnd and stamped with generation_. Every command that supersedes a Play moves the
 * generation on, so reports already queued for an older Play or movie are ignored when they
 * arrive.
 */
#include "gst_media_player.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace corvala {

namespace {

// Debug traces such as open, close and ended are off unless the category is enabled; warnings show
// by default.
Q_LOGGING_CATEGORY(media, "corvala.media", QtWarningMsg)

}  // namespace

GstMediaPlayer::GstMediaPlayer(PictureOutput display) : display_(std::move(display))
{
    // A movie that has not decoded its first picture by then counts as one that cannot be
    // played, so that nothing waits for it for ever.
    loading_.setSingleShot(true);
    loading_.setInterval(LoadingLimitMilliseconds);
    // fail ignores a closed or already failed player, so a late timeout does nothing there.
    connect(&loading_, &QTimer::timeout, this, [this] { fail(tr("the movie did not load")); });
}

// The pipeline goes first: its threads stop before the events they posted are dropped with
// this object.
GstMediaPlayer::~GstMediaPlayer() = default;

bool GstMediaPlayer::takeNotify()
{
    const bool notify = notify_;
    // Resets to true, so setNotify(false) silences only the next command. Every command calls this
    // first.
    notify_ = true;
    return notify;
}

void GstMediaPlayer::supersedePlay()
{
    // Cancels the report of the running Play, and the new generation drops any report already
    // queued for it.
    reportPending_ = false;
    ++generation_;
}

void GstMediaPlayer::Open()
{
    qCDebug(media) << "open" << fileName_;
    takeNotify();
    supersedePlay();
    unload();
    // Set before any fail below: fail does nothing while the state is Closed. failed_ is cleared
    // for the same reason.
    state_ = State::Opened;
    failed_ = false;
    ended_ = false;
    pictureShown_ = false;
    // A failure still queued from the previous movie now carries an old serial and is dropped.
    ++serial_;
    display_.clear();
    if (!QFileInfo(fileName_).isFile()) {
        fail(tr("the file does not exist"));
        return;
    }
    if (!pipeline_) {
        QString problem;
        pipeline_ = MoviePipeline::Make(*this, {[this] { readMessages(); }, [this](QImage picture) { showPicture(std::move(picture)); }},
                                        problem);
        if (!pipeline_) {
            fail(problem);
            return;
        }
    }
    pipeline_->load(fileName_, shownAt());
    loaded_ = true;
    loading_.start();
}

QSize GstMediaPlayer::shownAt() const
{
    // A display window collapsed to a point while it waits says nothing of the size to come.
    const QSize size = display_.size ? display_.size() : QSize();
    // A 1×1 window gives an empty size, so pictures are made at their own size.
    return size.width() > 1 && size.height() > 1 ? size : QSize();
}

void GstMediaPlayer::Play()
{
    const bool notify = takeNotify();
    if (state_ == State::Closed)
        return;
    supersedePlay();
    // The end is reported only when this Play was told to notify.
    reportPending_ = notify;
    // A movie that failed to open ends its Play at once, with a queued report.
    if (failed_) {
        state_ = State::Stopped;
        reportEnd();
        return;
    }
    if (ended_) {
        ended_ = false;
        pipeline_->rewind();
    }
    pipeline_->play();
    state_ = State::Playing;
}

void GstMediaPlayer::Stop()
{
    takeNotify();
    supersedePlay();
    if (state_ != State::Playing && state_ != State::Paused)
        return;
    // Pausing rather than unloading lets the next Play continue from the same place.
    if (loaded_)
        pipeline_->pause();
    state_ = State::Stopped;
}

void GstMediaPlayer::Close()
{
    qCDebug(media) << "close" << fileName_;
    takeNotify();
    supersedePlay();
    unload();
    ++serial_;
    state_ = State::Closed;
    failed_ = false;
    ended_ = false;
}

// Does not supersede the Play, so its end is still reported after a pause and resume.
void GstMediaPlayer::Pause()
{
    takeNotify();
    if (!loaded_ || failed_)
        return;
    if (state_ == State::Playing) {
        pipeline_->pause();
        state_ = State::Paused;
    } else if (state_ == State::Paused) {
        pipeline_->play();
        state_ = State::Playing;
    }
}

MediaPlayer::TMPModes GstMediaPlayer::Mode() const
{
    // A failed movie reads as stopped in every state except Closed.
    if (failed_ && state_ != State::Closed)
        return TMPModes::mpStopped;
    switch (state_) {
    case State::Closed: return TMPModes::mpNotReady;
    case State::Opened: return TMPModes::mpOpen;
    case State::Playing: return TMPModes::mpPlaying;
    case State::Paused: return TMPModes::mpPaused;
    case State::Stopped: break;
    }
    return TMPModes::mpStopped;
}

void GstMediaPlayer::reportEnd()
{
    if (!reportPending_)
        return;
    reportPending_ = false;
    // Queued: OnNotify runs after the current command returns. If a Stop comes first, generation_
    // moves on and the call does nothing.
    const unsigned generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_ && OnNotify)
                OnNotify();
        },
        Qt::QueuedConnection);
}

void GstMediaPlayer::fail(const QString& reason)
{
    if (state_ == State::Closed || failed_)
        return;
    qCDebug(media) << "cannot play" << fileName_ << reason;
    failed_ = true;
    unload();
    const unsigned serial = serial_;
    // An empty reason falls back to a generic text, so the user always sees one.
    const QString shown = reason.isEmpty() ? tr("the movie cannot be decoded") : reason;
    QMetaObject::invokeMethod(
        this,
        [this, serial, shown, alive = std::weak_ptr<const bool>(alive_)] {
            // OnFailure may open another movie or delete the player. That is why alive is checked
            // before serial_ is read a second time.
            if (serial != serial_)
                return;
            if (OnFailure)
                OnFailure(fileName_, shown);
            // Whatever the player was told while the failure was shown stands.
            if (!alive.expired() && serial == serial_)
                reportEnd();
        },
        Qt::QueuedConnection);
}

void GstMediaPlayer::unload()
{
    // Stops the load timer so a timeout cannot fail the next movie.
    loading_.stop();
    if (loaded_)
        pipeline_->unload();
    loaded_ = false;
}

void GstMediaPlayer::readMessages()
{
    // A message may end the movie (a failure unloads it, which drops the rest).
    while (loaded_) {
        const GstMessageHolder message = pipeline_->takeMessage();
        if (!message)
            return;
        handle(message.get());
    }
}

void GstMediaPlayer::handle(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        QString detail;
        const QString reason = ErrorText(message, &detail);
        qCWarning(media) << "cannot play" << fileName_ << reason << detail;
        fail(reason);
        break;
    }
    case GST_MESSAGE_WARNING: {
        QString detail;
        qCDebug(media) << "warning" << fileName_ << ErrorText(message, &detail) << detail;
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        // Loaded, its first picture decoded: it plays from here on. A file that decodes to no
        // pictures at all is no movie.
        if (loading_.isActive()) {
            loading_.stop();
            if (pipeline_->pictureStreams() == 0)
                fail(tr("the file holds no pictures the player can show"));
        }
        break;
    case GST_MESSAGE_EOS:
        qCDebug(media) << "ended" << fileName_;
        // The movie ended before any picture was shown, which counts as a failure rather than an
        // end.
        if (!pictureShown_) {
            fail(tr("the movie ended before its first picture"));
            break;
        }
        ended_ = true;
        state_ = State::Stopped;
        reportEnd();
        break;
    default: break;
    }
}

void GstMediaPlayer::showPicture(QImage picture)
{
    // Drops pictures that arrive after the movie was let go.
    if (!loaded_)
        return;
    if (!pictureShown_)
        qCDebug(media) << "first picture" << fileName_;
    pictureShown_ = true;
    display_.show(std::move(picture));
}

// The movie module's entry: the player for the display window.
extern "C" Q_DECL_EXPORT void corvala_make_media_player(PictureOutput display, std::unique_ptr<MediaPlayer>& player)
{
    player = std::make_unique<GstMediaPlayer>(std::move(display));
}

}  // namespace corvala
