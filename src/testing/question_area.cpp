/*
 * Lays out the test screen's question area as a content widget inside a scroll area, holding the
 * title and question labels and a pool of answer rows stacked below them. ShowQuestion and
 * ShowSimulationHeading both start with HideAnswers, place the heading through setHeading, then
 * stack rows with AddAnswerRow, each row's top taken from the bottom of the one before. They end
 * by resizing the content to the last bottom, so the scroll range matches what is shown. Rows live
 * in rows_ and are reused; inUse_ counts those the current question uses, so HideAnswers must run
 * before rows are added for a new question.
 */
#include "question_area.h"

#include "t_testing.h"

#include <QLabel>
#include <QScrollBar>

namespace corvala {

namespace {

constexpr int TextWidth = 535;
constexpr int Gap = 7;
constexpr int AreaWidth = 621;
constexpr int TextPixels = 16;
// A simulation's heading stands in a strip above the simulation: it takes the whole width, and
// its text is made smaller, down to the least that still reads well, until all of it shows.
constexpr int HeadingWidth = AreaWidth - 2 * 19;
// The smallest pixel size ShowSimulationHeading tries; below it the text keeps this size and the
// area scrolls instead.
constexpr int HeadingLeastPixels = 11;
constexpr int HeadingMargin = 2;

QLabel* MakeText(QWidget& parent, const QColor& colour, QRect geometry)
{
    auto* label = new QLabel(&parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(TextPixels);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

void SetPixelSize(QLabel& label, int pixels)
{
    QFont font = label.font();
    font.setPixelSize(pixels);
    label.setFont(font);
}

// Sets the text and lets the label grow downwards to hold it at its width.
void Fill(QLabel& label, const QString& text, int width)
{
    label.setText(text);
    // heightForWidth gives 0 or less when the label has no height-for-width answer, and the size
    // hint's height is used then.
    const int height = label.heightForWidth(width);
    label.resize(width, height > 0 ? height : label.sizeHint().height());
}

}  // namespace

QuestionArea::QuestionArea(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QuestionAreaColour);
    setPalette(palette);
    setAutoFillBackground(true);
    content_->setAutoFillBackground(true);
    content_->setPalette(palette);
    Title = MakeText(*content_, QuestionTextColour, QRect(19, 8, TextWidth, 20));
    Question = MakeText(*content_, QuestionTextColour, QRect(19, 35, TextWidth, 20));
    AnswerLabelTemplate = MakeText(*content_, QuestionTextColour, QRect(19, 80, 513, 20));
    AnswerLabelTemplate->hide();
    // The height stays 0 until a question is shown; each Show method resizes it to the bottom of
    // what it placed.
    content_->resize(AreaWidth, 0);
    setWidget(content_);
}

QuestionArea::~QuestionArea() = default;

int QuestionArea::below(const QWidget& widget)
{
    return widget.y() + widget.height() + Gap;
}

int QuestionArea::belowRow(int index) const
{
    const TAnswer& row = *rows_[static_cast<std::size_t>(index)];
    // The row's text stands one pixel below the row's top.
    return row.top() + 1 + row.height() + Gap;
}

void QuestionArea::HideAnswers()
{
    for (auto& row : rows_)
        row->setVisible(false);
    inUse_ = 0;
}

void QuestionArea::AddAnswerRow(const QString& text, bool multiSelect, bool checked, bool showLetter, int top)
{
    // A new row is made only when every existing row is in use. Its letter comes from its index
    // (inUse_ 3 gives 'D'), and because rows are reused in order the letter always matches the
    // position.
    if (inUse_ == rows_.size())
        rows_.push_back(std::make_unique<TAnswer>(*content_, *AnswerLabelTemplate, QChar(u'A' + static_cast<char16_t>(inUse_))));
    TAnswer& row = *rows_[inUse_++];
    row.setText(text);
    row.setMultiSelect(multiSelect);
    row.setTop(top);
    row.setShowLetter(showLetter);
    row.setChecked(checked);
    row.setVisible(true);
}

void QuestionArea::setHeading(const QString& title, const QString& question, int gap, int width, int pixels)
{
    // Both labels take the new size before Fill, so heightForWidth measures the text at that size.
    for (QLabel* label : {Title, Question})
        SetPixelSize(*label, pixels);
    Fill(*Title, title, width);
    // The question moves only after the title is filled, because the title's height depends on its
    // text. A gap of -1, as the simulation heading uses, makes the question overlap the title by
    // one pixel.
    Question->move(Question->x(), Title->y() + Title->height() + gap);
    Fill(*Question, question, width);
}

void QuestionArea::ShowQuestion(const QString& title, const QString& question, int questionType, const QStringList& answers,
                                const std::vector<bool>& checked)
{
    HideAnswers();
    setHeading(title, question, Gap, TextWidth, TextPixels);
    // Rows past the end of checked count as unchecked, so an empty vector shows every row
    // unchecked.
    const auto isChecked = [&checked](int row) { return row < static_cast<int>(checked.size()) && checked[static_cast<std::size_t>(row)]; };
    int top = below(*Question);
    const auto add = [&](const QString& text, bool multiSelect, bool showLetter) {
        // The index is read before AddAnswerRow increments inUse_, so belowRow measures the row
        // just added.
        const int row = static_cast<int>(inUse_);
        AddAnswerRow(text, multiSelect, isChecked(row), showLetter, top);
        top = belowRow(row);
    };
    switch (questionType) {
    case TrueFalseQuestion:
        add(QStringLiteral("True"), false, false);
        add(QStringLiteral("False"), false, false);
        break;
    case SingleChoiceQuestion:
    case MultipleChoiceQuestion:
        for (const QString& answer : answers)
            add(answer, questionType == MultipleChoiceQuestion, true);
        break;
    // Other question types get no rows; the content then ends just below the question text.
    default:
        break;
    }
    content_->resize(AreaWidth, top);
    // Each question starts scrolled to the top, whatever the previous question left.
    verticalScrollBar()->setValue(0);
}

void QuestionArea::ShowSimulationHeading(const QString& title, const QString& question)
{
    HideAnswers();
    const int room = height() - 2 * frameWidth();
    const auto bottom = [this] { return Question->y() + Question->height() + HeadingMargin; };
    // The loop tries 16, 15, and so on down to 11 pixels, stopping at the first size that fits. If
    // the heading fits at 14, sizes 16, 15 and 14 are tried; if nothing fits, 11 is the size left
    // set.
    for (int pixels = TextPixels; pixels >= HeadingLeastPixels; --pixels) {
        setHeading(title, question, -1, HeadingWidth, pixels);
        if (bottom() <= room)
            break;
    }
    // Text too long even at the least size stays whole: the area scrolls.
    content_->resize(AreaWidth, bottom());
    verticalScrollBar()->setValue(0);
}

std::vector<bool> QuestionArea::CheckedRows() const
{
    std::vector<bool> checked;
    // Only rows in use are reported, top to bottom, so the result has RowsInUse entries.
    for (std::size_t row = 0; row < inUse_; ++row)
        checked.push_back(rows_[row]->checked());
    return checked;
}

}  // namespace corvala
