/*
 * The review screen lists each question with its answer and keeps a 1-based spin box in step with
 * the selected row. Review opens the question the spin box names on the test screen. Incomplete
 * fills the form's incomplete items with the positions of the incomplete questions before stepping
 * through them, and Finish goes to the exam analysis. Each button handler first checks that this
 * screen is current, so a click that arrives after leaving does nothing. Enter rebuilds the lines
 * from the test run every time it runs.
 */
#include "item_review_screen.h"

#include "main_form.h"
#include "screen_controls.h"
#include "test_screen.h"
#include "testing/item_review_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSpinBox>

namespace corvala {

ItemReviewScreen::ItemReviewScreen(TForm1& form)
    : ItemReviewListBox(new TItemReviewListBox(&form)), edtReviewItem(new QSpinBox(&form)),
      btnReviewIncomplete(MakeScreenButton(&form, {55, 428, 162, 35}, tr("Incomplete"))),
      btnRevEnd(MakeScreenButton(&form, {244, 428, 132, 35}, tr("Finish"))),
      btnReview(MakeScreenButton(&form, {407, 428, 132, 35}, tr("Review"))), form_(form)
{
    ItemReviewListBox->hide();
    ItemReviewListBox->setAccessibleName(tr("Questions"));
    edtReviewItem->setAccessibleName(tr("Question Number"));
    edtReviewItem->setGeometry(544, 430, 45, 26);
    // The spin box counts from 1, while list rows count from 0, so row 0 is question 1.
    edtReviewItem->setMinimum(1);
    edtReviewItem->hide();
    connect(ItemReviewListBox, &QListWidget::itemClicked, this, &ItemReviewScreen::ItemReviewListBoxClick);
    // A double-click or an activation selects the row and then opens that question at once.
    connect(ItemReviewListBox, &QListWidget::itemDoubleClicked, this, [this] {
        ItemReviewListBoxClick();
        btnReviewClick();
    });
    connect(ItemReviewListBox, &QListWidget::itemActivated, this, [this] {
        ItemReviewListBoxClick();
        btnReviewClick();
    });
    connect(btnReview, &QAbstractButton::clicked, this, &ItemReviewScreen::btnReviewClick);
    connect(btnReviewIncomplete, &QAbstractButton::clicked, this, &ItemReviewScreen::btnReviewIncompleteClick);
    connect(btnRevEnd, &QAbstractButton::clicked, this, &ItemReviewScreen::btnRevEndClick);
}

void ItemReviewScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnReviewIncomplete, skin, SkinButton::ReviewIncomplete);
    SetButtonImage(btnRevEnd, skin, SkinButton::ReviewEnd);
    SetButtonImage(btnReview, skin, SkinButton::Review);
}

void ItemReviewScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skItemReview);
    const TestScreen& test = form_.Test();
    const QString closedBookBackground = form_.Skin().backgroundFile(SkinBackground::ItemReviewPost);
    // The closed-book background is drawn only for a closed-book test whose skin has that file;
    // otherwise the ordinary background is used, so skins without the file still work.
    if (test.ClosedBook() && QFileInfo(closedBookBackground).isFile())
        form_.DrawBackground(SkinBackground::ItemReviewPost);
    else
        form_.DrawBackground(SkinBackground::ItemReview);
    for (QWidget* button : std::initializer_list<QWidget*>{btnReviewIncomplete, btnRevEnd, btnReview})
        button->show();
    const int questions = test.Run().Count();
    // The maximum is at least 1, so a run with no questions still leaves the range 1..1 with a
    // valid value of 1.
    edtReviewItem->setMaximum(std::max(questions, 1));
    edtReviewItem->setValue(1);
    edtReviewItem->show();
    ItemReviewListBox->setGeometry(62, 134, 518, 265);
    ItemReviewListBox->clear();
    ItemReviewListBox->show();
    // Lets the emptied list paint before it is filled.
    QCoreApplication::processEvents();
    // The second argument is true only when the test is not closed book.
    ItemReviewListBox->SetLines(ReviewLines(test.Run().Questions(), !test.ClosedBook()));
    ItemReviewListBox->setFocus();
}

void ItemReviewScreen::Leave()
{
    for (QWidget* control : std::initializer_list<QWidget*>{ItemReviewListBox, edtReviewItem, btnReviewIncomplete,
                                                           btnRevEnd, btnReview})
        control->hide();
}

void ItemReviewScreen::ItemReviewListBoxClick()
{
    // With no row selected, currentRow is -1, giving 0, which QSpinBox clamps to its minimum of 1.
    edtReviewItem->setValue(ItemReviewListBox->currentRow() + 1);
}

void ItemReviewScreen::btnReviewClick()
{
    if (form_.CurrentScreen() != TScreenKind::skItemReview)
        return;
    // Converted back to a 0-based index: a spin value of 3 reviews question index 2.
    form_.Test().ReviewQuestion(edtReviewItem->value() - 1);
    form_.ShowScreen(TScreenKind::skTest);
}

void ItemReviewScreen::btnReviewIncompleteClick()
{
    if (form_.CurrentScreen() != TScreenKind::skItemReview)
        return;
    const std::vector<int> incomplete = IncompletePositions(form_.Test().Run().Questions());
    // With nothing incomplete, the click does nothing and the screen stays.
    if (incomplete.empty())
        return;
    ItemList& items = form_.IncompleteItems();
    // Cleared first, so the items hold only this pass's positions, in the order
    // IncompletePositions returns them.
    items.Clear();
    for (const int position : incomplete)
        items.Append(position);
    // The items are in place before the test is told to review the incomplete questions and the
    // test screen is shown.
    form_.Test().ReviewIncomplete();
    form_.ShowScreen(TScreenKind::skTest);
}

void ItemReviewScreen::btnRevEndClick()
{
    if (form_.CurrentScreen() != TScreenKind::skItemReview)
        return;
    form_.ShowScreen(TScreenKind::skExamAnalysis);
}

}  // namespace corvala
