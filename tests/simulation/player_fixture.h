#pragma once

#include "fake_dialogs.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"
#include "simulation/simulation_writer.h"
#include "simulation_fixtures.h"
#include "temp_folder.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvala::testing {

// A zone of the kind over the rectangle (right and bottom outside), leading to the frame.
TZone ZoneOf(int kind, int target, QRect area = {});
// The zone demanding the modifier keys.
TZone Demanding(TZone zone, bool ctrl, bool shift, bool alt);
TZone TextZone(int kind, int target, QRect area, std::uint32_t textFlags, const std::string& answer = {});

// Collects what the player writes to the log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const;
    // The lines that hold every one of the parts.
    int count(const QStringList& parts) const;
};

// A simulation player on screen with its verdicts counted, fed simulation files the test builds.
class PlayerTest : public ::testing::Test {
protected:
    static constexpr QSize PictureSize{200, 120};

    PlayerTest();
    ~PlayerTest() override;

    // Writes a simulation of `frameCount` pictures whose frames hold the zones (frame 1 first)
    // and loads it.
    SimulationLoad load(const std::vector<std::vector<TZone>>& frames, int frameCount, std::uint16_t version = dqf::LatestVersion);
    SimulationLoad load(const SimulationModel& model, int frameCount);
    // The file the model makes, on disk.
    QString write(SimulationModel model, int frameCount, const std::string& name = "test.dqf");

    QWidget& picture() { return *player->GIFImage1; }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(QPoint at);
    void move(QPoint at);

    TempFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TTXDemoQEngine> player;
    int corrects = 0;
    std::vector<int> incorrects;  // the frame each incorrect verdict named
};

}  // namespace corvala::testing
