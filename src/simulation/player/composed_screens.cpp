#include "composed_screens.h"

#include <algorithm>

namespace corvala {

namespace {

// The most screens kept ahead, and the most reads of the picture spent on one of them.
constexpr std::size_t MaxPrepared = 4;
constexpr int MaxReadsAhead = 3;

}  // namespace

ComposedScreens::ComposedScreens(const SimulationPicture& picture) : composer_(picture) {}

QImage ComposedScreens::screen(int frame)
{
    const auto found = std::find_if(prepared_.begin(), prepared_.end(), [frame](const auto& entry) { return entry.first == frame; });
    if (found != prepared_.end())
        return found->second;
    return composer_.compose(frame);
}

void ComposedScreens::prepare(std::vector<int> frames)
{
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    std::erase_if(prepared_, [&](const auto& entry) { return !std::binary_search(frames.begin(), frames.end(), entry.first); });
    // Frames from where the composer stands onwards first, in order, each going on from the one
    // before; then those behind it, which start again at frame 1.
    std::stable_partition(frames.begin(), frames.end(), [this](int frame) { return frame >= composer_.currentFrame(); });
    for (const int frame : frames) {
        if (prepared_.size() >= MaxPrepared)
            break;
        const bool alreadyPrepared =
            std::any_of(prepared_.begin(), prepared_.end(), [frame](const auto& entry) { return entry.first == frame; });
        const int reads = frame >= composer_.currentFrame() && composer_.currentFrame() > 0 ? frame - composer_.currentFrame() : frame;
        if (alreadyPrepared || reads > MaxReadsAhead)
            continue;
        QImage composed = composer_.compose(frame);
        if (!composed.isNull())
            prepared_.emplace_back(frame, std::move(composed));
    }
}

}  // namespace corvala
