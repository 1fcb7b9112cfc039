// Writes the seed inputs of the fuzz targets from files the system makes itself: tables written
// by the table engine (the demo installation's and one with every field type), simulation files
// of every version and one of the demo's, the demo installation's INI files and skin schemes
// with their button images, cursor files, and WAV sounds of every sample format.
//
//   corvala-fuzz-seeds CORPUS_FOLDER      (fuzz/corpus of the source tree)

#include "demo/demo_installation.h"
#include "platform/cursor_file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "simulation/file_format.h"
#include "simulation_fixtures.h"
#include "skin_input.h"
#include "support/scratch_folder.h"
#include "table_input.h"
#include "test_sounds.h"
#include "xbase/xbase.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using corvala::fuzz::TableFiles;
using corvala::fuzz::TableStep;

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SeedWriter {
public:
    explicit SeedWriter(fs::path corpus) : corpus_(std::move(corpus)) {}

    void write(const std::string& target, const std::string& name, const std::string& bytes)
    {
        const fs::path file = corpus_ / target / name;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            ok_ = false;
        }
        total_ += bytes.size();
    }

    bool ok() const { return ok_; }
    std::size_t total() const { return total_; }

private:
    fs::path corpus_;
    bool ok_ = true;
    std::size_t total_ = 0;
};

