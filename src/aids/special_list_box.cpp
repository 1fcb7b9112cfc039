/*
 * Draws and measures the items of TSpecialListBox through its own delegate. addItem stores each
 * item's kind, caption and owner value under three user roles. ItemLayoutRules turns an item's
 * kind and rectangle into a font, a text rectangle, a picture place and a caption place. paint,
 * sizeHint and the list's textRect all use these rules, so drawing and measuring agree. Setters
 * that change the images, the section font, the spacing or an item's kind schedule a new layout,
 * so that every item height is measured again.
 */
#include "special_list_box.h"

#include <QAbstractItemDelegate>
#include <QPainter>

#include <algorithm>

namespace corvala {

namespace {

// Read back by kind(), caption() and value(); an item without them reads as kind 0, an empty
// caption and value 0.
constexpr int KindRole = Qt::UserRole + 1;
constexpr int CaptionRole = Qt::UserRole + 2;
constexpr int ValueRole = Qt::UserRole + 3;

// Shared by measuring in height and drawing in paint; if they differed, wrapped lines could be cut
// off or leave gaps.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
// The text keeps this far from the right edge.
constexpr int RightGap = 5;

// Where the parts of one item go, for drawing and measuring alike.
struct ItemLayout {
    QFont textFont;
    QRect textRect;      // left and right edges of the text, its top at the text's offset
    int textOffset = 0;  // how far the text is moved down to sit level with the picture
    QPoint pictureAt;
    int picture = -1;    // the image list's picture to draw, -1 for none
    QString caption;
    QPoint captionAt;
};

class ItemLayoutRules {
public:
    explicit ItemLayoutRules(const TSpecialListBox& list) : list_(list) {}

    // The kinds are tried in order: captioned, heading, indented, then a picture when an image
    // list is set. Another kind with no image list only gets the spacing. For example, width 171,
    // spacing 4, a 25 × 17 picture and a 20-pixel line: the picture sits 1 lower, the text runs
    // from x 29 to x 165 and is not moved down.
    ItemLayout layout(const QModelIndex& index, QRect rect) const
    {
        ItemLayout item;
        item.textFont = list_.font();
        const int kind = index.data(KindRole).toInt();
        if (kind == TSpecialListBox::CaptionedItem) {
            item.caption = index.data(CaptionRole).toString();
            item.captionAt = rect.topLeft();
            // Measured in the font it is drawn in, so the text starts where the caption ends.
            rect.setLeft(rect.left() + QFontMetrics(list_.SectionFont()).horizontalAdvance(item.caption));
        } else if (kind == TSpecialListBox::SectionHeading || kind == TSpecialListBox::SectionHeading2) {
            item.textFont = list_.SectionFont();
        } else if (kind == TSpecialListBox::IndentedItem) {
            rect.setLeft(rect.left() + 3 * list_.Spacing());
        } else if (const QSize picture = pictureSize(); picture.isValid()) {
            const int lineHeight = QFontMetrics(item.textFont).height();
            // Whichever of picture and line is shorter is moved down by half the difference, so
            // the two are centred on each other.
            const int pictureOffset = picture.height() < lineHeight ? (lineHeight - picture.height()) / 2 : 0;
            item.textOffset = picture.height() > lineHeight ? (picture.height() - lineHeight) / 2 : 0;
            // The kind is the picture's index, so kinds 0 and 1 show the state symbols; an index
            // past the list's end draws nothing.
            item.picture = kind;
            item.pictureAt = {rect.left(), rect.top() + pictureOffset};
            rect.setLeft(rect.left() + picture.width());
        }
        rect.setLeft(rect.left() + list_.Spacing());
        rect.setRight(rect.right() - RightGap);
        rect.setTop(rect.top() + item.textOffset);
        item.textRect = rect;
        return item;
    }

    int height(const QModelIndex& index, int width) const
    {
        // The layout is measured in a very tall rectangle, so only the width limits the wrapping.
        const ItemLayout item = layout(index, QRect(0, 0, width, QWIDGETSIZE_MAX / 2));
        const QFontMetrics metrics(item.textFont);
        // At least one pixel wide, so a very narrow list still gives a usable rectangle.
        const QRect lines = metrics.boundingRect(QRect(item.textRect.left(), 0, std::max(item.textRect.width(), 1), QWIDGETSIZE_MAX / 2),
                                                 TextFlags, index.data(Qt::DisplayRole).toString());
        int height = std::max(lines.height(), metrics.height()) + item.textOffset;
        if (!item.caption.isEmpty())
            height += QFontMetrics(list_.font()).height();
        // This is checked for every kind, so while an image list is set, headings and captioned
        // items are also at least as high as a picture.
        if (const QSize picture = pictureSize(); picture.isValid())
            height = std::max(height, picture.height() + item.textOffset);
        return height;
    }

