/*
 * Builds and lays out the exam analysis score report on the main window. The constructor makes
 * every control hidden through the make helpers, and ApplySkin colours them. Show places the
 * frames, bars and totals for a score, then raises and shows them; Hide hides them again. Most
 * vertical places are measured from ReportTop, so moving the report down changes that one value,
 * while the x positions and the button geometries are absolute.
 */
#include "exam_analysis_panel.h"

#include "aids/button_dressing.h"
#include "score_shape.h"
#include "skins/image_button.h"
#include "skins/skin.h"
#include "store/utilities.h"

#include <QFontInfo>
#include <QLabel>

namespace corvala {

namespace {

// Where the report stands in the main window.
constexpr int ReportTop = 150;
// The frames are fixed. The bars inside the bar frame are sized at show time from the frame's
// 435-pixel width.
constexpr QRect ScoreBorderGeometry{40, ReportTop, 543, 77};
constexpr QPoint RequiredScorePlace{50, ReportTop + 11};
constexpr QPoint YourScorePlace{50, ReportTop + 39};
constexpr QRect BarBorderGeometry{134, ReportTop + 8, 435, 51};
constexpr int ScaleTop = ReportTop + 60;
// With ReportTop 150, the bar frame covers rows 158 to 208. The required bar starts at 165 and the
// student's bar at 191, each 11 rows high. The scale numbers start at 210, just below the frame,
// and the totals start at 233.
constexpr int RequiredBarTop = BarBorderGeometry.y() + 7;
constexpr int YourBarTop = ReportTop + 41;
constexpr int BarHeight = 11;
constexpr int TotalsTop = ReportTop + 83;
constexpr QPoint PassingScorePlace{174, TotalsTop};
constexpr QPoint YourScoreTotalPlace{290, TotalsTop};
constexpr QPoint GradePlace{418, TotalsTop};
constexpr QRect StudyGuideGeometry{112, 340, 162, 35};
constexpr QRect CertificateGeometry{364, 340, 162, 35};

const QColor RequiredBarColor(123, 198, 206);
const QColor YourBarColor(148, 140, 181);

// The frames and ticks are made without a fill colour and the two bars with one.
ScoreShape* makeShape(QWidget& parent, const QString& name, const QRect& geometry, std::optional<QColor> fill = std::nullopt)
{
    auto* shape = new ScoreShape(&parent, std::move(fill));
    shape->setObjectName(name);
    shape->setGeometry(geometry);
    shape->hide();
    return shape;
}

// The ticks are made at x 0 with the frame's top and height; placeFrames later moves them to their
// columns.
std::array<ScoreShape*, 9> makeTicks(QWidget& parent)
{
    std::array<ScoreShape*, 9> ticks{};
    for (std::size_t k = 0; k < ticks.size(); ++k)
        ticks[k] = makeShape(parent, QStringLiteral("Shape%1").arg(k + 1), QRect(0, BarBorderGeometry.y(), 1, BarBorderGeometry.height()));
    return ticks;
}

// A label in the main window's font that fills its background with the colour the skin gives it.
QLabel* makeOpaqueLabel(QWidget& parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Filling the background makes the Window colour set in ApplySkin show behind the text.
    label->setAutoFillBackground(true);
    label->adjustSize();
    label->hide();
    return label;
}

// A score label: white 11-pixel MS Sans Serif on a transparent background, sized to its text.
QLabel* makeScoreLabel(QWidget& parent, const QString& name)
{
    auto* label = new QLabel(&parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colors);
    // Left unfilled so the screen's picture shows through; the Window colour ApplySkin gives these
    // labels is therefore not painted.
    label->setAutoFillBackground(false);
    label->hide();
    return label;
}

ImageButton* makeButton(QWidget& parent, const QString& name, const QRect& geometry, const QString& caption)
{
    auto* button = new ImageButton(&parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setText(caption);
    button->hide();
    return button;
}

// Centres the label on x at the given top, by the width its text gives it.
void centreOn(QLabel& label, int x, int top)
{
    // Sizing comes first so the centring uses the width of the current text. For example, a
    // 30-pixel "1000" centred on x 569 starts at 554.
    label.adjustSize();
    label.move(x - label.width() / 2, top);
}

// Sizes the label to its text in the font it has now and puts it at the place.
void placeAt(QLabel& label, const QPoint& place)
{
    label.adjustSize();
    label.move(place);
}

// Puts the captions at their places in the main window's font, all made smaller alike where one
// would otherwise run past the right edge; never below a readable least.
void fitCaptions(std::initializer_list<std::pair<QLabel*, QPoint>> captions, QWidget& window, int right)
{
    constexpr int LeastPixels = 9;
    QFont font = window.font();
    // Starting at the window font's pixel size, each pass gives every caption the same size and
    // stops at the first size where all of them end left of the limit. From 13 pixels it tries 13,
    // 12 and so on down to 9. If nothing fits, the captions keep the 9-pixel font they got last
    // and may run past the limit.
    for (int pixels = QFontInfo(font).pixelSize(); pixels >= LeastPixels; --pixels) {
        font.setPixelSize(pixels);
        bool fit = true;
        for (const auto& [label, place] : captions) {
            label->setFont(font);
            label->adjustSize();
            label->move(place);
            // geometry().right() is the last pixel column, so a caption must end at least one
            // column before the limit.
            fit = fit && label->geometry().right() < right;
        }
        if (fit)
            break;
    }
}

void putText(QLabel& label, const QString& text, const QPoint& place)
{
    label.setText(text);
    placeAt(label, place);
}

}  // namespace

ExamAnalysisPanel::ExamAnalysisPanel(QWidget& mainWindow)
    : ScoreBorder(makeShape(mainWindow, QStringLiteral("ScoreBorder"), ScoreBorderGeometry)),
      RequiredScore(makeOpaqueLabel(mainWindow, QStringLiteral("RequiredScore"), QStringLiteral("Required Score:"))),
      YourScore(makeOpaqueLabel(mainWindow, QStringLiteral("YourScore"), QStringLiteral("Your Score:"))),
      BarBorder(makeShape(mainWindow, QStringLiteral("BarBorder"), BarBorderGeometry)),
      Ticks(makeTicks(mainWindow)),
      NoWay(makeOpaqueLabel(mainWindow, QStringLiteral("NoWay"), QStringLiteral("0"))),
      HalfWay(makeOpaqueLabel(mainWindow, QStringLiteral("HalfWay"), QStringLiteral("500"))),
      AllWay(makeOpaqueLabel(mainWindow, QStringLiteral("AllWay"), QStringLiteral("1000"))),
      RequiredScoreBar(makeShape(mainWindow, QStringLiteral("RequiredScoreBar"), {}, RequiredBarColor)),
      YourScoreBar(makeShape(mainWindow, QStringLiteral("YourScoreBar"), {}, YourBarColor)),
      PassingScore(makeScoreLabel(mainWindow, QStringLiteral("PassingScore"))),
      YourScoreTotal(makeScoreLabel(mainWindow, QStringLiteral("YourScoreTotal"))),
      Grade(makeScoreLabel(mainWindow, QStringLiteral("Grade"))),
      btnPrintStudyGuide(makeButton(mainWindow, QStringLiteral("btnPrintStudyGuide"), StudyGuideGeometry,
                                    QStringLiteral("Print Study Guide"))),
      btnPrintCertificate(makeButton(mainWindow, QStringLiteral("btnPrintCertificate"), CertificateGeometry,
                                     QStringLiteral("Print Certificate")))
{
}

void ExamAnalysisPanel::ApplySkin(const TSkin& skin)
{
    DressButton(*btnPrintStudyGuide, skin, SkinButton::PrintStudyGuide);
    DressButton(*btnPrintCertificate, skin, SkinButton::PrintCertificate);
    const QColor dark = ToQColor(skin.colors.DarkColor);
    for (QLabel* label : {RequiredScore, YourScore, NoWay, HalfWay, AllWay, PassingScore, YourScoreTotal, Grade}) {
        QPalette colors = label->palette();
        colors.setColor(QPalette::Window, dark);
        label->setPalette(colors);
    }
}

void ExamAnalysisPanel::Show(const ExamScore& score, bool closedBook)
{
    // Everything is placed before anything is shown. The bars are resized on every call because
    // their widths depend on the score.
    placeFrames();
    placeBars(score);
    placeTotals(score);
    // Shown over the screen's background picture, stacked in the order they were made.
    for (QWidget* control : reportControls()) {
        // Raising in array order leaves the last raised on top: the bars above the ticks and
        // frame, and the totals above everything.
        control->raise();
        control->show();
    }
    // Stored for certificateOffered(). When a later Show does not earn the certificate, it hides a
    // button an earlier call may have shown.
    certificateOffered_ = closedBook && score.passed;
    // The study guide is there for every student; the certificate for one who earned it.
    btnPrintStudyGuide->raise();
    btnPrintStudyGuide->show();
    btnPrintCertificate->raise();
    btnPrintCertificate->setVisible(certificateOffered_);
}

void ExamAnalysisPanel::Hide()
{
    for (QWidget* control : reportControls())
        control->hide();
    btnPrintStudyGuide->hide();
    btnPrintCertificate->hide();
}

// The 21 are the border and two captions (3), the bar frame (1), the nine ticks, the three scale
// numbers, the two bars and the three totals. Adding a control to the report means growing this
// size too.
std::array<QWidget*, 21> ExamAnalysisPanel::reportControls() const
{
    return {ScoreBorder, RequiredScore, YourScore, BarBorder, Ticks[0], Ticks[1], Ticks[2], Ticks[3], Ticks[4],
            Ticks[5], Ticks[6], Ticks[7], Ticks[8], NoWay, HalfWay, AllWay, RequiredScoreBar, YourScoreBar, PassingScore,
            YourScoreTotal, Grade};
}

void ExamAnalysisPanel::placeFrames()
{
    // The captions are then fitted against column 132, two left of the bar frame at 134, so each
    // ends by column 131.
    ScoreBorder->setGeometry(ScoreBorderGeometry);
    // The captions end clear of the bar frame.
    fitCaptions({{RequiredScore, RequiredScorePlace}, {YourScore, YourScorePlace}}, *RequiredScore->parentWidget(),
                BarBorderGeometry.x() - 2);
    BarBorder->setGeometry(BarBorderGeometry);
    const int left = BarBorderGeometry.x();
    const int width = BarBorderGeometry.width();
    for (std::size_t k = 1; k <= Ticks.size(); ++k) {
        // Tick k sits at width × k / 10, rounded half to even. With width 435, tick 1 lands at
        // 43.5 → 44 (x 178), tick 5 at 217.5 → 218 (x 352) and tick 9 at 391.5 → 392 (x 526).
        const auto offset = static_cast<int>(RoundHalfEven(static_cast<long double>(width) / 10 * static_cast<long double>(k)));
        Ticks[k - 1]->setGeometry(left + offset, BarBorderGeometry.y(), 1, BarBorderGeometry.height());
    }
    // The scale numbers centre on the frame's left edge (134), its middle (134 + 217 = 351) and
    // its right edge (569).
    centreOn(*NoWay, left, ScaleTop);
    centreOn(*HalfWay, left + width / 2, ScaleTop);
    centreOn(*AllWay, left + width, ScaleTop);
}

void ExamAnalysisPanel::placeBars(const ExamScore& score)
{
    const int frameWidth = BarBorderGeometry.width();
    // Both bars start at the frame's left edge. BarWidth turns a percentage and the question count
    // into pixels of the frame, using PassingPercent for the required bar.
    RequiredScoreBar->setGeometry(BarBorderGeometry.x(), RequiredBarTop, BarWidth(PassingPercent, score.questions, frameWidth),
                                  BarHeight);
    YourScoreBar->setGeometry(BarBorderGeometry.x(), YourBarTop, BarWidth(score.percentage, score.questions, frameWidth),
                              BarHeight);
}

void ExamAnalysisPanel::placeTotals(const ExamScore& score)
{
    // Each total is resized to its new text as it is placed, since the labels were made without
    // text.
    putText(*PassingScore, QStringLiteral("Passing Score: %1").arg(score.passingPoints), PassingScorePlace);
    putText(*YourScoreTotal, QStringLiteral("Your Score: %1").arg(score.studentPoints), YourScoreTotalPlace);
    putText(*Grade, score.passed ? QStringLiteral("GRADE: PASS") : QStringLiteral("GRADE: FAIL"), GradePlace);
}

}  // namespace corvala
