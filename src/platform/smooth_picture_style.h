#pragma once

#include <QProxyStyle>

namespace corvala {

// The application's style, which draws the pictures labels show smoothly scaled: on a screen
// scaled by a whole factor, a picture made for the window as designed is enlarged, and would
// otherwise come out in blocks.
class SmoothPictureStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemPixmap(QPainter* painter, const QRect& rectangle, int alignment, const QPixmap& pixmap) const override;
};

}  // namespace corvala
