/*
 * Draws the pictures of a simulated file-manager window from a FilesView: a toolbar, an optional
 * search box, an address field, a folder tree and a file list. treeItems is the one source of the
 * tree's layout; filesWindow paints from it and treeItemRect measures from it, so a folder's
 * clickable rectangle matches its painted label. rowRect and nameRect give the list geometry to
 * both filesWindow and callers that place zones on it. fileMenu and dragGhost paint over an image
 * that filesWindow has already returned.
 */
#include "files_window.h"

#include "simulation_drawing.h"

#include <QPainter>

#include <algorithm>

namespace corvala::demo::files {

using namespace screens;

namespace {

// The tree and the list share the same top and height and sit side by side, with the tree ending
// at x 150 and the list starting 4 pixels further right.
const QRect ListArea(154, 96, 442, 202);
const QRect TreeArea(4, 96, 146, 202);
constexpr int RowHeight = 20;

struct TreeItem {
    QString name;
    int indent = 0;
    int top = 0;
};

// The tree order is fixed: Desktop, Documents, then Reports if shown, Pictures, Projects, then the
// shared drive if the view lists it. Each item is 20 pixels below the one before it, starting at y
// 100. For example, with Reports shown, Pictures lands at y 160.
std::vector<TreeItem> treeItems(const FilesView& view)
{
    // Reports appears when it is the open folder, when a name is being typed, or when a listed
    // entry is named Reports.
    const bool reportsShown = view.folder == "Reports" || !view.editedName.isEmpty() ||
                              std::any_of(view.entries.begin(), view.entries.end(), [](const ListEntry& e) { return e.name == "Reports"; });
    QStringList folders{"Desktop", "Documents"};
    if (reportsShown)
        folders << "Reports";
    folders << "Pictures" << "Projects";
    if (view.sharedDrive)
        folders << "Shared (S:)";
    std::vector<TreeItem> items;
    int top = TreeArea.top() + 4;
    for (const QString& folder : folders) {
        // Desktop and the shared drive sit at the root; Reports is nested a level deeper than the
        // other folders.
        const int indent = folder == "Desktop" || folder == "Shared (S:)" ? 0 : folder == "Reports" ? 32 : 16;
        items.push_back({folder, indent, top});
        top += 20;
    }
    return items;
}

// Every folder other than Reports and the shared drive, Desktop included, shows the Documents
// path.
QString addressOf(const QString& folder)
{
    if (folder == "Reports")
        return "C:\\Documents\\Reports";
    if (folder == "Shared (S:)")
        return "S:\\";
    return "C:\\Documents";
}

// Draws a 16-pixel icon with its top-left corner at `at`. Folders and drives get a tab and a body,
// with drives drawn in blues. Any other type gets a page whose coloured band is chosen by the
// type's prefix, followed by three text lines at y offsets 8, 10 and 12.
void icon(QPainter& p, const QPoint& at, const QString& type)
{
    if (type == "Folder" || type == "Drive") {
        const bool drive = type == "Drive";
        p.fillRect(at.x(), at.y() + 2, 7, 3, drive ? QColor(90, 120, 160) : QColor(230, 190, 60));
        p.fillRect(at.x(), at.y() + 4, 16, 11, drive ? QColor(150, 180, 220) : QColor(250, 214, 90));
        p.setPen(drive ? QColor(40, 60, 100) : QColor(170, 130, 20));
        p.drawRect(at.x(), at.y() + 4, 15, 10);
        return;
    }
    p.fillRect(at.x() + 2, at.y(), 12, 16, Qt::white);
    p.setPen(Shadow);
    p.drawRect(at.x() + 2, at.y(), 11, 15);
    const QColor band = type.startsWith("Spreadsheet") ? QColor(30, 130, 60) : type.startsWith("Letter") ? QColor(40, 80, 170) : Shadow;
    p.fillRect(at.x() + 4, at.y() + 3, 8, 3, band);
    for (int line = 8; line < 14; line += 2)
        p.drawLine(at.x() + 4, at.y() + line, at.x() + 11, at.y() + line);
}

void searchBox(QPainter& p, const FilesView& view)
{
    const QRect box = searchBoxRect();
    field(p, box, view.search);
    // The grey placeholder appears only when the box is empty and unfocused. Focus draws a 2-pixel
    // ring instead.
    if (view.search.isEmpty() && !view.searchFocused) {
        p.setPen(Shadow);
        p.setFont(uiFont(9));
        p.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignVCenter, "Search");
    }
    if (view.searchFocused) {
        p.setPen(QPen(Selection, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

}  // namespace

QRect rowRect(int row)
{
    // Row 0 starts 22 pixels below the list's top, under the 20-pixel column header. For example,
    // row 2 starts at 96 + 22 + 40 = 158. The row number is not bounded.
    return QRect(ListArea.left() + 2, ListArea.top() + 22 + row * RowHeight, ListArea.width() - 4, RowHeight);
}

QRect nameRect(int row)
{
    // The name starts 24 pixels in, past the icon, and is inset 2 pixels top and bottom. For
    // example, row 0 gives x 180, y 120, with a size of 140 × 16.
    return QRect(rowRect(row).left() + 24, rowRect(row).top() + 2, 140, RowHeight - 4);
}

QRect searchBoxRect()
{
    return QRect(446, 45, 150, 22);
}

QRect treeItemRect(const FilesView& view, const QString& folder)
{
    // Searches the same item list that filesWindow draws. The rectangle starts at the icon and
    // covers 100 pixels, so it includes the label.
    for (const TreeItem& item : treeItems(view))
        if (item.name == folder)
            return QRect(TreeArea.left() + 6 + item.indent, item.top, 100, 18);
    return {};
}

FilesView listing(const QString& folder, std::vector<ListEntry> entries, int selected, const QString& status)
{
    // Only four fields are set here; the editing, shared-drive and search fields keep their
    // defaults.
    FilesView view;
    view.folder = folder;
    view.entries = std::move(entries);
    view.selected = selected;
    view.status = status;
    return view;
}

QImage filesWindow(const FilesView& view)
{
    QImage image = window("Harbor Files - " + view.folder, {"File", "Edit", "View", "Help"}, view.status);
    QPainter p(&image);
    p.setFont(uiFont());
    int x = 6;
    for (const QString& tool : {QString("Back"), QString("Up"), QString("New Folder"), QString("Print")}) {
        // The button width follows the label length. For example, "Back" is 4 × 7 + 16 = 44 pixels
        // wide, so "Up" starts at 6 + 44 + 4 = 54.
        const int width = static_cast<int>(tool.size()) * 7 + 16;
        button(p, QRect(x, 45, width, 22), tool);
        x += width + 4;
    }
    // The search box is drawn only in views that list the shared drive.
    if (view.sharedDrive)
        searchBox(p, view);
    p.setPen(Qt::black);
    p.drawText(QRect(6, 70, 50, 24), Qt::AlignVCenter, "Address");
    field(p, QRect(60, 72, 536, 20), addressOf(view.folder));

    field(p, TreeArea);
    for (const TreeItem& item : treeItems(view)) {
        icon(p, QPoint(TreeArea.left() + 6 + item.indent, item.top + 1), item.name == "Shared (S:)" ? "Drive" : "Folder");
        p.setPen(Qt::black);
        // The open folder's label gets a Face-coloured background.
        if (item.name == view.folder)
            p.fillRect(TreeArea.left() + 26 + item.indent, item.top, 70, 18, Face);
        p.drawText(QRect(TreeArea.left() + 28 + item.indent, item.top, 110, 18), Qt::AlignVCenter, item.name);
    }

    field(p, ListArea);
    // The three header cells are 200, 80 and the remaining pixels wide; the text rectangles below
    // line up with them.
    raised(p, QRect(ListArea.left() + 1, ListArea.top() + 1, 200, 20));
    raised(p, QRect(ListArea.left() + 201, ListArea.top() + 1, 80, 20));
    raised(p, QRect(ListArea.left() + 281, ListArea.top() + 1, ListArea.width() - 283, 20));
    p.setPen(Qt::black);
    p.drawText(QRect(ListArea.left() + 8, ListArea.top() + 1, 190, 20), Qt::AlignVCenter, "Name");
    p.drawText(QRect(ListArea.left() + 208, ListArea.top() + 1, 70, 20), Qt::AlignVCenter, "Size");
    p.drawText(QRect(ListArea.left() + 288, ListArea.top() + 1, 140, 20), Qt::AlignVCenter, "Type");
    for (int row = 0; row < static_cast<int>(view.entries.size()); ++row) {
        const ListEntry& entry = view.entries[static_cast<std::size_t>(row)];
        const QRect r = rowRect(row);
        const bool selected = row == view.selected;
        icon(p, QPoint(r.left() + 4, r.top() + 2), entry.type);
        // While a name is typed, the selected row shows an edit field holding editedName instead
        // of the highlight and the entry's name.
        if (selected && view.editedName.isEmpty())
            p.fillRect(nameRect(row).adjusted(-2, 0, 0, 0), Selection);
        p.setPen(selected && view.editedName.isEmpty() ? Qt::white : Qt::black);
        if (selected && !view.editedName.isEmpty())
            field(p, nameRect(row), view.editedName);
        else
            p.drawText(nameRect(row), Qt::AlignVCenter, entry.name);
        p.setPen(Qt::black);
        p.drawText(QRect(ListArea.left() + 208, r.top(), 70, RowHeight), Qt::AlignVCenter, entry.size);
        p.drawText(QRect(ListArea.left() + 288, r.top(), 150, RowHeight), Qt::AlignVCenter, entry.type);
    }
    return image;
}

void fileMenu(QImage& image)
{
    {
        QPainter p(&image);
        p.fillRect(QRect(4, 22, 40, 20), Selection);
        p.setPen(Qt::white);
        p.setFont(uiFont());
        p.drawText(QRect(4, 22, 40, 20), Qt::AlignCenter, "File");
    }
    popupMenu(image, QPoint(4, 42), {"New Folder", "Open", "Rename", "Delete", "", "Close"}, 0);
}

void dragGhost(QImage& image, const QPoint& at, const ListEntry& entry)
{
    QPainter p(&image);
    // The icon and name are painted at 60% opacity. Opacity is then restored so the pointer,
    // placed 14 pixels up and left of the icon, is drawn solid.
    p.setOpacity(0.6);
    icon(p, at, entry.type);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(at + QPoint(20, 12), entry.name);
    p.setOpacity(1);
    pointer(p, at + QPoint(-14, -14));
}

}  // namespace corvala::demo::files
