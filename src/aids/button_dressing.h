#pragma once

#include "skins/image_button.h"
#include "skins/skin.h"

namespace corvala {

// Dresses an image button of a floating window from the skin: the image the skin gave, or, where
// the skin left one of the player's own keys out, the plain face: the caption in black on the
// skin's light colour, framed in its dark colour. A button the loader did not reach keeps its
// look. The image is read when the button is first drawn.
void DressButton(ImageButton& button, const TSkin& skin, SkinButton which);

}  // namespace corvala
