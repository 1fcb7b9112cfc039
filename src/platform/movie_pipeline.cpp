#include "movie_pipeline.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include <deque>

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

namespace corvala {

namespace {

// playbin's flags: pictures and sound, the pictures as the decoder gives them (the picture
// sink converts them itself); no subtitles, no visualisation.
constexpr guint PlayVideo = 1U << 0;
constexpr guint PlayAudio = 1U << 1;
constexpr guint PlayNativeVideo = 1U << 6;

// The pictures' sink: scaled to the size they are shown at while they are still in the
// decoder's smaller YUV format, converted to 32-bit RGB, both on the streaming thread, then
// handed over by the application sink at their time.
constexpr const char* PictureSink = "videoscale add-borders=false ! videoconvert ! appsink name=pictures sync=true "
                                    "max-buffers=1 drop=true";

// What the application sink takes: 32-bit RGB, as large as it is shown when that is known.
GstCaps* PictureCaps(QSize shownAt)
{
    if (shownAt.isEmpty())
        return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, shownAt.width(),
                               "height", G_TYPE_INT, shownAt.height(), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
                               nullptr);
}

bool InitGStreamer(QString& problem)
{
    static const QString failure = [] {
        GError* error = nullptr;
        if (gst_init_check(nullptr, nullptr, &error))
            return QString();
        QString reason = error ? QString::fromUtf8(error->message) : QObject::tr("GStreamer cannot be started");
        g_clear_error(&error);
        return reason;
    }();
    problem = failure;
    return failure.isEmpty();
}

// A decoded picture mapped for reading, kept alive for as long as a QImage shows its bytes.
class MappedPicture {
public:
    // Null when the sample holds no picture that can be mapped.
    static std::unique_ptr<MappedPicture> Map(GstSample* sample)
    {
        GstVideoInfo info;
        GstCaps* caps = gst_sample_get_caps(sample);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
            return nullptr;
        auto mapped = std::unique_ptr<MappedPicture>(new MappedPicture(sample));
        if (!gst_video_frame_map(&mapped->frame_, &info, buffer, GST_MAP_READ))
            return nullptr;
        mapped->isMapped_ = true;
        return mapped;
    }
    ~MappedPicture()
    {
        if (isMapped_)
            gst_video_frame_unmap(&frame_);
        gst_sample_unref(sample_);
    }
    MappedPicture(const MappedPicture&) = delete;
    MappedPicture& operator=(const MappedPicture&) = delete;

    // The picture over the mapped bytes; it owns this mapping from then on.
    static QImage Picture(std::unique_ptr<MappedPicture> mapped)
    {
        const GstVideoFrame& frame = mapped->frame_;
        auto* bytes = static_cast<uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const int width = GST_VIDEO_FRAME_WIDTH(&frame);
        const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        // BGRx in memory is Qt's RGB32 on a little-endian machine.
        QImage picture(bytes, width, height, stride, QImage::Format_RGB32, Release, mapped.get());
        if (!picture.isNull())
            mapped.release();  // released by Release when the last copy of the picture goes
        return picture;
    }

private:
    explicit MappedPicture(GstSample* sample) : sample_(gst_sample_ref(sample)) {}
    static void Release(void* mapped) { delete static_cast<MappedPicture*>(mapped); }

    GstSample* sample_;
    GstVideoFrame frame_{};
    bool isMapped_ = false;
};

}  // namespace

// What the streaming threads leave for the application's thread, and whether an event to
// fetch it is on its way. Shared with the posted events, which may outlive the pipeline.
struct MoviePipeline::Handover {
    QMutex mutex;
    // The bus's messages, taken off it as they are posted: a message left on the bus could be
    // looked for before it is there, and then wait unnoticed.
    std::deque<GstMessageHolder> messages;
    QImage picture;
    bool picturePosted = false;
    bool messagesPosted = false;
    Listener listener;
};

std::unique_ptr<MoviePipeline> MoviePipeline::Make(QObject& receiver, Listener listener, QString& problem)
{
    if (!InitGStreamer(problem))
        return nullptr;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        problem = QObject::tr("GStreamer's playbin is missing (Debian package gstreamer1.0-plugins-base)");
        return nullptr;
    }
    gst_object_ref_sink(playbin);
    GError* error = nullptr;
    GstElement* pictures = gst_parse_bin_from_description(PictureSink, TRUE, &error);
    GstElement* sink = pictures ? gst_bin_get_by_name(GST_BIN(pictures), "pictures") : nullptr;
    if (!sink) {
        problem = QObject::tr("the picture output cannot be made: %1").arg(error ? QString::fromUtf8(error->message) : QString());
        g_clear_error(&error);
        if (pictures)
            gst_object_unref(gst_object_ref_sink(pictures));
        gst_object_unref(playbin);
        return nullptr;
    }
    g_object_set(playbin, "video-sink", pictures, "flags", PlayVideo | PlayAudio | PlayNativeVideo, nullptr);
    return std::unique_ptr<MoviePipeline>(new MoviePipeline(playbin, GST_APP_SINK(sink), receiver, std::move(listener)));
}

