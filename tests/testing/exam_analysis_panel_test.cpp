/*
 * Checks the exam analysis panel against a fixed 640 × 480 window. Its controls are made hidden as
 * children of that window. Show lays out a score frame, a bar frame with nine ticks and a 0–1000
 * scale, sizes two bars and writes three totals from a scored attempt, and Hide takes everything
 * away again. MainWindow gives each test a fresh, shown window with a background colour of its
 * own, so grabbed pixels can tell bare window from drawn controls. Attempt builds the answer lists
 * that ScoreAttempt scores. The certificate button is checked against pass and closed book, and
 * ApplySkin against button images and label colours.
 */
#include "testing/exam_analysis_panel.h"

#include "skins/image_button.h"
#include "skins/skin.h"
#include "temp_folder.h"
#include "testing/score_shape.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// A colour no control uses, so a grabbed pixel equal to it shows that nothing was painted there.
const QColor WindowColor(10, 20, 30);

// The main window the report is drawn on: 640 × 480 in a plain colour of its own.
struct MainWindow {
    QWidget window;
    // Declared after window, so the window is built first and the panel can be made on it; the
    // panel is destroyed before the window.
    ExamAnalysisPanel panel{window};

    MainWindow()
    {
        window.setFixedSize(640, 480);
        QPalette colors = window.palette();
        colors.setColor(QPalette::Window, WindowColor);
        window.setPalette(colors);
        // Without auto fill the palette colour is never painted, and the grabbed pixels would not
        // show WindowColor.
        window.setAutoFillBackground(true);
        // Shown so that isVisible can become true for the report controls once the panel shows
        // them.
        window.show();
    }

    // The twelve named report controls plus all the ticks; the two print buttons are checked on
    // their own because their visibility follows other rules.
    std::vector<QWidget*> reportControls() const
    {
        std::vector<QWidget*> controls{panel.ScoreBorder, panel.RequiredScore, panel.YourScore, panel.BarBorder,
                                       panel.NoWay, panel.HalfWay, panel.AllWay, panel.RequiredScoreBar,
                                       panel.YourScoreBar, panel.PassingScore, panel.YourScoreTotal, panel.Grade};
        controls.insert(controls.end(), panel.Ticks.begin(), panel.Ticks.end());
        return controls;
    }
};

// Every entry is presented and answered, and the first right entries are correct: Attempt(8, 2)
// gives ten entries with indexes 0–7 correct, and Attempt(0, 0) gives an empty list.
std::vector<QuestionAnswer> Attempt(int right, int wrong)
{
    std::vector<QuestionAnswer> list(static_cast<std::size_t>(right + wrong));
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].Presented = list[i].Answered = true;
        list[i].Correct = static_cast<int>(i) < right;
    }
    return list;
}

TEST(ExamAnalysisPanel, MadeHiddenOnTheMainWindow)
{
    MainWindow main;
    for (QWidget* control : main.reportControls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        // isHidden checks that the control was hidden explicitly, which holds even before the
        // window is shown.
        EXPECT_EQ(control->parentWidget(), &main.window);
        EXPECT_TRUE(control->isHidden());
    }
    EXPECT_TRUE(main.panel.btnPrintStudyGuide->isHidden());
    EXPECT_TRUE(main.panel.btnPrintCertificate->isHidden());
    // The buttons have their places before Show is ever called.
    EXPECT_EQ(main.panel.btnPrintStudyGuide->geometry(), QRect(112, 340, 162, 35));
    EXPECT_EQ(main.panel.btnPrintCertificate->geometry(), QRect(364, 340, 162, 35));
    EXPECT_EQ(main.panel.Ticks[0]->objectName(), QStringLiteral("Shape1"));
    EXPECT_EQ(main.panel.Ticks[8]->objectName(), QStringLiteral("Shape9"));
    EXPECT_EQ(main.panel.RequiredScore->text(), QStringLiteral("Required Score:"));
    EXPECT_EQ(main.panel.YourScore->text(), QStringLiteral("Your Score:"));
}

