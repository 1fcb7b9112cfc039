/*
 * Builds the floating report window from a background picture, four read-only number boxes with
 * white captions and a return button. ApplySkin only records the picture file, and
 * LoadPictureWhenEmpty reads it later: when values are shown, or at once on a skin change while
 * the window is visible. Each show fits the window to the picture, then places it against the
 * rectangles PlaceBeside remembered. Until PlaceBeside has been called, Place leaves the window
 * where it is.
 */
#include "report_popup.h"

#include "aids/button_dressing.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "skins/skin.h"

#include <QLabel>
#include <QLineEdit>

namespace corvala {

namespace {

constexpr QSize DefaultClientSize{160, 191};
constexpr int BoxLeft = 101;
constexpr QSize BoxSize{45, 28};
constexpr int LabelLeft = 8;
constexpr QRect ReturnButtonGeometry{15, 146, 132, 35};
constexpr int GapRightOfArea = 2;
constexpr int BottomBelowAreaTop = 378;

QLineEdit* makeBox(QWidget* parent, const QString& name, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(QRect(QPoint(BoxLeft, top), BoxSize));
    box->setReadOnly(true);
    // The boxes take focus only by a click, so tabbing never lands on them.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

void makeLabel(QWidget* parent, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colors);
    // Each caption runs from LabelLeft to the box's left edge at the box's height, so its text is
    // centred on the box beside it.
    label->setGeometry(LabelLeft, top, BoxLeft - LabelLeft, BoxSize.height());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

TReportPopup::TReportPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      GIFImage1(new PictureBox(this)),
      Remaining(makeBox(this, QStringLiteral("Remaining"), 15)),
      correct(makeBox(this, QStringLiteral("correct"), 47)),
      Incorrect(makeBox(this, QStringLiteral("Incorrect"), 77)),
      Percentage(makeBox(this, QStringLiteral("Percentage"), 107)),
      ReturnToTest(new ImageButton(this))
{
    setFixedSize(DefaultClientSize);
    setAutoFillBackground(true);
    GIFImage1->setObjectName(QStringLiteral("GIFImage1"));
    GIFImage1->setGeometry(QRect(QPoint(0, 0), DefaultClientSize));
    // Lowered so the boxes and the button draw above the picture.
    GIFImage1->lower();
    makeLabel(this, QStringLiteral("Remaining"), Remaining->y());
    makeLabel(this, QStringLiteral("Correct"), correct->y());
    makeLabel(this, QStringLiteral("Incorrect"), Incorrect->y());
    makeLabel(this, QStringLiteral("Percentage"), Percentage->y());
    ReturnToTest->setObjectName(QStringLiteral("ReturnToTest"));
    ReturnToTest->setGeometry(ReturnButtonGeometry);
    ReturnToTest->setText(QStringLiteral("Return to Test"));
    connect(ReturnToTest, &QAbstractButton::clicked, this, [this] { ReturntoTestClick(); });
}

void TReportPopup::ApplySkin(const TSkin& skin)
{
    // A skin without a report background keeps the current file, so a picture from an earlier skin
    // stays.
    const QString file =
        skin.background(SkinBackground::ReportPopup).isEmpty() ? pictureFile_ : skin.backgroundFile(SkinBackground::ReportPopup);
    if (file != pictureFile_) {
        pictureFile_ = file;
        // Clearing lets LoadPictureWhenEmpty read the new file; while the window is hidden, that
        // read waits until ShowValues.
        GIFImage1->clear();
        if (isVisible()) {
            LoadPictureWhenEmpty();
            FitToPicture();
            Place();
        }
    }
    DressButton(*ReturnToTest, skin, SkinButton::ReportReturn);
}

void TReportPopup::ShowValues(const RunningTally& tally)
{
    LoadPictureWhenEmpty();
    Remaining->setText(QString::number(tally.remaining));
    correct->setText(QString::number(tally.correct));
    Incorrect->setText(QString::number(tally.incorrect));
    Percentage->setText(QString::number(tally.percentage));
    // Showing triggers showEvent, which fits the window to the picture and places it.
    show();
    raise();
}

void TReportPopup::PlaceBeside(const QRect& mainWindowFrame, const QRect& questionArea)
{
    anchors_ = std::make_pair(mainWindowFrame, questionArea);
    Place();
}

void TReportPopup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitToPicture();
    Place();
}

void TReportPopup::LoadPictureWhenEmpty()
{
    if (GIFImage1->isEmpty() && !pictureFile_.isEmpty())
        GIFImage1->loadFile(pictureFile_);
}

// The client area takes the picture's size; without a picture it keeps its own.
void TReportPopup::FitToPicture()
{
    const QSize size = GIFImage1->isEmpty() ? DefaultClientSize : GIFImage1->pictureSize();
    setFixedSize(size);
    GIFImage1->setGeometry(QRect(QPoint(0, 0), size));
}

void TReportPopup::Place()
{
    if (!anchors_)
        return;
    const auto& [mainWindowFrame, questionArea] = *anchors_;
    // The right edge stands 2 pixels left of the area's right edge, and the bottom 378 pixels
    // below the area's top. For a frame at (100, 50), an area at (10, 60) 621 wide and the default
    // 160 by 191 size, the window goes to (569, 297).
    move(mainWindowFrame.left() + questionArea.left() + questionArea.width() - width() - GapRightOfArea,
         questionArea.top() + mainWindowFrame.top() - height() + BottomBelowAreaTop);
}

void TReportPopup::ReturntoTestClick()
{
    // This close hides the window; the next ShowValues shows it again with new values.
    close();
}

}  // namespace corvala
