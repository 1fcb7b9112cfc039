// Renders every screen and window of the player from the demo installation to PNG files under
// the build tree (screenshots/), so that a person can look at them. Run on a screen scaled by a
// whole factor (QT_SCALE_FACTOR=2, CTest's Screenshots.AtTwiceTheSize), the pictures go to
// screenshots-2x/ and are checked to be drawn at the screen's resolution.
#include "app/about_forms.h"
#include "app/admin_screen.h"
#include "app/bad_login.h"
#include "app/exit_form.h"
#include "app/init_dialog.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "platform/video_panel.h"
#include "aids/directory.h"
#include "aids/info_form.h"
#include "app/course_selection_screen.h"
#include "app/movie_page_screen.h"
#include "app/genesis_screen.h"
#include "app/movie_area.h"
#include "app/movies_done.h"
#include "app/notice_form.h"
#include "app/please_wait.h"
#include "app/registration_screen.h"
#include "app/simulation_stage.h"
#include "app/exam_analysis_screen.h"
#include "app/item_review_screen.h"
#include "app/test_screen.h"
#include "app/test_type_selection_screen.h"
#include "aids/exhibit_form.h"
#include "aids/glossary_forms.h"
#include "aids/hint_form.h"
#include "aids/special_list_box.h"
#include "app/glossary_aid.h"
#include "app/interact_aid.h"
#include "app/challenge_incorrect.h"
#include "app/challenge_screen.h"
#include "aids/challenges_form.h"
#include "aids/links_form.h"
#include "aids/steps_form.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "testing/answer_row.h"
#include "testing/bookmark_question.h"
#include "testing/exam_analysis_panel.h"
#include "testing/question_area.h"
#include "testing/report_popup.h"
#include "testing/t_testing.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "platform/registry.h"
#include "platform/smooth_picture_style.h"
#include "reports/printed_reports.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QLabel>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <map>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;

// The factor the screen is scaled by.
int Scale()
{
    return qRound(qApp->devicePixelRatio());
}

QString Folder()
{
    const QString folder = QStringLiteral(CORVALA_TEST_BINARY_DIR "/screenshots");
    return Scale() == 1 ? folder : folder + QStringLiteral("-%1x").arg(Scale());
}

