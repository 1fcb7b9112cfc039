#pragma once

#include "question_answer.h"

#include <string_view>
#include <vector>

namespace corvala {

// Reads what the student chose into the question's entry as the question is left: `checked`
// holds the state of the answer rows on screen, top to bottom, and `answer` the question's
// ANSWER. True/false and single choice take the first checked row (no row clears the answer);
// multiple choice takes every checked row as a bit (row i is bit i), and with no row checked
// keeps the response recorded before. Simulation questions are answered by the player's verdict
// and read no row. An answered entry is Correct when its response is the right one.
void RecordResponse(QuestionAnswer& entry, const std::vector<bool>& checked, std::string_view answer);

// The rows to check when the question is shown again: the recorded choice of an answered entry,
// none otherwise.
std::vector<bool> CheckedRows(const QuestionAnswer& entry, int rowCount);

}  // namespace corvala
