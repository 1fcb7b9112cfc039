#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

// The file manager of the demo's office programs, "Harbor Files": a folder tree, a list of files
// and a search box.
namespace corvala::demo::files {

struct ListEntry {
    QString name;
    QString size;
    QString type;  // "Folder", "Spreadsheet", "Letter", "Text file"
};

struct FilesView {
    QString folder;  // "Documents", "Reports" or "Shared (S:)"
    std::vector<ListEntry> entries;
    int selected = -1;
    QString status;
    QString editedName;        // the selected entry's name while it is typed
    bool sharedDrive = false;  // the tree lists the shared network drive
    QString search;            // the text of the search box
    bool searchFocused = false;
};

// A folder's listing, nothing typed, no shared drive.
FilesView listing(const QString& folder, std::vector<ListEntry> entries, int selected, const QString& status);

QImage filesWindow(const FilesView& view);

// Where things are on that window.
QRect rowRect(int row);
QRect nameRect(int row);
QRect searchBoxRect();
// The label of a folder of the tree; an empty rectangle when the view does not list it.
QRect treeItemRect(const FilesView& view, const QString& folder);

// The window's File menu, opened.
void fileMenu(QImage& image);

// A file's icon and name under the mouse pointer while it is dragged.
void dragGhost(QImage& image, const QPoint& at, const ListEntry& entry);

}  // namespace corvala::demo::files
