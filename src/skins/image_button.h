#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QPixmap>

class QPainter;

namespace corvala {

// A flat button drawn entirely from a skin image: the image as it is when up, shifted by a
// pixel and slightly darkened while pressed, faded to grey when disabled. The hint is the
// tool tip, and the name a screen reader gives the button (else its caption). Without an
// image it shows its text on a plain face, so it is never invisible.
// With the keyboard focus it wears a ring of white round black, plain on any skin's picture, and
// Enter presses it as Space does.
// An image given as a file is read when the button first needs it (drawn, sized or asked for
// its image); a file that then cannot be read leaves the plain face.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr, const QString& hint = {});

    // The image file, read when first needed; an empty name leaves the plain face.
    void setImageFile(const QString& file);
    const QPixmap& image() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QPixmap& disabledImage() const;

    // Caches of what the image file and the image give, filled on first use.
    mutable QString pendingFile_;
    mutable QPixmap image_;
    mutable QPixmap disabledImage_;
};

// The player's mark of the keyboard focus over a control's area, the same on every skin.
void drawFocusRing(QPainter& painter, const QRect& area);

// Gives the button a key that presses it from anywhere in its window while the button is shown
// and enabled, and names the key in its tool tip ("Next Question (Alt+N)").
void GiveShortcut(QAbstractButton& button, const QKeySequence& keys);

// Enter or Return without modifiers: the key that presses a focused button or a window's default.
bool IsEnterKey(const QKeyEvent& event);

// Presses the focused button for Enter, as Space does; true when the key was Enter.
bool PressedByEnter(QAbstractButton& button, QKeyEvent& event);

}  // namespace corvala
