#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <functional>
#include <memory>

namespace corvala {

// What GStreamer hands out counted: the reference dropped with the holder.
struct GstMessageRelease {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using GstMessageHolder = std::unique_ptr<GstMessage, GstMessageRelease>;

// Movie files on their way to the screen, one at a time: GStreamer's playbin decodes the
// loaded one on threads of its own, the pictures are converted to 32-bit RGB there and handed to
// the application's thread, the sound goes to the desktop's sound output (or, where there is
// none, is played to nothing at the movie's pace). One playbin serves every movie, as its
// elements (the sound output found among others) are made once.
//
// Nothing a streaming thread does ever waits for the application's thread: a picture is left
// for it, replacing one it has not taken yet, and one event is posted. So a busy machine or a
// slow repaint drops pictures but never stalls or fails the movie.
//
// What the pipeline has to say reaches the application's thread as events posted to the
// `receiver` given at Make, which outlives the pipeline: the events die with the receiver, none
// is posted once the pipeline is destroyed, which stops its streaming threads before anything
// else, and what a movie left undelivered is dropped when the next is loaded or the movie is
// unloaded. Made and used on the application's thread only.
class MoviePipeline {
public:
    struct Listener {
        // Messages wait on the bus: take them with takeMessage.
        std::function<void()> messagesWaiting;
        // A picture is due on the screen.
        std::function<void(QImage)> pictureDue;
    };

    // Null, and the reason, when GStreamer or a part every movie needs is missing.
    static std::unique_ptr<MoviePipeline> Make(QObject& receiver, Listener listener, QString& problem);
    ~MoviePipeline();

    // Lets go of the movie loaded before and starts loading the file (taken as a local path,
    // whatever its characters); its first picture is delivered as soon as it is decoded, made
    // as large as `shownAt` (its own size when that is empty).
    void load(const QString& fileName, QSize shownAt);
    // Lets go of the movie loaded: nothing of it is delivered any more.
    void unload();

    MoviePipeline(const MoviePipeline&) = delete;
    MoviePipeline& operator=(const MoviePipeline&) = delete;

    void play();
    void pause();
    // Back to the beginning, paused there.
    void rewind();

    // The next message of the pipeline's bus, in the order they were posted; empty when there
    // is none.
    GstMessageHolder takeMessage();
    // The number of picture streams the movie has that can be decoded.
    int pictureStreams() const;

private:
    struct Handover;
    MoviePipeline(GstElement* playbin, GstAppSink* pictures, QObject& receiver, Listener listener);

    static GstBusSyncReply messagePosted(GstBus* bus, GstMessage* message, gpointer self);
    static GstFlowReturn firstPictureDecoded(GstAppSink* sink, gpointer self);
    static GstFlowReturn pictureDecoded(GstAppSink* sink, gpointer self);
    // Leaves the sample's picture for the application's thread; takes the sample's reference.
    void handOver(GstSample* sample);

    GstElement* playbin_;
    GstAppSink* pictures_;
    GstBus* bus_;
    QObject& receiver_;
    std::shared_ptr<Handover> handover_;
};

// GStreamer's text of an error or warning message, and the detail it gives for developers.
QString ErrorText(GstMessage* message, QString* detail = nullptr);

}  // namespace corvala
