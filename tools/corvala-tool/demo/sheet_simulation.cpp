// The spreadsheet program's simulation: a value and a formula typed into cells and mirrored in
// the formula bar, a sheet renamed through its tab's pop-up menu, a tooltip, Ctrl+S and Save As.
#include "simulation_content.h"
#include "simulation_drawing.h"

#include "simulation/zone.h"

namespace corvala::demo {

using namespace screens;
using namespace zones;

namespace {

// Coordinates are those of the 600 x 320 screen that window() draws. The formula bar's entry zone
// is this rectangle shrunk by one pixel, so it lies inside the field's border.
const QRect FormulaBar(84, 71, 512, 20);
const QRect NameBox(6, 71, 50, 20);
// Row 0 is the header row at GridTop, so row r starts at GridTop + r * RowHeight and column c
// starts at RowHeaderWidth + c * ColumnWidth.
constexpr int GridTop = 96;
constexpr int RowHeaderWidth = 30;
constexpr int ColumnWidth = 90;
constexpr int RowHeight = 18;
constexpr int Columns = 6;
constexpr int Rows = 8;
constexpr int TabTop = 262;
// The cells of rows 1 to 8 and columns A to F, without headers: x 30, y 114, 540 x 144. It bounds
// the grid lines, the cell cursor's zone and the total task's wrong-click zone.
const QRect GridCells(RowHeaderWidth, GridTop + RowHeight, Columns * ColumnWidth, Rows * RowHeight);

// Column 0 is A; rows count from 1.
QRect cellRect(int column, int row)
{
    // Example: B2 is column 1, row 2, which gives QRect(120, 132, 90, 18).
    return QRect(RowHeaderWidth + column * ColumnWidth, GridTop + row * RowHeight, ColumnWidth, RowHeight);
}

QRect cellField(int column, int row)
{
    // The typing area sits 2 pixels inside the cell on every side; B2 gives (122, 134), sized 86 x
    // 14.
    return cellRect(column, row).adjusted(2, 2, -2, -2);
}

QPolygon sheetTab(int index)
{
    // Tabs step 76 pixels and are 70 wide at the top, narrowing by 8 pixels on each side over
    // their 18-pixel height.
    const int left = 34 + index * 76;
    return QPolygon({QPoint(left, TabTop), QPoint(left + 70, TabTop), QPoint(left + 62, TabTop + 18), QPoint(left + 8, TabTop + 18)});
}

QRect tabNameField()
{
    // The first tab's bounding box, inset 10 pixels at each side, 1 at the top and 2 at the
    // bottom, is where the new sheet name is typed.
    return sheetTab(0).boundingRect().adjusted(10, 1, -10, -2);
}

QRect toolbarButton(int index)
{
    // Buttons run left to right from x = 6 with 4-pixel gaps, and index must be 0 to 3. Save,
    // index 2, starts at 6 + 37 + 4 + 44 + 4 = 95 and is 44 wide.
    const int widths[] = {37, 44, 44, 51};
    int left = 6;
    for (int i = 0; i < index; ++i)
        left += widths[i] + 4;
    return QRect(left, 45, widths[index], 22);
}

// Everything that changes from one frame to the next: the simulations change fields and call
// sheetWindow again for each frame. selected is a column letter followed by a row number, and an
// empty value means no cell is framed.
struct SheetView {
    QString rent;      // B2
    QString yearly;    // C2
    QString selected;  // the selected cell, "B2"
    QString formula;   // what the formula bar shows
    QString tabName = "Sheet1";
    QString file = "Budget.hsx";
    QString status = "Ready";
};

void drawCell(QPainter& p, int column, int row, const QString& text, bool bold = false)
{
    p.setFont(uiFont(9, bold));
    p.setPen(Qt::black);
    // Text starting with a digit is right-aligned like a number, so "1,250" sits at the right and
    // "=B2*12" or "Item" at the left.
    const bool number = !text.isEmpty() && (text[0].isDigit());
    p.drawText(cellRect(column, row).adjusted(4, 0, -4, 0), Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), text);
}

QImage sheetWindow(const SheetView& view)
{
    // Draws the whole screen from the view alone, so no frame depends on an earlier picture.
    QImage image = window("Harbor Sheets - " + view.file, {"File", "Edit", "View", "Insert", "Format", "Help"}, view.status);
    QPainter p(&image);
    const QStringList tools{"New", "Open", "Save", "Print"};
    for (int i = 0; i < tools.size(); ++i)
        button(p, toolbarButton(i), tools[i]);
    field(p, NameBox, view.selected);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Liberation Serif"), 10, -1, true));
    p.drawText(QRect(58, 71, 24, 20), Qt::AlignCenter, "fx");
    field(p, FormulaBar, view.formula);

    // The white area covers the header row and all eight rows: (8 + 1) * 18 = 162 pixels tall and
    // 570 wide.
    p.fillRect(QRect(0, GridTop, RowHeaderWidth + Columns * ColumnWidth, (Rows + 1) * RowHeight), Qt::white);
    p.setFont(uiFont());
    for (int column = 0; column < Columns; ++column) {
        const QRect header(RowHeaderWidth + column * ColumnWidth, GridTop, ColumnWidth, RowHeight);
        raised(p, header);
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, QString(QChar('A' + column)));
    }
    for (int row = 1; row <= Rows; ++row) {
        const QRect header(0, GridTop + row * RowHeight, RowHeaderWidth, RowHeight);
        raised(p, header);
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, QString::number(row));
    }
    // Grid lines run along each cell's last pixel column and row. Horizontal lines start at row 2
    // because the top of row 1 meets the header.
    p.setPen(QColor(200, 200, 200));
    for (int column = 1; column <= Columns; ++column)
        p.drawLine(RowHeaderWidth + column * ColumnWidth - 1, GridCells.top(), RowHeaderWidth + column * ColumnWidth - 1, GridCells.bottom());
    for (int row = 2; row <= Rows + 1; ++row)
        p.drawLine(GridCells.left(), GridTop + row * RowHeight - 1, GridCells.right(), GridTop + row * RowHeight - 1);

    // Rows 1 to 5 of columns A to C: row 1 is the bold heading row, and only B2 and C2 come from
    // the view.
    const QStringList items{"Item", "Rent", "Power", "Internet", "Cleaning"};
    const QStringList monthly{"Monthly", view.rent, "180", "45", "320"};
    const QStringList yearly{"Yearly", view.yearly, "2,160", "540", "3,840"};
    for (int row = 1; row <= 5; ++row) {
        drawCell(p, 0, row, items[row - 1], row == 1);
        drawCell(p, 1, row, monthly[row - 1], row == 1);
        drawCell(p, 2, row, yearly[row - 1], row == 1);
    }
    if (!view.selected.isEmpty()) {
        // The letter minus 'A' gives the column and the rest gives the row, so "C2" is column 2,
        // row 2. Only one letter is read, and a row that does not parse becomes 0 through toInt,
        // which is the header row.
        const QRect cell = cellRect(view.selected[0].toLatin1() - 'A', view.selected.mid(1).toInt());
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }

    p.setRenderHint(QPainter::Antialiasing);
    const QStringList tabs{view.tabName, "Sheet2", "Sheet3"};
    // Tab 0 carries the view's name and is drawn white and bold as the active sheet; the other
    // tabs use the face colour.
    for (int i = static_cast<int>(tabs.size()) - 1; i >= 0; --i) {
        p.setBrush(i == 0 ? QColor(Qt::white) : Face);
        p.setPen(Shadow);
        p.drawPolygon(sheetTab(i));
        p.setPen(Qt::black);
        p.setFont(uiFont(9, i == 0));
        p.drawText(sheetTab(i).boundingRect(), Qt::AlignCenter, tabs[i]);
    }
    return image;
}

