#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace corvala {

// A flat button drawn entirely from a skin image: the image as it is when up, shifted by a
// pixel and slightly darkened while pressed, faded to grey when disabled. The hint is the
// tool tip. Without an image it shows its text on a plain face, so it is never invisible.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr, const QString& hint = {});

    void setImage(const QPixmap& image);
    const QPixmap& image() const { return image_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    QPixmap disabledImage_;
};

}  // namespace corvala
