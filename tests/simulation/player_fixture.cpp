/*
 * Holds the helpers shared by the player tests. ZoneOf, Demanding and TextZone build zones;
 * LogCapture collects the simulation log through a Qt message handler; and PlayerTest owns a shown
 * player whose verdicts it counts. A test builds zones and calls load or write, which number them,
 * write a file into the temporary folder and load it. It then drives the picture widget with the
 * mouse helpers and checks the frame and the verdicts.
 */
#include "player_fixture.h"

#include <QMutex>

#include <fstream>

namespace corvala::testing {

namespace {

// Shared by every LogCapture and by the handler. The mutex guards them, since Qt may call the
// handler from any thread.
QMutex logMutex;
QStringList* logLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void CollectLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const QMutexLocker lock(&logMutex);
        if (logLines && context.category && QLatin1String(context.category) == QLatin1String("corvala.simulation"))
            logLines->append(message);
    }
    // Called after the lock is released, and for every message, so output still reaches the
    // handler that was installed before.
    if (previousHandler)
        previousHandler(type, context, message);
}

}  // namespace

TZone ZoneOf(int kind, int target, QRect area)
{
    TZone zone;
    zone.Kind = kind;
    zone.TargetFrame = target;
    zone.Points[0] = {area.left(), area.top()};
    // The second point is left plus width, one past QRect::right(). For example, Area(10,10,40,30)
    // gives (10,10) and (50,40), and a default QRect gives two points at (0,0).
    zone.Points[1] = {area.left() + area.width(), area.top() + area.height()};
    if (kind == zkTimer)
        zone.TimerDelay = dqf::DefaultTimerDelay;
    return zone;
}

TZone Demanding(TZone zone, bool ctrl, bool shift, bool alt)
{
    zone.RequireCtrl = ctrl;
    zone.RequireShift = shift;
    zone.RequireAlt = alt;
    // Sets both the Require fields and the matching flag bits, ORing into the flags already set so
    // a flag such as HasCursor stays.
    zone.ZoneFlags = static_cast<std::uint8_t>(zone.ZoneFlags | (ctrl ? ZoneFlag::RequireCtrl : 0) |
                                               (shift ? ZoneFlag::RequireShift : 0) | (alt ? ZoneFlag::RequireAlt : 0));
    return zone;
}

TZone TextZone(int kind, int target, QRect area, std::uint32_t textFlags, const std::string& answer)
{
    TZone zone = ZoneOf(kind, target, area);
    zone.TextFlags = textFlags | (answer.empty() ? 0u : static_cast<std::uint32_t>(tfAnswer));
    zone.AnswerText = answer;
    return zone;
}

LogCapture::LogCapture()
{
    const QMutexLocker lock(&logMutex);
    logLines = new QStringList;
    // The handler installed before is kept so the destructor can put it back.
    previousHandler = qInstallMessageHandler(CollectLog);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
    const QMutexLocker lock(&logMutex);
    delete logLines;
    logLines = nullptr;
}

const QStringList& LogCapture::lines() const
{
    return *logLines;
}

int LogCapture::count(const QStringList& parts) const
{
    int found = 0;
    for (const QString& line : *logLines)
        found += std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return line.contains(part); });
    return found;
}

// dialogs is declared before player, so it is built first and destroyed after the player.
PlayerTest::PlayerTest() : player(std::make_unique<TTXDemoQEngine>(dialogs))
{
    player->In_TestMode = true;
    player->OnCorrectEvent = [this](TTXDemoQEngine&) { ++corrects; };
    player->OnInCorrectEvent = [this](TTXDemoQEngine&, int frame) { incorrects.push_back(frame); };
    // Shown and activated so the mouse and key events the tests send reach a visible window.
    player->show();
    player->activateWindow();
}

PlayerTest::~PlayerTest() = default;

QString PlayerTest::write(SimulationModel model, int frameCount, const std::string& name)
{
    // Zones are numbered in reading order, as the reader numbers them.
    int number = 0;
    // Overwrites any Number the test set, so a zone's number in the log follows its place in the
    // file.
    for (TFrame& frame : model.Frames)
        for (TZone& zone : frame.Zones())
            zone.Number = ++number;
    const SimulationWriteResult written = WriteSimulation(model, TestPictures(frameCount, PictureSize));
    EXPECT_TRUE(written.ok()) << written.error;
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary).write(written.file.constData(), written.file.size());
    return QString::fromStdString(path.string());
}

SimulationLoad PlayerTest::load(const SimulationModel& model, int frameCount)
{
    return player->LoadSimulation(write(model, frameCount));
}

SimulationLoad PlayerTest::load(const std::vector<std::vector<TZone>>& frames, int frameCount, std::uint16_t version)
{
    SimulationModel model;
    model.Version = version;
    for (const auto& zones : frames) {
        TFrame& frame = model.Frames.emplace_back();
        for (const TZone& zone : zones)
            frame.AddZone() = zone;
    }
    // Frames with no zones are added empty up to frameCount, and any beyond it are dropped.
    model.Frames.resize(static_cast<std::size_t>(frameCount));
    return load(model, frameCount);
}

void PlayerTest::click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(&picture(), button, modifiers, at);
}

void PlayerTest::press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(&picture(), button, modifiers, at);
}

void PlayerTest::release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(&picture(), button, modifiers, at);
}

void PlayerTest::doubleClick(QPoint at)
{
    // As the desktop delivers it: press, release, the second press as a double-click, release.
    QTest::mouseClick(&picture(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(&picture(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, at);
}

void PlayerTest::move(QPoint at)
{
    QTest::mouseMove(&picture(), at);
}

}  // namespace corvala::testing
