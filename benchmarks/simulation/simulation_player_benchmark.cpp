// The simulation player on a recording of 100 screens of 640 x 480: the time from a click on a
// zone to the next screen painted (moving on, and jumping back to the first screen), the time to
// load the recording to its first screen painted, and the memory the player needs while it plays.
#include "heap_meter.h"
#include "resident_memory.h"

#include "platform/dialogs.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"
#include "simulation/simulation_writer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

constexpr int FrameCount = 100;
constexpr QSize ScreenSize{640, 480};
// Every screen has a "Next" button leading to the next screen (the last leads back to the
// first); the first screen also has a "Last" button leading to the last screen.
const QRect NextButton{540, 440, 88, 26};
const QRect LastButton{440, 440, 88, 26};

void drawButton(QPainter& painter, const QRect& area, const QString& caption)
{
    painter.fillRect(area, QColor(212, 208, 200));
    painter.setPen(Qt::white);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, caption);
}

// Step `step` of a recorded session in an order-entry program: the window stays, while the
// customer field fills up letter by letter, the selected order moves and the status line follows,
// as the screens of a real recording differ from each other in a part of the window.
QImage recordedScreen(int step)
{
    QImage image(ScreenSize, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient title(0, 0, ScreenSize.width(), 0);
    title.setColorAt(0, QColor(10, 36, 106));
    title.setColorAt(1, QColor(166, 202, 240));
    painter.fillRect(0, 0, ScreenSize.width(), 22, title);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9, QFont::Bold));
    painter.drawText(8, 16, QStringLiteral("Order Entry - [Orders of March]"));

    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    painter.setPen(Qt::black);
    int x = 8;
    for (const char* menu : {"File", "Edit", "View", "Orders", "Customers", "Window", "Help"}) {
        painter.drawText(x, 38, QString::fromLatin1(menu));
        x += 64;
    }
    for (int button = 0; button < 12; ++button)
        drawButton(painter, QRect(8 + button * 28, 46, 24, 22), QString::number(button + 1));

    painter.drawText(12, 90, QStringLiteral("Customer:"));
    painter.fillRect(90, 76, 240, 20, Qt::white);
    const QString customer = QStringLiteral("Northwind Traders Ltd., Seattle WA 98101");
    painter.drawText(94, 90, customer.left(step % customer.size()));
    painter.drawText(350, 90, QStringLiteral("Date: 2024-03-%1").arg(1 + step % 28, 2, 10, QLatin1Char('0')));

    painter.fillRect(8, 104, 624, 324, Qt::white);
    const int selected = step % 19;
    for (int row = 0; row < 19; ++row) {
        const int y = 106 + row * 17;
        if (row == selected)
            painter.fillRect(8, y, 624, 17, QColor(10, 36, 106));
        painter.setPen(row == selected ? Qt::white : Qt::black);
        painter.drawText(14, y + 13,
                         QStringLiteral("%1   Order %2   Customer %3   Item %4   %5.%6")
                             .arg(row + 1, 2)
                             .arg(10400 + row * 3)
                             .arg(row * 7 + 11)
                             .arg(QStringLiteral("Chai Tea, 12 boxes of 20 bags"))
                             .arg(row * 13 + 5)
                             .arg(row * 7 % 100, 2, 10, QLatin1Char('0')));
        painter.setPen(QColor(192, 192, 192));
        painter.drawLine(8, y + 16, 631, y + 16);
    }

    if (step == 0)
        drawButton(painter, LastButton, QStringLiteral("Last"));
    drawButton(painter, NextButton, QStringLiteral("Next"));
    painter.setPen(Qt::black);
    painter.drawText(8, 460, QStringLiteral("Ready - order %1 of %2").arg(selected + 1).arg(19));
    return image;
}

TZone clickZone(const QRect& area, int target)
{
    TZone zone;
    zone.Kind = zkClick;
    zone.TargetFrame = target;
    zone.Points[0] = {area.left(), area.top()};
    zone.Points[1] = {area.left() + area.width(), area.top() + area.height()};
    return zone;
}

