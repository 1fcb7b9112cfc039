/*
 * Converts between the checked answer rows of a question and the Response stored in its
 * QuestionAnswer. RecordResponse marks the entry presented and takes the correct answer from
 * CorrectResponse when that gives one. It then encodes the rows: true/false and single choice
 * store the first checked row, multiple choice stores a bit mask. CheckedRows decodes a stored
 * Response back into rows. Correct is recomputed only for an answered entry.
 */
#include "answer_capture.h"

namespace corvala {

namespace {

bool Checked(const std::vector<bool>& checked, std::size_t row)
{
    // Rows past the end of checked count as unchecked, so the vector may be shorter than the
    // question's row count.
    return row < checked.size() && checked[row];
}

}  // namespace

void RecordResponse(QuestionAnswer& entry, const std::vector<bool>& checked, std::string_view answer)
{
    entry.Presented = true;
    if (const auto correct = CorrectResponse(entry.QuestionType, answer))
        entry.CorrectAnswer = *correct;
    switch (entry.QuestionType) {
    case TrueFalseQuestion:
    case SingleChoiceQuestion: {
        // True/false rows answer 0 and 1; choice rows answer 1 to NumAnswer.
        const int first = entry.QuestionType == TrueFalseQuestion ? 0 : 1;
        // A negative NumAnswer gives no rows, so the answer stays unanswered.
        const std::size_t rows = entry.QuestionType == TrueFalseQuestion ? 2 : static_cast<std::size_t>(std::max(entry.NumAnswer, 0));
        entry.Answered = false;
        for (std::size_t row = 0; row < rows; ++row) {
            if (Checked(checked, row)) {
                entry.Answered = true;
                // The first checked row wins. With rows 1 and 2 checked, single choice stores 2
                // and true/false stores 1.
                entry.Response = first + static_cast<int>(row);
                break;
            }
        }
        break;
    }
    case MultipleChoiceQuestion: {
        std::int32_t mask = 0;
        // Rows stop at 31 so the shift stays below the sign bit. Checking rows 0 and 2 gives mask
        // 5.
        for (int row = 0; row < entry.NumAnswer && row < 31; ++row)
            if (Checked(checked, static_cast<std::size_t>(row)))
                mask |= std::int32_t{1} << row;
        if (mask != 0) {
            entry.Answered = true;
            entry.Response = mask;
        }
        break;
    }
    default:
        break;
    }
    if (entry.Answered)
        entry.Correct = entry.Response == entry.CorrectAnswer;
}

std::vector<bool> CheckedRows(const QuestionAnswer& entry, int rowCount)
{
    // An entry not presented or not answered gives all rows unchecked.
    std::vector<bool> rows(static_cast<std::size_t>(std::max(rowCount, 0)), false);
    if (!entry.Presented || !entry.Answered)
        return rows;
    const auto check = [&rows](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
            rows[static_cast<std::size_t>(row)] = true;
    };
    switch (entry.QuestionType) {
    case TrueFalseQuestion:
        check(entry.Response);
        break;
    case SingleChoiceQuestion:
        // The single-choice Response counts from 1, so Response 2 checks row 1. A value outside
        // the rows checks nothing.
        check(entry.Response - 1);
        break;
    case MultipleChoiceQuestion:
        for (int row = 0; row < rowCount && row < 31; ++row)
            if (entry.Response & (std::int32_t{1} << row))
                check(row);
        break;
    default:
        break;
    }
    return rows;
}

}  // namespace corvala
