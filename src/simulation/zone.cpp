/*
 * Adds zones to a frame and looks them up by their 1-based ordinal, in file order.
 */
#include "zone.h"

namespace corvala {

TZone& TFrame::AddZone()
{
    return zones_.emplace_back();
}

const TZone* TFrame::GetZone(std::int32_t ordinal) const
{
    if (ordinal < 1 || ordinal > Count())
        return nullptr;
    return &zones_[static_cast<std::size_t>(ordinal - 1)];
}

void TFrame::Clear()
{
    zones_.clear();
}

}  // namespace corvala
