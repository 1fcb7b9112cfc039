/*
 * Implements the simulation's entry fields: a shared template routes Qt key, focus, mouse and
 * text-change events to a field's optional reactions, and three concrete fields build on it. A
 * key-down reaction, or the Tab reaction, can take a key before the edit control sees it. Each
 * reaction is called through a copy, so one that replaces the field's reactions does not destroy
 * itself mid-call. TEditWW keeps plain text, a remembered alignment and no Enter. SingleLineField
 * masks every character through one shared style. TTXIPMask adds Tab between octets and clamps
 * octets on leaving.
 */
#include "entry_field_widgets.h"

#include "answer_rules.h"

#include <QKeyEvent>
#include <QApplication>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace corvala {

namespace {

// Shows "*" for every character of a password field, whatever the desktop style draws.
class StarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // A mask delay of 0 hides each typed character at once instead of showing it briefly.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Made on first call and parented to qApp, so it is deleted with the application; the application
// object must exist by then.
QStyle& PasswordStyle()
{
    // Lives as long as the application's widgets; styles are not owned by the widgets using them.
    static StarPasswordStyle* style = [] {
        auto* made = new StarPasswordStyle;
        made->setParent(qApp);
        return made;
    }();
    return *style;
}

// A reaction may show another frame, which takes the field's reactions away while one of them
// runs: each is called through a copy.
template <class Reaction, class... Args>
auto React(const Reaction& reaction, Args&&... args)
{
    // The stored std::function may be reassigned while it runs; the local copy keeps the running
    // one alive.
    const Reaction copy = reaction;
    return copy(std::forward<Args>(args)...);
}

}  // namespace

template <class Edit>
bool ReactingField<Edit>::event(QEvent* event)
{
    // Accepting ShortcutOverride makes the key arrive as a KeyPress in the field instead of firing
    // a window shortcut; a lone modifier key is left alone.
    if (event->type() == QEvent::ShortcutOverride && reactions.takesEveryKey &&
        !IsModifierKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    // Shift+Tab confirms a field as Tab does.
    if (event->type() == QEvent::KeyPress && IsTab(static_cast<QKeyEvent*>(event)->key()) && reactions.tab &&
        React(reactions.tab))
        return true;
    return Edit::event(event);
}

template <class Edit>
void ReactingField<Edit>::keyPressEvent(QKeyEvent* event)
{
    // A swallowed key reaches neither the keyPress reaction nor the edit control, so the text does
    // not change.
    if (swallowedByKeyDown(*event)) {
        event->accept();
        return;
    }
    // Runs before the base class inserts the character, so the reaction still sees the old text.
    if (reactions.keyPress)
        React(reactions.keyPress, *event);
    Edit::keyPressEvent(event);
}

template <class Edit>
bool ReactingField<Edit>::swallowedByKeyDown(const QKeyEvent& event)
{
    return reactions.keyDown && React(reactions.keyDown, event);
}

template <class Edit>
void ReactingField<Edit>::focusInEvent(QFocusEvent* event)
{
    // The base runs first, so the field already has the focus when the reaction runs.
    Edit::focusInEvent(event);
    if (reactions.entered)
        React(reactions.entered);
}

template <class Edit>
void ReactingField<Edit>::mouseReleaseEvent(QMouseEvent* event)
{
    Edit::mouseReleaseEvent(event);
    if (reactions.clicked)
        React(reactions.clicked);
}

template <class Edit>
void ReactingField<Edit>::reactToChange()
{
    if (reactions.changed)
        React(reactions.changed);
}

// The member definitions live only in this file, so only these two edit types can be used with the
// template.
template class ReactingField<QTextEdit>;
template class ReactingField<QLineEdit>;

TEditWW::TEditWW(QWidget* parent) : ReactingField<QTextEdit>(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    // textChanged also fires for programmatic changes; setText blocks signals to keep those from
    // the reaction.
    QObject::connect(this, &QTextEdit::textChanged, this, [this] { reactToChange(); });
}

void TEditWW::setText(const QString& text)
{
    {
        // Text put in by the player is no change made by the student.
        const QSignalBlocker quiet(this);
        setPlainText(text);
    }
    // setPlainText replaces every block and drops block formats, so the alignment is applied again
    // afterwards.
    alignAll(alignment_);
    // Cleared so that isModified reports only the student's edits.
    document()->setModified(false);
    moveCursor(QTextCursor::End);
}

bool TEditWW::isModified() const
{
    return document()->isModified();
}

void TEditWW::alignAll(Qt::Alignment alignment)
{
    alignment_ = alignment;
    // The default option covers text added later; the loop realigns the blocks already present.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = cursor.blockFormat();
        format.setAlignment(alignment);
        cursor.setBlockFormat(format);
    }
}

void TEditWW::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TEditWW::setBorder(bool border)
{
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

void TEditWW::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event->key())) {
        // Enter is no text here: the field's reaction judges it, or it keeps its meaning for the window.
        if (swallowedByKeyDown(*event))
            event->accept();
        else
            event->ignore();
        return;
    }
    ReactingField<QTextEdit>::keyPressEvent(event);
}

SingleLineField::SingleLineField(QWidget* parent) : ReactingField<QLineEdit>(parent)
{
    setStyle(&PasswordStyle());
    setEchoMode(QLineEdit::Password);
    // textEdited fires only for the user's edits, not for setText, so text put in by the player
    // raises no change.
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { reactToChange(); });
}

TTXIPMask::TTXIPMask(QWidget* parent) : ReactingField<QLineEdit>(parent)
{
    setInputMask(QStringLiteral("000.000.000.000; "));
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { reactToChange(); });
}

QString TTXIPMask::addressText() const
{
    return displayText();
}

bool TTXIPMask::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Tab is intercepted. A negative offset, or any other key, goes to the usual
        // handling.
        const int next = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier ? NextOctetOffset(cursorPosition()) : -1;
        if (next >= 0) {
            deselect();
            setCursorPosition(next);
            return true;
        }
    }
    return ReactingField<QLineEdit>::event(event);
}

void TTXIPMask::focusInEvent(QFocusEvent* event)
{
    // QLineEdit selects all text when the focus arrives by Tab; the caret is saved so it can be
    // restored.
    const int caret = cursorPosition();
    ReactingField<QLineEdit>::focusInEvent(event);
    // Entering the field does not select its text.
    deselect();
    setCursorPosition(caret);
}

void TTXIPMask::focusOutEvent(QFocusEvent* event)
{
    const QString shown = displayText();
    const QString clamped = ClampAddressOctets(shown);
    // The text is set only when an octet was clamped. This setText emits no textEdited, so no
    // change reaction runs.
    if (clamped != shown)
        setText(clamped);
    ReactingField<QLineEdit>::focusOutEvent(event);
}

void FocusNextControl(QWidget& from)
{
    // The loop stops once it wraps back to the starting widget; if no control qualifies, the focus
    // stays where it was.
    for (QWidget* next = from.nextInFocusChain(); next && next != &from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace corvala
