#pragma once

#include <QLineEdit>
#include <QTextEdit>

#include <functional>

class QKeyEvent;

namespace corvala {

// What a field of the simulation reports to the player. A reaction left empty is not attached:
// the field behaves as an ordinary edit control there.
struct FieldReactions {
    // A key pressed in the field; true when the reaction swallowed it.
    std::function<bool(const QKeyEvent&)> keyDown;
    // A key about to change the field's text (after keyDown let it through).
    std::function<void(const QKeyEvent&)> keyPress;
    // Tab pressed while the field has the focus; true when the reaction handled it.
    std::function<bool()> tab;
    std::function<void()> entered;
    std::function<void()> changed;
    std::function<void()> clicked;
    // Every key typed in the field is its answer: none is left to the window's shortcuts.
    bool takesEveryKey = false;
};

// What every entry field carries: its reactions, and the index of the answer expected of it.
struct EntryFieldState {
    FieldReactions reactions;
    int answerRecord = -1;

    virtual ~EntryFieldState() = default;
    // The text as the answer check reads it.
    virtual QString answerText() const = 0;
    virtual void clearText() = 0;
};

// Routes the events of an edit control to its reactions; the same for every kind of field.
template <class Edit>
class ReactingField : public Edit, public EntryFieldState {
public:
    using Edit::Edit;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // True when the key-down reaction swallowed the key.
    bool swallowedByKeyDown(const QKeyEvent& event);
    void reactToChange();
};

// A multi-line-capable entry field: no word wrap unless asked, and Enter and Tab keep their
// dialog meaning instead of becoming text.
class TEditWW final : public ReactingField<QTextEdit> {
public:
    explicit TEditWW(QWidget* parent);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    QString answerText() const override { return text(); }
    void clearText() override { setText({}); }
    bool isModified() const;
    // Aligns every paragraph, and the text put in later.
    void alignAll(Qt::Alignment alignment);
    void setWordWrap(bool wrap);
    void setBorder(bool border);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

// A single-line entry field; it shows every typed character as "*".
class SingleLineField final : public ReactingField<QLineEdit> {
public:
    explicit SingleLineField(QWidget* parent);

    QString answerText() const override { return text(); }
    void clearText() override { clear(); }
};

// An entry field for an IP address: four octets of up to three digits behind fixed dots. Tab
// inside one of the first three octets moves on to the next octet; leaving the field turns an
// octet above 255 into 255.
class TTXIPMask final : public ReactingField<QLineEdit> {
public:
    explicit TTXIPMask(QWidget* parent);

    // The text as shown, blanks included: "   .   .   .   " when empty.
    QString addressText() const;
    QString answerText() const override { return addressText(); }
    void clearText() override { clear(); }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Moves the keyboard focus from the widget to the next control that takes it by Tab.
void FocusNextControl(QWidget& from);

}  // namespace corvala
