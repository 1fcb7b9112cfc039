#include "screen_controls.h"

#include "aids/button_dressing.h"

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

ImageButton* MakeScreenButton(QWidget* parent, const QRect& geometry, const QString& caption, const QString& hint)
{
    auto* button = new ImageButton(parent, hint);
    button->setGeometry(geometry);
    button->setText(caption);
    button->hide();
    return button;
}

void SetButtonImage(ImageButton* button, const TSkin& skin, SkinButton which)
{
    DressButton(*button, skin, which);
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
