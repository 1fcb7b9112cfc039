// Taking a course on the demo installation: the time from choosing a course to the first picture
// of its introduction movie, and the peak memory of the player while a movie page plays a clip.
#include "app/course_selection_screen.h"
#include "app/genesis_screen.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/movie_area.h"
#include "app/registration_screen.h"
#include "demo/demo_installation.h"
#include "fake_dialogs.h"
#include "resident_memory.h"
#include "platform/video_panel.h"
#include "skins/image_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace corvala {
namespace {

namespace fs = std::filesystem;

const fs::path& demoFolder()
{
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / "corvala-course-benchmark";
        fs::remove_all(path);
        if (!demo::WriteDemoInstallation(path).ok)
            std::abort();
        return path;
    }();
    return folder;
}

// The player's main window on the demo installation, with Ann signed in on the course list.
class SignedInPlayer {
public:
    // Whichever screen the player opens on, Ann ends up signed in with the same name and password.
    // On the first start it shows registration and she registers; later constructions on the same
    // folder take the login branch. Either way, the first row of the course list is then selected,
    // so that SelectCourseClick has a course to open.
    SignedInPlayer()
        : form_(std::make_unique<TForm1>(ShellServices{dialogs_, display_, power_, [] { return true; }, demoFolder(),
                                                       (demoFolder() / "registry.ini").string(), [](const QString&) {}}))
    {
        form_->LoadSkin(form_->Config().GraphicDir, form_->Config().SkinDir);
        form_->show();
        // Gives the event loop 50 ms to handle the show before the current screen is read.
        QTest::qWait(50);
        if (form_->CurrentScreen() == TScreenKind::skRegistration) {
            RegistrationScreen& registration = form_->Registration();
            registration.edtRegFirstName->setText(QStringLiteral("Ann"));
            registration.edtRegLastName->setText(QStringLiteral("Lee"));
            registration.edtRegUserName->setText(QStringLiteral("Ann"));
            registration.edtRegPassword->setText(QStringLiteral("Secret"));
            registration.edtRegVerifyPassword->setText(QStringLiteral("Secret"));
            registration.btnRegEnterClick();
        } else {
            form_->Login().edtUserName->setText(QStringLiteral("Ann"));
            form_->Login().edtPassword->setText(QStringLiteral("Secret"));
            form_->Login().btnLoginClick();
        }
        form_->CourseSelection().CourseListbox->setCurrentRow(0);
    }

    TForm1& form() { return *form_; }
    bool onCourseList() const { return form_->CurrentScreen() == TScreenKind::skCourseSelection; }
    // Lets the player run until a movie picture shows; false when none came within 20 seconds.
    bool waitForPicture() { return QTest::qWaitFor([this] { return form_->MovieArea().MoviePanel->showsPicture(); }, 20000); }

private:
    testing::FakeDialogs dialogs_;
    testing::FakeDisplay display_;
    testing::FakePower power_;
    std::unique_ptr<TForm1> form_;
};

// Each iteration builds a new signed-in player before the clock starts, so sign-in is not counted.
// The manual time covers only the span from the course click to the first movie picture.
void SelectCourseToFirstIntroductionFrame(benchmark::State& state)
{
    for (auto _ : state) {
        SignedInPlayer player;
        if (!player.onCourseList()) {
            state.SkipWithError("the player did not reach the course list");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        player.form().CourseSelection().SelectCourseClick();
        if (!player.waitForPicture()) {
            state.SkipWithError("the introduction movie showed no picture");
            return;
        }
        // SetIterationTime takes seconds, so the nanoseconds are divided by 1e9. For example,
        // 850,000,000 ns gives 0.85 s, which is reported as 850 ms.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
// Ten repetitions of one iteration each give ten separate one-shot measurements, and only their
// aggregates are reported.
BENCHMARK(SelectCourseToFirstIntroductionFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The Genesis continue button must be clicked to leave that screen for a movie page. The clip then
// plays for a further 3 seconds before the peak is read, so that memory reaches its playing level.
void PeakMemoryWhileAClipPlays(benchmark::State& state)
{
    for (auto _ : state) {
        SignedInPlayer player;
        player.form().CourseSelection().SelectCourseClick();
        player.form().Genesis().btnGenesisContinue->click();
        if (player.form().CurrentScreen() != TScreenKind::skMoviePage || !player.waitForPicture()) {
            state.SkipWithError("the movie page played no clip");
            return;
        }
        QTest::qWait(3000);
    }
    state.counters["peak_MiB"] = benchmarks::PeakResidentMiB();
}
BENCHMARK(PeakMemoryWhileAClipPlays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the variable has to be set
    // before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // If no benchmark ran, this call first writes the demo folder, then it is removed anyway.
    std::filesystem::remove_all(corvala::demoFolder());
    return 0;
}
