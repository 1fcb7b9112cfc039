/*
 * Draws the pictures of the demo courses' test material with QPainter and writes them, with the
 * simulations built from them, into a course folder. The anonymous helpers draw a database window
 * with a customer table, a diagram of two related tables and an office network.
 * FindRecordSimulation chains three customer-table screens into a find-by-name task.
 * WriteTestMaterials looks the course name up in a fixed table of picture drawers and simulation
 * makers, saves each picture under exhibits, writes the shared simulation files once when the
 * course has simulations, then each simulation's sources, and stops at the first failure.
 */
#include "test_materials.h"

#include "demo_simulations.h"
#include "simulation_content.h"
#include "simulation_drawing.h"

#include "simulation/zone.h"

#include <QPainter>

#include <functional>
#include <map>
#include <vector>

namespace corvala::demo {

namespace fs = std::filesystem;
using namespace screens;
using namespace zones;

namespace {

// One row of the demo customer table; every column is text, the number and the year included.
struct CustomerRow {
    const char* number;
    const char* name;
    const char* city;
    const char* since;
};

// customerTable loops over exactly five rows, so this array and that bound must change together.
const CustomerRow Customers[] = {
    {"1001", "Adams", "Portsmouth", "2019"}, {"1002", "Baker", "Bristol", "2021"},
    {"1003", "Miller", "Leeds", "2018"},     {"1004", "Nolan", "York", "2022"},
    {"1005", "Patel", "Bristol", "2020"},
};

// The header row sits at the top of this area and the rows follow in 22-pixel steps; the column
// widths 80 + 150 + 150 + 80 add up to its width of 460.
const QRect TableArea(10, 48, 460, 150);
constexpr int TableRowHeight = 22;
// Drawn by customerTable and also used as the click zone of FindRecordSimulation's first screen,
// so moving it moves both.
const QRect FindButton(480, 48, 100, 24);

// The customer table as the database program shows it, a row highlighted (from 0, -1 for none).
QImage customerTable(const QString& status, int highlighted = -1)
{
    // The table and the Find button are painted over the window picture that window() returns, so
    // their places are relative to that picture.
    QImage image = window("Harbor Base - Customers", {"File", "Edit", "Records", "Help"}, status);
    QPainter p(&image);
    p.fillRect(TableArea, Qt::white);
    const QStringList headers{"CUSTNO", "NAME", "CITY", "SINCE"};
    const int widths[] = {80, 150, 150, 80};
    int left = TableArea.left();
    // Header cells are laid left to right by summing widths: the columns start at x 10, 90, 240
    // and 390.
    for (int column = 0; column < 4; ++column) {
        const QRect header(left, TableArea.top(), widths[column], TableRowHeight);
        raised(p, header);
        p.setPen(Qt::black);
        p.setFont(uiFont(9, true));
        p.drawText(header.adjusted(4, 0, 0, 0), Qt::AlignVCenter, headers[column]);
        left += widths[column];
    }
    p.setFont(uiFont());
    // Row r (from 0) begins at y 48 + (r + 1) * 22, below the header: row 0 at 70, row 4 at 158,
    // ending at 180, inside the area's bottom of 198.
    for (int row = 0; row < 5; ++row) {
        const QRect line(TableArea.left(), TableArea.top() + (row + 1) * TableRowHeight, TableArea.width(),
                         TableRowHeight);
        // With the default of -1 no row matches, so nothing is highlighted.
        if (row == highlighted)
            p.fillRect(line, Selection);
        // White text is used on the highlighted row so that it reads on the selection fill.
        p.setPen(row == highlighted ? Qt::white : Qt::black);
        const QString cells[] = {Customers[row].number, Customers[row].name, Customers[row].city,
                                 Customers[row].since};
        left = TableArea.left();
        for (int column = 0; column < 4; ++column) {
            p.drawText(QRect(left + 4, line.top(), widths[column] - 8, TableRowHeight), Qt::AlignVCenter,
                       cells[column]);
            left += widths[column];
        }
        // A light rule under every row, drawn after its text.
        p.setPen(QColor(210, 210, 210));
        p.drawLine(line.bottomLeft(), line.bottomRight());
    }
    button(p, FindButton, "Find...");
    return image;
}

// Two tables joined by their key: one customer, many orders.
QImage relationDiagram()
{
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws one table box: a 24-pixel caption band with the name, field lines from 30 pixels below
    // the top in 22-pixel steps, and the outline last so that it lies over the fills.
    const auto table = [&](const QRect& box, const QString& name, const QStringList& fields) {
        p.fillRect(box, QColor(245, 245, 250));
        p.fillRect(QRect(box.topLeft(), QSize(box.width(), 24)), Caption);
        p.setPen(Qt::white);
        p.setFont(uiFont(10, true));
        p.drawText(QRect(box.topLeft(), QSize(box.width(), 24)), Qt::AlignCenter, name);
        p.setPen(Qt::black);
        p.setFont(uiFont(10));
        for (int i = 0; i < fields.size(); ++i)
            p.drawText(QRect(box.left() + 10, box.top() + 30 + i * 22, box.width() - 20, 20), Qt::AlignVCenter,
                       fields[i]);
        p.setPen(Shadow);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    };
    table(QRect(40, 60, 180, 140), "Customers", {"CUSTNO (key)", "NAME", "CITY", "SINCE"});
    table(QRect(380, 60, 180, 140), "Orders", {"ORDERNO (key)", "CUSTNO", "DATE", "AMOUNT"});
    p.setPen(QPen(Qt::black, 2));
    // The relation line runs from the right edge of the Customers box (x 220) to the left edge of
    // the Orders box (x 380); the "1" and "n" labels sit near its two ends.
    p.drawLine(QPoint(220, 100), QPoint(380, 122));
    p.setFont(uiFont(12, true));
    p.drawText(QRect(226, 78, 30, 20), Qt::AlignCenter, "1");
    p.drawText(QRect(344, 100, 30, 20), Qt::AlignCenter, "n");
    p.setFont(uiFont(10));
    p.drawText(QRect(40, 230, 520, 40), Qt::AlignCenter, "Each order names its customer by CUSTNO.");
    return image;
}

// An office network: three computers on a switch, the switch on a router to the internet.
QImage officeNetwork()
{
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws one device: a rounded box with the name in its upper half and the address in its lower
    // half.
    const auto device = [&](const QRect& box, const QString& name, const QString& address, const QColor& colour) {
        p.setBrush(colour);
        p.setPen(QPen(Qt::black, 1));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Qt::black);
        p.setFont(uiFont(9, true));
        p.drawText(box.adjusted(0, 4, 0, -box.height() / 2), Qt::AlignCenter, name);
        p.setFont(uiFont(8));
        p.drawText(box.adjusted(0, box.height() / 2, 0, -4), Qt::AlignCenter, address);
    };
    const QRect router(250, 20, 100, 50), hub(250, 130, 100, 40);
    // Lines are drawn before the devices so that each box covers the line ends at its centre.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(router.center(), hub.center());
    p.drawLine(router.center(), QPoint(530, 45));
    for (int i = 0; i < 3; ++i)
        p.drawLine(hub.center(), QPoint(100 + i * 200, 250));
    device(router, "Router", "192.168.100.1", QColor(255, 230, 180));
    device(hub, "Switch", "", QColor(200, 225, 255));
    for (int i = 0; i < 3; ++i)
        device(QRect(50 + i * 200, 230, 100, 50), QString("PC %1").arg(i + 1), QString("192.168.100.%1").arg(21 + i),
               QColor(220, 245, 220));
    p.setPen(Qt::black);
    p.setFont(uiFont(9));
    p.drawText(QRect(470, 20, 120, 20), Qt::AlignCenter, "Internet");
    return image;
}

}  // namespace

