#pragma once

#include "item_review.h"

#include <QImage>
#include <QListWidget>

namespace corvala {

// The item review's list: a line per question with its answer, a flag before a marked question
// and a cross before a wrong answer of an open-book test. The symbols are drawn, 12 × 12.
class TItemReviewListBox final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int SymbolSize = 12;
    static constexpr int RowHeight = 16;

    explicit TItemReviewListBox(QWidget* parent = nullptr);

    void SetLines(const std::vector<ReviewLine>& lines);
    // The flags of the line.
    std::uint8_t Flags(int line) const;

    // The two symbols: 0 a wrong answer, 1 a marked question.
    static QImage Symbol(int index);
};

}  // namespace corvala
