#pragma once

#include "answer_row.h"

#include <QColor>
#include <QScrollArea>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;

namespace corvala {

// The question area's own colours, whatever the skin: its title, question and answers in one
// light colour on a deep purple.
inline const QColor QuestionAreaColour(99, 82, 99);
inline const QColor QuestionTextColour(255, 255, 255);

// The question area of the test screen: the question's title and text, and below them one row
// per answer (true and false, lettered single choices, lettered multiple choices). Rows are made
// when first needed and kept, hidden, for later questions; the area scrolls when the answers
// run past its height.
class QuestionArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit QuestionArea(QWidget* parent = nullptr);
    ~QuestionArea() override;

    // A question answered in rows, of the type (true/false, single or multiple choice; other
    // types show no rows); the rows checked as given.
    void ShowQuestion(const QString& title, const QString& question, int questionType, const QStringList& answers,
                      const std::vector<bool>& checked);
    // The title and text of a simulation question, which the simulation player answers below;
    // the text is made smaller where that lets all of it show in the area's height.
    void ShowSimulationHeading(const QString& title, const QString& question);

    void HideAnswers();
    void AddAnswerRow(const QString& text, bool multiSelect, bool checked, bool showLetter, int top);
    // The state of the rows in use, top to bottom.
    std::vector<bool> CheckedRows() const;
    int RowsInUse() const { return static_cast<int>(inUse_); }
    const TAnswer& Row(int index) const { return *rows_.at(static_cast<std::size_t>(index)); }

    QLabel* Title;
    QLabel* Question;
    // Shapes and dresses every answer row; never shown.
    QLabel* AnswerLabelTemplate;

private:
    void setHeading(const QString& title, const QString& question, int gap, int width, int pixels);
    // Top of a control placed below the widget, or below the row.
    static int below(const QWidget& widget);
    int belowRow(int index) const;

    QWidget* content_;
    std::vector<std::unique_ptr<TAnswer>> rows_;
    std::size_t inUse_ = 0;
};

}  // namespace corvala
