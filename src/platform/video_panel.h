#pragma once

#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

namespace corvala {

// The display window of the media player: black, with "One Moment Please..." written across it
// until the first picture of the movie covers it, then the movie's pictures scaled to the window.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget* parent = nullptr);
    ~VideoPanel() override;

    // Where the player delivers the movie's pictures.
    QVideoSink* videoSink() const { return sink_; }
    // Forgets the picture shown: the caption is back until the next movie's first picture.
    void clearPicture();
    bool showsPicture() const { return !picture_.isNull(); }
    // The caption shown while a movie loads.
    static QString loadingCaption();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QVideoSink* sink_;
    QImage picture_;
};

}  // namespace corvala
