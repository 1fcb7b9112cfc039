#include "bookmark_question.h"

#include "aids/window_look.h"
#include "bookmark_question_look.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace corvala {

namespace {

constexpr QSize WindowSize(326, 165);
// The result of the window when No is pressed; Accepted is Yes, Rejected a window closed
// without an answer.
constexpr int DiscardCode = QDialog::Accepted + 1;

// The area of the screen a widget covers: a window with its frame, a control by its own bounds.
QRect ScreenArea(const QWidget* widget)
{
    if (!widget) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    }
    if (widget->isWindow())
        return widget->frameGeometry();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

TBookmarkTest::TBookmarkTest(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      GIFImage1(new PictureBox(this)), lblQuestion(new QLabel(tr("Do you want to bookmark this test?"), this)),
      btnYes(new ImageButton(this)), btnNo(new ImageButton(this))
{
    setModal(true);
    setFixedSize(WindowSize);
    setAutoFillBackground(true);
    GIFImage1->setGeometry(QRect(QPoint(0, 0), WindowSize));
    lblQuestion->setGeometry(12, 16, WindowSize.width() - 24, 80);
    lblQuestion->setAlignment(Qt::AlignCenter);
    lblQuestion->setWordWrap(true);
    lblQuestion->setFont(TimesNewRoman(18, true));
    lblQuestion->hide();
    btnYes->setGeometry(55, 109, 87, 37);
    btnYes->setText(tr("Yes"));
    btnNo->setGeometry(180, 109, 87, 37);
    btnNo->setText(tr("No"));
    connect(btnYes, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QAbstractButton::clicked, this, [this] { done(DiscardCode); });
}

QPoint TBookmarkTest::PlacementOver(const QRect& area, QSize own)
{
    return {area.left() + (area.width() - own.width()) / 2, area.top() + (area.height() - own.height()) / 2};
}

TBookmarkTest::Answer TBookmarkTest::Ask(QWidget* over)
{
    move(PlacementOver(ScreenArea(over), size()));
    switch (exec()) {
    case QDialog::Accepted:
        return Answer::Keep;
    case DiscardCode:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

void TBookmarkTest::showEvent(QShowEvent* event)
{
    setResult(QDialog::Rejected);
    ApplyLook(ReadBookmarkQuestionLook(skinDir_));
    QDialog::showEvent(event);
    btnYes->setFocus();
}

void TBookmarkTest::ApplyLook(const BookmarkQuestionLook& look)
{
    SetPaletteColor(*this, QPalette::Window, look.color);
    // Without its picture the window would be an empty box: the question is then written on
    // it, and the buttons show their captions, since their glyphs are made for the picture.
    const bool hasPicture = !look.picture.isEmpty() && GIFImage1->loadFile(look.picture);
    if (!hasPicture)
        GIFImage1->clear();
    GIFImage1->setVisible(hasPicture);
    lblQuestion->setVisible(!hasPicture);
    SetPaletteColor(*lblQuestion, QPalette::WindowText, Qt::black);
    for (ImageButton* button : {btnYes, btnNo}) {
        QPalette colors = button->palette();
        colors.setColor(QPalette::Button, look.color.lighter(125));
        colors.setColor(QPalette::Mid, look.color);
        colors.setColor(QPalette::Dark, look.color.darker(160));
        colors.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(colors);
    }
    btnYes->setImageFile(hasPicture ? look.yesGlyph : QString());
    btnNo->setImageFile(hasPicture ? look.noGlyph : QString());
}

}  // namespace corvala
