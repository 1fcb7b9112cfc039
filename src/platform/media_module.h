#pragma once

#include "media_player.h"
#include "sound_player.h"

#include <memory>

namespace corvala {

class VideoPanel;

// The media player for the display window, from the movie module, which is loaded the first
// time a movie is to be shown rather than at start-up. When the module cannot be loaded, the
// player reports every movie it is given as one it cannot play, naming why.
std::unique_ptr<MediaPlayer> MakeMediaPlayer(VideoPanel& display);

// The sound player, from the sound module, loaded the first time a sound is to be played. When
// the module cannot be loaded, the player refuses every sound it is given, naming why.
std::unique_ptr<SoundPlayer> MakeSoundPlayer();

}  // namespace corvala