    const QPixmap* picture(int number) const
    {
        const auto* images = list_.ImageList();
        if (!images || number < 0 || static_cast<std::size_t>(number) >= images->size())
            return nullptr;
        return &(*images)[static_cast<std::size_t>(number)];
    }

private:
    // The size of the image list's pictures; invalid when no image list is assigned.
    QSize pictureSize() const
    {
        const auto* images = list_.ImageList();
        // The first picture's size stands for all of them.
        return images && !images->empty() ? images->front().size() : QSize();
    }

    const TSpecialListBox& list_;
};

class SectionedItemDelegate : public QAbstractItemDelegate {
public:
    // The list is the delegate's parent, so the delegate is deleted with it.
    explicit SectionedItemDelegate(TSpecialListBox& list) : QAbstractItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ItemLayoutRules rules(list_);
        const ItemLayout item = rules.layout(index, option.rect);
        const bool captioned = index.data(KindRole).toInt() == TSpecialListBox::CaptionedItem;
        // Captioned items are never drawn as selected.
        const bool highlighted = (option.state & QStyle::State_Selected) && !captioned;
        const QPalette& colors = list_.palette();

        // Saved and restored, so the font, pen and render hint set here do not carry over to the
        // next item.
        painter->save();
        painter->fillRect(option.rect, colors.color(highlighted ? QPalette::Highlight : QPalette::Base));
        painter->setPen(colors.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        if (!item.caption.isEmpty()) {
            painter->setFont(list_.SectionFont());
            // The caption may use all the room from its place to the item's bottom-right corner.
            painter->drawText(QRect(item.captionAt, option.rect.bottomRight()), Qt::AlignLeft | Qt::AlignTop, item.caption);
        }
        if (const QPixmap* picture = rules.picture(item.picture)) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(item.pictureAt, *picture);
        }
        painter->setFont(item.textFont);
        painter->drawText(item.textRect, TextFlags, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The width comes from the viewport, so texts wrap to the current width. Because of the
        // Adjust resize mode, the items are laid out again when that width changes.
        const int width = list_.viewport()->width();
        return {width, ItemLayoutRules(list_).height(index, width)};
    }

private:
    const TSpecialListBox& list_;
};

}  // namespace

TSpecialListBox::TSpecialListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new SectionedItemDelegate(*this));
    // Items differ in height, so their sizes cannot all be taken from the first item.
    setUniformItemSizes(false);
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    // Texts wrap to the width, so a horizontal scroll bar is never needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TSpecialListBox::addItem(const QString& text, int kind, const QString& caption, qint64 value)
{
    // The unique_ptr holds the item until QListWidget takes it over.
    auto item = std::make_unique<QListWidgetItem>(text);
    item->setData(KindRole, kind);
    item->setData(CaptionRole, caption);
    item->setData(ValueRole, value);
    QListWidget::addItem(item.release());
}

int TSpecialListBox::kind(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(KindRole).toInt() : 0;
}

void TSpecialListBox::setKind(int index, int kind)
{
    if (QListWidgetItem* entry = item(index)) {
        entry->setData(KindRole, kind);
        // A new kind can change the font, indent or picture, and so the item's height.
        scheduleDelayedItemsLayout();
    }
}

QString TSpecialListBox::caption(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(CaptionRole).toString() : QString();
}

qint64 TSpecialListBox::value(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(ValueRole).toLongLong() : 0;
}

int TSpecialListBox::itemIndexAt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

void TSpecialListBox::setImageList(const std::vector<QPixmap>* images)
{
    // Only the pointer is kept; the owner's vector is read each time an item is drawn or measured.
    imageList_ = images;
    scheduleDelayedItemsLayout();
}

void TSpecialListBox::setSectionFont(const QFont& font)
{
    sectionFont_ = font;
    scheduleDelayedItemsLayout();
}

void TSpecialListBox::setSpacing(int spacing)
{
    spacing_ = spacing;
    scheduleDelayedItemsLayout();
}

QRect TSpecialListBox::textRect(int index, const QRect& itemRect) const
{
    // The same rules that paint uses, so the rectangle matches where the text is drawn.
    return ItemLayoutRules(*this).layout(model()->index(index, 0), itemRect).textRect;
}

}  // namespace corvala
