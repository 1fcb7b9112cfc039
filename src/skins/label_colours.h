#pragma once

#include "skin.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <variant>

namespace corvala {

// A colour the skin chooses for text or for what is behind it.
enum class SkinColour {
    Dark, Medium, Light,
    MovieCurrent, MovieDone, MovieNotDone,  // the movie page panel's captions
    CourseListText, CourseListBackground,
};

// The picture the movie page panel draws each of its buttons with ([Movie Page Screen] "pgButton").
struct MovieButtonPicture {};

// A rectangle of one of the skin's pictures, in the picture's own pixels.
struct PictureArea {
    std::variant<SkinBackground, SkinPicture, MovieButtonPicture> picture;
    QRect area;
};

// Where a label's text colour comes from: a colour of the player's own or one of the skin.
using TextColour = std::variant<QColor, SkinColour>;
// What is drawn behind a label: a plain colour of the player's own or of the skin, or a picture.
using Backdrop = std::variant<QColor, SkinColour, PictureArea>;

// One text the player draws with its colour and what is behind it.
struct LabelColours {
    const char* label;
    TextColour text;
    Backdrop behind;
};

// How a label of a skin reads: the lowest contrast of its text against what is behind it, or
// why it could not be measured (a picture missing or unreadable, an area outside it).
struct LabelContrast {
    double ratio = 0;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

QColor ColourOf(const TSkin& skin, SkinColour colour);

// The file of the skin's picture; empty when the skin names none.
QString PictureFileOf(const TSkin& skin, const PictureArea& area);

LabelContrast MeasureLabel(const TSkin& skin, const LabelColours& label);

}  // namespace corvala
