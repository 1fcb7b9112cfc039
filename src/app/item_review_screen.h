#pragma once

#include "screen.h"

#include <QObject>

class QSpinBox;

namespace corvala {

class ImageButton;
class TForm1;
class TItemReviewListBox;

// Before an attempt is graded: a line per question with the answer given, from which the
// student goes back to any question, steps through the unanswered ones, or ends the test.
class ItemReviewScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit ItemReviewScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    void ItemReviewListBoxClick();
    void btnReviewClick();
    void btnReviewIncompleteClick();
    void btnRevEndClick();

    TItemReviewListBox* ItemReviewListBox;
    QSpinBox* edtReviewItem;
    ImageButton* btnReviewIncomplete;
    ImageButton* btnRevEnd;
    ImageButton* btnReview;

private:
    TForm1& form_;
};

}  // namespace corvala