// Draws the dialog over the sheet and reports, through the three references, where the file name
// field and the Save and Cancel buttons were drawn, so the caller can put zones on them.
QImage saveAsDialog(const SheetView& view, QRect& fileName, QRect& save, QRect& cancel)
{
    QImage image = sheetWindow(view);
    // Every position below is an offset from the client area, which dialog returns as the box
    // without its 22-pixel caption and 3-pixel borders.
    const QRect client = dialog(image, QRect(110, 50, 380, 190), "Save As");
    QPainter p(&image);
    p.setFont(uiFont());
    p.setPen(Qt::black);
    p.drawText(QRect(client.left() + 10, client.top() + 8, 60, 20), Qt::AlignVCenter, "Save in:");
    field(p, QRect(client.left() + 90, client.top() + 8, 190, 20), "Documents");
    field(p, QRect(client.left() + 10, client.top() + 34, client.width() - 20, 56));
    p.setPen(Qt::black);
    p.drawText(QRect(client.left() + 16, client.top() + 36, 200, 18), Qt::AlignVCenter, "Budget.hsx");
    p.drawText(QRect(client.left() + 16, client.top() + 54, 200, 18), Qt::AlignVCenter, "Travel.hsx");
    p.drawText(QRect(client.left() + 10, client.top() + 98, 70, 20), Qt::AlignVCenter, "File name:");
    fileName = QRect(client.left() + 90, client.top() + 98, 170, 20);
    field(p, fileName);
    p.drawText(QRect(client.left() + 10, client.top() + 124, 80, 20), Qt::AlignVCenter, "Save as type:");
    field(p, QRect(client.left() + 90, client.top() + 124, 170, 20), "Workbook (*.hsx)", false);
    save = QRect(client.right() - 90, client.top() + 96, 80, 24);
    cancel = QRect(client.right() - 90, client.top() + 124, 80, 24);
    button(p, save, "Save");
    button(p, cancel, "Cancel");
    // Shrunk only after drawing, so the field keeps its full size while the entry zone lies one
    // pixel inside its border.
    fileName.adjust(1, 1, -1, -1);
    return image;
}

}  // namespace

