/*
 * Writes each demo skin as a folder holding a scheme.ini and the pictures it names. writeSkin gets
 * the skin's picture list from SkinFiles and builds scheme.ini from those pictures plus the
 * theme's own settings. It then draws every picture with a single SkinPainter and saves it as BMP
 * or GIF, and finally adds the link pictures. WriteDemoSkins does this for each theme of
 * DemoThemes and stops at the first failure.
 */
#include "demo_skin.h"

#include "link_materials.h"
#include "picture_palette.h"
#include "skin_catalogue.h"

#include <algorithm>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// scheme.ini: the sections in the order a skin author knows them, each with its keys in order.
std::string schemeText(const SkinTheme& theme, const std::vector<SkinFile>& files)
{
    // Each picture contributes an entry whose value is its file name. The theme's settings come
    // after the pictures, so within a section the picture keys are written first.
    std::vector<SchemeSetting> entries;
    for (const SkinFile& file : files)
        entries.push_back({file.section, file.key, file.file});
    for (SchemeSetting& setting : SchemeSettings(theme))
        entries.push_back(std::move(setting));

    // Listed sections keep this fixed order. A section not in the list is appended in the order
    // its first entry appears, and a listed section with no entries is skipped below.
    std::vector<std::string> sections{
        "Init Screen", "Misc", "Movie Page Screen", "Test Screen", "User Registration Screen", "Registration Screen",
        "NoUsers Screen", "Course Selection Screen", "Genesis Screen", "Challenge Page Screen",
        "Test Type Selection Screen", "Item Review Screen", "Exam Analysis Screen", "Bookmark Screen", "Admin Screen",
        "Glossary Screen", "Exit Screen", "About Lumora Screen", "About Screen", "AboutScreen", "About Skin Screen",
        "Bad Login", "Movies Done", "Please Wait Screen", "Notice Screen", "Assign Courses"};
    for (const SchemeSetting& entry : entries)
        if (std::find(sections.begin(), sections.end(), entry.section) == sections.end())
            sections.push_back(entry.section);

    // Every line ends in \r\n, like the other .ini files of the installation.
    std::string text = "; " + theme.folder + " skin of the Corvala demo installation\r\n";
    for (const std::string& section : sections) {
        if (std::none_of(entries.begin(), entries.end(), [&](const SchemeSetting& entry) { return entry.section == section; }))
            continue;
        text += "\r\n[" + section + "]\r\n";
        for (const SchemeSetting& entry : entries)
            if (entry.section == section)
                text += entry.key + "=" + entry.value + "\r\n";
    }
    return text;
}

DemoResult writeFile(const fs::path& folder, const SkinFile& file, const SkinPainter& painter)
{
    const QString path = QString::fromStdString((folder / file.file).string());
    std::vector<GifFrame> frames = file.draw(painter);
    bool written = false;
    // A bitmap keeps only the first frame, converted to 24-bit RGB and saved as BMP, and an empty
    // frame list fails. Any other file has each frame passed through ReduceToOwnPalette, and all
    // frames are written together as one GIF.
    if (file.kind == FileKind::Bitmap) {
        written = !frames.empty() && frames.front().image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
    } else {
        for (GifFrame& frame : frames)
            frame.image = ReduceToOwnPalette(frame.image);
        written = WriteGif(path, frames);
    }
    if (!written)
        return DemoResult::failure("cannot write " + (folder / file.file).string());
    return {};
}

DemoResult writeSkin(const fs::path& folder, const SkinTheme& theme)
{
    const std::vector<SkinFile> files = SkinFiles(theme);
    if (!WriteTextFile(folder / "scheme.ini", schemeText(theme, files)))
        return DemoResult::failure("cannot write " + (folder / "scheme.ini").string());
    // One painter, built from the theme, draws all of that theme's pictures.
    const SkinPainter painter(theme);
    for (const SkinFile& file : files)
        if (const DemoResult result = writeFile(folder, file, painter); !result.ok)
            return result;
    return WriteLinkPictures(folder, theme);
}

}  // namespace

DemoResult WriteDemoSkins(const fs::path& graphicFolder)
{
    for (const SkinTheme* theme : DemoThemes())
        if (const DemoResult result = writeSkin(graphicFolder / theme->folder, *theme); !result.ok)
            return result;
    return {};
}

}  // namespace corvala::demo
