#pragma once

#include "skin_theme.h"

#include "platform/gif_encoder.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace corvala::demo {

// Small vector symbols drawn on buttons and pictures.
enum class Glyph {
    None, Help, Minimize, Close, ArrowLeft, ArrowRight, FlagOutline, FlagFilled, Play, Pause, Stop,
    Directory, Challenge, Test, Exhibit, Hint, Reference, Report, Home, Steps, Book, Check, Cross,
    Info, Warning,
};

enum class ButtonStyle {
    Primary,    // the step forward: filled with the skin's accent
    Secondary,  // cancel, close, no: light
    TitleBar,   // the small help, minimise and close buttons
};

// A button image: its control's size and what it shows. With both a caption and a glyph the
// glyph stands above the caption on square-ish buttons and before it on wide ones.
struct ButtonDesign {
    ButtonDesign(QSize size, QString caption, Glyph glyph = Glyph::None, ButtonStyle style = ButtonStyle::Primary)
        : size(size), caption(std::move(caption)), glyph(glyph), style(style) {}

    QSize size;
    QString caption;
    Glyph glyph = Glyph::None;
    ButtonStyle style = ButtonStyle::Primary;
    bool onWindow = false;  // sits on a dark window picture rather than a light screen
};

enum class PanelRole {
    Card,      // light panel with a border, for labels drawn in the picture and light controls
    SkinArea,  // panel in the skin's dark colour, behind controls that take that colour
    Band,      // dark band, behind white labels
    Screen,    // the movie area
};

struct Panel {
    Panel(QRect rect, PanelRole role = PanelRole::Card, QString caption = {})
        : rect(rect), role(role), caption(std::move(caption)) {}

    QRect rect;
    PanelRole role = PanelRole::Card;
    QString caption;  // drawn in a header strip at the panel's top when not empty
};

enum class TextRole { FieldLabel, Body, Strong, Note, Link, Heading };

struct PictureText {
    PictureText(QRect rect, QString text, TextRole role = TextRole::Body, int alignment = Qt::AlignCenter)
        : rect(rect), text(std::move(text)), role(role), alignment(alignment) {}

    QRect rect;
    QString text;
    TextRole role = TextRole::Body;
    int alignment = Qt::AlignCenter;
};

enum class Chrome {
    Screen,       // title bar, heading banner, body: the full-size screens
    StripScreen,  // only a title bar, which carries the heading: screens whose controls fill them
    Window,       // a small window: dark gradient, border, optional heading band
};

// A background picture: its size, its frame and what is drawn on it. Rectangles are in the
// picture's own pixels, which are the client coordinates of the window that shows it.
struct PictureDesign {
    PictureDesign(QSize size, Chrome chrome, QString heading = {}, QString subheading = {})
        : size(size), chrome(chrome), heading(std::move(heading)), subheading(std::move(subheading)) {}

    QSize size;
    Chrome chrome = Chrome::Screen;
    QString heading;
    QString subheading;
    int stripHeight = 22;  // title bar height of the screens
    std::vector<Panel> panels;
    std::vector<PictureText> texts;
    std::optional<QRect> emblem;
    Glyph emblemGlyph = Glyph::Book;
};

// The drawing toolkit shared by every demo skin: it turns designs into pictures in the colours
// and lettering of one theme.
class SkinPainter {
public:
    explicit SkinPainter(const SkinTheme& theme) : theme_(theme) {}

    QImage picture(const PictureDesign& design) const;
    // A 24-bit image whose lower-left pixel holds the transparent key colour, as are the
    // rounded corners.
    QImage button(const ButtonDesign& design) const;

    std::vector<GifFrame> startupAnimation(QSize size) const;
    std::vector<GifFrame> waitingLogo(QSize size) const;
    QImage movieFrame(QSize size, QRect videoArea) const;
    QImage feedback(QSize size, bool correct) const;
    // The centre's seal for its certificates: the emblem over two ribbons, on white paper.
    QImage certificateSeal(QSize size) const;
    QImage moviePanelBackground(QSize size) const;
    QImage moviePanelButton(QSize size) const;
    QImage moviePanelArrow(QSize size) const;

    static QColor transparentKey() { return QColor(255, 0, 255); }

private:
    const SkinTheme& theme_;
};

}  // namespace corvala::demo
