#pragma once

#include <QImage>
#include <QWidget>

namespace corvala {

// The display window of the media player: black, with "One Moment Please..." written across it
// until the first picture of the movie covers it, then the movie's pictures scaled to the window.
class VideoPanel : public QWidget {
public:
    explicit VideoPanel(QWidget* parent = nullptr);

    // The player shows each picture of the movie here.
    void showPicture(QImage picture)
    {
        picture_ = std::move(picture);
        update();
    }
    // Forgets the picture shown: the caption is back until the next movie's first picture.
    void clearPicture()
    {
        picture_ = QImage();
        update();
    }
    bool showsPicture() const { return !picture_.isNull(); }
    // The size the pictures are wanted in: the window's in the screen's own pixels, so that a
    // scaled screen shows the movie at its resolution rather than enlarged.
    QSize pictureSize() const;
    // The caption shown while a movie loads.
    static QString loadingCaption() { return QStringLiteral("One Moment Please..."); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace corvala
