#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <vector>

namespace corvala::demo {

// One skin colour as the scheme gives it: red, green and blue components.
struct SchemeColor {
    int red, green, blue;

    QColor toQColor() const { return QColor(red, green, blue); }
};

// Two colours of a vertical gradient, top first.
struct Gradient {
    QColor top, bottom;
};

// Everything by which one demo skin differs from another: its colours, its lettering and the
// settings its scheme.ini carries. The pictures themselves are drawn by the shared painter.
struct SkinTheme {
    std::string folder;  // the skin's folder name below the graphic folder
    QString displayName;
    QString tagline;

    // The three skin colours of [Misc]. Areas of the pictures behind controls that take a
    // skin colour are painted with that very colour.
    SchemeColor dark, medium, light;

    Gradient backdrop;      // screen body
    Gradient banner;        // heading band of the screens
    Gradient window;        // small windows (white text is drawn on them)
    QColor titleBar, titleBarText;
    QColor heading{255, 255, 255}, subheading;
    QColor accent;          // rules, highlights, icons
    QColor card, cardBorder, cardText;
    QColor screenArea;      // the movie area of the movie page
    Gradient primaryButton, secondaryButton, titleButton;
    QColor primaryText{255, 255, 255}, secondaryText, buttonBorder;
    bool stripedBanner = false;  // diagonal stripes instead of double rules under the banner

    QString headingFamily, bodyFamily;

    // Course list and movie-button settings written into the scheme.
    SchemeColor listBackground, listText;
    std::string listFont;
    int listFontSize = 12;
    std::string movieButtonFont = "Arial";
    int movieButtonFontSize = 10;
    // The movie panel's buttons: one flat face, and the names of their caption colours (the
    // current page, pages seen, pages not seen), each of which must read on that face.
    QColor movieButtonFace;
    std::string currentColorName, doneColorName, notDoneColorName;
};

const SkinTheme& ClassicTheme();
const SkinTheme& SlateTheme();
std::vector<const SkinTheme*> DemoThemes();

}  // namespace corvala::demo