DemoSimulation SpreadsheetSimulation()
{
    DemoSimulation simulation{"sheet", "0x0110", {}};
    // The note sits to the right of the sheet tabs, which end at x = 256, level with the tab
    // strip.
    const QRect noteArea(300, 259, 292, 40);
    constexpr int Hand = 21;
    // Merged into every entry zone of this simulation so that typed text uses the cells' font and
    // size.
    const QJsonObject cellFont{{"FontName", "Arial"}, {"FontSize", 9}};
    constexpr std::uint32_t CellFlags = tfAnswer | tfFontName | tfFontSize | tfLink;
    // The formula bar repeats what is typed into the cell; its own typing is not judged.
    const auto formulaBar = [&](int target, std::uint32_t flags, const QJsonObject& more = {}) {
        // The caller's flags are added to the fixed ones, and its extra fields are merged over the
        // cell font. The zone itself is always the formula bar's inner rectangle.
        return entry(zkText, target, FormulaBar.adjusted(1, 1, -1, -1), tfAnyText | tfAlignLeft | tfFontName | tfFontSize | flags,
                     with(cellFont, more));
    };
    // Over the cells the pointer is the spreadsheet's white cross: drawn once, reused on every frame.
    const auto cellCursor = [&](int frame) {
        // Frame 1 embeds the cursor file, and later frames refer back to it. CursorZone 3 matches
        // the cursor's place as the third zone in frame 1's list, and the LinkZone values below
        // likewise point at the formula bar, the second zone of the named frame. Reordering these
        // lists therefore breaks the links.
        const QJsonObject first{{"CursorKind", ckEmbedded}, {"CursorFile", CellCursorFile}};
        const QJsonObject again{{"CursorKind", ckReference}, {"CursorFrame", 1}, {"CursorZone", 3}};
        // The cursor zone's target is the next frame, frame + 1.
        return with(zone(zkCursor, frame + 1, rectangle(GridCells)), frame == 1 ? first : again);
    };
    // rent and yearly start empty so B2 and C2 are blank; B2 is selected and the formula bar is
    // empty.
    SheetView view{"", "", "B2", ""};

    // 1: a value, confirmed with Tab; the formula bar mirrors the typing.
    simulation.add(sheetWindow(view), noteArea, "Type 1250 in cell B2, then press Tab.",
                   {entry(zkTextTab, 2, cellField(1, 2), CellFlags | tfAlternatives | tfAlignRight,
                          with(cellFont, {{"AnswerText", "1250"}, {"Alternatives", QJsonArray{"1,250", "1250.00"}},
                                          {"LinkFrame", 1}, {"LinkZone", 2}})),
                    formulaBar(2, tfSkip), cellCursor(1)});
    // 2: a formula; the formula bar carries it on to the next frame.
    view.rent = "1,250";
    // Frame 2 shows B2 filled and C2 selected. Its formula-bar zone links on to the formula bar of
    // frame 3.
    view.selected = "C2";
    simulation.add(sheetWindow(view), noteArea, "Type the formula =B2*12 in cell C2, then press Tab.",
                   {entry(zkTextTab, 3, cellField(2, 2), CellFlags | tfAlignLeft,
                          with(cellFont, {{"AnswerText", "=B2*12"}, {"LinkFrame", 2}, {"LinkZone", 2}})),
                    formulaBar(3, tfSkip | tfLink, {{"LinkFrame", 3}, {"LinkZone", 2}}), cellCursor(2)});
    // 3: the formula shows in the (read-only) formula bar; right-click the tab.
    view.yearly = "15,000";
    // view.formula is set only after this frame, so the bar itself is drawn empty here. The tab
    // zone uses the tab's trapezoid outline.
    simulation.add(sheetWindow(view), noteArea, "Now rename the sheet: right-click the sheet tab Sheet1.",
                   {polygonZone(zkRightClick, 4, sheetTab(0)), formulaBar(4, tfShowCarried | tfDisabled), cellCursor(3)});
    // 4: the tab's pop-up menu.
    view.formula = "=B2*12";
    QImage menu = sheetWindow(view);
    // Item 2, Rename, is drawn highlighted and its click leads to frame 5; item 1, Delete, is a
    // wrong click. The five-item menu is 106 pixels tall, so starting at y = 150 it ends above the
    // tabs at 262.
    const std::vector<QRect> items = popupMenu(menu, QPoint(40, 150), {"Insert...", "Delete", "Rename", "Move or Copy...", "Tab Color"}, 2);
    simulation.add(menu, noteArea, "Choose Rename.",
                   {withCursor(zone(zkClick, 5, rectangle(items[2])), Hand), zone(zkWrongClick, 0, rectangle(items[1]))});
    // 5: the tab's name is typed in place.
    view.tabName = "";
    simulation.add(sheetWindow(view), noteArea, "Type Budget as the sheet's name and press Enter.",
                   {entry(zkTextEnter, 6, tabNameField(),
                          tfAnswer | tfAlignCenter | tfBold | tfFontName | tfFontSize | tfFontColor | tfBackColor,
                          with(cellFont, {{"AnswerText", "Budget"}, {"FontColor", colourValue(QColor(0, 0, 128))},
                                          {"BackColor", 44}}))});
    // 6: a tooltip appears when the pointer rests on a button.
    view.tabName = "Budget";
    simulation.add(sheetWindow(view), noteArea, "Point at the Save button on the toolbar to see what it does.",
                   {zone(zkMouseEnter, 7, rectangle(toolbarButton(2)))});
    // 7: the key the tooltip names.
    QImage tip = sheetWindow(view);
    // Below the Save button: its bottom-left (95, 66) moved by (8, 4) gives (103, 70), and tooltip
    // places the box 4 pixels lower still.
    tooltip(tip, toolbarButton(2).bottomLeft() + QPoint(8, 4), "Save (Ctrl+S)");
    // The key-press zone is given an outline on cell F7 and asks for Ctrl both as a ZoneFlags bit
    // and as a field.
    simulation.add(tip, noteArea, "Save a copy under a new name: press Ctrl+S.",
                   {with(zone(zkKeyPress, 8, rectangle(cellField(5, 7))),
                         {{"AnswerText", "S"}, {"ZoneFlags", ZoneFlag::RequireCtrl}, {"RequireCtrl", true}})});
    // 8: Save As; Enter or the Save button.
    QRect fileName, save, cancel;
    // saveAsDialog fills the three rectangles that this frame's zones use.
    const QImage saveAs = saveAsDialog(view, fileName, save, cancel);
    // Typing the name and pressing Enter and clicking Save both lead to frame 9; Cancel is a wrong
    // click.
    simulation.add(saveAs, noteArea, "Type Budget 2024 as the file name, then press Enter or click Save.",
                   {entry(zkTextEnter, 9, fileName, tfAnswer | tfAlternatives | tfBorder | tfFontName | tfFontSize,
                          with(cellFont, {{"AnswerText", "Budget 2024"}, {"Alternatives", QJsonArray{"Budget 2024.hsx"}}})),
                    withCursor(zone(zkClick, 9, rectangle(save)), Hand), zone(zkWrongClick, 0, rectangle(cancel))});
    // 9: saved; the chime plays and the simulation ends here.
    view.file = "Budget 2024.hsx";
    // The last frame shows the new file name in the caption and in the status bar.
    view.status = "Saved as Budget 2024.hsx";
    simulation.add(sheetWindow(view), noteArea, "Well done!", {with(zone(zkSound, 9), {{"SoundFile", ChimeSoundFile}})});
    return simulation;
}

