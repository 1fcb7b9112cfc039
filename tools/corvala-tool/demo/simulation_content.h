#pragma once

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

// The demo simulations as data: frames with their pictures and the zones that the
// `dqf build` description of each frame lists.
namespace corvala::demo {

struct DemoFrame {
    QImage picture;
    QJsonArray zones;
};

struct DemoSimulation {
    QString name;     // the clip's file name, without ".dqf"
    QString version;  // the file format version, "0x0110"
    std::vector<DemoFrame> frames;

    // Appends a frame; a non-empty instruction is drawn on it in the note area.
    void add(QImage picture, const QRect& noteArea, const QString& instruction, QJsonArray zones);
};

namespace zones {

// Outlines: a rectangle (and an ellipse inscribed in one) by its corners, a polygon by its points.
QJsonArray rectangle(const QRect& r);
QJsonArray polygon(const QPolygon& points);

QJsonObject zone(int kind, int target, const QJsonArray& points = {});
QJsonObject ellipse(int kind, int target, const QRect& bounds);
QJsonObject polygonZone(int kind, int target, const QPolygon& points);

// The object with the fields of `more` added (or replaced).
QJsonObject with(QJsonObject object, const QJsonObject& more);

// An entry field: its text flags, and the optional fields they announce in `fields`.
QJsonObject entry(int kind, int target, const QRect& r, std::uint32_t textFlags, const QJsonObject& fields = {});

// The zone shows a stock cursor (0 to 21) while the pointer is over it.
QJsonObject withCursor(QJsonObject zone, int stockCursor);

// A colour value of the file: 0x00BBGGRR.
qint64 colourValue(const QColor& colour);

}  // namespace zones

}  // namespace corvala::demo

namespace corvala::demo {

// Files that the simulations' descriptions name, written beside them.
inline constexpr const char* ChimeSoundFile = "chime.wav";
inline constexpr const char* CellCursorFile = "cell-cross.cur";

// The simulations, each of one program and task.
DemoSimulation FileManagerSimulation();      // "files": make a folder, move a file into it, print it
DemoSimulation SharedFolderSimulation();     // "share": find a file, copy it to the shared drive, tell the team
DemoSimulation NetworkSettingsSimulation();  // "network": give the computer a fixed address
DemoSimulation SignInSimulation();           // "signin": sign in and choose a new password
DemoSimulation SpreadsheetSimulation();        // "sheet": a value, a formula, a sheet name, Save As

// The courses' test questions: short tasks in the same programs, and pictures of them.
DemoSimulation TotalSimulation();    // "total": select a cell and type a SUM formula
DemoSimulation GatewaySimulation();  // "gateway": type a gateway address and confirm
DemoSimulation FindRecordSimulation();  // "find": find a customer record by name
QImage BudgetSheetPicture();
QImage NetworkSettingsPicture();

}  // namespace corvala::demo
