/*
 * Drives the exam-analysis screen of TForm1. Enter stops the test clock, completes the attempt and
 * shows its score on the panel. Leave hides the panel and resets the test, and Main returns to the
 * movie pages. The two print buttons build a study-material or certificate report from the form's
 * test run, sessions and users, and open it in the form's print preview. While producing_ is set,
 * a further click returns at once.
 */
#include "exam_analysis_screen.h"

#include "busy_flag.h"
#include "main_form.h"
#include "reports/certificate.h"
#include "reports/printed_reports.h"
#include "reports/report_sources.h"
#include "screen_controls.h"
#include "test_screen.h"
#include "testing/exam_analysis_panel.h"
#include "testing/scoring.h"
#include "testing/t_test_session.h"
#include "testing/t_testing.h"

namespace corvala {

ExamAnalysisScreen::ExamAnalysisScreen(TForm1& form)
    : btnMain(MakeScreenButton(&form, {557, 423, 70, 51}, tr("Main"))), form_(form),
      panel_(std::make_unique<ExamAnalysisPanel>(form))
{
    // The panel's print buttons exist only once panel_ is made in the initialiser list, so the
    // connections come in the body.
    connect(btnMain, &QAbstractButton::clicked, this, &ExamAnalysisScreen::btnMainClick);
    connect(panel_->btnPrintStudyGuide, &QAbstractButton::clicked, this, &ExamAnalysisScreen::btnPrintStudyGuideClick);
    connect(panel_->btnPrintCertificate, &QAbstractButton::clicked, this, &ExamAnalysisScreen::btnPrintCertificateClick);
}

QString ExamAnalysisScreen::studentName() const
{
    // With no current user, -1 is passed as the id.
    return reports::StudentName(form_.Users(), form_.Session().CurrentUserId.value_or(-1));
}

void ExamAnalysisScreen::btnPrintStudyGuideClick()
{
    if (producing_)
        return;
    const BusyFlag busy(producing_);
    reports::TStudyMaterial guide(form_.Testing(), form_.Test().Run().Questions(), studentName(),
                                  reports::ReferenceText);
    form_.PreviewReport(guide.report(), QStringLiteral("Study Material"));
}

reports::PassedAttempt ExamAnalysisScreen::passedAttempt() const
{
    const TestScreen& test = form_.Test();
    TTestSession& sessions = form_.TestSessions();
    // A stored session for this test that opens supplies the attempt. Otherwise the attempt is
    // scored afresh from the run's questions, with no session.
    if (const auto id = test.SessionId(); id && sessions.OpenTestSession(*id))
        return reports::SessionAttempt(sessions);
    return {std::nullopt, ScoreAttempt(test.Run().Questions()).studentPoints};
}

void ExamAnalysisScreen::btnPrintCertificateClick()
{
    if (producing_)
        return;
    const BusyFlag busy(producing_);
    const auto settings = reports::ReadCertificateSettings(form_.ProgramFolder());
    // Each settings problem is only warned about, and the settings are used as read.
    for (const std::string& problem : settings.problems)
        qWarning("The certificate's settings: %s; left as by default", problem.c_str());
    reports::TCertificate certificate(studentName(), QString::fromStdString(form_.Testing().GetOpenTitle()),
                                      passedAttempt(), settings.settings);
    auto picture = reports::CertificatePicture(settings.settings, form_.Skin().folder.toStdString());
    // CertificatePicture may fail, which is just warned about. A null picture without an error
    // also leaves the certificate's own seal.
    if (!picture)
        qWarning("%s; the certificate shows its own seal", picture.status().message().c_str());
    else if (!picture->isNull())
        certificate.setPicture(std::move(*picture));
    form_.PreviewReport(certificate.report(), QStringLiteral("Certificate"));
}

ExamAnalysisScreen::~ExamAnalysisScreen() = default;

void ExamAnalysisScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnMain, skin, SkinButton::Main);
    panel_->ApplySkin(skin);
}

void ExamAnalysisScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skExamAnalysis);
    TestScreen& test = form_.Test();
    // The clock stops and the attempt is completed before scoring, so the panel shows the finished
    // run.
    test.StopClock();
    form_.DrawBackground(SkinBackground::ExamAnalysis);
    test.CompleteAttempt();
    panel_->Show(ScoreAttempt(test.Run().Questions()), test.ClosedBook());
    btnMain->show();
    btnMain->setFocus();
}

void ExamAnalysisScreen::Leave()
{
    panel_->Hide();
    btnMain->hide();
    // The test is reset only on leaving, because both print handlers read the run until then.
    form_.Test().ResetTest();
}

void ExamAnalysisScreen::btnMainClick()
{
    // Acts only while this screen is current, so a late click after leaving does nothing.
    if (form_.CurrentScreen() == TScreenKind::skExamAnalysis)
        form_.ShowScreen(TScreenKind::skMoviePage);
}

}  // namespace corvala
