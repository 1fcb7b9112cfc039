// The file manager's simulations.
#include "files_window.h"
#include "simulation_content.h"
#include "simulation_drawing.h"

#include "simulation/zone.h"

namespace corvala::demo {

using namespace files;
using namespace screens;
using namespace zones;

namespace {

const std::vector<ListEntry> Documents{{"budget.xls", "24 KB", "Spreadsheet"}, {"letter.doc", "12 KB", "Letter"},
                                       {"minutes.doc", "31 KB", "Letter"}, {"notes.txt", "2 KB", "Text file"}};

QString objects(int count)
{
    return QString("%1 objects").arg(count);
}

}  // namespace

// A menu, a typed name, drag and drop, a double-click, a key and a timer.
DemoSimulation FileManagerSimulation()
{
    std::vector<ListEntry> withFolder = Documents;
    withFolder.insert(withFolder.begin(), {"Reports", "", "Folder"});
    std::vector<ListEntry> moved = withFolder;
    moved.erase(moved.begin() + 1);
    const QRect noteArea(360, 236, 230, 52);
    DemoSimulation simulation{"files", "0x0110", {}};
    constexpr int Hand = 21, Drag = 12;

    // 1: open the File menu.
    simulation.add(filesWindow(listing("Documents", Documents, -1, objects(4))), noteArea,
                   "Make a folder for your reports: open the File menu.",
                   {withCursor(zone(zkClick, 2, rectangle(QRect(QPoint(4, 22), QPoint(44, 42)))), Hand)});
    // 2: choose New Folder; Delete is a wrong choice.
    QImage menu = filesWindow(listing("Documents", Documents, -1, objects(4)));
    fileMenu(menu);
    simulation.add(menu, noteArea, "Choose New Folder.",
                   {withCursor(zone(zkClick, 3, rectangle(QRect(QPoint(7, 45), QPoint(150, 65)))), Hand),
                    zone(zkWrongClick, 0, rectangle(QRect(QPoint(7, 105), QPoint(150, 125))))});
    // 3: type the folder's name and press Enter.
    std::vector<ListEntry> newFolder = Documents;
    newFolder.insert(newFolder.begin(), {"", "", "Folder"});
    FilesView naming = listing("Documents", newFolder, 0, objects(5));
    naming.editedName = "New Folder";
    simulation.add(filesWindow(naming), noteArea,
                   "Type the name Reports and press Enter.",
                   {entry(zkTextEnter, 4, nameRect(0), tfBorder | tfFontName | tfFontSize | tfAnswer | tfRequired,
                          {{"FontName", "Arial"}, {"FontSize", 9}, {"AnswerText", "Reports"}})});
    // 4: drag budget.xls ...
    const QRect reports = rowRect(0);
    simulation.add(filesWindow(listing("Documents", withFolder, -1, objects(5))), noteArea, "Drag budget.xls onto the Reports folder.",
                   {zone(zkDragLeft, 5, rectangle(nameRect(1)))});
    // 5: ... and drop it on Reports.
    const QRect reportsRow(reports.topLeft(), QPoint(reports.left() + 170, reports.bottom()));
    QImage dragging = filesWindow(listing("Documents", withFolder, 1, objects(5)));
    dragGhost(dragging, QPoint(reports.left() + 60, reports.top() + 10), Documents[0]);
    simulation.add(dragging, noteArea, "Release the mouse button over Reports.",
                   {withCursor(zone(zkDrop, 6, rectangle(reportsRow)), Drag)});
    // 6: open the folder with a double-click.
    simulation.add(filesWindow(listing("Documents", moved, 0, "Moved 1 object to Reports")), noteArea, "Double-click Reports to open it.",
                   {zone(zkDoubleClick, 7, rectangle(reportsRow))});
    // 7: print the selected file with Ctrl+P.
    simulation.add(filesWindow(listing("Reports", {Documents[0]}, 0, objects(1))), noteArea, "Print budget.xls: press Ctrl+P.",
                   {with(zone(zkKeyPress, 8, rectangle(nameRect(0))),
                         {{"AnswerText", "P"}, {"ZoneFlags", ZoneFlag::RequireCtrl}, {"RequireCtrl", true}})});
    // 8: the program prints on its own for a moment.
    QImage printing = filesWindow(listing("Reports", {Documents[0]}, 0, "Printing..."));
    messageBox(printing, "Printing", "Printing budget.xls on Office Laser...", 60);
    simulation.add(printing, noteArea, {}, {with(zone(zkTimer, 9), {{"TimerDelay", 15}})});
    // 9: done; the chime plays and the simulation ends here.
    QImage done = filesWindow(listing("Reports", {Documents[0]}, 0, "budget.xls printed"));
    messageBox(done, "Harbor Files", "budget.xls was printed.");
    simulation.add(done, noteArea, "Well done!", {with(zone(zkSound, 9), {{"SoundFile", ChimeSoundFile}})});
    return simulation;
}

// A search box that reacts to a click and to typing, a drag with the right mouse button, its
// pop-up menu, and a message with word wrap.
DemoSimulation SharedFolderSimulation()
{
    const QRect noteArea(330, 236, 262, 52);
    DemoSimulation simulation{"share", "0x0110", {}};
    constexpr int IBeam = 4, Hand = 21, MultiDrag = 16, AppStarting = 19;
    const ListEntry budget = Documents[0];
    const std::vector<ListEntry> found{budget, {"budget-2023.xls", "22 KB", "Spreadsheet"}};
    const QRect search = searchBoxRect().adjusted(2, 2, -2, -2);

    // 1: clicking into the search box opens it for typing.
    FilesView documents = listing("Documents", Documents, -1, objects(4));
    documents.sharedDrive = true;
    simulation.add(filesWindow(documents), noteArea, "Copy budget.xls to the shared drive. First find it: click into the search box.",
                   {withCursor(entry(zkText, 2, search, tfAnyText | tfSubmitOnClick | tfItalic | tfFontSize, {{"FontSize", 9}}), IBeam)});
    // 2: the list narrows as soon as the name is typed.
    FilesView searching = documents;
    searching.searchFocused = true;
    simulation.add(filesWindow(searching), noteArea, "Type budget. The list shows what matches as you type.",
                   {entry(zkText, 3, search, tfAnswer | tfSubmitOnChange | tfFontName | tfFontSize,
                          {{"FontName", "Arial"}, {"FontSize", 9}, {"AnswerText", "budget"}})});
    // 3: drag the file with the right mouse button ...
    FilesView results = listing("Documents", found, -1, "2 objects found");
    results.sharedDrive = true;
    results.search = "budget";
    simulation.add(filesWindow(results), noteArea,
                   "Hold down the right mouse button on budget.xls and drag it onto Shared (S:).",
                   {withCursor(zone(zkDragRight, 4, rectangle(nameRect(0))), Hand)});
    // 4: ... and drop it on the shared drive.
    const QRect drive = treeItemRect(results, "Shared (S:)");
    results.selected = 0;
    QImage dragging = filesWindow(results);
    dragGhost(dragging, drive.center() + QPoint(10, 0), budget);
    simulation.add(dragging, noteArea, "Release the right mouse button over Shared (S:).",
                   {withCursor(zone(zkDrop, 5, rectangle(drive)), MultiDrag)});
    // 5: the drop asks what to do.
    QImage asking = filesWindow(results);
    const std::vector<QRect> items = popupMenu(asking, drive.center() + QPoint(20, 4),
                                               {"Copy Here", "Move Here", "Create Shortcut Here", "", "Cancel"}, 0, 160);
    simulation.add(asking, noteArea, "Choose Copy Here: the file stays in Documents as well.",
                   {withCursor(zone(zkClick, 6, rectangle(items[0])), Hand), zone(zkWrongClick, 0, rectangle(items[1]))});
    // 6: copying takes a moment.
    QImage copying = filesWindow(results);
    messageBox(copying, "Copying", "Copying budget.xls to S:\\ ...", 70);
    simulation.add(copying, noteArea, {}, {withCursor(with(zone(zkTimer, 7), {{"TimerDelay", 12}}), AppStarting)});
    // 7: a note to the team, in a memo with word wrap.
    FilesView shared = listing("Shared (S:)", {budget}, 0, "1 object");
    shared.sharedDrive = true;
    QImage message = filesWindow(shared);
    const QRect box = dialog(message, QRect(150, 60, 300, 170), "Tell your team");
    const QRect text(box.left() + 10, box.top() + 28, box.width() - 20, 70);
    const QRect send(box.left() + 100, box.bottom() - 32, 80, 24), cancel(box.left() + 190, box.bottom() - 32, 80, 24);
    {
        QPainter p(&message);
        p.setFont(uiFont());
        p.setPen(Qt::black);
        p.drawText(QRect(box.left() + 10, box.top() + 6, 280, 18), Qt::AlignVCenter, "To: Finance team");
        field(p, text);
        button(p, send, "Send");
        button(p, cancel, "Cancel");
    }
    simulation.add(message, QRect(330, 240, 262, 48), "Write a few words to your team (any text), then click Send.",
                   {entry(zkText, 8, text.adjusted(1, 1, -1, -1),
                          tfAnyText | tfRequired | tfWordWrap | tfAlignLeft | tfItalic | tfFontName | tfFontSize | tfFontColor |
                              tfBackColor | tfLiteralBackColor,
                          {{"FontName", "Times New Roman"}, {"FontSize", 10}, {"FontColor", colourValue(QColor(0, 80, 0))},
                           {"BackColor", colourValue(QColor(255, 250, 220))}}),
                    withCursor(zone(zkClick, 8, rectangle(send)), Hand), zone(zkWrongClick, 0, rectangle(cancel))});
    // 8: sent; reaching this frame ends the simulation.
    QImage sent = filesWindow(shared);
    messageBox(sent, "Harbor Files", "budget.xls is on the shared drive, and your team has your message.");
    simulation.add(sent, noteArea, "Well done!", {zone(zkClick, 8, rectangle(QRect(270, 195, 80, 24)))});
    return simulation;
}

}  // namespace corvala::demo
