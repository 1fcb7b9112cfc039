#include "aids/special_list_box.h"
#include "aids/state_symbols.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace corvala {
namespace {

QPixmap solid(const QColor& colour)
{
    QPixmap picture(25, 17);
    picture.fill(colour);
    return picture;
}

struct ListFixture {
    std::vector<QPixmap> pictures{solid(Qt::red), solid(Qt::green)};
    TSpecialListBox list;

    ListFixture()
    {
        list.resize(200, 300);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(13);
        list.setFont(font);
        font.setPixelSize(16);
        font.setBold(true);
        list.setSectionFont(font);
        list.setImageList(&pictures);
        list.show();
    }

    // The item's rectangle once the list has laid its items out.
    QRect itemRect(int index)
    {
        QApplication::processEvents();
        return list.visualItemRect(list.item(index));
    }
};

// A plain item shows the picture its kind names, at its left; other kinds show none.
TEST(SpecialListBox, PlainItemShowsThePictureOfItsKind)
{
    const struct {
        int kind;
        QColor left;
    } cases[] = {
        {0, Qt::red},
        {1, Qt::green},
        {7, Qt::white},  // no such picture: nothing drawn, the text still moves over
        {TSpecialListBox::SectionHeading, Qt::white},
        {TSpecialListBox::IndentedItem, Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ListFixture fixture;
        QPalette colours = fixture.list.palette();
        colours.setColor(QPalette::Base, Qt::white);
        fixture.list.setPalette(colours);
        fixture.list.addItem(QStringLiteral("Item"), c.kind);
        const QRect rect = fixture.itemRect(0);
        const QImage shown = fixture.list.viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(rect.left() + 3, rect.top() + 8), c.left);
    }
}

// Headings start at Spacing, indented items 3 × Spacing further in, plain items after the
// picture, captioned items after their caption.
TEST(SpecialListBox, TextStartsWhereItsKindSays)
{
    ListFixture fixture;
    fixture.list.addItem(QStringLiteral("Heading"), TSpecialListBox::SectionHeading);
    fixture.list.addItem(QStringLiteral("Indented"), TSpecialListBox::IndentedItem);
    fixture.list.addItem(QStringLiteral("Plain"), 1);
    fixture.list.addItem(QStringLiteral("text"), TSpecialListBox::CaptionedItem, QStringLiteral("Term: "));
    const QRect row(0, 0, 200, 20);
    EXPECT_EQ(fixture.list.textRect(0, row).left(), 4);
    EXPECT_EQ(fixture.list.textRect(1, row).left() - fixture.list.textRect(0, row).left(), 12);
    EXPECT_EQ(fixture.list.textRect(2, row).left(), 25 + 4);
    const int captionWidth = QFontMetrics(fixture.list.SectionFont()).horizontalAdvance(QStringLiteral("Term: "));
    EXPECT_EQ(fixture.list.textRect(3, row).left(), captionWidth + 4);
    EXPECT_EQ(fixture.list.textRect(0, row).right(), 199 - 5);

    fixture.list.setSpacing(6);
    EXPECT_EQ(fixture.list.textRect(1, row).left(), 6 + 18);
}

// A long text wraps within the list's width: its item grows to hold every line, and shrinks
// again when the list is widened.
TEST(SpecialListBox, LongTextWrapsAndTheItemGrows)
{
    ListFixture fixture;
    const QString longText = QStringLiteral("A rather long title of a movie button that cannot fit on one line of the list");
    fixture.list.addItem(QStringLiteral("Short"), 0);
    fixture.list.addItem(longText, 0);
    fixture.list.addItem(QStringLiteral("After"), TSpecialListBox::SectionHeading);
    const QRect shortRect = fixture.itemRect(0);
    const QRect longRect = fixture.itemRect(1);
    const int line = QFontMetrics(fixture.list.font()).height();
    EXPECT_GE(shortRect.height(), 17);
    EXPECT_GE(longRect.height(), 3 * line);
    EXPECT_EQ(fixture.itemRect(2).top(), longRect.bottom() + 1);

    // Every line of the wrapped text lies inside the item.
    const QRect text = fixture.list.textRect(1, longRect);
    const QRect needed = QFontMetrics(fixture.list.font())
                             .boundingRect(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, longText);
    EXPECT_LE(needed.bottom(), longRect.bottom());

    fixture.list.resize(900, 300);
    EXPECT_LT(fixture.itemRect(1).height(), longRect.height());
}

// Each item keeps its kind, caption and value; a kind changed later is drawn at once.
TEST(SpecialListBox, ItemsKeepKindCaptionAndValue)
{
    ListFixture fixture;
    fixture.list.addItem(QStringLiteral("one"), TSpecialListBox::CaptionedItem, QStringLiteral("C"), 0x20003);
    fixture.list.addItem(QStringLiteral("two"), 0, {}, 7);
    EXPECT_EQ(fixture.list.count(), 2);
    EXPECT_EQ(fixture.list.kind(0), TSpecialListBox::CaptionedItem);
    EXPECT_EQ(fixture.list.caption(0), QStringLiteral("C"));
    EXPECT_EQ(fixture.list.value(0), 0x20003);
    fixture.list.setKind(1, 1);
    EXPECT_EQ(fixture.list.kind(1), 1);
    const QRect rect = fixture.itemRect(1);
    EXPECT_EQ(fixture.list.viewport()->grab().toImage().pixelColor(rect.left() + 3, rect.top() + 8), QColor(Qt::green));
    // Out of range reads give nothing.
    EXPECT_EQ(fixture.list.kind(5), 0);
    EXPECT_EQ(fixture.list.value(-1), 0);
    fixture.list.clear();
    EXPECT_EQ(fixture.list.count(), 0);
}

// The state symbols: an empty box for not done, a ticked one for done.
TEST(StateSymbols, NotDoneAndDone)
{
    const std::vector<QPixmap> symbols = MakeStateSymbols();
    ASSERT_EQ(symbols.size(), 2u);
    for (const QPixmap& symbol : symbols)
        EXPECT_EQ(symbol.size(), QSize(25, 17));
    const auto marksInsideTheBox = [](const QPixmap& symbol) {
        const QImage image = symbol.toImage();
        int marks = 0;
        for (int y = 3; y <= 13; ++y)
            for (int x = 7; x <= 17; ++x)
                marks += image.pixelColor(x, y) != QColor(Qt::white);
        return marks;
    };
    EXPECT_EQ(marksInsideTheBox(symbols[NotDoneSymbol]), 0);
    EXPECT_GT(marksInsideTheBox(symbols[DoneSymbol]), 10);
    EXPECT_EQ(symbols[NotDoneSymbol].toImage().pixelColor(0, 0).alpha(), 0);
}

}  // namespace
}  // namespace corvala
