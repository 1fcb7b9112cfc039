#pragma once

#include <QByteArray>
#include <QDialog>
#include <QTimer>

class QLabel;

namespace corvala {

// A short-lived window that tells the student an answer was right or wrong: a picture of the
// skin, shown in front of everything, centred on the screen, until it is clicked or two seconds
// have passed.
class TInfoForm final : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    // Shows the picture held in the bytes and returns when the window has closed. When the
    // bytes hold no picture, the text stands in for it.
    void ShowImage(const QByteArray& picture, const QString& textInstead);

    QLabel* GIFImage1;
    QTimer Timer1;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void GIFImage1Click();
};

}  // namespace corvala
