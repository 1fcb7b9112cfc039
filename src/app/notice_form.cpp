#include "notice_form.h"

#include "platform/accessible_role.h"
#include "screen_controls.h"

#include <QLabel>

namespace corvala {

TNoticeForm::TNoticeForm(QWidget* parent)
    : SkinnedWindow({326, 166}, parent), btnNo(addButton({151, 106, 154, 40}, tr("Close"))), Label1(new QLabel(this))
{
    SetAccessibleRole(*this, QAccessible::AlertMessage);
    setWindowTitle(tr("Notice"));
    Label1->setGeometry(16, 8, 295, 93);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(29);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    connect(btnNo, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TNoticeForm::ApplySkin(const TSkin& skin)
{
    // The white message stays readable on a skin that gives the window no picture: the window
    // is then a deep shade of the skin's dark colour.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(skin.colors.DarkColor).darker(200));
    setPalette(colors);
    setSkinPicture(skin.picture(SkinPicture::Notice));
    SetButtonImage(btnNo, skin, SkinButton::NoticeClose);
}

void TNoticeForm::ShowNotice(const QString& text)
{
    Label1->setText(text);
    exec();
}

}  // namespace corvala
