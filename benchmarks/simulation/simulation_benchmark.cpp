// Reading a simulation of 100 screens of 640 x 480 with 20 zones each, and composing its frames.
#include "heap_meter.h"

#include "simulation/simulation.h"
#include "simulation/simulation_writer.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace corvala {
namespace {

// With 20 zones per frame, these give 2000 zones numbered 1 to 2000.
constexpr int FrameCount = 100;
constexpr int ZonesPerFrame = 20;

// A screen of a small order-entry program, with row `frame` selected.
QImage screen(int frame)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter painter(&image);
    painter.fillRect(0, 0, 640, 22, QColor(10, 36, 106));
    painter.setPen(Qt::white);
    painter.drawText(8, 16, QString("Orders - step %1").arg(frame + 1));
    painter.setPen(Qt::black);
    int x = 8;
    for (const char* menu : {"File", "Edit", "View", "Orders", "Help"}) {
        painter.drawText(x, 38, menu);
        x += 60;
    }
    painter.fillRect(8, 50, 624, 400, Qt::white);
    for (int row = 0; row < 24; ++row) {
        const int y = 52 + row * 16;
        // The selected row cycles through the 24 rows as frame counts up: frame 30 selects row 6.
        if (row == frame % 24)
            painter.fillRect(8, y, 624, 16, QColor(10, 36, 106));
        painter.setPen(row == frame % 24 ? Qt::white : Qt::black);
        painter.drawText(14, y + 12, QString("Order %1    Customer %2    %3.00").arg(1000 + row).arg(row * 7).arg(row * 13));
    }
    painter.setPen(Qt::black);
    painter.drawText(8, 470, QString("Ready - record %1").arg(frame + 1));
    return image;
}

TZone zoneFor(int frame, int ordinal, std::int32_t number)
{
    TZone zone;
    zone.Number = number;
    // Each frame leads to the next one: frames 1 to 99 target 2 to 100, and frame 100 wraps to 1.
    zone.TargetFrame = frame % FrameCount + 1;
    // Zones step diagonally by ordinal. For example, ordinal 1 spans (38, 68) to (158, 84).
    zone.Points[0] = {8 + ordinal * 30, 52 + ordinal * 16};
    zone.Points[1] = {zone.Points[0].X + 120, zone.Points[0].Y + 16};
    // Each kind takes four of the 20 ordinals: 5, 10, 15 and 20 take text; 1, 6, 11 and 16 a
    // double click; 2, 7, 12 and 17 a click with a cursor; 3, 9, 13 and 19 a drag; 4, 8, 14 and 18
    // a drop.
    switch (ordinal % 5) {
    case 0:
        zone.Kind = zkTextEnter;
        zone.TextFlags = tfBorder | tfFontName | tfFontSize | tfAnswer | tfAlternatives;
        zone.FontName = "Arial";
        zone.FontSize = 9;
        zone.AnswerText = "Order " + std::to_string(1000 + ordinal);
        zone.Alternatives = {"order", "ORDER"};
        break;
    case 1:
        zone.Kind = zkDoubleClick;
        break;
    case 2:
        zone.Kind = zkClick;
        zone.ZoneFlags = ZoneFlag::HasCursor;
        zone.CursorKind = 21;
        break;
    default:
        zone.Kind = ordinal % 2 ? zkDragLeft : zkDrop;
        zone.Shape = 1;
        break;
    }
    return zone;
}

QByteArray buildFile()
{
    SimulationModel model;
    std::vector<QImage> pictures;
    // The count runs on across frames, so zone numbers are unique in the file.
    std::int32_t number = 0;
    for (int frame = 1; frame <= FrameCount; ++frame) {
        // The pictures are 0-based, and screen(0) shows step 1, which belongs to model frame 1.
        pictures.push_back(screen(frame - 1));
        TFrame& zones = model.Frames.emplace_back();
        for (int ordinal = 1; ordinal <= ZonesPerFrame; ++ordinal)
            zones.AddZone() = zoneFor(frame, ordinal, ++number);
    }
    const SimulationWriteResult written = WriteSimulation(model, pictures);
    if (!written.ok())
        throw std::runtime_error(written.error);
    return written.file;
}

const QByteArray& simulationFile()
{
    // The file is built once, on first use, before either benchmark's timed loop, and both
    // benchmarks share it.
    static const QByteArray file = buildFile();
    return file;
}

void BM_ReadSimulation(benchmark::State& state)
{
    const QByteArray& file = simulationFile();
    for (auto _ : state) {
        SimulationReadResult result = ReadSimulation(file);
        if (!result.ok())
            state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    // One more read, measured for the heap it needs at its peak (the file's bytes not counted).
    const std::size_t before = benchmarks::HeapInUse();
    // The in-use total is taken before the reset, so the file's bytes, already allocated, are
    // subtracted from both figures.
    benchmarks::ResetHeapPeak();
    {
        const SimulationReadResult result = ReadSimulation(file);
        // Taken while the result is still alive, this is the heap the read simulation keeps;
        // peak_MB after the scope also includes what the read needed only while it ran.
        state.counters["simulation_MB"] = static_cast<double>(benchmarks::HeapInUse() - before) / 1e6;
    }
    state.counters["peak_MB"] = static_cast<double>(benchmarks::HeapPeak() - before) / 1e6;
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ReadSimulation)->Unit(benchmark::kMillisecond);

// Composing the screens in order, as the player does when it moves on from frame to frame.
void BM_ComposeFrames(benchmark::State& state)
{
    const SimulationReadResult read = ReadSimulation(simulationFile());
    for (auto _ : state) {
        // A new composer each iteration, so no composer state carries from one iteration to the
        // next.
        FrameComposer composer(read.simulation->picture);
        for (int frame = 1; frame <= FrameCount; ++frame)
            benchmark::DoNotOptimize(composer.compose(frame));
    }
    // The count is 100 frames per iteration, made into a rate over the run's time, and inverted
    // gives the time per frame.
    state.counters["per_frame"] =
        benchmark::Counter(FrameCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The peak for one full pass, composer and composed frames included, measured outside the
    // timed loop.
    const std::size_t before = benchmarks::HeapInUse();
    benchmarks::ResetHeapPeak();
    {
        FrameComposer composer(read.simulation->picture);
        for (int frame = 1; frame <= FrameCount; ++frame)
            benchmark::DoNotOptimize(composer.compose(frame));
    }
    state.counters["peak_MB"] = static_cast<double>(benchmarks::HeapPeak() - before) / 1e6;
}
BENCHMARK(BM_ComposeFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    // The screens are drawn with fonts, which need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication takes argc by reference and removes the Qt options it recognizes, so the
    // benchmark library parses what is left.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
