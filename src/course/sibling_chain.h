#pragma once

#include "t_index.h"

namespace corvala::sibling_chain {

// Operations on a chain of siblings linked through Next, ordered by their positions (Index).

// The sibling with that position; nullptr when none has it.
TMoviePageLinkList* Find(TMoviePageLinkList* head, int position);
int Count(const TMoviePageLinkList* head);
// Links the node in by its position: before the head when the head's position is greater,
// otherwise after the last sibling whose successor's position is not lower than its own.
void Insert(TMoviePageLinkList*& head, TMoviePageLinkList& node);
// Moves the sibling at `from` so that it ends up at position `to` and renumbers the siblings
// passed over; false, changing nothing, when either position has no sibling.
bool Move(TMoviePageLinkList*& head, int to, int from);
// Unlinks the sibling at the position and gives its successors the positions from there on;
// the unlinked node, or nullptr when none has the position.
TMoviePageLinkList* Unlink(TMoviePageLinkList*& head, int position);

}  // namespace corvala::sibling_chain
