#pragma once

#include "reports/certificate.h"
#include "screen.h"
#include "skins/image_button.h"

#include <QObject>
#include <QString>

#include <memory>

namespace corvala {

class ExamAnalysisPanel;
class ImageButton;
class TForm1;

// The end of an attempt: it is stored as finished and graded on the 1000-point scale, the
// required and the student's score drawn as bars, with the grade.
class ExamAnalysisScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit ExamAnalysisScreen(TForm1& form);
    ~ExamAnalysisScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;
    // Main: Enter goes back to the movie pages.
    QAbstractButton* DefaultButton() const override { return btnMain; }

    void btnMainClick();
    // The study guide of the attempt just graded, and the certificate of a passed closed-book
    // test, in the print preview.
    void btnPrintStudyGuideClick();
    void btnPrintCertificateClick();

    const ExamAnalysisPanel& Panel() const { return *panel_; }
    ImageButton* btnMain;

private:
    QString studentName() const;
    // The attempt just graded, as its certificate shows it.
    reports::PassedAttempt passedAttempt() const;

    TForm1& form_;
    // Set while a report is being produced: a second click waits for it.
    bool producing_ = false;
    std::unique_ptr<ExamAnalysisPanel> panel_;
};

}  // namespace corvala
