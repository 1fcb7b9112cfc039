#pragma once

#include <QByteArray>
#include <QString>

namespace corvala {

// Plays WAV sounds held in memory, one at a time, on the default sound output. Called from the
// thread of the application object; nothing it does waits for the sound.
//
// Play starts the sound from its beginning and returns at once while it plays on; a sound
// still playing is cut off and replaced. A sound that cannot be played (a file that is no WAV
// sound the player takes, no sound output on the machine, an output that refuses the sound's
// format) gives false and the reason in `problem`; nothing plays then, not even the sound
// that played before. Stop silences whatever plays. Destroying the player stops its sound. A
// sound played to its end leaves no stream open on the sound output.
//
// The player lives in the sound module, loaded when the first sound is played
// (MakeSoundPlayer): the multimedia libraries are not loaded at start-up.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual bool Play(const QByteArray& wav, QString& problem) = 0;
    virtual void Stop() = 0;
    // Whether a sound is playing: started and not yet played to its end nor stopped.
    virtual bool playing() const = 0;
};

}  // namespace corvala
