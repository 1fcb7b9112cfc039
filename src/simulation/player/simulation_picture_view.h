#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace corvala {

// The picture of a simulation: shows the composed screen at its natural size from the top-left
// corner and reports what the mouse does on it, in picture pixels. A click is a left press and
// release on the picture; the second press of a double-click reports the double-click, and no
// click follows it.
class SimulationPictureView final : public QWidget {
public:
    struct MouseAction {
        Qt::MouseButton button = Qt::NoButton;
        QPoint position;
        Qt::KeyboardModifiers modifiers;
    };

    explicit SimulationPictureView(QWidget* parent);

    void setScreen(QImage screen);
    const QImage& screen() const { return screen_; }

    std::function<void(const MouseAction&)> onMouseDown;
    std::function<void(const MouseAction&)> onMouseUp;
    std::function<void(const MouseAction&)> onClick;
    std::function<void(const MouseAction&)> onDoubleClick;
    std::function<void(const MouseAction&)> onMouseMove;
    // Called after every paint of the picture.
    std::function<void()> onPainted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage screen_;
    bool clickPending_ = false;
};

}  // namespace corvala
