#pragma once

#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "skins/skin.h"

#include <QLineEdit>

namespace corvala {

// An edit field of the sign-in and registration screens: 12-point Arial, black on the skin's
// light colour; hidden until its screen shows it. Enter calls onEnter and goes no further.
QLineEdit* MakeScreenEdit(QWidget* parent, const QRect& geometry, bool password);
void ApplyEditColors(QLineEdit* edit, const SkinColors& colors);

// An image button of a screen, hidden until the screen shows it; the hint says what a button
// without a caption does.
ImageButton* MakeScreenButton(QWidget* parent, const QRect& geometry, const QString& caption,
                              const QString& hint = {});
// Dresses the button from the skin: the image the skin gave, or, where the skin left one of the
// player's own keys out, the plain face: the caption in black on the skin's light colour,
// framed in its dark colour. A button the loader did not reach keeps its look. The image is
// read when the button is first drawn.
void SetButtonImage(ImageButton* button, const TSkin& skin, SkinButton which);

// Dresses the picture from the skin: a picture the skin found replaces the current one; a file
// that is no picture, or the skin's "no picture", empties it; no file leaves the current one.
void SetSkinPicture(PictureBox& box, const std::optional<PictureFile>& picture);

}  // namespace corvala
