#include "qt_media_player.h"


#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace corvala {

namespace {

Q_LOGGING_CATEGORY(media, "corvala.media", QtWarningMsg)

// How long a retired player may take to finish loading before it is deleted all the same.
constexpr int RetiredPlayerLifetimeMilliseconds = 10000;

// Hands a player that is still loading its movie over to Qt: it is deleted once it has loaded
// (or failed to), or after a while. Stopping or deleting a player of the GStreamer back end
// while it loads can deadlock the back end's threads against this one.
void Retire(std::unique_ptr<QMediaPlayer> loading)
{
    QMediaPlayer* retired = loading.release();  // owned by the application object from here on
    retired->setParent(QCoreApplication::instance());
    if (auto* audio = retired->audioOutput())
        audio->setMuted(true);
    QObject::connect(retired, &QMediaPlayer::mediaStatusChanged, retired, [retired](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::LoadingMedia)
            retired->deleteLater();
    });
    QTimer::singleShot(RetiredPlayerLifetimeMilliseconds, retired, &QObject::deleteLater);
}

}  // namespace

QtMediaPlayer::QtMediaPlayer(PictureOutput display) : display_(std::move(display)), player_(makePlayer())
{
    // The back end does not always report a file it cannot read; one that has not loaded in
    // this time counts as failed, so that nothing waits for it for ever.
    loading_.setSingleShot(true);
    loading_.setInterval(LoadingLimitMilliseconds);
    connect(&loading_, &QTimer::timeout, this, [this] { fail(tr("the movie did not load")); });
}

QtMediaPlayer::~QtMediaPlayer()
{
    retireIfLoading();
}

std::unique_ptr<QMediaPlayer> QtMediaPlayer::makePlayer()
{
    auto player = std::make_unique<QMediaPlayer>();
    // The sound output and the picture sink belong to the player and go with it.
    player->setAudioOutput(new QAudioOutput(player.get()));
    auto* sink = new QVideoSink(player.get());
    player->setVideoSink(sink);
    connect(sink, &QVideoSink::videoFrameChanged, this, &QtMediaPlayer::showFrame);
    connect(player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onStatus(status); });
    connect(player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) { fail(reason); });
    return player;
}

bool QtMediaPlayer::retireIfLoading()
{
    if (!player_ || player_->mediaStatus() != QMediaPlayer::LoadingMedia)
        return false;
    // Nothing it reports reaches this player any more.
    disconnect(player_.get(), nullptr, this, nullptr);
    disconnect(player_->videoSink(), nullptr, this, nullptr);
    Retire(std::move(player_));
    return true;
}

void QtMediaPlayer::showFrame(const QVideoFrame& frame)
{
    // An invalid frame arrives when the player lets go of its movie; the last picture stays.
    if (!frame.isValid())
        return;
    QImage picture = frame.toImage();
    if (!picture.isNull())
        display_.show(std::move(picture));
}

bool QtMediaPlayer::takeNotify()
{
    const bool notify = notify_;
    notify_ = true;
    return notify;
}

void QtMediaPlayer::supersedePlay()
{
    reportPending_ = false;
    ++generation_;
}

void QtMediaPlayer::Open()
{
    qCDebug(media) << "open" << fileName_;
    takeNotify();
    supersedePlay();
    failed_ = false;
    started_ = false;
    open_ = true;
    ++opening_;
    display_.clear();
    if (retireIfLoading())
        player_ = makePlayer();
    loading_.start();
    if (!QFileInfo(fileName_).isFile()) {
        player_->setSource(QUrl());
        // Reported like the back end's own failures: after the command, as a message.
        const unsigned opening = opening_;
        QMetaObject::invokeMethod(
            this,
            [this, opening] {
                if (opening == opening_)
                    fail(tr("the file does not exist"));
            },
            Qt::QueuedConnection);
        return;
    }
    player_->setSource(QUrl::fromLocalFile(fileName_));
}

void QtMediaPlayer::Play()
{
    const bool notify = takeNotify();
    if (!open_)
        return;
    supersedePlay();
    reportPending_ = notify;
    started_ = true;
    if (failed_) {
        reportEnd();
        return;
    }
    player_->play();
}

void QtMediaPlayer::Stop()
{
    takeNotify();
    supersedePlay();
    if (!open_)
        return;
    // A movie still loading is not stopped but loaded again by a fresh player, stopped.
    if (retireIfLoading()) {
        player_ = makePlayer();
        if (!failed_)
            player_->setSource(QUrl::fromLocalFile(fileName_));
        return;
    }
    player_->stop();
}

void QtMediaPlayer::Close()
{
    takeNotify();
    supersedePlay();
    open_ = false;
    started_ = false;
    failed_ = false;
    ++opening_;
    loading_.stop();
    if (retireIfLoading()) {
        player_ = makePlayer();
        return;
    }
    player_->stop();
    player_->setSource(QUrl());
}

void QtMediaPlayer::Pause()
{
    takeNotify();
    if (!open_ || failed_)
        return;
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState: player_->pause(); break;
    case QMediaPlayer::PausedState: player_->play(); break;
    case QMediaPlayer::StoppedState: break;
    }
}

MediaPlayer::TMPModes QtMediaPlayer::Mode() const
{
    if (!open_)
        return TMPModes::mpNotReady;
    if (failed_)
        return TMPModes::mpStopped;
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState: return TMPModes::mpPlaying;
    case QMediaPlayer::PausedState: return TMPModes::mpPaused;
    case QMediaPlayer::StoppedState: break;
    }
    return started_ ? TMPModes::mpStopped : TMPModes::mpOpen;
}

void QtMediaPlayer::reportEnd()
{
    qCDebug(media) << "end" << fileName_ << "pending" << reportPending_;
    if (!reportPending_)
        return;
    reportPending_ = false;
    const unsigned generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_ && OnNotify)
                OnNotify();
        },
        Qt::QueuedConnection);
}

void QtMediaPlayer::fail(const QString& reason)
{
    qCDebug(media) << "failure" << fileName_ << reason << "open" << open_ << "failed" << failed_ << "pending" << reportPending_;
    if (!open_ || failed_)
        return;
    failed_ = true;
    loading_.stop();
    if (retireIfLoading())
        player_ = makePlayer();
    else
        player_->stop();
    if (OnFailure)
        OnFailure(fileName_, reason.isEmpty() ? tr("the movie cannot be decoded") : reason);
    // The Play in force ends here; a Play that comes later ends at once.
    reportEnd();
}

void QtMediaPlayer::onStatus(int status)
{
    qCDebug(media) << "status" << fileName_ << status;
    switch (static_cast<QMediaPlayer::MediaStatus>(status)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia: loading_.stop(); break;
    case QMediaPlayer::EndOfMedia:
        loading_.stop();
        reportEnd();
        break;
    case QMediaPlayer::InvalidMedia: fail(player_->errorString()); break;
    default: break;
    }
}

// The media module's entry: the player for the display window.
extern "C" Q_DECL_EXPORT void corvala_make_media_player(PictureOutput display, std::unique_ptr<MediaPlayer>& player)
{
    player = std::make_unique<QtMediaPlayer>(std::move(display));
}

}  // namespace corvala
