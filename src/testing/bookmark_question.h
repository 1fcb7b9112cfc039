#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace corvala {

class ImageButton;
class PictureBox;
struct BookmarkQuestionLook;

// The question put to a student who leaves a running test through the main menu: keep a
// bookmark to continue later, or not. A borderless window of 326 × 165 filled by the skin's
// picture, which carries the question, with a Yes and a No button. It takes its look from the
// skin folder each time it is shown; without a picture it shows the question as text.
class TBookmarkTest final : public QDialog {
    Q_OBJECT
public:
    explicit TBookmarkTest(QWidget* parent = nullptr);

    // The skin folder whose scheme.ini gives the look.
    void SetSkinDir(const QString& skinDir) { skinDir_ = skinDir; }
    const QString& SkinDir() const { return skinDir_; }

    enum class Answer { Keep, Discard, Cancel };

    // Shows the question modally, centred over the widget (over the primary screen without
    // one), and waits for the answer: Keep for Yes, Discard for No, and Cancel when the window
    // is closed without either (Escape), which leaves the student on the test.
    Answer Ask(QWidget* over);

    // The top-left corner that centres a window of the given size over the area; the halves
    // are whole pixels, rounded towards zero.
    static QPoint PlacementOver(const QRect& area, QSize own);

    PictureBox* GIFImage1;
    QLabel* lblQuestion;
    ImageButton* btnYes;
    ImageButton* btnNo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyLook(const BookmarkQuestionLook& look);

    QString skinDir_;
};

}  // namespace corvala
