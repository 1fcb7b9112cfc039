#include "exam_analysis_screen.h"

#include "main_form.h"
#include "screen_controls.h"
#include "test_screen.h"
#include "testing/exam_analysis_panel.h"
#include "testing/scoring.h"

namespace corvala {

ExamAnalysisScreen::ExamAnalysisScreen(TForm1& form)
    : btnMain(MakeScreenButton(&form, {557, 423, 70, 51}, tr("Main"))), form_(form),
      panel_(std::make_unique<ExamAnalysisPanel>(form))
{
    connect(btnMain, &QAbstractButton::clicked, this, &ExamAnalysisScreen::btnMainClick);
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
    form_.Test().ResetTest();
}

void ExamAnalysisScreen::btnMainClick()
{
    if (form_.CurrentScreen() == TScreenKind::skExamAnalysis)
        form_.ShowScreen(TScreenKind::skMoviePage);
}

}  // namespace corvala
