#include "score_shape.h"

#include <QPainter>

namespace corvala {

ScoreShape::ScoreShape(QWidget* parent, std::optional<QColor> fill) : QWidget(parent), fill_(std::move(fill))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScoreShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (fill_)
        painter.fillRect(area, *fill_);
    // The outline as four one-pixel strips, so that shapes one or two pixels across come out solid.
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), Qt::black);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), Qt::black);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), Qt::black);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), Qt::black);
}

}  // namespace corvala
