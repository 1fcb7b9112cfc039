#pragma once

#include "running_tally.h"
#include "skins/skinned.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace corvala {

class ImageButton;
class PictureBox;

// The running report of an open-book test: a small floating window over the test screen with
// the questions remaining, the correct and incorrect answers so far and the percentage right.
// It stands at the lower right of the question area and follows the main window when that is
// dragged; "Return to Test" puts it away.
class TReportPopup final : public QWidget, public Skinned {
    Q_OBJECT
public:
    explicit TReportPopup(QWidget* parent = nullptr);

    // Takes the skin's report picture (read when the window is next shown) and the image of the
    // return button. A picture already shown from another skin gives way to the new one.
    void ApplySkin(const TSkin& skin) override;

    // Fills the four boxes and shows the window, without keeping the student from the test. The
    // picture is read the first time it is needed, and the window takes its size.
    void ShowValues(const RunningTally& tally);
    // Places the window against the question area, given in the main window's client
    // coordinates, and remembers both so that showing it again puts it there.
    void PlaceBeside(const QRect& mainWindowFrame, const QRect& questionArea);

    PictureBox* const GIFImage1;
    QLineEdit* const Remaining;
    QLineEdit* const correct;
    QLineEdit* const Incorrect;
    QLineEdit* const Percentage;
    ImageButton* const ReturnToTest;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadPictureWhenEmpty();
    void FitToPicture();
    void Place();
    void ReturntoTestClick();

    QString pictureFile_;
    std::optional<std::pair<QRect, QRect>> anchors_;
};

}  // namespace corvala
