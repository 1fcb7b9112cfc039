/*
 * Turns on smooth pixmap scaling for each item pixmap the proxied style draws, then puts back the
 * painter's earlier setting so later drawing with the same painter is unaffected.
 */
#include "smooth_picture_style.h"

#include <QPainter>

namespace corvala {

void SmoothPictureStyle::drawItemPixmap(QPainter* painter, const QRect& rectangle, int alignment,
                                        const QPixmap& pixmap) const
{
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QProxyStyle::drawItemPixmap(painter, rectangle, alignment, pixmap);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace corvala
