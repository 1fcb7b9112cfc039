#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace corvala {

// The Times New Roman of the floating windows, at a pixel size.
inline QFont TimesNewRoman(int pixels, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Gives one colour role of the widget's palette a colour.
inline void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette colors = widget.palette();
    colors.setColor(role, color);
    widget.setPalette(colors);
}

}  // namespace corvala