TEST(ExamAnalysisPanel, LaysOutTheFramesScaleAndTicks)
{
    MainWindow main;
    const ExamAnalysisPanel& panel = main.panel;
    // The main window takes its font after the report was made; the captions are sized in it,
    // smaller where they would run under the bar frame, and show their whole text.
    QFont font(QStringLiteral("MS Sans Serif"));
    // At 18 pixels the captions would not fit left of the bar frame and must shrink; at 11 they
    // fit as they are.
    for (const int pixels : {18, 11}) {
        SCOPED_TRACE(pixels);
        font.setPixelSize(pixels);
        main.window.setFont(font);
        // Show comes after each font change, so every pass lays the captions out again in the new
        // font.
        main.panel.Show(ScoreAttempt(Attempt(8, 2)), true);
        for (QLabel* label : {panel.RequiredScore, panel.YourScore}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_LE(label->font().pixelSize(), pixels);
            EXPECT_GE(label->font().pixelSize(), 9);
            EXPECT_EQ(label->size(), label->sizeHint());
            EXPECT_LT(label->geometry().right(), panel.BarBorder->x());
        }
    }
    EXPECT_LT(panel.RequiredScore->font().pixelSize(), 18);
    // Both captions end up in one font, so a shrink applies to both.
    EXPECT_EQ(panel.YourScore->font(), panel.RequiredScore->font());
    for (QWidget* control : main.reportControls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->isVisible());
    }
    // These geometries do not depend on the font, so checking them once after the last pass covers
    // both.
    EXPECT_EQ(panel.ScoreBorder->geometry(), QRect(40, 150, 543, 77));
    EXPECT_EQ(panel.RequiredScore->pos(), QPoint(50, 161));
    EXPECT_EQ(panel.YourScore->pos(), QPoint(50, 189));
    EXPECT_EQ(panel.BarBorder->geometry(), QRect(134, 158, 435, 51));
    EXPECT_FALSE(panel.ScoreBorder->fill());
    EXPECT_FALSE(panel.BarBorder->fill());
    // L + round(43.5 × k), halves to the even neighbour.
    const int tickLefts[] = {178, 221, 264, 308, 352, 395, 438, 482, 526};
    // Worked through with L = 134 and the 435-pixel frame split in tenths: the fifth tick is 134 +
    // round(217.5) = 134 + 218 = 352. Each tick is one pixel wide and as tall as the frame.
    for (std::size_t k = 0; k < panel.Ticks.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(panel.Ticks[k]->geometry(), QRect(tickLefts[k], 158, 1, 51));
    }
    const struct {
        QLabel* label;
        const char* text;
        int centre;
    } scale[] = {{panel.NoWay, "0", 134}, {panel.HalfWay, "500", 351}, {panel.AllWay, "1000", 569}};
    for (const auto& mark : scale) {
        SCOPED_TRACE(mark.text);
        EXPECT_EQ(mark.label->text(), QString::fromLatin1(mark.text));
        EXPECT_EQ(mark.label->width(), mark.label->sizeHint().width());
        // Integer halving, so an odd-width label sits one pixel further right than exact centring.
        EXPECT_EQ(mark.label->x(), mark.centre - mark.label->width() / 2);
        // Just below the frame, whose last row is 158 + 51 − 1 = 208.
        EXPECT_EQ(mark.label->y(), 210);
    }
}

TEST(ExamAnalysisPanel, BarsAndTotalsOfAPassAndAFail)
{
    const struct {
        const char* what;
        int right, wrong;
        int yourBarWidth;
        const char *passing, *yours, *grade;
    } cases[] = {
        {"pass", 8, 2, 348, "Passing Score: 800", "Your Score: 800", "GRADE: PASS"},
        {"fail", 6, 4, 261, "Passing Score: 800", "Your Score: 600", "GRADE: FAIL"},
        {"perfect", 3, 0, 435, "Passing Score: 667", "Your Score: 1000", "GRADE: PASS"},
        {"no questions", 0, 0, 0, "Passing Score: 0", "Your Score: 0", "GRADE: FAIL"},
    };
    // Your bar is 435 × score / 1000 wide: 800 gives 348, 600 gives 261, 1000 fills the frame. A
    // score equal to the passing score passes, and an empty attempt scores 0 and fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case, so nothing from an earlier Show carries over.
        MainWindow main;
        const ExamAnalysisPanel& panel = main.panel;
        main.panel.Show(ScoreAttempt(Attempt(c.right, c.wrong)), true);
        // The required bar stays 348 wide whenever there are questions, even when the passing
        // score reads 667; with no questions it has no width.
        EXPECT_EQ(panel.RequiredScoreBar->geometry(), QRect(134, 165, c.right + c.wrong > 0 ? 348 : 0, 11));
        EXPECT_EQ(panel.YourScoreBar->geometry(), QRect(134, 191, c.yourBarWidth, 11));
        EXPECT_EQ(panel.RequiredScoreBar->fill(), QColor(123, 198, 206));
        EXPECT_EQ(panel.YourScoreBar->fill(), QColor(148, 140, 181));
        const struct {
            QLabel* label;
            QString text;
            QPoint place;
        } totals[] = {{panel.PassingScore, QString::fromLatin1(c.passing), {174, 233}},
                      {panel.YourScoreTotal, QString::fromLatin1(c.yours), {290, 233}},
                      {panel.Grade, QString::fromLatin1(c.grade), {418, 233}}};
        // The totals sit in one row at y 233 in small white text and do not fill their background.
        for (const auto& total : totals) {
            SCOPED_TRACE(total.label->objectName().toStdString());
            EXPECT_EQ(total.label->text(), total.text);
            EXPECT_EQ(total.label->pos(), total.place);
            EXPECT_EQ(total.label->width(), total.label->sizeHint().width());
            EXPECT_EQ(total.label->font().family(), QStringLiteral("MS Sans Serif"));
            EXPECT_EQ(total.label->font().pixelSize(), 11);
            EXPECT_EQ(total.label->palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_FALSE(total.label->autoFillBackground());
        }
    }
}