// The database program's task: find a customer by name with Find.
DemoSimulation FindRecordSimulation()
{
    DemoSimulation simulation{"find", "0x0110", {}};
    const QRect noteArea(300, 236, 290, 52);
    // First screen: the only zone is a click on the Find button's rectangle.
    simulation.add(customerTable("5 records"), noteArea, "Find the customer Miller: click Find...",
                   {zone(zkClick, 2, rectangle(FindButton))});
    // The second screen is the same table with a Find dialog drawn over it; dialog() gives back
    // the dialog's inner area, which the name field and the button are placed in.
    QImage find = customerTable("5 records");
    const QRect client = dialog(find, QRect(150, 70, 300, 120), "Find");
    const QRect nameField(client.left() + 80, client.top() + 20, 180, 22);
    {
        QPainter p(&find);
        p.setFont(uiFont());
        p.setPen(Qt::black);
        p.drawText(QRect(client.left() + 10, client.top() + 20, 70, 22), Qt::AlignVCenter, "NAME is:");
        field(p, nameField);
        button(p, QRect(client.left() + 80, client.top() + 56, 80, 24), "Find next");
    }
    // The entry zone lies one pixel inside the field's frame and takes "Miller" as the answer,
    // with the all-lower-case and all-upper-case spellings as alternatives.
    simulation.add(find, noteArea, "Type Miller and press Enter.",
                   {entry(zkTextEnter, 3, nameField.adjusted(1, 1, -1, -1), tfAnswer | tfAlternatives,
                          {{"AnswerText", "Miller"}, {"Alternatives", QJsonArray{"miller", "MILLER"}}})});
    // The last screen highlights row index 2, Miller's row, and has no zones.
    simulation.add(customerTable("Record 3 of 5", 2), noteArea, "Found: record 3 is Miller's.", {});
    return simulation;
}

