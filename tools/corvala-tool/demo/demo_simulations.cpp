#include "demo_simulations.h"

#include "simulation/simulation_description.h"
#include "simulation/zone.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <vector>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// Screens fit the player's area on the course screens.
constexpr int ScreenWidth = 600;
constexpr int ScreenHeight = 320;

const QColor Face(212, 208, 200);
const QColor Shadow(128, 128, 128);
const QColor Caption(10, 36, 106);
const QColor Selection(49, 106, 197);

QFont uiFont(int points = 9, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"), points);
    font.setBold(bold);
    return font;
}

void raised(QPainter& p, const QRect& r, bool sunken = false)
{
    p.fillRect(r, Face);
    p.setPen(sunken ? Shadow : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? Qt::white : Shadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void field(QPainter& p, const QRect& r, const QString& text = {}, bool enabled = true)
{
    p.fillRect(r, enabled ? Qt::white : Face);
    p.setPen(Shadow);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(enabled ? Qt::black : Shadow);
    p.setFont(uiFont());
    p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void button(QPainter& p, const QRect& r, const QString& text)
{
    raised(p, r);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(r, Qt::AlignCenter, text);
}

// A window of the program: caption with its buttons, menu bar, and a status bar.
QImage window(const QString& title, const QStringList& menus, const QString& status)
{
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    image.fill(Face);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient caption(0, 0, ScreenWidth, 0);
    caption.setColorAt(0, Caption);
    caption.setColorAt(1, QColor(166, 202, 240));
    p.fillRect(0, 0, ScreenWidth, 22, caption);
    p.setPen(Qt::white);
    p.setFont(uiFont(9, true));
    p.drawText(QRect(24, 0, 400, 22), Qt::AlignVCenter, title);
    p.fillRect(6, 5, 12, 12, QColor(240, 200, 60));
    for (int i = 0; i < 3; ++i)
        button(p, QRect(ScreenWidth - 62 + i * 19, 4, 16, 14), QStringList{"_", "\u25a1", "x"}[i]);
    p.setFont(uiFont());
    p.setPen(Qt::black);
    int x = 4;
    for (const QString& menu : menus) {
        p.drawText(QRect(x, 22, 40, 20), Qt::AlignCenter, menu);
        x += 40;
    }
    raised(p, QRect(0, ScreenHeight - 20, ScreenWidth - 1, 19), true);
    p.setPen(Qt::black);
    p.drawText(QRect(6, ScreenHeight - 20, 400, 20), Qt::AlignVCenter, status);
    return image;
}

// The yellow note of the training centre that says what to do next.
void note(QImage& image, const QRect& r, const QString& text)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, QColor(255, 255, 204));
    p.setPen(QPen(QColor(120, 100, 0), 1));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.setFont(uiFont(9, true));
    p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::TextWordWrap, text);
}

QJsonArray rectangle(int left, int top, int right, int bottom)
{
    return QJsonArray{QJsonArray{left, top}, QJsonArray{right, bottom}};
}

QJsonObject zone(int kind, int target, const QJsonArray& points)
{
    return QJsonObject{{"Kind", kind}, {"TargetFrame", target}, {"Points", points}};
}

