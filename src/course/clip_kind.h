#pragma once

namespace corvala {

// How a clip of the course index plays, by its CLIPTYPE: a movie in the small frame, a movie
// in the large motion area, a simulation, or nothing at all.
enum class ClipKind { FramedMovie, MotionMovie, Simulation, Nothing };

ClipKind ClipKindOf(int clipType);

}  // namespace corvala