QByteArray recordingFile()
{
    SimulationModel model;
    std::vector<QImage> pictures;
    std::int32_t number = 0;
    for (int frame = 1; frame <= FrameCount; ++frame) {
        pictures.push_back(recordedScreen(frame - 1));
        TFrame& zones = model.Frames.emplace_back();
        TZone& next = zones.AddZone();
        next = clickZone(NextButton, frame % FrameCount + 1);
        next.Number = ++number;
        if (frame == 1) {
            TZone& last = zones.AddZone();
            last = clickZone(LastButton, FrameCount);
            last.Number = ++number;
        }
    }
    const SimulationWriteResult written = WriteSimulation(model, pictures);
    if (!written.ok())
        throw std::runtime_error(written.error);
    return written.file;
}

// The recording on disk, written once; removed when the program ends.
class RecordingOnDisk {
public:
    RecordingOnDisk() : path_(fs::temp_directory_path() / "corvala-player-benchmark.dqf")
    {
        const QByteArray file = recordingFile();
        std::ofstream(path_, std::ios::binary).write(file.constData(), file.size());
    }
    ~RecordingOnDisk()
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    RecordingOnDisk(const RecordingOnDisk&) = delete;
    RecordingOnDisk& operator=(const RecordingOnDisk&) = delete;

    QString fileName() const { return QString::fromStdString(path_.string()); }

private:
    fs::path path_;
};

const RecordingOnDisk& recording()
{
    static const RecordingOnDisk onDisk;
    return onDisk;
}