// A table script, step by step, as the table target reads it.
class Script {
public:
    Script& step(TableStep step, std::size_t field = 0)
    {
        bytes_ += static_cast<char>(field);
        bytes_ += static_cast<char>(step);
        return *this;
    }
    Script& byte(unsigned value)
    {
        bytes_ += static_cast<char>(value);
        return *this;
    }
    Script& text(const std::string& value)
    {
        bytes_ += static_cast<char>(value.size());
        bytes_ += value;
        return *this;
    }
    Script& number(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i, value >>= 8)
            bytes_ += static_cast<char>(value & 0xFF);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

TableFiles filesOf(const fs::path& dbf)
{
    TableFiles files{contentOf(dbf), {}};
    fs::path fpt = dbf;
    fpt.replace_extension(".fpt");
    if (fs::exists(fpt))
        files.fpt = contentOf(fpt);
    return files;
}

// A table of every field type: text and binary memos, a record without memos, a deleted record.
bool writeEveryTypeTable(const fs::path& dbf)
{
    using namespace corvala::xbase;
    Code4 code;
    code.errOff(true);
    auto created = Data4::create(code, dbf.string(),
                               {{"NAME", 'C', 12, 0}, {"COUNT", 'N', 5, 0}, {"PRICE", 'N', 8, 2}, {"RATE", 'F', 6, 3},
                                {"BORN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0}, {"MARKS", 'M', 10, 0}},
                               {});
    if (!created)
        return false;
    Data4& table = **created;
    FirstFailure failure;
    const auto fill = [&](const char* name, long count, double price, const char* born, const char* active) {
        failure += table.appendBlank();
        failure += table.field("NAME")->assign(name);
        failure += table.field("COUNT")->assignLong(count);
        failure += table.field("PRICE")->assignDouble(price);
        failure += table.field("RATE")->assignDouble(price / 1000);
        failure += table.field("BORN")->assign(born);
        failure += table.field("ACTIVE")->assign(active);
    };
    fill("Ada", 3, 12.5, "19991231", "T");
    failure += table.field("NOTES")->memoAssign("first line\r\nsecond line");
    const std::string marks("\x00\x01\x02\xff progress", 13);
    failure += table.field("MARKS")->memoAssignN(marks.data(), marks.size());
    fill("Grace", -41, -0.25, "20240229", "F");
    fill("Ada", 3, 9999.99, "        ", "?");
    failure += table.field("NOTES")->memoAssign(std::string(150, 'x'));
    failure += table.deleteRecord();
    fill("Linus", 0, 0, "20000101", "T");
    failure += table.unlock();
    return failure.status().ok();
}

void writeTableSeeds(SeedWriter& seeds, const fs::path& demo, const corvala::fuzz::ScratchFolder& scratch)
{
    const std::string target = "fuzz_table";
    const TableFiles everyType = filesOf(scratch.path() / "everytype.dbf");
    seeds.write(target, "every_type", everyType.input({}));
    seeds.write(target, "every_type_changed",
                everyType.input(Script()
                                    .step(TableStep::Go).byte(2)
                                    .step(TableStep::Assign, 0).text("Hopper")
                                    .step(TableStep::MemoAssign, 6).text("a new note")
                                    .step(TableStep::MemoAssignBinary, 7).number(3).byte(0).byte(1).byte(2)
                                    .step(TableStep::AssignNumber, 2).number(1234)
                                    .step(TableStep::AppendBlank)
                                    .step(TableStep::AssignLong, 1).number(7)
                                    .step(TableStep::Delete)
                                    .step(TableStep::Unlock)
                                    .step(TableStep::Seek).byte(0).text("Ada")
                                    .step(TableStep::Pack)
                                    .step(TableStep::MemoCompress)
                                    .bytes()));
    seeds.write(target, "every_type_zapped",
                everyType.input(Script()
                                    .step(TableStep::Recall)
                                    .step(TableStep::Bottom)
                                    .step(TableStep::Skip).byte(0xFE)
                                    .step(TableStep::Zap).byte(1).byte(1)
                                    .bytes()));
    // The demo's tables as the player finds them, then with two records added (the demo holds
    // no users and no assignments yet).
    const std::string added = Script()
                                  .step(TableStep::AppendBlank)
                                  .step(TableStep::Assign, 0).text("7")
                                  .step(TableStep::Assign, 1).text("beta")
                                  .step(TableStep::MemoAssign, 3).text("memo of a new record")
                                  .step(TableStep::AppendBlank)
                                  .step(TableStep::AssignLong, 0).number(8)
                                  .step(TableStep::Delete)
                                  .step(TableStep::Unlock)
                                  .bytes();
    for (const char* table : {"Users", "Courses", "Assign"}) {
        const TableFiles files = filesOf(demo / "data" / (std::string(table) + ".dbf"));
        seeds.write(target, std::string("demo_") + table, files.input({}));
        seeds.write(target, std::string("demo_") + table + "_added", files.input(added));
    }
}

void writeSimulationSeeds(SeedWriter& seeds, const fs::path& demo)
{
    using namespace corvala::testing;
    // Built by the demo from screenshots, as authors build simulations: many frames over each other.
    seeds.write("fuzz_simulation", "demo_network", contentOf(demo / "media" / "course2" / "network.dqf"));
    for (const std::uint16_t version : corvala::dqf::Versions)
        seeds.write("fuzz_simulation", "rich_" + corvala::dqf::VersionName(version), RichFile(version).toStdString());
    // The image block found from the start of the file, frames without zones.
    const std::string record = FrameRecord({ZoneRecord(LayoutA(1, 0, 2))});
    seeds.write("fuzz_simulation", "origin_start", FileOf(0x0101, 2, {record}, 0).toStdString());
}

void writeIniSeeds(SeedWriter& seeds, const fs::path& demo)
{
    seeds.write("fuzz_ini", "install", contentOf(demo / "install.ini"));
    // The demo names its folders by where it was written; the seed names one place, so that every
    // run writes the same bytes.
    std::string registry = contentOf(demo / "registry.ini");
    for (std::size_t at; (at = registry.find(demo.string())) != std::string::npos;)
        registry.replace(at, demo.string().size(), "/opt/corvala/demo");
    seeds.write("fuzz_ini", "registry", registry);
    seeds.write("fuzz_ini", "scheme", contentOf(demo / "skins" / "Classic" / "scheme.ini"));
    seeds.write("fuzz_ini", "profile_rules",
                "; comment\n"
                "top=before any section\n"
                "[First]\n"
                "  Key = spaced value  \n"
                "key=second of the same name\n"
                "path=C:\\Courses\\\"quoted\"\n"
                "\n"
                "[ first ]\n"
                "other=duplicate section\n"
                "[Broken\n"
                "no equals sign\n"
                "=empty key\n");
}

// A bitmap of the image's format, as a skin author's paint program writes it.
std::string bitmapOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

void appendLittleEndian(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes += static_cast<char>(value & 0xFF);
}

// A 1-bit bitmap of 12 × 8 pixels with a line across, byte by byte as the format lays it out
// (Qt's writer leaves the padding of 1-bit lines unset, so its output differs between runs).
std::string monoBitmap()
{
    constexpr int width = 12, height = 8, lineBytes = 4;
    std::string bytes = "BM";
    appendLittleEndian(bytes, 62 + lineBytes * height, 4);  // file size
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, 62, 4);  // pixel data offset
    appendLittleEndian(bytes, 40, 4);  // info header size
    appendLittleEndian(bytes, width, 4);
    appendLittleEndian(bytes, height, 4);
    appendLittleEndian(bytes, 1, 2);  // planes
    appendLittleEndian(bytes, 1, 2);  // bits per pixel
    appendLittleEndian(bytes, 0, 4);  // no compression
    appendLittleEndian(bytes, lineBytes * height, 4);
    appendLittleEndian(bytes, 3780, 4);  // pixels per metre
    appendLittleEndian(bytes, 3780, 4);
    appendLittleEndian(bytes, 2, 4);  // colours
    appendLittleEndian(bytes, 2, 4);
    appendLittleEndian(bytes, 0x00004040, 4);  // dark cyan: blue, green, red, zero
    appendLittleEndian(bytes, 0x00FAFAFA, 4);  // white
    for (int line = 0; line < height; ++line)  // bottom line first
        bytes += line == height - 1 - 4 ? std::string("\x3F\xC0\0\0", 4) : std::string(lineBytes, '\0');
    return bytes;
}

// The skin's scheme with every button key naming the one button image of a skin input.
std::string schemeWithOneButtonImage(const fs::path& skin, const corvala::fuzz::ScratchFolder& scratch)
{
    const fs::path copy = scratch.write("scheme.ini", contentOf(skin / "scheme.ini"));
    corvala::IniFile scheme(copy.string());
    for (const std::string& section : scheme.sectionNames())
        for (const std::string& key : scheme.keyNames(section)) {
            const std::string value = scheme.readString(section, key);
            if (value.size() > 4 && corvala::paths::equalsIgnoreCase(value.substr(value.size() - 4), ".bmp"))
                scheme.writeString(section, key, corvala::fuzz::SkinFiles::ButtonImage);
        }
    return contentOf(copy);
}

void writeSkinSeeds(SeedWriter& seeds, const fs::path& demo, const corvala::fuzz::ScratchFolder& scratch)
{
    QImage button(12, 8, QImage::Format_RGB32);
    button.fill(Qt::darkCyan);
    for (int x = 2; x < 10; ++x)
        button.setPixel(x, 4, qRgb(250, 250, 250));
    const std::vector<std::pair<std::string, std::string>> bitmaps = {
        {"rgb32", bitmapOf(button)},
        {"indexed8", bitmapOf(button.convertToFormat(QImage::Format_Indexed8))},
        {"mono", monoBitmap()},
    };
    for (const char* skin : {"Classic", "Slate"}) {
        const std::string scheme = schemeWithOneButtonImage(demo / "skins" / skin, scratch);
        for (const auto& [format, bitmap] : bitmaps)
            seeds.write("fuzz_skin", std::string(skin) + "_" + format, corvala::fuzz::SkinFiles{scheme, bitmap}.input());
    }
}

// A 1-bit cursor of 8 × 8 pixels with a palette and a mask, byte by byte: a white square with a
// black edge, transparent around it, the hot spot in its middle.
std::string monoCursor()
{
    constexpr int side = 8, lineBytes = 4, dataSize = 40 + 8 + 2 * lineBytes * side;
    std::string bytes;
    for (const std::uint32_t value : {0u, 2u, 1u})
        appendLittleEndian(bytes, value, 2);  // reserved, type cursor, one picture
    bytes += std::string{side, side, 2, 0};
    appendLittleEndian(bytes, 4, 2);  // hot spot
    appendLittleEndian(bytes, 4, 2);
    appendLittleEndian(bytes, dataSize, 4);
    appendLittleEndian(bytes, 22, 4);  // picture offset
    for (const std::uint32_t value : {40u, std::uint32_t{side}, std::uint32_t{2 * side}})
        appendLittleEndian(bytes, value, 4);
    appendLittleEndian(bytes, 1, 2);  // planes
    appendLittleEndian(bytes, 1, 2);  // bits per pixel
    for (const std::uint32_t value : {0u, 0u, 0u, 0u, 2u, 0u})  // compression, sizes, colours
        appendLittleEndian(bytes, value, 4);
    appendLittleEndian(bytes, 0x00000000, 4);  // black
    appendLittleEndian(bytes, 0x00FFFFFF, 4);  // white
    const char colour[side] = {0, 0, 0x3C, 0x24, 0x24, 0x3C, 0, 0};  // bottom line first
    const char mask[side] = {'\xFF', '\xFF', '\xC3', '\xC3', '\xC3', '\xC3', '\xFF', '\xFF'};
    for (const char* rows : {colour, mask})
        for (int line = 0; line < side; ++line)
            bytes += std::string{rows[line], 0, 0, 0};
    return bytes;
}

void writeCursorSeeds(SeedWriter& seeds)
{
    QImage arrow(16, 16, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x <= y / 2; ++x)
            arrow.setPixel(x, y, x == y / 2 ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 200));
    const QByteArray still = corvala::WriteCursorFile(arrow, {0, 0});
    seeds.write("fuzz_cursor", "static", still.toStdString());
    seeds.write("fuzz_cursor", "mono", monoCursor());

    std::vector<corvala::CursorImage> frames;
    for (const QRgb colour : {qRgb(200, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 220)}) {
        QImage frame(8, 8, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        for (int i = 1; i < 7; ++i)
            frame.setPixel(i, i, colour), frame.setPixel(7 - i, i, colour);
        frames.push_back({frame, {4, 4}});
    }
    const QByteArray animated = corvala::WriteAnimatedCursorFile(frames, 8);
    seeds.write("fuzz_cursor", "animated", animated.toStdString());

    // The same frames played in another order at their own rates: 'rate' and 'seq ' chunks after
    // the header, the RIFF size grown to match, five steps named in the header.
    std::string steps = animated.toStdString();
    std::string tables;
    for (const auto& [tag, values] : {std::pair{"rate", std::vector<std::uint32_t>{4, 8, 12, 8, 30}},
                                      std::pair{"seq ", std::vector<std::uint32_t>{0, 1, 2, 1, 0}}}) {
        tables += tag;
        appendLittleEndian(tables, static_cast<std::uint32_t>(values.size() * 4), 4);
        for (const std::uint32_t value : values)
            appendLittleEndian(tables, value, 4);
    }
    constexpr std::size_t headerChunkEnd = 12 + 8 + 36, stepsField = 12 + 8 + 8;
    steps.insert(headerChunkEnd, tables);
    steps.replace(stepsField, 4, std::string{5, 0, 0, 0});
    std::string riffSize;
    appendLittleEndian(riffSize, static_cast<std::uint32_t>(steps.size() - 8), 4);
    steps.replace(4, 4, riffSize);
    seeds.write("fuzz_cursor", "animated_steps", steps);
}

void writeWavSeeds(SeedWriter& seeds)
{
    using namespace corvala::testing::wav;
    const std::string target = "fuzz_wav";
    const auto write = [&](const std::string& name, const QByteArray& file) { seeds.write(target, name, file.toStdString()); };
    write("pcm8_mono", ToneFile(Pcm, 1, 8000, 8, 64));
    write("pcm16_stereo", ToneFile(Pcm, 2, 22050, 16, 64));
    write("pcm24", ToneFile(Pcm, 2, 48000, 24, 32));
    write("pcm32", ToneFile(Pcm, 1, 44100, 32, 32));
    write("float", ToneFile(Float, 2, 48000, 32, 32));
    write("extensible_pcm24", Riff(ExtensibleFormat(Pcm, 6, 48000, 24) + Chunk("data", ToneSamples(Pcm, 6, 48000, 24, 8))));
    write("extensible_float", Riff(ExtensibleFormat(Float, 1, 96000, 32) + Chunk("data", ToneSamples(Float, 1, 96000, 32, 16))));
    // Chunks of other kinds, an odd one padded, the samples before their format.
    write("chunks_around", Riff(Chunk("LIST", QByteArray("INFOISFT\x03\0\0\0abc", 15)) + Chunk("data", ToneSamples(Pcm, 1, 11025, 16, 32)) +
                                Format(Pcm, 1, 11025, 16) + Chunk("cue ", Le32(0))));
    write("mulaw", Riff(Format(7, 1, 8000, 8) + Chunk("data", QByteArray(32, '\x7F'))));
}

// Hints and references as word processors write them: tables of fonts and colours, formatting,
// escapes in a code page and as Unicode, skipped parts with binary data; and a plain text.
void writeRtfSeeds(SeedWriter& seeds)
{
    const std::string target = "fuzz_rtf";
    seeds.write(target, "formatted",
                "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}\r\n"
                "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
                "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 Hint\\b0\\par\r\n"
                "\\pard\\li720\\ri360\\fi-360\\cf1\\i\\fs20 caf\\'e9\\tab\\ul under\\ulnone\\line\\strike gone\\strike0 "
                "\\cf2\\f1 \\u8364?\\u-10179?\\u-8704? \\~\\-\\_\\\\\\{\\}\\emdash\\par\r\n"
                "\\pard\\plain\\qr right\\qj\\par}\r\n");
    seeds.write(target, "code_pages",
                "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl\\f0 Arial;\\f1\\fcharset238 Arial CE;}\\f0 \\'cf\\'f0\\'e8 \\f1 \\'b9 "
                "{\\uc2\\u1076\\'e4\\'e4}\\uc0\\u1077 }");
    seeds.write(target, "skipped_parts",
                "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}"
                "{\\*\\unknown x}{\\pict\\wmetafile8\\picw10 0a0b0c}{\\object{\\*\\objdata 01}}"
                "{\\pict\\bin6 {}\\\\ }{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} shown\\par}");
    seeds.write(target, "plain", "A plain hint: {braces}, \\backslashes,\r\nand lines.\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvala-fuzz-seeds CORPUS_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const corvala::fuzz::ScratchFolder scratch;
    const fs::path demo = scratch.path() / "demo";
    if (const auto written = corvala::demo::WriteDemoInstallation(demo); !written.ok) {
        std::fprintf(stderr, "the demo installation cannot be written: %s\n", written.error.c_str());
        return 1;
    }
    if (!writeEveryTypeTable(scratch.path() / "everytype.dbf")) {
        std::fprintf(stderr, "the table of every field type cannot be written\n");
        return 1;
    }
    SeedWriter seeds(argv[1]);
    writeTableSeeds(seeds, demo, scratch);
    writeSimulationSeeds(seeds, demo);
    writeIniSeeds(seeds, demo);
    writeSkinSeeds(seeds, demo, scratch);
    writeCursorSeeds(seeds);
    writeWavSeeds(seeds);
    writeRtfSeeds(seeds);
    std::printf("%zu bytes of seed inputs written to %s\n", seeds.total(), argv[1]);
    return seeds.ok() ? 0 : 1;
}
