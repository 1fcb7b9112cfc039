#pragma once

#include "question_answer.h"

#include <vector>

namespace corvala {

class TTesting;

// The challenges of the open test: its simulation questions in number order, each an entry with
// its flags clear and no response, for practice outside any attempt. Numbers the test lacks are
// passed over. The bank announces no question on the way.
std::vector<QuestionAnswer> BuildChallengeList(TTesting& bank);

}  // namespace corvala
