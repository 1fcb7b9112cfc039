#pragma once

#include <QChar>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QAbstractButton;
class QRadioButton;
class QWidget;

namespace corvala {

// One answer row of a question: a radio button for single choices, a check box for multiple
// choices, and the answer's text beside them. Rows are made once and reused from question to
// question. The radio buttons of all rows share their parent, so checking one unchecks the
// others.
class TAnswer {
public:
    // A row on the parent, shaped and dressed like the template label; its letter is shown on
    // the box when asked.
    TAnswer(QWidget& parent, const QLabel& templateLabel, QChar letter);
    ~TAnswer();
    TAnswer(const TAnswer&) = delete;
    TAnswer& operator=(const TAnswer&) = delete;

    void setTop(int top);
    void setVisible(bool visible);
    void setText(const QString& text);
    QString text() const;
    void setChecked(bool checked);
    bool checked() const;
    // The box the student checks: the check box of a multiple choice, the radio button otherwise.
    QAbstractButton* activeBox() const;
    void setMultiSelect(bool multiSelect);
    // The height of the answer's text.
    int height() const;
    int top() const { return top_; }
    void setShowLetter(bool show);
    QChar letter() const { return letter_; }

private:
    // Names both boxes after the answer, for screen readers.
    void nameBoxes();

    std::unique_ptr<QRadioButton> radio_;
    std::unique_ptr<QCheckBox> checkBox_;
    std::unique_ptr<QLabel> label_;
    int top_ = 0;
    bool multiSelect_ = false;
    int width_;
    QChar letter_;
};

}  // namespace corvala
