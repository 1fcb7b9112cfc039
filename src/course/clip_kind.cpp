/*
 * Maps a CLIPTYPE to how the clip plays; any value not listed plays nothing.
 */
#include "clip_kind.h"

namespace corvala {

ClipKind ClipKindOf(int clipType)
{
    switch (clipType) {
    case 257: return ClipKind::FramedMovie;
    case 258:
    case 259:
    case 260:
    case 263: return ClipKind::MotionMovie;
    case 261:
    case 262: return ClipKind::Simulation;
    default: return ClipKind::Nothing;
    }
}

}  // namespace corvala