// The test's short task on the same sheet: select the total's cell and type its SUM formula.
DemoSimulation TotalSimulation()
{
    DemoSimulation simulation{"total", "0x0110", {}};
    const QRect noteArea(300, 259, 292, 40);
    // The test starts from the finished values, with no cell selected.
    SheetView view{"1,250", "15,000", "", ""};
    // A click on B6 leads to frame 2; B6 also lies inside GridCells, the wrong-click zone listed
    // after it.
    simulation.add(sheetWindow(view), noteArea, "Click cell B6, where the monthly total goes.",
                   {zone(zkClick, 2, rectangle(cellRect(1, 6))), zone(zkWrongClick, 0, rectangle(GridCells))});
    view.selected = "B6";
    // The alternatives accept the lowercase form and a formula lacking its closing parenthesis.
    simulation.add(sheetWindow(view), noteArea, "Type =SUM(B2:B5) and press Enter.",
                   {entry(zkTextEnter, 3, cellField(1, 6), tfAnswer | tfAlternatives | tfFontName | tfFontSize,
                          {{"FontName", "Arial"}, {"FontSize", 9}, {"AnswerText", "=SUM(B2:B5)"},
                           {"Alternatives", QJsonArray{"=sum(b2:b5)", "=SUM(B2:B5"}}})});
    // The last frame keeps B6 selected and shows the formula in the bar.
    view.formula = "=SUM(B2:B5)";
    // The chime ends the simulation, and with it the question is answered.
    simulation.add(sheetWindow(view), noteArea, "Well done: B6 adds up the month.",
                   {with(zone(zkSound, 3), {{"SoundFile", ChimeSoundFile}})});
    return simulation;
}

QImage BudgetSheetPicture()
{
    // The state after the first two steps: both values filled, C2 selected and its formula shown
    // in the bar.
    return sheetWindow(SheetView{"1,250", "15,000", "C2", "=B2*12"});
}

}  // namespace corvala::demo
