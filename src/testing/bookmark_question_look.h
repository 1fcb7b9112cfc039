#pragma once

#include <QColor>
#include <QString>

namespace corvala {

// The look of the bookmark question as the skin's scheme.ini gives it: the window colour from
// the dark colour components of [Misc] (166 each when missing, 128 each when any of them is 256
// or more), the glyphs of its two buttons from [bookmark Screen] "btnYes" and "btnNo", and its
// picture from [Misc] "BookmarkTest". A glyph that is no readable bitmap, or a picture file
// that does not exist, is left empty: the window then shows plain buttons and its question as
// text.
struct BookmarkQuestionLook {
    QColor color;
    QString yesGlyph;
    QString noGlyph;
    QString picture;
};

// Reads the scheme.ini of the skin folder; a missing file gives the defaults.
BookmarkQuestionLook ReadBookmarkQuestionLook(const QString& skinDir);

}  // namespace corvala