DemoResult WriteTestMaterials(const std::string& courseName, const fs::path& folder)
{
    struct Materials {
        std::vector<std::pair<const char*, std::function<QImage()>>> exhibits;
        std::vector<std::function<DemoSimulation()>> simulations;
    };
    // Course name mapped to its exhibits (file name and drawer) and its simulation makers; the
    // databases course draws its table picture with a lambda so that the status text can be given.
    const std::map<std::string, Materials> courses{
        {"spreadsheets", {{{"budget.png", BudgetSheetPicture}}, {TotalSimulation}}},
        {"networking", {{{"office.png", officeNetwork}, {"settings.png", NetworkSettingsPicture}},
                        {GatewaySimulation, SignInSimulation, NetworkSettingsSimulation}}},
        {"databases", {{{"customers.png", [] { return customerTable("5 records"); }}, {"relation.png", relationDiagram}},
                       {FindRecordSimulation}}},
    };
    const auto found = courses.find(courseName);
    // An unknown course gets a default result having written nothing, like a course without
    // material.
    if (found == courses.end())
        return {};
    // The error code is not checked here; a folder that cannot be made shows up when the first
    // exhibit fails to save.
    std::error_code error;
    fs::create_directories(folder / "exhibits", error);
    for (const auto& [name, draw] : found->second.exhibits)
        if (!draw().save(QString::fromStdString((folder / "exhibits" / name).string())))
            return DemoResult::failure("cannot write the exhibit " + std::string(name));
    // The shared simulation files are written once, before any simulation's sources, and only when
    // the course has simulations.
    if (!found->second.simulations.empty())
        if (const DemoResult result = WriteSimulationSharedFiles(folder / "simulations"); !result.ok)
            return result;
    for (const auto& make : found->second.simulations) {
        // Receives the path of the description written; it is not used further here.
        fs::path description;
        if (const DemoResult result = WriteSimulationSources(make(), folder / "simulations", description); !result.ok)
            return result;
    }
    return {};
}

}  // namespace corvala::demo