// The blocks of the screen's pixels that make up one pixel of the design inside the area (in
// the widget's coordinates) that are not of one colour. A picture merely enlarged pixel by pixel
// has none.
int UnevenBlocks(const QImage& shot, const QWidget& widget, const QWidget& area)
{
    const int scale = Scale();
    const QRect design(area.mapTo(&widget, QPoint(0, 0)), area.size());
    int uneven = 0;
    for (int y = design.top(); y <= design.bottom(); ++y)
        for (int x = design.left(); x <= design.right(); ++x) {
            const QRgb first = shot.pixel(x * scale, y * scale);
            bool even = true;
            for (int dy = 0; dy < scale && even; ++dy)
                for (int dx = 0; dx < scale && even; ++dx)
                    even = shot.pixel(x * scale + dx, y * scale + dy) == first;
            uneven += even ? 0 : 1;
        }
    return uneven;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Saves the widget as it is drawn and returns the picture.
QImage shoot(QWidget& widget, const QString& name)
{
    settle();
    const QImage image = widget.grab().toImage();
    image.save(Folder() + "/" + name + ".png");
    return image;
}

QImage shootWindow(QDialog& window, const QString& name)
{
    window.show();
    const QImage image = shoot(window, name);
    window.hide();
    return image;
}

TEST(Screenshots, EveryScreenAndWindowOfTheDemo)
{
    QDir().mkpath(Folder());
    const QSize design(640, 480);
    // The player's own style, as its application sets it.
    QApplication::setStyle(new SmoothPictureStyle);
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    TForm1 form({dialogs, display, power, [] { return true; }, demo.path(), (demo / "registry.ini").string(), {}});
    ASSERT_FALSE(form.StartupFailed());
    ASSERT_EQ(form.LoadSkin(form.Config().GraphicDir, form.Config().SkinDir), QString());

    const Registry registry((demo / "registry.ini").string());
    TInitDialog startup(registry, form.Config().RegistryKey, dialogs);
    startup.show();
    EXPECT_FALSE(shoot(startup, "00-startup").isNull());
    startup.hide();

    form.show();
    settle();
    const QImage firstUser = shoot(form, "01-first-user");
    EXPECT_EQ(firstUser.size(), design * Scale());
    // On a scaled screen the buttons' pictures are smoothly enlarged.
    RegistrationScreen& firstRegistration = form.Registration();
    ASSERT_FALSE(firstRegistration.btnRegEnter->hasFocus());
    if (Scale() > 1) {
        EXPECT_GT(UnevenBlocks(firstUser, form, *firstRegistration.btnRegEnter), 0);
    }

    RegistrationScreen& registration = form.Registration();
    registration.edtRegFirstName->setText(QStringLiteral("Ann"));
    registration.edtRegLastName->setText(QStringLiteral("Lee"));
    registration.edtRegUserName->setText(QStringLiteral("Ann"));
    registration.edtRegPassword->setText(QStringLiteral("Secret"));
    registration.edtRegVerifyPassword->setText(QStringLiteral("Secret"));
    registration.btnRegEnterClick();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skCourseSelection);
    shoot(form, "02-course-selection");

    form.ShowScreen(TScreenKind::skLogin);
    form.Login().edtUserName->setText(QStringLiteral("Ann"));
    const QImage signIn = shoot(form, "03-sign-in");
    // Text is drawn at the screen's resolution: its edges fall inside the design's pixels.
    if (Scale() > 1) {
        EXPECT_GT(UnevenBlocks(signIn, form, *form.Login().edtUserName), 20);
    }

    form.ShowScreen(TScreenKind::skRegistration);
    shoot(form, "04-add-user");

    EXPECT_EQ(shootWindow(form.ExitForm(), "10-exit").size(), QSize(326, 165) * Scale());
    shootWindow(form.BadLogin(), "11-failed-sign-in");
    form.NoticeForm().Label1->setText(QStringLiteral("User Name already exists in the system."));
    shootWindow(form.NoticeForm(), "12-notice");
    shootWindow(form.AboutForm(), "13-about-player");
    shootWindow(form.AboutForm2(), "14-about-centre");
    shootWindow(form.PleaseWait(), "15-please-wait");
    shootWindow(form.MoviesDone(), "16-training-complete");
    shootWindow(form.AboutSkin(), "42-about-skin");

    // The administration screen, and the student log it prints in the desktop's print preview.
    form.ShowScreen(TScreenKind::skAdmin);
    shoot(form, "43-administration");
    const std::vector<QStringList> logRows = form.Admin().LogLines();
    EXPECT_FALSE(logRows.empty());
    reports::TStudentLog log;
    log.setRows(logRows);
    MessageBoxDialogs desktop(&form);
    QImage preview;
    QTimer::singleShot(1000, [&preview] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            window->resize(900, 700);
            preview = shoot(*window, "44-student-log-preview");
            window->close();
        }
    });
    desktop.showPrintPreview(QStringLiteral("Student Log"), log.report().pageLayout(),
                             [&log](QPagedPaintDevice& device) { log.report().print(device); });
    EXPECT_FALSE(preview.isNull());

    // The window that assigns courses ahead of sign-in, over the administration screen.
    QImage assigning;
    QTimer::singleShot(500, [&assigning] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            assigning = shoot(*window, "47-assign-courses");
            window->reject();
        }
    });
    form.Admin().btnAdminAssignClick();
    EXPECT_EQ(assigning.size(), QSize(326, 300) * Scale());

    // Taking a course: the introduction, a framed and a motion clip with their pictures showing,
    // and the directory.
    form.ShowScreen(TScreenKind::skLogin);
    form.Login().btnLoginClick();
    CourseSelectionScreen& courses = form.CourseSelection();
    courses.CourseListbox->setCurrentRow(0);
    courses.btnSelectCourse->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skGenesis);
    TMovieArea& area = form.MovieArea();
    const auto pictureShown = [&area] { return QTest::qWaitFor([&area] { return area.MoviePanel->showsPicture(); }, 20000); };
    ASSERT_TRUE(pictureShown());
    QTest::qWait(1500);
    shoot(form, "05-introduction");
    form.Genesis().btnGenesisContinue->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skMoviePage);
    ASSERT_TRUE(QTest::qWaitFor([&area] { return area.PlayerOpen; }, 5000));
    ASSERT_TRUE(pictureShown());
    QTest::qWait(1500);
    shoot(form, "06-movie-page-framed");
    form.MoviePage().GoToPageButton(2, 1, true);
    ASSERT_TRUE(pictureShown());
    QTest::qWait(1500);
    EXPECT_EQ(area.MoviePanel->size(), QSize(619, 325));
    shoot(form, "07-movie-page-motion");

    // A simulation clip: its first screen, and a screen with an entry field being typed into.
    form.MoviePage().GoToPageButton(2, 3, true);
    TTXDemoQEngine& player = form.Simulations().TXDemoQEngine1();
    ASSERT_TRUE(player.isVisible());
    const QImage simulation = shoot(form, "08-simulation");
    // The simulation's pictures are smoothly enlarged.
    if (Scale() > 1) {
        EXPECT_GT(UnevenBlocks(simulation, form, *player.GIFImage1), 0);
    }
    const auto zoneOfKind = [&player](int kind) -> const TZone* {
        const TFrame& frame = player.simulation()->model.Frames.at(static_cast<std::size_t>(player.currentFrame() - 1));
        for (const TZone& zone : frame.Zones())
            if (zone.Kind == kind)
                return &zone;
        return nullptr;
    };
    for (int step = 0; step < 5 && !zoneOfKind(zkTextEnter); ++step) {
        const TZone* click = zoneOfKind(zkClick);
        ASSERT_TRUE(click);
        QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {},
                          QPoint((click->Points[0].X + click->Points[1].X) / 2, (click->Points[0].Y + click->Points[1].Y) / 2));
    }
    ASSERT_TRUE(zoneOfKind(zkTextEnter));
    ASSERT_EQ(player.entryFields().frameFields().size(), 1u);
    QTest::keyClicks(player.entryFields().frameFields().front(), QStringLiteral("Repo"));
    shoot(form, "09-simulation-entry-field");

    // An address field of the networking course's simulation.
    const QString network = QString::fromStdString((demo / "media/course2/network.dqf").string());
    ASSERT_TRUE(form.Simulations().Start(network, true, player.geometry(), {}).loaded());
    const TZone* option = zoneOfKind(zkClick);
    ASSERT_TRUE(option);
    QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {},
                      QPoint((option->Points[0].X + option->Points[1].X) / 2, (option->Points[0].Y + option->Points[1].Y) / 2));
    ASSERT_TRUE(zoneOfKind(zkAddress));
    QTest::keyClicks(player.entryFields().frameFields().front(), QStringLiteral("192.168.100.125"));
    shoot(form, "19-simulation-address-field");

    QTimer::singleShot(300, [&form] {
        TInfoForm& info = form.Simulations().InfoForm();
        shoot(info, "18-information-window");
        QTest::mouseClick(&info, Qt::LeftButton);
    });
    form.Simulations().ShowIncorrect();

    form.DirectoryField->click();
    ASSERT_TRUE(form.Directory().isVisible());
    shoot(form.Directory(), "17-directory");

    // The glossary: its list beside the movie pages, and a term with its definition.
    form.SearchField->click();
    TGlossaryForm& glossary = form.GlossaryWindows().GlossaryForm();
    ASSERT_TRUE(glossary.isVisible());
    EXPECT_FALSE(form.Directory().isVisible());
    ASSERT_GE(glossary.ListBox1->count(), 5);
    shoot(glossary, "34-glossary-list");
    QTest::mouseClick(glossary.ListBox1->viewport(), Qt::LeftButton, {},
                      glossary.ListBox1->visualItemRect(glossary.ListBox1->item(0)).center());
    TGlossaryScreen& term = form.GlossaryWindows().GlossaryScreen();
    ASSERT_TRUE(term.isVisible());
    EXPECT_FALSE(glossary.isVisible());
    EXPECT_EQ(term.Term->text(), glossary.ListBox1->item(0)->text());
    EXPECT_FALSE(term.Definition->text().isEmpty());
    shoot(term, "35-glossary-term");
    term.btnClose->click();
    form.DirectoryField->click();

    // The course test, open-book: the choice of test, the first question of every type, and an
    // exhibit, a hint and a reference.
    form.Directory().hide();
    form.TestField->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skTestTypeSelection);
    shoot(form, "20-test-type-selection");
    form.TestTypeSelection().btnOpenbook->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skTest);
    TestScreen& test = form.Test();
    std::map<int, QString> typeShots{{TrueFalseQuestion, "21-test-true-false"},
                                     {SingleChoiceQuestion, "22-test-single-choice"},
                                     {MultipleChoiceQuestion, "23-test-multiple-choice"},
                                     {SimulationQuestion, "24-test-simulation"}};
    const auto shootAid = [&](ImageButton* button, QWidget& window, const QString& name) {
        if (name.isEmpty() || !button->isVisible())
            return QString(name);
        button->click();
        shoot(window, name);
        button->click();
        return QString();
    };
    // The running report, over the first question.
    test.btnTReport->click();
    ASSERT_TRUE(test.ReportPopup().isVisible());
    EXPECT_FALSE(test.ReportPopup().GIFImage1->isEmpty());
    EXPECT_EQ(test.ReportPopup().GIFImage1->geometry(), test.ReportPopup().rect());
    EXPECT_TRUE(test.ReportPopup().GIFImage1->isVisible());
    shoot(test.ReportPopup(), "46-running-report");
    test.btnTReport->click();
    QString exhibitShot = "25-exhibit", hintShot = "26-hint", referenceShot = "27-reference";
    for (int question = 0; question < test.Run().Count(); ++question) {
        if (const auto shot = typeShots.find(test.Run().Current().QuestionType); shot != typeShots.end()) {
            shoot(form, shot->second);
            typeShots.erase(shot);
        }
        exhibitShot = shootAid(test.btnExhibit, test.ExibitForm(), exhibitShot);
        hintShot = shootAid(test.btnHint, test.HintForm(), hintShot);
        referenceShot = shootAid(test.btnReference, test.RefForm(), referenceShot);
        if (question + 1 < test.Run().Count())
            test.btnRight->click();
    }
    EXPECT_TRUE(typeShots.empty());
    EXPECT_TRUE(exhibitShot.isEmpty() && hintShot.isEmpty() && referenceShot.isEmpty());
    // Nothing answered: the review lists every question incomplete, and the test is failed.
    test.btnRight->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skItemReview);
    form.ItemReview().btnRevEnd->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skExamAnalysis);
    shoot(form, "29-exam-analysis-fail");
    form.ExamAnalysis().btnMain->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skMoviePage);

    // Closed-book, every choice answered right and the second question marked; the simulation
    // is left out. The review, then a pass.
    form.TestField->click();
    form.TestTypeSelection().btnClosedBook->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skTest);
    for (int question = 0; question < test.Run().Count(); ++question) {
        const QuestionAnswer& entry = test.Run().Current();
        const QuestionArea& answers = *test.TestScrollBox;
        if (entry.QuestionType == TrueFalseQuestion || entry.QuestionType == SingleChoiceQuestion) {
            answers.Row(entry.QuestionType == TrueFalseQuestion ? entry.CorrectAnswer : entry.CorrectAnswer - 1)
                .activeBox()
                ->click();
        } else if (entry.QuestionType == MultipleChoiceQuestion) {
            for (int row = 0; row < answers.RowsInUse(); ++row)
                if (entry.CorrectAnswer & (1 << row))
                    answers.Row(row).activeBox()->click();
        }
        if (question == 1)
            test.btnMark->click();
        if (question == 4)
            shoot(form, "31-test-closed-book");
        test.btnRight->click();
    }
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skItemReview);
    shoot(form, "28-item-review");
    form.ItemReview().btnRevEnd->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skExamAnalysis);
    EXPECT_EQ(form.ExamAnalysis().Panel().Grade->text(), QStringLiteral("GRADE: PASS"));
    shoot(form, "30-exam-analysis-pass");
    form.ExamAnalysis().btnMain->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skMoviePage);

    // The bookmark question, and the offer to go on with a bookmarked test.
    TBookmarkTest bookmarkQuestion(&form);
    bookmarkQuestion.SetSkinDir(form.Skin().folder);
    shootWindow(bookmarkQuestion, "32-bookmark-question");
    form.ShowScreen(TScreenKind::skBookmark);
    shoot(form, "33-resume-prompt");
    form.ShowScreen(TScreenKind::skMoviePage);

    // The course's links.
    form.InteractField->click();
    TLinks& links = form.Interact().Links();
    ASSERT_TRUE(links.isVisible());
    shoot(links, "36-links");
    form.InteractField->click();

    // The challenges: their list, the challenge page with its steps, the wrong-answer window.
    form.ChallengeField->click();
    TChallenges& challenges = form.Challenge().Challenges();
    ASSERT_TRUE(challenges.isVisible());
    ASSERT_GE(challenges.ListBox1->count(), 1);
    shoot(challenges, "37-challenge-list");
    QTest::mouseClick(challenges.ListBox1->viewport(), Qt::LeftButton, {},
                      challenges.ListBox1->visualItemRect(challenges.ListBox1->item(0)).center());
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skChallenge);
    shoot(form, "38-challenge-page");
    // The whole question shows above the simulation.
    EXPECT_LE(test.TestScrollBox->widget()->height(), test.TestScrollBox->viewport()->height());
    test.btnSteps->click();
    ASSERT_TRUE(test.Steps().isVisible());
    shoot(test.Steps(), "39-steps");
    test.btnSteps->click();
    shootWindow(form.Challenge().ChallengeIncorrect(), "40-wrong-answer");
    test.btnMain->click();
    ASSERT_EQ(form.CurrentScreen(), TScreenKind::skMoviePage);

    // The other demo skin, put in force while the player runs.
    ASSERT_EQ(form.SwitchSkin("Slate\\"), QString());
    shoot(form, "45-movie-page-slate");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
}

}  // namespace
}  // namespace corvala
