#include "screen_controls.h"

#include "aids/button_dressing.h"

#include <memory>

namespace corvala {

QLineEdit* MakeScreenEdit(QWidget* parent, const QRect& geometry, bool password)
{
    // The field takes its font before it joins the screen: made inside the form, it would first
    // lay out its text in the form's font, one the fields never show, and load that font for it.
    auto field = std::make_unique<QLineEdit>();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    field->setFont(font);
    field->setParent(parent);
    QLineEdit* edit = field.release();  // the screen owns it now
    edit->setGeometry(geometry);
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
