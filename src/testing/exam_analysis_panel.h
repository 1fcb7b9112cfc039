#pragma once

#include "scoring.h"
#include "skins/skinned.h"

#include <array>

class QLabel;
class QWidget;

namespace corvala {

class ImageButton;
class ScoreShape;

// The score report of the exam analysis screen: the required score and the student's score as
// two bars on a scale of 0 to 1000 points, both numbers and the grade, and the buttons of the
// printed study guide and certificate. Its controls are children of the main window, placed in
// the window's own pixels, and hidden except while the screen shows a score.
class ExamAnalysisPanel final : public Skinned {
public:
    // Makes the controls on the main window, all hidden.
    explicit ExamAnalysisPanel(QWidget& mainWindow);
    ExamAnalysisPanel(const ExamAnalysisPanel&) = delete;
    ExamAnalysisPanel& operator=(const ExamAnalysisPanel&) = delete;

    // The print buttons' images; the skin's dark colour behind the opaque labels. The score
    // labels are transparent and stay white.
    void ApplySkin(const TSkin& skin) override;

    // Lays the report out for the score and shows it with the study-guide button. The
    // certificate button is offered after a passed closed-book test only (certificateOffered).
    void Show(const ExamScore& score, bool closedBook);
    // Hides every control of the report, the buttons included.
    void Hide();

    // Whether the score last shown earns the certificate button.
    bool certificateOffered() const { return certificateOffered_; }

    ScoreShape* const ScoreBorder;
    QLabel* const RequiredScore;
    QLabel* const YourScore;
    ScoreShape* const BarBorder;
    const std::array<ScoreShape*, 9> Ticks;  // Shape1 to Shape9
    QLabel* const NoWay;
    QLabel* const HalfWay;
    QLabel* const AllWay;
    ScoreShape* const RequiredScoreBar;
    ScoreShape* const YourScoreBar;
    QLabel* const PassingScore;
    QLabel* const YourScoreTotal;
    QLabel* const Grade;
    ImageButton* const btnPrintStudyGuide;
    ImageButton* const btnPrintCertificate;

private:
    // The controls that show the score, in the order they are stacked.
    std::array<QWidget*, 21> reportControls() const;
    void placeFrames();
    void placeBars(const ExamScore& score);
    void placeTotals(const ExamScore& score);

    bool certificateOffered_ = false;
};

}  // namespace corvala
