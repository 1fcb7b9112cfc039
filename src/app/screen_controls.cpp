#include "screen_controls.h"

namespace corvala {

QLineEdit* MakeScreenEdit(QWidget* parent, const QRect& geometry, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    edit->setFont(font);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    edit->hide();
    return edit;
}

void ApplyEditColors(QLineEdit* edit, const SkinColors& colors)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(colors.LightColor));
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
}

ImageButton* MakeScreenButton(QWidget* parent, const QRect& geometry, const QString& caption)
{
    auto* button = new ImageButton(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    button->hide();
    return button;
}

void SetButtonImage(ImageButton* button, const TSkin& skin, SkinButton which)
{
    const std::optional<ButtonImageFile>& image = skin.button(which);
    if (!image)
        return;
    QPalette colors = button->palette();
    colors.setColor(QPalette::Button, ToQColor(skin.colors.LightColor));
    colors.setColor(QPalette::Mid, ToQColor(skin.colors.MediumColor));
    colors.setColor(QPalette::Dark, ToQColor(skin.colors.DarkColor));
    colors.setColor(QPalette::ButtonText, Qt::black);
    colors.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(skin.colors.DarkColor));
    button->setPalette(colors);
    button->setImageFile(image->file);
}

void SetSkinPicture(PictureBox& box, const std::optional<PictureFile>& picture)
{
    if (!picture)
        return;
    if (picture->file.isEmpty())
        box.clear();
    else
        box.loadFile(picture->file);
}

}  // namespace corvala
