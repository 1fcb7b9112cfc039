/*
 * Keeps the WAV bytes of each sound slot of a model and plays them on request. load walks every
 * zone, keeps the bytes of each sound zone whose slot is in range and whose WAV ReadWav accepts,
 * and reports the others through the callback it is given. play reuses that callback, makes the
 * player on first use and empties a slot whose sound the player refuses, so later calls for that
 * slot return at once. clear stops the player before the slots are emptied.
 */
#include "simulation_sounds.h"

#include "platform/media_module.h"
#include "platform/sound_player.h"
#include "platform/wav_file.h"

namespace corvala {

SimulationSounds::SimulationSounds() = default;
SimulationSounds::~SimulationSounds() = default;

void SimulationSounds::load(const SimulationModel& model, const std::function<void(const QString&)>& report)
{
    report_ = report;
    // Every slot starts empty; a slot that no sound zone names, or whose WAV fails to read, stays
    // empty and play ignores it.
    sounds_.assign(model.Sounds.size(), std::nullopt);
    ForEachZone(model, [&](int frame, int ordinal, const TZone& zone) {
        if (zone.Kind != zkSound || zone.SoundSlot < 0 || static_cast<std::size_t>(zone.SoundSlot) >= sounds_.size())
            return;
        const QByteArray& wav = model.Sounds[static_cast<std::size_t>(zone.SoundSlot)];
        const WavReadResult read = ReadWav(wav);
        if (!read.sound) {
            report(QStringLiteral("%1: the sound cannot be played: %2")
                       .arg(QString::fromStdString(dqf::FrameZone(frame, ordinal)), QString::fromStdString(read.error)));
            return;
        }
        sounds_[static_cast<std::size_t>(zone.SoundSlot)] = wav;
    });
}

void SimulationSounds::clear()
{
    if (player_)
        player_->Stop();
    sounds_.clear();
}

void SimulationSounds::play(int slot)
{
    // A negative slot, one past the end, or one emptied after a failure is ignored without a
    // report.
    if (slot < 0 || static_cast<std::size_t>(slot) >= sounds_.size() || !sounds_[static_cast<std::size_t>(slot)])
        return;
    if (!player_)
        player_ = MakeSoundPlayer();
    QString problem;
    if (!player_->Play(*sounds_[static_cast<std::size_t>(slot)], problem)) {
        if (report_)
            report_(QStringLiteral("sound %1 cannot be played: %2").arg(slot).arg(problem));
        // Reported once: the sound stays silent from now on.
        sounds_[static_cast<std::size_t>(slot)].reset();
    }
}

}  // namespace corvala