// Notes when the picture has been painted since it was last armed.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& picture) : picture_(picture) { picture_.installEventFilter(this); }
    ~PaintWatch() override { picture_.removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    void arm() { painted_ = false; }
    // Lets the application run until the picture has been painted and put on screen; false when
    // no paint came within a second.
    bool waitForPaint()
    {
        QElapsedTimer waited;
        waited.start();
        while (!painted_) {
            if (waited.elapsed() > 1000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &picture_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget& picture_;
    bool painted_ = false;
};

// A player on screen with the recording loaded and its first screen painted.
class PlayingRecording {
public:
    PlayingRecording() : player_(std::make_unique<TTXDemoQEngine>(dialogs_)), watch_(*player_->GIFImage1)
    {
        player_->In_TestMode = true;
        player_->resize(ScreenSize);
        player_->GIFImage1->setGeometry(QRect(QPoint(0, 0), ScreenSize));
        player_->show();
        watch_.arm();
        loaded_ = QTest::qWaitForWindowExposed(player_.get()) && player_->LoadSimulation(recording().fileName()).loaded() &&
                  watch_.waitForPaint();
    }

    bool loaded() const { return loaded_; }
    TTXDemoQEngine& player() { return *player_; }
    PaintWatch& watch() { return watch_; }

    // Whether the picture shows the screen of the step: its selected order is there.
    bool showsStep(int step) const
    {
        const QImage& screen = player_->GIFImage1->screen();
        const QPoint selectedRow(300, 106 + (step % 19) * 17 + 2);
        return !screen.isNull() && qBlue(screen.pixel(selectedRow)) > 80 && qRed(screen.pixel(selectedRow)) < 60;
    }

    // Lets the player run with nothing to do for a moment, as it has while a student looks at a
    // screen before clicking.
    void idle() { QTest::qWait(20); }

    // Clicks the middle of the button; true when the target frame's screen has been painted.
    bool click(const QRect& button, int expectedFrame)
    {
        watch_.arm();
        QTest::mouseClick(player_->GIFImage1, Qt::LeftButton, {}, button.center());
        return watch_.waitForPaint() && player_->currentFrame() == expectedFrame && showsStep(expectedFrame - 1);
    }

private:
    MessageBoxDialogs dialogs_;
    std::unique_ptr<TTXDemoQEngine> player_;
    PaintWatch watch_;
    bool loaded_ = false;
};

// The median and the 99th percentile of the times, in milliseconds, as counters.
void reportLatencies(benchmark::State& state, std::vector<double> milliseconds)
{
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        const auto index = static_cast<std::size_t>(fraction * static_cast<double>(milliseconds.size() - 1) + 0.5);
        return milliseconds[std::min(index, milliseconds.size() - 1)];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = milliseconds.back();
}

// The time from a click on the button to the frame painted, after the player has idled as it
// does while a student looks at a screen; nothing when the click did not show the frame.
std::optional<double> TimedClick(PlayingRecording& playing, const QRect& button, int frame)
{
    playing.idle();
    QElapsedTimer clock;
    clock.start();
    if (!playing.click(button, frame))
        return std::nullopt;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// From a click on "Next" to the next screen painted.
void ClickToNextFramePainted(benchmark::State& state)
{
    PlayingRecording playing;
    if (!playing.loaded()) {
        state.SkipWithError("the recording did not load");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        TTXDemoQEngine& player = playing.player();
        if (player.currentFrame() == FrameCount && !playing.click(NextButton, 1)) {
            state.SkipWithError("the last screen did not lead back to the first");
            return;
        }
        const std::optional<double> seconds = TimedClick(playing, NextButton, player.currentFrame() + 1);
        if (!seconds) {
            state.SkipWithError("the click did not show the next screen");
            return;
        }
        state.SetIterationTime(*seconds);
        times.push_back(*seconds * 1e3);
    }
    reportLatencies(state, std::move(times));
}
BENCHMARK(ClickToNextFramePainted)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

// From a click on "Next" of the last screen to the first screen painted: the player composes the
// screens again from the first.
void ClickBackToFirstFramePainted(benchmark::State& state)
{
    PlayingRecording playing;
    if (!playing.loaded()) {
        state.SkipWithError("the recording did not load");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        if (!playing.click(LastButton, FrameCount)) {
            state.SkipWithError("the first screen did not lead to the last");
            return;
        }
        const std::optional<double> seconds = TimedClick(playing, NextButton, 1);
        if (!seconds) {
            state.SkipWithError("the last screen did not lead back to the first");
            return;
        }
        state.SetIterationTime(*seconds);
        times.push_back(*seconds * 1e3);
    }
    reportLatencies(state, std::move(times));
}
BENCHMARK(ClickBackToFirstFramePainted)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// From the call of LoadSimulation to the first screen painted, in a player already on screen.
void LoadToFirstFramePainted(benchmark::State& state)
{
    PlayingRecording playing;
    if (!playing.loaded()) {
        state.SkipWithError("the recording did not load");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        playing.watch().arm();
        QElapsedTimer clock;
        clock.start();
        if (!playing.player().LoadSimulation(recording().fileName()).loaded() || !playing.watch().waitForPaint()) {
            state.SkipWithError("the recording did not load");
            return;
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
    }
    reportLatencies(state, std::move(times));
}
BENCHMARK(LoadToFirstFramePainted)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Memory while the player loads the recording, plays it through, and jumps back to the start:
// the heap it needs at its peak beyond what was in use before, and the resident peak of the
// process (the program itself and Qt included).
void PeakMemoryWhilePlaying(benchmark::State& state)
{
    recording();
    for (auto _ : state) {
        const std::size_t before = benchmarks::HeapInUse();
        benchmarks::ResetHeapPeak();
        benchmarks::ResetPeakResident();
        {
            PlayingRecording playing;
            if (!playing.loaded()) {
                state.SkipWithError("the recording did not load");
                return;
            }
            for (int frame = 2; frame <= FrameCount; ++frame) {
                if (!playing.click(NextButton, frame)) {
                    state.SkipWithError("the click did not show the next screen");
                    return;
                }
            }
            if (!playing.click(NextButton, 1)) {
                state.SkipWithError("the last screen did not lead back to the first");
                return;
            }
            state.counters["heap_in_use_MB"] =
                (static_cast<double>(benchmarks::HeapInUse()) - static_cast<double>(before)) / 1e6;
        }
        state.counters["heap_peak_MB"] = static_cast<double>(benchmarks::HeapPeak() - before) / 1e6;
        state.counters["resident_peak_MiB"] = benchmarks::PeakResidentMiB();
    }
}
BENCHMARK(PeakMemoryWhilePlaying)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    // The player is a widget: it needs a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
