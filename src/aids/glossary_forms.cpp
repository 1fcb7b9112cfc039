/*
 * Implements the glossary's two windows: a list of terms beside the main window and a panel
 * showing one term with its definition. A left click on a term calls OnTerm with its text, leaving
 * the caller to look the definition up and hand it to showTerm, which strips brace markup before
 * display. The panel closes by its button or Escape, hiding itself before OnClose runs. Both
 * windows start in a fixed default colour and take the skin's light colour once ApplySkin runs.
 */
#include "glossary_forms.h"

#include <QKeyEvent>

#include "button_dressing.h"
#include "skins/image_button.h"
#include "skins/skin.h"
#include "special_list_box.h"
#include "window_look.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace corvala {

namespace {

constexpr QPoint ListOffset{460, 30};
constexpr QPoint TermOffset{10, 11};
constexpr QSize TermClientSize{619, 325};
const QColor DefaultColor(165, 148, 173);

QLabel* MakeText(QWidget& parent, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(&parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    // Plain text keeps a term or definition with markup-like characters from being read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(TimesNewRoman(27, false));
    SetPaletteColor(*label, QPalette::WindowText, Qt::black);
    return label;
}

}  // namespace

QString WithoutBraceMarkup(QString definition)
{
    // Each search restarts at the position just emptied, since the removal shifted the rest there:
    // "ab{cd}ef{gh" loses "{cd}" to become "abef{gh", then the unclosed "{gh" to become "abef".
    for (qsizetype open = definition.indexOf(u'{'); open >= 0; open = definition.indexOf(u'{', open)) {
        const qsizetype close = definition.indexOf(u'}', open);
        definition.remove(open, close < 0 ? definition.size() - open : close - open + 1);
    }
    return definition;
}

TGlossaryForm::TGlossaryForm(QWidget* parent) : TCourseListWindow(parent)
{
    SetPaletteColor(*Panel1, QPalette::Window, DefaultColor);
    SetPaletteColor(*ListBox1, QPalette::Base, DefaultColor);
    // Clicks land on the list's viewport rather than the list itself, so the filter watches the
    // viewport.
    ListBox1->viewport()->installEventFilter(this);
}

void TGlossaryForm::clear()
{
    ListBox1->clear();
}

void TGlossaryForm::addTerm(const QString& term)
{
    ListBox1->addItem(term, TSpecialListBox::SectionHeading);
}

void TGlossaryForm::placeBeside(const QPoint& mainWindowTopLeft)
{
    move(mainWindowTopLeft + ListOffset);
}

bool TGlossaryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const int line = ListBox1->itemIndexAt(release->position().toPoint());
        // Below the last term nothing is chosen.
        if (release->button() == Qt::LeftButton && line >= 0) {
            // The row is selected before OnTerm runs, so the list marks the chosen term.
            ListBox1->setCurrentRow(line);
            if (OnTerm)
                OnTerm(ListBox1->item(line)->text());
            // A handled click is consumed; right clicks and clicks off the terms go on to the
            // list's own handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TGlossaryScreen::TGlossaryScreen(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Term(MakeText(*this, {2, 4, 613, 73}, Qt::AlignHCenter | Qt::AlignTop)),
      Definition(MakeText(*this, {6, 46, 611, 229}, Qt::AlignLeft | Qt::AlignTop)),
      btnClose(new ImageButton(this, tr("Close")))
{
    setFixedSize(TermClientSize);
    setAutoFillBackground(true);
    SetPaletteColor(*this, QPalette::Window, DefaultColor);
    btnClose->setText(tr("Close"));
    btnClose->setGeometry(243, 284, 152, 39);
    connect(btnClose, &QAbstractButton::clicked, this, &TGlossaryScreen::btnCloseClick);
}

void TGlossaryScreen::ApplySkin(const TSkin& skin)
{
    SetPaletteColor(*this, QPalette::Window, ToQColor(skin.colors.LightColor));
    // The close button gets the skin's image for the glossary close slot, or keeps its plain face
    // when the skin has none.
    DressButton(*btnClose, skin, SkinButton::GlossaryClose);
}

void TGlossaryScreen::showTerm(const QString& term, const QString& definition)
{
    Term->setText(term);
    Definition->setText(WithoutBraceMarkup(definition));
}

void TGlossaryScreen::placeBeside(const QPoint& mainWindowTopLeft)
{
    // The panel sits 10 right and 11 down from the main window's corner, over the main window
    // rather than beside it.
    move(mainWindowTopLeft + TermOffset);
}

void TGlossaryScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        btnCloseClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGlossaryScreen::btnCloseClick()
{
    // Hides before OnClose, so the callback finds the panel already closed.
    hide();
    if (OnClose)
        OnClose();
}

}  // namespace corvala
