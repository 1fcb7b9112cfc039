/*
 * A list widget that keeps each review line's flags in an item data role and paints the line
 * itself. SetLines stores text and flags on each item. The delegate reads them back to draw the
 * mark and the wrong-answer cross in fixed columns, then the text. Symbol draws the two 12-pixel
 * images on first use and returns them by value.
 */
#include "item_review_list.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace corvala {

namespace {

// The flag byte is stored beside the display text under Qt::UserRole.
constexpr int FlagsRole = Qt::UserRole;
constexpr int SymbolTop = 2;
constexpr int Gap = 2;

QImage DrawWrongSymbol()
{
    QImage symbol(TItemReviewListBox::SymbolSize, TItemReviewListBox::SymbolSize, QImage::Format_ARGB32_Premultiplied);
    // The image is filled transparent first, since a new QImage's pixels start uninitialised.
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Two diagonals, inset 2.5 pixels from the sides of the 12-pixel square.
    painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    return symbol;
}

QImage DrawMarkSymbol()
{
    QImage symbol(TItemReviewListBox::SymbolSize, TItemReviewListBox::SymbolSize, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    // A pole at x 2.5, with a blue pennant to its right.
    painter.drawLine(QPointF(2.5, 1), QPointF(2.5, 11.5));
    painter.setBrush(QColor(0, 90, 200));
    painter.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10.5, 4), QPointF(3, 6.5)}));
    return symbol;
}

// Draws a line: the cell in the list's colours (or the selection's), the mark, the wrong-answer
// cross, then the text after the room of both symbols.
class ReviewLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        // The whole cell is filled first, so a row without symbols still paints its background.
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        // The text and flags are rebuilt as a ReviewLine only to reuse ShowsMark and ShowsWrong.
        const ReviewLine line{index.data(Qt::DisplayRole).toString().toStdString(),
                              static_cast<std::uint8_t>(index.data(FlagsRole).toUInt())};
        const QPoint cell = option.rect.topLeft();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The columns are fixed: the mark at x 1, the cross at 1 + 12 + 2 = 15, and the text from
        // 15 + 12 + 2 = 29. The text therefore lines up whether or not a row shows symbols.
        if (line.ShowsMark())
            painter->drawImage(cell + QPoint(1, SymbolTop), TItemReviewListBox::Symbol(1));
        int x = 1 + TItemReviewListBox::SymbolSize + Gap;
        if (line.ShowsWrong())
            painter->drawImage(cell + QPoint(x, SymbolTop), TItemReviewListBox::Symbol(0));
        x += TItemReviewListBox::SymbolSize + Gap;
        painter->setFont(option.font);
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->drawText(option.rect.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is 16 pixels high, which agrees with setUniformItemSizes. A 12-pixel symbol at
        // top 2 leaves 2 pixels below it.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TItemReviewListBox::RowHeight};
    }
};

}  // namespace

TItemReviewListBox::TItemReviewListBox(QWidget* parent) : QListWidget(parent)
{
    // The delegate is parented to the list, so the list deletes it.
    setItemDelegate(new ReviewLineDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, Qt::black);
    setPalette(colors);
}

void TItemReviewListBox::SetLines(const std::vector<ReviewLine>& lines)
{
    // clear() deletes the old items. Each new item joins the list through the parent argument of
    // its constructor.
    clear();
    for (const ReviewLine& line : lines) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.Text), this);
        item->setData(FlagsRole, line.Flags);
    }
}

std::uint8_t TItemReviewListBox::Flags(int line) const
{
    const QListWidgetItem* entry = item(line);
    // A line outside the list gives 0, meaning no flags.
    return entry ? static_cast<std::uint8_t>(entry->data(FlagsRole).toUInt()) : 0;
}

QImage TItemReviewListBox::Symbol(int index)
{
    // Each image is drawn on the first call and then kept. Any index other than 0 gives the mark.
    static const QImage wrong = DrawWrongSymbol();
    static const QImage mark = DrawMarkSymbol();
    return index == 0 ? wrong : mark;
}

}  // namespace corvala
