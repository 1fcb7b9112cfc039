/*
 * Gives an image button the skin's image for its slot and a palette built from the skin's light,
 * medium and dark colours, with black captions and dark ones when disabled; with no image for that
 * slot the button is left untouched.
 */
#include "button_dressing.h"

namespace corvala {

void DressButton(ImageButton& button, const TSkin& skin, SkinButton which)
{
    const std::optional<ButtonImageFile>& image = skin.button(which);
    if (!image)
        return;
    QPalette colors = button.palette();
    colors.setColor(QPalette::Button, ToQColor(skin.colors.LightColor));
    colors.setColor(QPalette::Mid, ToQColor(skin.colors.MediumColor));
    colors.setColor(QPalette::Dark, ToQColor(skin.colors.DarkColor));
    colors.setColor(QPalette::ButtonText, Qt::black);
    colors.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(skin.colors.DarkColor));
    button.setPalette(colors);
    button.setImageFile(image->file);
}

}  // namespace corvala
