#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace corvala {

// The exhibit of a test question: its picture in a small window in front of everything, centred
// on the screen and as large as the picture. A click on the picture closes the window.
class TExibitForm final : public QWidget {
    Q_OBJECT
public:
    explicit TExibitForm(QWidget* parent = nullptr);

    // Loads the picture file (GIF, or any other format the picture reader knows; of an animation
    // the first frame). When the file cannot be read, the window says so in place of the
    // picture, and the result is false.
    bool LoadFromFile(const QString& file);
    bool hasPicture() const { return hasPicture_; }

    // The picture, at its own size.
    QLabel* const GIFImage1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void GIFImage1Click();

    bool hasPicture_ = false;
};

}  // namespace corvala
