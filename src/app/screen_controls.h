#pragma once

#include "skins/image_button.h"
#include "skins/skin.h"

#include <QLineEdit>

namespace corvala {

// An edit field of the sign-in and registration screens: 12-point Arial, black on the skin's
// light colour; hidden until its screen shows it. Enter calls onEnter and goes no further.
QLineEdit* MakeScreenEdit(QWidget* parent, const QRect& geometry, bool password);
void ApplyEditColors(QLineEdit* edit, const SkinColors& colors);

// An image button of a screen, hidden until the screen shows it.
ImageButton* MakeScreenButton(QWidget* parent, const QRect& geometry, const QString& caption);
void SetButtonImage(ImageButton* button, const std::optional<QPixmap>& image);

}  // namespace corvala
