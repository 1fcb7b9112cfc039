/*
 * Turns a read simulation into indented JSON text, built by hand in a string stream. The header
 * fields and the picture's frame count come first, then the sizes of the cursor blocks and sounds,
 * then each frame with its zones. Each zone lists every field ZoneFields names, rendered through
 * CompactJson. A separator goes before every item but the first, so no list ends in a trailing
 * comma.
 */
#include "simulation_dump.h"

#include "zone_json.h"

#include <sstream>

namespace corvala {

namespace {

std::string sizesOf(const std::vector<QByteArray>& list, qsizetype lengthPrefix)
{
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i ? ", " : "") + std::string("{\"size\": ") + std::to_string(list[i].size() - lengthPrefix) + "}";
    return text + "]";
}

void writeZone(std::ostringstream& out, const TZone& zone)
{
    out << "        {\n";
    const auto fields = ZoneFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << "          \"" << fields[i].name << "\": " << CompactJson(ZoneFieldValue(zone, fields[i]))
            << (i + 1 < fields.size() ? ",\n" : "\n");
    out << "        }";
}

}  // namespace

std::string SimulationToJson(const Simulation& simulation)
{
    const dqf::Header& header = simulation.header;
    const SimulationModel& model = simulation.model;
    std::ostringstream out;
    out << "{\n"
        << "  \"version\": " << header.version << ",\n"
        << "  \"fileType\": " << static_cast<int>(header.fileType) << ",\n"
        << "  \"recordTotal\": " << static_cast<int>(header.recordTotal) << ",\n"
        << "  \"imageSize\": " << header.imageSize << ",\n"
        << "  \"frameCount\": " << simulation.picture.frameCount() << ",\n"
        << "  \"cursorBlocks\": " << sizesOf(model.CursorBlocks, 4) << ",\n"
        << "  \"sounds\": " << sizesOf(model.Sounds, 0) << ",\n"
        << "  \"frames\": [";
    for (std::size_t f = 0; f < model.Frames.size(); ++f) {
        const auto& zones = model.Frames[f].Zones();
        out << (f ? "," : "") << "\n    {\n      \"zones\": [";
        for (std::size_t z = 0; z < zones.size(); ++z) {
            out << (z ? ",\n" : "\n");
            writeZone(out, zones[z]);
        }
        // An empty zone list closes on the line of its opening bracket, giving "zones": []; the
        // frames list is closed the same way.
        out << (zones.empty() ? "]\n" : "\n      ]\n") << "    }";
    }
    out << (model.Frames.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return out.str();
}

}  // namespace corvala