QJsonObject with(QJsonObject object, const QJsonObject& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

struct DemoFrame {
    QImage picture;
    QJsonArray zones;
};

struct DemoSimulation {
    QString name;
    QString version;
    std::vector<DemoFrame> frames;
};

// --- The file manager: a menu, a typed name, drag and drop, a double-click, a key and a timer.

struct ListEntry {
    QString name;
    QString size;
    QString type;
};

const QRect ListArea(154, 96, 442, 202);
constexpr int RowHeight = 20;

QRect rowRect(int row)
{
    return QRect(ListArea.left() + 2, ListArea.top() + 22 + row * RowHeight, ListArea.width() - 4, RowHeight);
}

QRect nameRect(int row)
{
    return QRect(rowRect(row).left() + 24, rowRect(row).top() + 2, 140, RowHeight - 4);
}

void icon(QPainter& p, const QPoint& at, const QString& type)
{
    if (type == "Folder") {
        p.fillRect(at.x(), at.y() + 2, 7, 3, QColor(230, 190, 60));
        p.fillRect(at.x(), at.y() + 4, 16, 11, QColor(250, 214, 90));
        p.setPen(QColor(170, 130, 20));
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

QImage filesWindow(const QString& folder, const std::vector<ListEntry>& entries, int selected, const QString& status,
                   const QString& editedName = {})
{
    QImage image = window("Harbor Files - " + folder, {"File", "Edit", "View", "Help"}, status);
    QPainter p(&image);
    p.setFont(uiFont());
    int x = 6;
    for (const QString& tool : {QString("Back"), QString("Up"), QString("New Folder"), QString("Print")}) {
        const int width = tool.size() * 7 + 16;
        button(p, QRect(x, 45, width, 22), tool);
        x += width + 4;
    }
    p.setPen(Qt::black);
    p.drawText(QRect(6, 70, 50, 24), Qt::AlignVCenter, "Address");
    field(p, QRect(60, 72, 536, 20), folder == "Reports" ? "C:\\Documents\\Reports" : "C:\\Documents");

    const QRect tree(4, 96, 146, 202);
    field(p, tree);
    const QStringList folders{"Desktop", "Documents", "Reports", "Pictures", "Projects"};
    for (int i = 0, y = tree.top() + 4; i < folders.size(); ++i) {
        if (folders[i] == "Reports" && (folder != "Reports" && editedName.isEmpty() &&
                                       std::none_of(entries.begin(), entries.end(), [](const ListEntry& e) { return e.name == "Reports"; })))
            continue;
        const int indent = i == 0 ? 0 : folders[i] == "Reports" ? 32 : 16;
        icon(p, QPoint(tree.left() + 6 + indent, y + 1), "Folder");
        p.setPen(Qt::black);
        if (folders[i] == folder)
            p.fillRect(tree.left() + 26 + indent, y, 70, 18, Face);
        p.drawText(QRect(tree.left() + 28 + indent, y, 110, 18), Qt::AlignVCenter, folders[i]);
        y += 20;
    }

    field(p, ListArea);
    raised(p, QRect(ListArea.left() + 1, ListArea.top() + 1, 200, 20));
    raised(p, QRect(ListArea.left() + 201, ListArea.top() + 1, 80, 20));
    raised(p, QRect(ListArea.left() + 281, ListArea.top() + 1, ListArea.width() - 283, 20));
    p.setPen(Qt::black);
    p.drawText(QRect(ListArea.left() + 8, ListArea.top() + 1, 190, 20), Qt::AlignVCenter, "Name");
    p.drawText(QRect(ListArea.left() + 208, ListArea.top() + 1, 70, 20), Qt::AlignVCenter, "Size");
    p.drawText(QRect(ListArea.left() + 288, ListArea.top() + 1, 140, 20), Qt::AlignVCenter, "Type");
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const ListEntry& entry = entries[static_cast<std::size_t>(row)];
        const QRect r = rowRect(row);
        icon(p, QPoint(r.left() + 4, r.top() + 2), entry.type);
        if (row == selected && editedName.isEmpty())
            p.fillRect(nameRect(row).adjusted(-2, 0, 0, 0), Selection);
        p.setPen(row == selected && editedName.isEmpty() ? Qt::white : Qt::black);
        if (row == selected && !editedName.isEmpty()) {
            field(p, nameRect(row), editedName);
        } else {
            p.drawText(nameRect(row), Qt::AlignVCenter, entry.name);
        }
        p.setPen(Qt::black);
        p.drawText(QRect(ListArea.left() + 208, r.top(), 70, RowHeight), Qt::AlignVCenter, entry.size);
        p.drawText(QRect(ListArea.left() + 288, r.top(), 150, RowHeight), Qt::AlignVCenter, entry.type);
    }
    return image;
}

void fileMenu(QImage& image)
{
    QPainter p(&image);
    p.fillRect(QRect(4, 22, 40, 20), Selection);
    p.setPen(Qt::white);
    p.setFont(uiFont());
    p.drawText(QRect(4, 22, 40, 20), Qt::AlignCenter, "File");
    const QRect menu(4, 42, 150, 126);
    raised(p, menu);
    const QStringList items{"New Folder", "Open", "Rename", "Delete", "", "Close"};
    for (int i = 0; i < items.size(); ++i) {
        const QRect item(menu.left() + 3, menu.top() + 3 + i * 20, menu.width() - 6, 20);
        if (items[i].isEmpty()) {
            p.setPen(Shadow);
            p.drawLine(item.left(), item.center().y(), item.right(), item.center().y());
            continue;
        }
        if (i == 0)
            p.fillRect(item, Selection);
        p.setPen(i == 0 ? Qt::white : Qt::black);
        p.drawText(item.adjusted(18, 0, 0, 0), Qt::AlignVCenter, items[i]);
    }
}

void dragGhost(QImage& image, const QPoint& at)
{
    QPainter p(&image);
    p.setOpacity(0.6);
    icon(p, at, "Spreadsheet");
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(at + QPoint(20, 12), "budget.xls");
    p.setOpacity(1);
    QPolygon arrow({at + QPoint(-14, -14), at + QPoint(-14, 2), at + QPoint(-10, -2), at + QPoint(-6, 6), at + QPoint(-4, 5),
                    at + QPoint(-8, -3), at + QPoint(-3, -3)});
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    p.drawPolygon(arrow);
}

void messageBox(QImage& image, const QString& title, const QString& text, int progress = -1)
{
    QPainter p(&image);
    const QRect box(170, 90, 280, 136);
    raised(p, box);
    p.fillRect(box.left() + 3, box.top() + 3, box.width() - 6, 18, Caption);
    p.setPen(Qt::white);
    p.setFont(uiFont(9, true));
    p.drawText(QRect(box.left() + 8, box.top() + 3, 250, 18), Qt::AlignVCenter, title);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(QRect(box.left() + 16, box.top() + 30, 250, 36), Qt::AlignVCenter | Qt::TextWordWrap, text);
    if (progress >= 0) {
        field(p, QRect(box.left() + 16, box.top() + 72, 248, 16));
        for (int x = 0; x < progress * 244 / 100; x += 10)
            p.fillRect(box.left() + 18 + x, box.top() + 74, 8, 12, Selection);
    }
    button(p, QRect(box.left() + 100, box.bottom() - 30, 80, 24), progress >= 0 ? "Cancel" : "OK");
}

DemoSimulation fileManager()
{
    const std::vector<ListEntry> documents{{"budget.xls", "24 KB", "Spreadsheet"}, {"letter.doc", "12 KB", "Letter"},
                                           {"minutes.doc", "31 KB", "Letter"}, {"notes.txt", "2 KB", "Text file"}};
    std::vector<ListEntry> withFolder = documents;
    withFolder.insert(withFolder.begin(), {"Reports", "", "Folder"});
    std::vector<ListEntry> moved = withFolder;
    moved.erase(moved.begin() + 1);
    const QString objects = QString("%1 objects");
    const QRect noteArea(360, 236, 230, 52);

    DemoSimulation simulation{"files", "0x0110", {}};
    auto add = [&](QImage picture, const QString& instruction, QJsonArray zones) {
        if (!instruction.isEmpty())
            note(picture, noteArea, instruction);
        simulation.frames.push_back({std::move(picture), std::move(zones)});
    };
    const QJsonObject handCursor{{"ZoneFlags", ZoneFlag::HasCursor}, {"CursorKind", 21}};

    // 1: open the File menu.
    add(filesWindow("Documents", documents, -1, objects.arg(4)), "Make a folder for your reports: open the File menu.",
        {with(zone(zkClick, 2, rectangle(4, 22, 44, 42)), handCursor)});
    // 2: choose New Folder; Delete is a wrong choice.
    QImage menu = filesWindow("Documents", documents, -1, objects.arg(4));
    fileMenu(menu);
    add(menu, "Choose New Folder.",
        {with(zone(zkClick, 3, rectangle(7, 45, 150, 65)), handCursor), zone(zkWrongClick, 0, rectangle(7, 105, 150, 125))});
    // 3: type the folder's name and press Enter.
    std::vector<ListEntry> naming = documents;
    naming.insert(naming.begin(), {"", "", "Folder"});
    const QRect name = nameRect(0);
    add(filesWindow("Documents", naming, 0, objects.arg(5), "New Folder"), "Type the name Reports and press Enter.",
        {with(zone(zkTextEnter, 4, rectangle(name.left(), name.top(), name.right(), name.bottom())),
              {{"TextFlags", static_cast<qint64>(tfBorder | tfFontName | tfFontSize | tfAnswer | tfRequired)},
               {"FontName", "Arial"},
               {"FontSize", 9},
               {"AnswerText", "Reports"}})});
    // 4: drag budget.xls ...
    const QRect budget = nameRect(1), reports = rowRect(0);
    add(filesWindow("Documents", withFolder, -1, objects.arg(5)), "Drag budget.xls onto the Reports folder.",
        {zone(zkDragLeft, 5, rectangle(budget.left(), budget.top(), budget.right(), budget.bottom()))});
    // 5: ... and drop it on Reports.
    QImage dragging = filesWindow("Documents", withFolder, 1, objects.arg(5));
    dragGhost(dragging, QPoint(reports.left() + 60, reports.top() + 10));
    add(dragging, "Release the mouse button over Reports.",
        {with(zone(zkDrop, 6, rectangle(reports.left(), reports.top(), reports.left() + 170, reports.bottom())),
              {{"ZoneFlags", ZoneFlag::HasCursor}, {"CursorKind", 12}})});
    // 6: open the folder with a double-click.
    add(filesWindow("Documents", moved, 0, "Moved 1 object to Reports"), "Double-click Reports to open it.",
        {zone(zkDoubleClick, 7, rectangle(reports.left(), reports.top(), reports.left() + 170, reports.bottom()))});
    // 7: print the selected file with Ctrl+P.
    const QRect selected = nameRect(0);
    add(filesWindow("Reports", {documents[0]}, 0, objects.arg(1)), "Print budget.xls: press Ctrl+P.",
        {with(zone(zkKeyPress, 8, rectangle(selected.left(), selected.top(), selected.right(), selected.bottom())),
              {{"AnswerText", "P"}, {"ZoneFlags", ZoneFlag::RequireCtrl}, {"RequireCtrl", true}})});
    // 8: the program prints on its own for a moment.
    QImage printing = filesWindow("Reports", {documents[0]}, 0, "Printing...");
    messageBox(printing, "Printing", "Printing budget.xls on Office Laser...", 60);
    add(printing, {}, {with(zone(zkTimer, 9, {}), {{"TimerDelay", 15}})});
    // 9: done; the chime plays and the simulation ends here.
    QImage done = filesWindow("Reports", {documents[0]}, 0, "budget.xls printed");
    messageBox(done, "Harbor Files", "budget.xls was printed.");
    add(done, "Well done!", {with(zone(zkSound, 9, {}), {{"SoundFile", "chime.wav"}})});
    return simulation;
}

// --- The network settings: a choice, an address field and a button.

QImage networkDialog(bool fixedAddress, const QString& status, const QString& address = "   .   .   .   ")
{
    QImage image = window("Harbor Desk - Network Settings", {"File", "Tools", "Help"}, status);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect group(20, 56, 400, 170);
    p.setPen(Shadow);
    p.drawRect(group);
    p.fillRect(30, 48, 110, 16, Face);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(QRect(34, 48, 110, 16), Qt::AlignVCenter, "Office network");
    for (int i = 0; i < 2; ++i) {
        const QRect circle(36, 82 + i * 30, 13, 13);
        p.setBrush(Qt::white);
        p.setPen(Shadow);
        p.drawEllipse(circle);
        if ((i == 1) == fixedAddress) {
            p.setBrush(Qt::black);
            p.drawEllipse(circle.adjusted(4, 4, -4, -4));
        }
        p.setPen(Qt::black);
        p.drawText(QRect(56, 78 + i * 30, 300, 20), Qt::AlignVCenter,
                   i == 0 ? "Obtain an address automatically" : "Use this address:");
    }
    p.setPen(fixedAddress ? Qt::black : Shadow);
    p.drawText(QRect(56, 146, 90, 22), Qt::AlignVCenter, "IP address:");
    field(p, QRect(150, 146, 130, 22), address, fixedAddress);
    p.drawText(QRect(56, 178, 90, 22), Qt::AlignVCenter, "Gateway:");
    field(p, QRect(150, 178, 130, 22), fixedAddress ? "" : "   .   .   .   ", fixedAddress);
    button(p, QRect(440, 60, 80, 24), "OK");
    button(p, QRect(440, 92, 80, 24), "Cancel");
    return image;
}

DemoSimulation networkSettings()
{
    DemoSimulation simulation{"network", "0x0109", {}};
    const QRect noteArea(300, 236, 290, 52);
    auto add = [&](QImage picture, const QString& instruction, QJsonArray zones) {
        note(picture, noteArea, instruction);
        simulation.frames.push_back({std::move(picture), std::move(zones)});
    };
    // 1: the round option button (an elliptic zone) or its label.
    add(networkDialog(false, "Connected"), "Give this computer a fixed address: choose Use this address.",
        {with(zone(zkClick, 2, rectangle(35, 111, 50, 126)), {{"Shape", 1}}), zone(zkClick, 2, rectangle(54, 108, 170, 128))});
    // 2: type the address, then confirm with OK.
    add(networkDialog(true, "Connected"), "Type the address 192.168.100.125 and click OK.",
        {with(zone(zkAddress, 3, rectangle(151, 147, 279, 167)),
              {{"TextFlags", static_cast<qint64>(tfFontName | tfFontSize | tfAnswer)},
               {"FontName", AddressFontName},
               {"FontSize", 10},
               {"AnswerText", "192.168.100.125"}}),
         zone(zkClick, 3, rectangle(440, 60, 520, 84))});
    // 3: saved; reaching this frame ends the simulation.
    QImage saved = networkDialog(true, "Address 192.168.100.125 in use", "192.168.100.125");
    messageBox(saved, "Network Settings", "The new address is in use.");
    add(saved, "Well done!", {zone(zkClick, 3, rectangle(270, 195, 350, 219))});
    return simulation;
}

// A short two-tone chime: 8 kHz, 8-bit mono WAV.
QByteArray chime()
{
    constexpr int rate = 8000, samples = rate * 3 / 10;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = i < samples / 2 ? 880.0 : 1320.0;
        const double level = std::exp(-6.0 * t) * std::sin(2 * M_PI * tone * t);
        data.append(static_cast<char>(static_cast<std::uint8_t>(128 + 100 * level)));
    }
    const auto le = [](std::uint32_t value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>(value >> (8 * i)));
        return out;
    };
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) + le(rate, 4) +
           le(1, 2) + le(8, 2) + "data" + le(samples, 4) + data;
}

