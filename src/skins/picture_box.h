#pragma once

#include "platform/gif_decoder.h"

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace corvala {

// Shows a GIF picture, single or animated: at its own size from the top-left corner, stretched
// over the control, centred, or tiled. Pictures that cannot be decoded leave it empty. GIF files
// are decoded by the player itself; a picture of another kind is read as a single picture.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Normal, Stretch, Center, Tile };

    explicit PictureBox(QWidget* parent = nullptr, Mode mode = Mode::Normal);
    ~PictureBox() override;

    void setMode(Mode mode);
    // Loads the file; false (and empty) when it is not a picture.
    bool loadFile(const QString& file);
    // Shows a picture held in memory; false (and empty) when it is not a picture.
    bool loadData(const QByteArray& data);
    void clear();

    bool isEmpty() const { return frame_.isNull(); }
    QSize pictureSize() const { return frame_.size(); }
    // Frames per second factor of an animation, 100 = as authored.
    void setSpeed(int percent);

signals:
    // Presses and drags on the picture; a window that is moved by its background listens here.
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showFrame(std::size_t index);

    Mode mode_;
    // The GIF picture being shown, its frames decoded as they come up.
    std::optional<GifDecoder> gif_;
    std::size_t current_ = 0;
    int speed_ = 100;
    QTimer nextFrame_;
    QImage frame_;
};

}  // namespace corvala
