#pragma once

#include "platform/video_panel.h"

#include <QString>

#include <functional>
#include <memory>

namespace corvala {

// How a candidate ends the run: 0 when the movie played to its end, 1 when it could not be
// played, and why.
using Finish = std::function<void(int status, const QString& reason)>;

// One of the movie players that were candidates for the movie pages, playing into the display
// window of the movie pages.
class Candidate {
public:
    virtual ~Candidate() = default;
    // Plays the file from its start, also when it has been played before.
    virtual void play(const QString& file) = 0;
};

using MakeCandidate = std::function<std::unique_ptr<Candidate>(VideoPanel& panel, Finish finish)>;

// Plays the movie named on the command line (FILE [SHOWINGS]: that many times in a row, once by
// default) in a window the way the movie pages show it (the motion area of a 640 × 480 window)
// and ends when the movie has. Prints "first-picture-ms N", the time from the start of playing to
// the first picture painted; exits with 0 when every showing played to its end, 1 when one could
// not be played, 2 on bad use.
int RunClipPlayer(int argc, char** argv, const MakeCandidate& make);

}  // namespace corvala
