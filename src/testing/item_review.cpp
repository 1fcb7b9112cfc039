/*
 * Turns an attempt's question entries into the item review. IsIncomplete and ReviewAnswerText
 * judge a single entry. ReviewLines builds each listed line's text and flags from them, and
 * IncompletePositions collects the indices IsIncomplete picks out.
 */
#include "item_review.h"

#include "t_testing.h"

namespace corvala {

namespace {

const std::string Incomplete = "Incomplete";

char Letter(int choice)
{
    // Choice 1 gives 'A' and 2 gives 'B'. Both callers keep the choice within 1..26.
    return static_cast<char>('A' + choice - 1);
}

}  // namespace

bool IsIncomplete(const QuestionAnswer& entry)
{
    return !entry.Answered || (entry.QuestionType == MultipleChoiceQuestion && entry.Response == 0);
}

std::string ReviewAnswerText(const QuestionAnswer& entry)
{
    if (!entry.Presented || !entry.Answered)
        return Incomplete;
    switch (entry.QuestionType) {
    case TrueFalseQuestion:
        // True-false stores 0 for True and any other value for False, the same coding
        // CorrectResponse produces.
        return entry.Response == 0 ? "True" : "False";
    case SingleChoiceQuestion:
        // A response outside the letters is no answer a student could have given.
        return entry.Response >= 1 && entry.Response <= 26 ? std::string(1, Letter(entry.Response)) : Incomplete;
    case SimulationQuestion:
        return "Demonstrate";
    case MultipleChoiceQuestion: {
        std::string letters;
        // Bit 0 stands for A. A response of 5 (bits 0 and 2) lists "AC"; bits above 25 are
        // ignored.
        for (int bit = 0; bit < 26; ++bit)
            if (entry.Response & (std::int32_t{1} << bit))
                letters += Letter(bit + 1);
        return letters.empty() ? Incomplete : letters;
    }
    default:
        // Any other type lists an empty answer. That is not "Incomplete", so such a line gets no
        // incomplete flag.
        return {};
    }
}

std::vector<ReviewLine> ReviewLines(const std::vector<QuestionAnswer>& questions, bool openBook)
{
    std::vector<ReviewLine> lines;
    lines.reserve(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const QuestionAnswer& entry = questions[i];
        ReviewLine line;
        const std::string answer = ReviewAnswerText(entry);
        // Numbers 1 to 9 get two extra spaces, so entry 3 reads "3:   B" and entry 10 reads "10:
        // B".
        line.Text = std::to_string(i + 1) + ": " + (i < 9 ? "  " : "") + answer;
        if (entry.Marked)
            line.Flags |= ReviewMarked;
        // Every line gets exactly one of Correct or Wrong, incomplete ones included; ShowsWrong
        // leaves incomplete lines out.
        line.Flags |= entry.Correct ? ReviewCorrect : ReviewWrong;
        // The flag follows the listed text rather than IsIncomplete. An unpresented entry, or a
        // single choice outside A to Z, is flagged as well.
        if (answer == Incomplete)
            line.Flags |= ReviewIncomplete;
        if (openBook)
            line.Flags |= ReviewOpenBook;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<int> IncompletePositions(const std::vector<QuestionAnswer>& questions)
{
    std::vector<int> positions;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (IsIncomplete(questions[i]))
            positions.push_back(static_cast<int>(i));
    return positions;
}

}  // namespace corvala
