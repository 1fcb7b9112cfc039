#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <cstdint>

namespace corvala {

// Where a speed button puts its picture: beside, above or below the caption, or under it
// (blGlyphUnder: the picture fills the face and the caption is written over it).
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphUnder };

// A picture button with a caption, as the movie page panel shows one per button of the page.
// Tab reaches it and it wears the player's focus ring; Space or Enter press it, and a click
// reports through QAbstractButton::clicked.
// Flat, it draws an edge only while it is pressed or, without a border, under the pointer.
class TSpeedMovieButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedMovieButton(QWidget* parent = nullptr);

    const QPixmap& Glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);

    TButtonLayout Layout() const { return layout_; }
    void setLayout(TButtonLayout layout);

    // Gap between picture and caption; with blGlyphUnder, the caption's distance from the left.
    int Spacing() const { return spacing_; }
    void setSpacing(int spacing);

    // Distance of the content from the edge; -1 centres it. With blGlyphUnder, the caption's
    // distance from the top.
    int Margin() const { return margin_; }
    void setMargin(int margin);

    bool Flat() const { return flat_; }
    void setFlat(bool flat);

    bool Border() const { return border_; }
    void setBorder(bool border);

    // Whether entering or leaving with the pointer repaints a flat button.
    bool ReDrawOnInControl() const { return reDrawOnInControl_; }
    void setReDrawOnInControl(bool redraw);

    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& color);

    // The owner's word: the movie panel keeps the button's index in the low 16 bits and its
    // done state in the high 16 bits.
    std::uint32_t Tag() const { return tag_; }
    void setTag(std::uint32_t tag) { tag_ = tag; }

    bool pointerInside() const { return mouseInControl_; }
    // Whether the face gets an edge as it is now.
    bool drawsEdge() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawEdge(QPainter& painter) const;
    void drawCaptionOverGlyph(QPainter& painter, const QRect& inner) const;
    void drawGlyphBesideCaption(QPainter& painter, const QRect& inner) const;
    void pointerMoved(bool inside);

    QPixmap glyph_;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int spacing_ = 4;
    int margin_ = -1;
    bool flat_ = false;
    bool border_ = true;
    bool reDrawOnInControl_ = true;
    bool mouseInControl_ = false;
    QColor captionColor_ = Qt::black;
    std::uint32_t tag_ = 0;
};

}  // namespace corvala
