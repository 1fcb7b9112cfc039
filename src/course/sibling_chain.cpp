/*
 * Keeps singly linked sibling chains ordered by their Index field. Find and Count walk from the
 * head, and Insert splices a node in by its position. Move and Unlink relink nodes through a
 * pointer to the link that holds them, so removing the head needs no special case. Then they
 * renumber the siblings whose positions shifted.
 */
#include "sibling_chain.h"

namespace corvala::sibling_chain {

namespace {

// The link that points at the node: the head, or its predecessor's Next.
TMoviePageLinkList** linkTo(TMoviePageLinkList*& head, const TMoviePageLinkList* node)
{
    TMoviePageLinkList** link = &head;
    while (*link && *link != node)
        link = &(*link)->Next;
    // Null when the node is not in the chain; Move and Unlink only pass nodes that Find returned.
    return *link ? link : nullptr;
}

}  // namespace

TMoviePageLinkList* Find(TMoviePageLinkList* head, int position)
{
    for (TMoviePageLinkList* node = head; node; node = node->Next)
        if (node->Index == position)
            return node;
    return nullptr;
}

int Count(const TMoviePageLinkList* head)
{
    int count = 0;
    for (const TMoviePageLinkList* node = head; node; node = node->Next)
        ++count;
    return count;
}

void Insert(TMoviePageLinkList*& head, TMoviePageLinkList& node)
{
    // A node whose Index equals the head's goes after the head, not before it.
    if (!head || head->Index > node.Index) {
        node.Next = head;
        head = &node;
        return;
    }
    TMoviePageLinkList* before = head;
    while (before->Next && before->Next->Index < node.Index)
        before = before->Next;
    node.Next = before->Next;
    before->Next = &node;
}

bool Move(TMoviePageLinkList*& head, int to, int from)
{
    TMoviePageLinkList* moving = Find(head, from);
    TMoviePageLinkList* target = Find(head, to);
    if (!moving || !target)
        return false;
    if (to == from)
        return true;
    *linkTo(head, moving) = moving->Next;
    // Example: chain 1,2,3,4 with a move from 4 to 2. Node 4 is linked in front of node 2, then
    // the old 2 and 3 become 3 and 4, and the moved node takes 2.
    if (to < from) {
        TMoviePageLinkList** link = linkTo(head, target);
        moving->Next = target;
        *link = moving;
    } else {
        moving->Next = target->Next;
        target->Next = moving;
    }
    for (TMoviePageLinkList* node = head; node; node = node->Next) {
        if (node == moving)
            continue;
        if (to < from && node->Index >= to && node->Index < from)
            ++node->Index;
        else if (to > from && node->Index > from && node->Index <= to)
            --node->Index;
    }
    moving->Index = to;
    return true;
}

TMoviePageLinkList* Unlink(TMoviePageLinkList*& head, int position)
{
    TMoviePageLinkList* node = Find(head, position);
    if (!node)
        return nullptr;
    *linkTo(head, node) = node->Next;
    // Successors are renumbered consecutively from the removed position, so removing 2 from
    // 1,2,3,4 leaves 1,2,3.
    int next = position;
    for (TMoviePageLinkList* successor = node->Next; successor; successor = successor->Next)
        successor->Index = next++;
    node->Next = nullptr;
    return node;
}

}  // namespace corvala::sibling_chain
