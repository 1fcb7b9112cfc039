#pragma once

#include <QFont>
#include <QListWidget>
#include <QPixmap>

#include <vector>

namespace corvala {

// A list whose items each have a kind that says how they are drawn: a section heading, a
// captioned item, an indented item, or a plain item with a small picture (a state symbol).
// Texts wrap within the list's width and every item is as high as its lines need.
class TSpecialListBox : public QListWidget {
    Q_OBJECT
public:
    // Kinds of item; any other kind v is a plain item showing picture v of the image list.
    static constexpr int CaptionedItem = 2;   // caption in the section font, then the text
    static constexpr int SectionHeading = 20;
    static constexpr int SectionHeading2 = 21;
    static constexpr int IndentedItem = 22;   // the text indented by 3 × Spacing, no picture

    explicit TSpecialListBox(QWidget* parent = nullptr);

    // Appends an item with its kind, the caption of a captioned item and a value of the owner's.
    // Items are only added here, so each keeps its kind and caption alongside its text.
    void addItem(const QString& text, int kind, const QString& caption = {}, qint64 value = 0);
    int kind(int index) const;
    void setKind(int index, int kind);
    QString caption(int index) const;
    qint64 value(int index) const;
    // The item under a point of the viewport, -1 when there is none.
    int itemIndexAt(const QPoint& viewportPoint) const;

    // The pictures of plain items, all of one size, kept by the owner while the list shows
    // them; null for none.
    const std::vector<QPixmap>* ImageList() const { return imageList_; }
    void setImageList(const std::vector<QPixmap>* images);

    QFont SectionFont() const { return sectionFont_; }
    void setSectionFont(const QFont& font);

    // Gap between the picture (or caption) and the text.
    int Spacing() const { return spacing_; }
    void setSpacing(int spacing);

    // Where the item's text goes within the given item rectangle.
    QRect textRect(int index, const QRect& itemRect) const;

private:
    const std::vector<QPixmap>* imageList_ = nullptr;
    QFont sectionFont_;
    int spacing_ = 4;
};

}  // namespace corvala