MoviePipeline::MoviePipeline(GstElement* playbin, GstAppSink* pictures, QObject& receiver, Listener listener)
    : playbin_(playbin), pictures_(pictures), bus_(gst_element_get_bus(playbin)), receiver_(receiver),
      handover_(std::make_shared<Handover>())
{
    handover_->listener = std::move(listener);
    gst_bus_set_sync_handler(bus_, &MoviePipeline::messagePosted, this, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &MoviePipeline::firstPictureDecoded;
    callbacks.new_sample = &MoviePipeline::pictureDecoded;
    gst_app_sink_set_callbacks(pictures_, &callbacks, this, nullptr);
}

MoviePipeline::~MoviePipeline()
{
    unload();
    gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
    gst_object_unref(bus_);
    gst_object_unref(pictures_);
    gst_object_unref(playbin_);
}

void MoviePipeline::load(const QString& fileName, QSize shownAt)
{
    unload();
    const QByteArray uri = QUrl::fromLocalFile(fileName).toEncoded();
    GstCaps* caps = PictureCaps(shownAt);
    g_object_set(pictures_, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(playbin_, "uri", uri.constData(), nullptr);
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
}

void MoviePipeline::unload()
{
    // Going to NULL joins every streaming thread, so no callback of the movie runs past this line.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    // What it left for the application's thread goes with it: nothing of one movie reaches the
    // next.
    QMutexLocker lock(&handover_->mutex);
    handover_->messages.clear();
    handover_->picture = QImage();
}

void MoviePipeline::play()
{
    gst_element_set_state(playbin_, GST_STATE_PLAYING);
}

void MoviePipeline::pause()
{
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
}

void MoviePipeline::rewind()
{
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

GstMessageHolder MoviePipeline::takeMessage()
{
    QMutexLocker lock(&handover_->mutex);
    if (handover_->messages.empty())
        return {};
    GstMessageHolder message = std::move(handover_->messages.front());
    handover_->messages.pop_front();
    return message;
}

int MoviePipeline::pictureStreams() const
{
    gint streams = 0;
    g_object_get(playbin_, "n-video", &streams, nullptr);
    return streams;
}

GstBusSyncReply MoviePipeline::messagePosted(GstBus*, GstMessage* message, gpointer self)
{
    // Any thread. The message is kept for the application's thread, which takes it from here.
    auto* pipeline = static_cast<MoviePipeline*>(self);
    const std::shared_ptr<Handover>& handover = pipeline->handover_;
    QMutexLocker lock(&handover->mutex);
    handover->messages.emplace_back(gst_message_ref(message));
    if (!handover->messagesPosted) {
        handover->messagesPosted = true;
        QMetaObject::invokeMethod(
            &pipeline->receiver_,
            [handover] {
                {
                    QMutexLocker lock(&handover->mutex);
                    handover->messagesPosted = false;
                }
                if (handover->listener.messagesWaiting)
                    handover->listener.messagesWaiting();
            },
            Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}

GstFlowReturn MoviePipeline::firstPictureDecoded(GstAppSink* sink, gpointer self)
{
    static_cast<MoviePipeline*>(self)->handOver(gst_app_sink_pull_preroll(sink));
    return GST_FLOW_OK;
}

GstFlowReturn MoviePipeline::pictureDecoded(GstAppSink* sink, gpointer self)
{
    static_cast<MoviePipeline*>(self)->handOver(gst_app_sink_pull_sample(sink));
    return GST_FLOW_OK;
}

void MoviePipeline::handOver(GstSample* sample)
{
    // A streaming thread, at the picture's time.
    if (!sample)
        return;
    auto mapped = MappedPicture::Map(sample);
    gst_sample_unref(sample);
    if (!mapped)
        return;
    QImage picture = MappedPicture::Picture(std::move(mapped));
    QMutexLocker lock(&handover_->mutex);
    handover_->picture = std::move(picture);
    if (handover_->picturePosted)
        return;
    handover_->picturePosted = true;
    QMetaObject::invokeMethod(
        &receiver_,
        [handover = handover_] {
            QImage due;
            {
                QMutexLocker lock(&handover->mutex);
                handover->picturePosted = false;
                std::swap(due, handover->picture);
            }
            if (!due.isNull() && handover->listener.pictureDue)
                handover->listener.pictureDue(std::move(due));
        },
        Qt::QueuedConnection);
}

QString ErrorText(GstMessage* message, QString* detail)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING)
        gst_message_parse_warning(message, &error, &debug);
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (detail)
        *detail = debug ? QString::fromUtf8(debug) : QString();
    g_clear_error(&error);
    g_free(debug);
    return text;
}

}  // namespace corvala