// What the window shows: the bars in their colours, black tick lines, and the window's own
// colour through the frames, which have no fill.
TEST(ExamAnalysisPanel, DrawsFilledBarsInsideUnfilledFrames)
{
    MainWindow main;
    main.panel.Show(ScoreAttempt(Attempt(6, 4)), true);
    // Renders the window with all its children into an image.
    const QImage shown = main.window.grab().toImage();
    const struct {
        const char* what;
        QPoint at;
        QColor colour;
    } pixels[] = {
        {"required bar", {300, 170}, QColor(123, 198, 206)},
        {"student's bar", {300, 196}, QColor(148, 140, 181)},
        {"past the student's bar", {420, 196}, WindowColor},
        {"inside the score frame", {45, 155}, WindowColor},
        {"inside the bar frame", {550, 185}, WindowColor},
        {"score frame's edge", {40, 180}, Qt::black},
        {"bar frame's edge", {400, 158}, Qt::black},
        {"fifth tick", {352, 185}, Qt::black},
    };
    for (const auto& pixel : pixels) {
        SCOPED_TRACE(pixel.what);
        EXPECT_EQ(shown.pixelColor(pixel.at), pixel.colour);
    }
}

TEST(ExamAnalysisPanel, CertificateOnlyAfterAPassedClosedBookTest)
{
    const struct {
        int right;
        bool closedBook;
        bool offered;
    } cases[] = {{9, true, true}, {9, false, false}, {7, true, false}, {7, false, false}, {10, false, false}};
    // The certificate is offered only for 9 of 10 with a closed book: 7 of 10 fails, and an open
    // book rules it out even at 10 of 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.right << " of 10, closed book " << c.closedBook);
        MainWindow main;
        main.panel.Show(ScoreAttempt(Attempt(c.right, 10 - c.right)), c.closedBook);
        EXPECT_EQ(main.panel.certificateOffered(), c.offered);
        EXPECT_EQ(main.panel.btnPrintCertificate->isHidden(), !c.offered);
        // The study-guide button shows after every Show, pass or fail.
        EXPECT_FALSE(main.panel.btnPrintStudyGuide->isHidden());
    }
    MainWindow main;
    main.panel.Show(ScoreAttempt(Attempt(9, 1)), true);
    // A later open-book Show withdraws an offer made by an earlier closed-book pass, so each Show
    // decides afresh.
    main.panel.Show(ScoreAttempt(Attempt(9, 1)), false);
    EXPECT_FALSE(main.panel.certificateOffered());
    EXPECT_TRUE(main.panel.btnPrintCertificate->isHidden());
}

TEST(ExamAnalysisPanel, HideTakesEveryControlAway)
{
    MainWindow main;
    main.panel.Show(ScoreAttempt(Attempt(8, 2)), true);
    // Hide after a full Show, so every control had been shown before.
    main.panel.Hide();
    for (QWidget* control : main.reportControls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->isHidden());
    }
    EXPECT_TRUE(main.panel.btnPrintStudyGuide->isHidden());
    EXPECT_TRUE(main.panel.btnPrintCertificate->isHidden());
}

TEST(ExamAnalysisPanel, SkinDressesTheButtonsAndColoursTheLabels)
{
    TempFolder folder;
    TSkin skin;
    // The trailing slash lets file names be appended straight onto the folder.
    skin.folder = QString::fromStdString(folder.path().string()) + '/';
    skin.colors.DarkColor = PlainColor(60, 70, 80);
    // The image matches the 162 × 35 button size.
    QImage image(162, 35, QImage::Format_RGB32);
    image.fill(qRgb(200, 180, 20));
    const QString certificate = skin.folder + "btnCert.bmp";
    ASSERT_TRUE(image.save(certificate, "BMP"));
    // Only the certificate button gets an image; the buttons are indexed by the SkinButton value.
    skin.buttons[static_cast<std::size_t>(SkinButton::PrintCertificate)] = ButtonImageFile{certificate};

    MainWindow main;
    main.panel.ApplySkin(skin);
    EXPECT_EQ(main.panel.btnPrintCertificate->image().size(), QSize(162, 35));
    EXPECT_TRUE(main.panel.btnPrintStudyGuide->image().isNull());  // the skin left it out
    // The captions and scale labels take the skin's dark colour as a filled background.
    for (QLabel* label : {main.panel.RequiredScore, main.panel.YourScore, main.panel.NoWay, main.panel.HalfWay,
                          main.panel.AllWay}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(60, 70, 80));
    }
    // The totals keep no fill and white text whatever the skin sets.
    for (QLabel* label : {main.panel.PassingScore, main.panel.YourScoreTotal, main.panel.Grade}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

}  // namespace
}  // namespace corvala
