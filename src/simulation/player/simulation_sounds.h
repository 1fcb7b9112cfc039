#pragma once

#include "simulation/simulation.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvala {

class SoundPlayer;

// The sounds of a simulation's frames, played from memory when their frame is shown. A sound
// that cannot be played is reported once and stays silent.
class SimulationSounds {
public:
    SimulationSounds();
    ~SimulationSounds();
    SimulationSounds(const SimulationSounds&) = delete;
    SimulationSounds& operator=(const SimulationSounds&) = delete;

    // Takes the sounds of the model; each one that is no sound we play is reported, naming its
    // zone.
    void load(const SimulationModel& model, const std::function<void(const QString&)>& report);
    // Silences and forgets the sounds.
    void clear();
    // Plays the sound of the slot from its start, cutting off one that still plays.
    void play(int slot);

private:
    // By sound slot; empty where the sound cannot be played.
    std::vector<std::optional<QByteArray>> sounds_;
    std::function<void(const QString&)> report_;
    // Made with the first sound: it loads the media module.
    std::unique_ptr<SoundPlayer> player_;
};

}  // namespace corvala