DemoResult writeSimulation(const DemoSimulation& simulation, const fs::path& media)
{
    const fs::path sources = media / "sources";
    QJsonArray frames;
    for (std::size_t i = 0; i < simulation.frames.size(); ++i) {
        const QString picture = QString("%1/frame%2.png").arg(simulation.name).arg(i + 1, 2, 10, QChar('0'));
        std::error_code error;
        fs::create_directories(sources / simulation.name.toStdString(), error);
        if (!simulation.frames[i].picture.save(QString::fromStdString((sources / picture.toStdString()).string())))
            return DemoResult::failure("cannot write the picture " + picture.toStdString());
        frames.append(QJsonObject{{"picture", picture}, {"zones", simulation.frames[i].zones}});
    }
    const QJsonObject description{{"version", simulation.version}, {"frames", frames}};
    const fs::path json = sources / (simulation.name.toStdString() + ".json");
    if (!WriteTextFile(json, QJsonDocument(description).toJson().toStdString()))
        return DemoResult::failure("cannot write " + json.string());
    if (const std::string error = BuildSimulationFile(json, media / (simulation.name.toStdString() + ".dqf")); !error.empty())
        return DemoResult::failure("simulation " + simulation.name.toStdString() + ": " + error);
    return {};
}

}  // namespace

DemoResult WriteDemoSimulations(const fs::path& root)
{
    const fs::path media = root / "media" / "course1";
    const QByteArray sound = chime();
    if (!WriteTextFile(media / "sources" / "chime.wav", sound.toStdString()))
        return DemoResult::failure("cannot write the chime of the demo simulations");
    for (const DemoSimulation& simulation : {fileManager(), networkSettings()}) {
        if (const DemoResult result = writeSimulation(simulation, media); !result.ok)
            return result;
    }
    return {};
}

}  // namespace corvala::demo
