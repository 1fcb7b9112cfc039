#pragma once

#include "question_answer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvala {

// What a line of the item review says about its question, as bits.
enum ReviewFlag : std::uint8_t {
    ReviewIncomplete = 0x01,
    ReviewCorrect = 0x02,
    ReviewWrong = 0x04,
    ReviewOpenBook = 0x10,
    ReviewMarked = 0x20,
};

struct ReviewLine {
    std::string Text;
    std::uint8_t Flags = 0;

    // A wrong answer of an open-book test, which the review points out.
    bool ShowsWrong() const
    {
        return (Flags & ReviewOpenBook) && (Flags & ReviewWrong) && !(Flags & ReviewIncomplete);
    }
    bool ShowsMark() const { return Flags & ReviewMarked; }
};

// A question still to be answered: never answered, or a multiple choice with no answer chosen.
bool IsIncomplete(const QuestionAnswer& entry);

// The answer as the review lists it: "Incomplete", "True"/"False", the letters of the choices
// ("AC"), or "Demonstrate" for a simulation.
std::string ReviewAnswerText(const QuestionAnswer& entry);

// One line per question of the attempt, in the order they were presented: its number (the
// numbers 1 to 9 lined up with 10 and above), the answer and the flags.
std::vector<ReviewLine> ReviewLines(const std::vector<QuestionAnswer>& questions, bool openBook);

// The positions of the questions still to be answered, in list order.
std::vector<int> IncompletePositions(const std::vector<QuestionAnswer>& questions);

}  // namespace corvala
