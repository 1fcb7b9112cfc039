/*
 * Paints the current frame picture at the view's top left and turns mouse events into actions,
 * holding the button, picture pixel and modifiers, for the reaction callbacks the player sets. A
 * click is reported only for a left press released inside the view with no double click between.
 */
#include "simulation_picture_view.h"

#include "platform/logical_pixel.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvala {

namespace {

SimulationPictureView::MouseAction ActionOf(const QMouseEvent& event, const QWidget& view)
{
    return {event.button(), PixelAt(event, view), event.modifiers()};
}

// The reactions may show another frame or load another simulation: each is called through a copy.
void Report(const std::function<void(const SimulationPictureView::MouseAction&)>& reaction,
            const SimulationPictureView::MouseAction& action)
{
    if (!reaction)
        return;
    const auto copy = reaction;
    copy(action);
}

}  // namespace

SimulationPictureView::SimulationPictureView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Every paint fills its rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SimulationPictureView::setScreen(QImage screen)
{
    screen_ = std::move(screen);
    update();
}

void SimulationPictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    // On a scaled screen the picture is enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!screen_.isNull())
        painter.drawImage(QPoint(0, 0), screen_);
    painter.end();
    // Called after end(), when the picture is already drawn.
    if (onPainted)
        onPainted();
}

void SimulationPictureView::mousePressEvent(QMouseEvent* event)
{
    clickPending_ = event->button() == Qt::LeftButton;
    Report(onMouseDown, ActionOf(*event, *this));
}

void SimulationPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const MouseAction action = ActionOf(*event, *this);
    // A left press dragged out of the view and released there gives a mouse up but no click.
    const bool click = clickPending_ && event->button() == Qt::LeftButton && rect().contains(action.position);
    clickPending_ = false;
    if (click)
        Report(onClick, action);
    Report(onMouseUp, action);
}

void SimulationPictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    clickPending_ = false;
    const MouseAction action = ActionOf(*event, *this);
    if (event->button() == Qt::LeftButton)
        Report(onDoubleClick, action);
    // Qt delivers a second press as a double click, so it is also reported as a mouse down to pair
    // with its release.
    Report(onMouseDown, action);
}

void SimulationPictureView::mouseMoveEvent(QMouseEvent* event)
{
    Report(onMouseMove, ActionOf(*event, *this));
}

}  // namespace corvala
