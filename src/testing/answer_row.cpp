#include "answer_row.h"

#include "skins/image_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

namespace corvala {

namespace {

constexpr int BoxWidth = 35;
constexpr int BoxHeight = 23;
constexpr int LabelOffset = 38;

// An answer's box wears the player's focus ring while it has the keyboard: the style's own mark
// surrounds a text the box does not hold (the answer is a label beside it).
template <class Box>
class RingedBox final : public Box {
public:
    using Box::Box;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Box::paintEvent(event);
        if (!this->hasFocus())
            return;
        QPainter painter(this);
        drawFocusRing(painter, this->rect());
    }
};

template <class Box>
std::unique_ptr<Box> MakeBox(QWidget& parent, const QLabel& templateLabel)
{
    auto box = std::make_unique<RingedBox<Box>>(&parent);
    box->setGeometry(templateLabel.x(), 0, BoxWidth, BoxHeight);
    box->setFont(templateLabel.font());
    box->setPalette(templateLabel.palette());
    box->hide();
    return box;
}

}  // namespace

TAnswer::TAnswer(QWidget& parent, const QLabel& templateLabel, QChar letter)
    : radio_(MakeBox<QRadioButton>(parent, templateLabel)),
      checkBox_(MakeBox<QCheckBox>(parent, templateLabel)),
      label_(std::make_unique<QLabel>(&parent)),
      width_(templateLabel.width()),
      letter_(letter)
{
    label_->setFont(templateLabel.font());
    label_->setPalette(templateLabel.palette());
    label_->setWordWrap(templateLabel.wordWrap());
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setGeometry(templateLabel.x() + LabelOffset, 0, width_, templateLabel.height());
    label_->hide();
}

TAnswer::~TAnswer() = default;

void TAnswer::setTop(int top)
{
    top_ = top;
    radio_->move(radio_->x(), top);
    checkBox_->move(checkBox_->x(), top);
    label_->move(label_->x(), top + 1);
}

void TAnswer::setVisible(bool visible)
{
    label_->setVisible(visible);
    radio_->setVisible(visible && !multiSelect_);
    checkBox_->setVisible(visible && multiSelect_);
}

void TAnswer::setText(const QString& text)
{
    label_->setText(text);
    nameBoxes();
    // The row grows downwards with its text, at the width it was made with.
    label_->resize(width_, label_->heightForWidth(width_) > 0 ? label_->heightForWidth(width_) : label_->sizeHint().height());
}

void TAnswer::setChecked(bool checked)
{
    // Radio buttons of one parent exclude each other; unchecking one needs the exclusion lifted.
    radio_->setAutoExclusive(checked);
    radio_->setChecked(checked);
    radio_->setAutoExclusive(true);
    checkBox_->setChecked(checked);
}

bool TAnswer::checked() const
{
    return activeBox()->isChecked();
}

QAbstractButton* TAnswer::activeBox() const
{
    if (multiSelect_)
        return checkBox_.get();
    return radio_.get();
}

QString TAnswer::text() const
{
    return label_->text();
}

void TAnswer::setMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
}

int TAnswer::height() const
{
    return label_->height();
}

void TAnswer::setShowLetter(bool show)
{
    const QString caption = show ? QString(letter_) : QString();
    radio_->setText(caption);
    checkBox_->setText(caption);
    nameBoxes();
}

void TAnswer::nameBoxes()
{
    // The answer's text stands beside the box, in a label of its own: a screen reader on the box
    // reads it from the box's name, with the letter where the box shows one.
    const QString caption = radio_->text();
    const QString name = caption.isEmpty() ? label_->text() : QStringLiteral("%1: %2").arg(caption, label_->text());
    radio_->setAccessibleName(name);
    checkBox_->setAccessibleName(name);
}

}  // namespace corvala
