/*
 * Draws the shared assets of the demo simulations and turns each simulation into its sources and a
 * built .dqf file in the media folder of the course that plays it. WriteDemoSimulations walks a
 * fixed list of course folder and simulation pairs. The first time a course folder appears, it
 * writes the chime and the cell cursor into that folder's sources. For every simulation,
 * writeSimulation saves the frame pictures and JSON description through WriteSimulationSources and
 * passes the description to BuildSimulationFile. The first failure ends the run.
 */
#include "demo_simulations.h"

#include "simulation_content.h"

#include "platform/cursor_file.h"
#include "simulation/simulation_description.h"

#include <QPainter>
#include <QPainterPath>

#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <set>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// A short two-tone chime: 8 kHz, 8-bit mono WAV.
QByteArray chime()
{
    // samples is 8000 * 3 / 10 = 2400, which is 0.3 seconds. The first 1200 samples carry 880 Hz
    // and the rest carry 1320 Hz.
    constexpr int rate = 8000, samples = rate * 3 / 10;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = i < samples / 2 ? 880.0 : 1320.0;
        // The envelope exp(-6t) falls from 1 to about 0.17 at t = 0.3. Scaled by 100 and centred
        // on 128, the sample stays within 28..228, inside the unsigned 8-bit range.
        const double level = std::exp(-6.0 * t) * std::sin(2 * M_PI * tone * t);
        data.append(static_cast<char>(static_cast<std::uint8_t>(128 + 100 * level)));
    }
    // Emits value little-endian in the given number of bytes. For example, 36 + 2400 = 2436 in 4
    // bytes gives 0x84 0x09 0x00 0x00.
    const auto le = [](std::uint32_t value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>(value >> (8 * i)));
        return out;
    };
    // This is the standard 44-byte PCM header. The RIFF size is 36 plus the data size. A 16-byte
    // fmt chunk follows with format 1 (PCM), one channel, 8000 samples a second, a byte rate of
    // 8000, block align 1 and 8 bits a sample. The data chunk and its size come last.
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) + le(rate, 4) +
           le(1, 2) + le(8, 2) + "data" + le(samples, 4) + data;
}

// The spreadsheet's pointer over its cells: a thick white cross outlined in black.
QByteArray cellCross()
{
    // The arms are 7 pixels thick and reach 11 pixels each way from the centre at 16. For example,
    // the horizontal bar spans x 5..26 and y 13..19.
    constexpr int side = 32, arm = 7, reach = 11;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QPainterPath cross;
    const int centre = side / 2;
    cross.addRect(centre - reach, centre - arm / 2, 2 * reach, arm);
    cross.addRect(centre - arm / 2, centre - reach, arm, 2 * reach);
    // WindingFill together with simplified() merges the two overlapping rectangles into one
    // outline. The black pen then traces only the cross's border, not the inner edges where the
    // bars overlap.
    cross.setFillRule(Qt::WindingFill);
    p.fillPath(cross.simplified(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(cross.simplified());
    p.end();
    // The hotspot is the centre, where the bars meet. An empty result is treated as a failure by
    // WriteSimulationSharedFiles.
    return WriteCursorFile(image, QPoint(centre, centre));
}

// The .dqf is named after the simulation and placed directly in the media folder, beside its
// sources folder.
DemoResult writeSimulation(const DemoSimulation& simulation, const fs::path& media)
{
    fs::path json;
    if (const DemoResult result = WriteSimulationSources(simulation, media / "sources", json); !result.ok)
        return result;
    if (const std::string error = BuildSimulationFile(json, media / (simulation.name.toStdString() + ".dqf")); !error.empty())
        return DemoResult::failure("simulation " + simulation.name.toStdString() + ": " + error);
    return {};
}

struct PlacedSimulation {
    const char* courseFolder;
    DemoSimulation simulation;
};

}  // namespace

// Pictures are named <name>/frameNN.png with a two-digit, one-based number, so frame 0 of "files"
// becomes files/frame01.png. The JSON refers to each picture by that path, relative to sources.
// With no frames, only the description is written, and its frames array is empty.
DemoResult WriteSimulationSources(const DemoSimulation& simulation, const fs::path& sources, fs::path& description)
{
    QJsonArray frames;
    for (std::size_t i = 0; i < simulation.frames.size(); ++i) {
        const QString picture = QString("%1/frame%2.png").arg(simulation.name).arg(i + 1, 2, 10, QChar('0'));
        std::error_code error;
        fs::create_directories(sources / simulation.name.toStdString(), error);
        if (!simulation.frames[i].picture.save(QString::fromStdString((sources / picture.toStdString()).string())))
            return DemoResult::failure("cannot write the picture " + picture.toStdString());
        frames.append(QJsonObject{{"picture", picture}, {"zones", simulation.frames[i].zones}});
    }
    const QJsonObject json{{"version", simulation.version}, {"frames", frames}};
    // description is set only after every picture has been saved, so a failed picture leaves the
    // caller's path untouched.
    description = sources / (simulation.name.toStdString() + ".json");
    if (!WriteTextFile(description, QJsonDocument(json).toJson().toStdString()))
        return DemoResult::failure("cannot write " + description.string());
    return {};
}

DemoResult WriteSimulationSharedFiles(const fs::path& sources)
{
    if (!WriteTextFile(sources / ChimeSoundFile, chime().toStdString()))
        return DemoResult::failure("cannot write the chime of the demo simulations");
    const QByteArray cursor = cellCross();
    if (cursor.isEmpty() || !WriteTextFile(sources / CellCursorFile, cursor.toStdString()))
        return DemoResult::failure("cannot write the cursor of the demo simulations");
    return {};
}

DemoResult WriteDemoSimulations(const fs::path& root)
{
    const std::vector<PlacedSimulation> simulations{
        {"course1", FileManagerSimulation()},      {"course1", SpreadsheetSimulation()},
        {"course2", SignInSimulation()},           {"course2", NetworkSettingsSimulation()},
        {"course2", SharedFolderSimulation()},
    };
    // insert(...).second is true only for a course folder's first simulation, so the chime and
    // cursor are written once per folder.
    std::set<std::string> prepared;
    for (const PlacedSimulation& placed : simulations) {
        const fs::path media = root / "media" / placed.courseFolder;
        if (prepared.insert(placed.courseFolder).second) {
            if (const DemoResult result = WriteSimulationSharedFiles(media / "sources"); !result.ok)
                return result;
        }
        if (const DemoResult result = writeSimulation(placed.simulation, media); !result.ok)
            return result;
    }
    return {};
}

}  // namespace corvala::demo
