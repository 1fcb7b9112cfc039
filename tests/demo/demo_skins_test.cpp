// The demo installation's skins, read back the way the player's skin loader reads them: every
// picture and button image that scheme.ini names must exist, decode as its kind and fit its
// control, and every other key must carry a usable value.
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <optional>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// Picks the format a named file must decode as: pictures must be GIF and buttons BMP.
enum class Kind { Picture, Button };

// One scheme.ini entry that names a file, giving its section and key, its kind and, optionally,
// the size it must have.
struct NamedFile {
    const char* section;
    const char* key;
    Kind kind;
    // When empty, the picture's size is not checked, only that it decodes.
    std::optional<QSize> size;  // the control's size where the picture must match it
};

// Full-screen size that each entry marked Screen must match exactly.
constexpr QSize Screen(640, 480);

// Every file key a skin must carry, with the size of the control that shows it.
const NamedFile SchemeFiles[] = {
    {"Init Screen", "background", Kind::Picture, std::nullopt},
    {"Movie Page Screen", "background", Kind::Picture, Screen},
    {"Movie Page Screen", "pgbtback", Kind::Picture, QSize(373, 95)},
    {"Movie Page Screen", "pgButton", Kind::Button, std::nullopt},
    {"Movie Page Screen", "Arrowbmp", Kind::Button, std::nullopt},
    {"Test Screen", "background", Kind::Picture, Screen},
    {"Test Screen", "RptPopBackground", Kind::Picture, QSize(160, 191)},
    {"Test Screen", "Correct", Kind::Picture, std::nullopt},
    {"Test Screen", "Incorrect", Kind::Picture, std::nullopt},
    {"User Registration Screen", "background", Kind::Picture, Screen},
    {"Registration Screen", "background", Kind::Picture, Screen},
    {"NoUsers Screen", "background", Kind::Picture, Screen},
    {"Course Selection Screen", "background", Kind::Picture, Screen},
    {"Genesis Screen", "background", Kind::Picture, Screen},
    {"Genesis Screen", "Framelg", Kind::Picture, std::nullopt},
    {"Challenge Page Screen", "background", Kind::Picture, Screen},
    {"Challenge Page Screen", "ChallIncorrect", Kind::Picture, QSize(325, 165)},
    {"Test Type Selection Screen", "background", Kind::Picture, Screen},
    {"Item Review Screen", "background", Kind::Picture, Screen},
    {"Item Review Screen", "backgroundPost", Kind::Picture, Screen},
    {"Exam Analysis Screen", "background", Kind::Picture, Screen},
    {"Bookmark Screen", "background", Kind::Picture, Screen},
    {"Admin Screen", "Background", Kind::Picture, Screen},
    {"Exit Screen", "Background", Kind::Picture, QSize(326, 165)},
    {"About Lumora Screen", "Background", Kind::Picture, QSize(326, 166)},
    {"About Screen", "Background", Kind::Picture, QSize(326, 166)},
    {"About Skin Screen", "background", Kind::Picture, QSize(320, 200)},
    {"Bad Login", "Background", Kind::Picture, QSize(326, 165)},
    {"Movies Done", "Background", Kind::Picture, QSize(326, 249)},
    {"Please Wait Screen", "background", Kind::Picture, QSize(320, 200)},
    {"Please Wait Screen", "logo", Kind::Picture, QSize(120, 75)},
    {"Notice Screen", "Background", Kind::Picture, QSize(326, 166)},
    {"Misc", "BookmarkTest", Kind::Picture, QSize(326, 165)},

    {"Misc", "btnHelp", Kind::Button, QSize(17, 15)},
    {"Misc", "btnMinimize", Kind::Button, QSize(17, 15)},
    {"Misc", "btnClose", Kind::Button, QSize(17, 15)},
    {"Misc", "btnHelp2", Kind::Button, QSize(12, 11)},
    {"Misc", "btnMinimize2", Kind::Button, QSize(12, 11)},
    {"Misc", "btnClose2", Kind::Button, QSize(12, 11)},
    {"User Registration Screen", "btnLogin", Kind::Button, QSize(152, 39)},
    {"User Registration Screen", "btnAddUser", Kind::Button, QSize(152, 39)},
    {"Registration Screen", "btnEnter", Kind::Button, QSize(128, 38)},
    {"Registration Screen", "btnAdd", Kind::Button, QSize(152, 39)},
    {"Registration Screen", "btnCancel", Kind::Button, QSize(152, 39)},
    {"Registration Screen", "btnAdmin", Kind::Button, QSize(152, 39)},
    {"Course Selection Screen", "btnSelectCourse", Kind::Button, QSize(152, 39)},
    {"Genesis Screen", "btnContinue", Kind::Button, QSize(202, 39)},
    {"Movie Page Screen", "btnPlay", Kind::Button, std::nullopt},
    {"Movie Page Screen", "btnPause", Kind::Button, std::nullopt},
    {"Movie Page Screen", "btnStop", Kind::Button, std::nullopt},
    {"Movie Page Screen", "btnDirectory", Kind::Button, QSize(60, 60)},
    {"Movie Page Screen", "btnTest", Kind::Button, QSize(60, 60)},
    {"Movie Page Screen", "btnChallenge", Kind::Button, QSize(60, 60)},
    {"Movie Page Screen", "btnGlossary", Kind::Button, QSize(103, 25)},
    {"Movie Page Screen", "btnInteract", Kind::Button, QSize(103, 25)},
    {"Test Type Selection Screen", "btnPre", Kind::Button, QSize(202, 39)},
    {"Test Type Selection Screen", "btnPost", Kind::Button, QSize(202, 39)},
    {"Test Screen", "btnLeft", Kind::Button, QSize(55, 34)},
    {"Test Screen", "btnRight", Kind::Button, QSize(55, 34)},
    {"Test Screen", "btnItem", Kind::Button, std::nullopt},
    {"Test Screen", "btnExhibit", Kind::Button, QSize(51, 51)},
    {"Test Screen", "btnHint", Kind::Button, QSize(51, 51)},
    {"Test Screen", "btnRef", Kind::Button, QSize(51, 51)},
    {"Test Screen", "btnReport", Kind::Button, QSize(51, 51)},
    {"Test Screen", "btnMain", Kind::Button, std::nullopt},
    {"Test Screen", "btnMClosed", Kind::Button, QSize(23, 23)},
    {"Test Screen", "btnMOpen", Kind::Button, QSize(23, 23)},
    {"Test Screen", "btnReturn", Kind::Button, QSize(132, 35)},
    {"Item Review Screen", "btnIncomplete", Kind::Button, QSize(162, 35)},
    {"Item Review Screen", "btnFinish", Kind::Button, QSize(132, 35)},
    {"Item Review Screen", "btnReview", Kind::Button, QSize(132, 35)},
    {"Exam Analysis Screen", "btnPSG", Kind::Button, QSize(162, 35)},
    {"Exam Analysis Screen", "btnCert", Kind::Button, QSize(162, 35)},
    {"Bookmark Screen", "btnYes", Kind::Button, QSize(87, 39)},
    {"Bookmark Screen", "btnNew", Kind::Button, QSize(202, 39)},
    {"Bookmark Screen", "btnNo", Kind::Button, QSize(87, 37)},
    {"Admin Screen", "btnDone", Kind::Button, QSize(152, 39)},
    {"Admin Screen", "btnPrint", Kind::Button, QSize(152, 39)},
    {"Challenge Page Screen", "btnClose", Kind::Button, QSize(152, 39)},
    {"Challenge Page Screen", "btnSteps", Kind::Button, QSize(51, 51)},
    {"Challenge Page Screen", "btnTry", Kind::Button, QSize(132, 35)},
    {"Challenge Page Screen", "btnCoach", Kind::Button, QSize(132, 35)},
    {"Glossary Screen", "btnClose", Kind::Button, QSize(152, 39)},
    {"Exit Screen", "btnYes", Kind::Button, QSize(87, 37)},
    {"Exit Screen", "btnNo", Kind::Button, QSize(87, 37)},
    {"About Lumora Screen", "btnClose", Kind::Button, QSize(152, 39)},
    {"About Screen", "btnClose", Kind::Button, QSize(152, 39)},
    {"Notice Screen", "btnNo", Kind::Button, QSize(154, 40)},
    {"Bad Login", "btnNo", Kind::Button, QSize(154, 40)},
    {"Movies Done", "button1", Kind::Button, QSize(60, 62)},
    {"Movies Done", "Button2", Kind::Button, QSize(60, 62)},
};

// Each TEST_P below runs once for each of these skin folder names.
const char* const SkinNames[] = {"Classic", "Slate"};

// The demo installation the build writes once through the tool, read by every test here.
const fs::path Installation = CORVALA_TEST_DEMO_DIR;

// Parameterised by skin folder name; the helpers build paths inside that skin's folder under the
// installation.
class DemoSkins : public ::testing::TestWithParam<const char*> {
protected:
    static fs::path skinFolder(const char* skin) { return Installation / "skins" / skin; }
    static IniFile scheme(const char* skin) { return IniFile((skinFolder(skin) / "scheme.ini").string()); }
    static fs::path fileOf(const char* skin, const std::string& name)
    {
        // Every named file the tests open is found through this join of skin folder and scheme.ini
        // value, passed through paths::resolve.
        return paths::resolve((skinFolder(skin) / name).string());
    }
};

// Gives "[section] key" for trace and failure messages, e.g. "[Misc] btnHelp".
std::string describe(const NamedFile& named)
{
    return std::string("[") + named.section + "] " + named.key;
}

// A Windows bitmap's own header: "BM", and the bits per pixel at offset 28.
int bitmapDepth(const fs::path& file)
{
    QFile bitmap(QString::fromStdString(file.string()));
    if (!bitmap.open(QIODevice::ReadOnly))
        return -1;
    // Only the first 30 bytes are read; a file that cannot be opened, is shorter than that or does
    // not start with BM gives -1.
    const QByteArray header = bitmap.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    // Bytes 28 and 29 form a little-endian 16-bit value; << binds tighter than |, so bytes 0x18,
    // 0x00 give 24.
    return static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8;
}

TEST_P(DemoSkins, EveryNamedFileDecodesAsItsKindAtItsControlsSize)
{
    const IniFile ini = scheme(GetParam());
    // Stops at once if the skin has no scheme.ini, before any key is looked up.
    ASSERT_TRUE(ini.fileExisted());
    for (const NamedFile& named : SchemeFiles) {
        SCOPED_TRACE(describe(named));
        const std::string name = ini.readString(named.section, named.key);
        // An empty value leaves nothing to resolve, so the checks of this entry cannot go on and
        // the test stops.
        ASSERT_FALSE(name.empty());
        const fs::path file = fileOf(GetParam(), name);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;

        QImageReader reader(QString::fromStdString(file.string()));
        const QByteArray expectedFormat = named.kind == Kind::Button ? "bmp" : "gif";
        // The format the reader detects must match the kind: bmp for buttons, gif for pictures.
        EXPECT_EQ(reader.format(), expectedFormat);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        // Only entries that carry a control size must match it exactly, e.g. a screen background
        // must be 640 by 480.
        if (named.size) {
            EXPECT_EQ(image.size(), *named.size);
        }

        if (named.kind == Kind::Button) {
            // Buttons must also declare 24 bits per pixel in their own header, not merely decode
            // as BMP.
            EXPECT_EQ(bitmapDepth(file), 24);
            // The lower-left pixel is the transparent colour; the middle of the image is not.
            const QRgb key = image.pixel(0, image.height() - 1);
            // Magenta is the colour key. The centre pixel must differ from it, so the button is
            // not wholly transparent.
            EXPECT_EQ(key, qRgb(255, 0, 255));
            EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), key);
        }
    }
}

TEST_P(DemoSkins, StartUpPictureAndWaitingLogoAreAnimated)
{
    const IniFile ini = scheme(GetParam());
    // Each of these two pictures must be in a format Qt can animate and must hold more than one
    // frame.
    for (const auto& [section, key] : {std::pair{"Init Screen", "background"}, std::pair{"Please Wait Screen", "logo"}}) {
        SCOPED_TRACE(key);
        QImageReader reader(QString::fromStdString(fileOf(GetParam(), ini.readString(section, key)).string()));
        ASSERT_TRUE(reader.supportsAnimation());
        EXPECT_GT(reader.imageCount(), 1);
    }
}

bool isInteger(const std::string& text, int low, int high)
{
    // Only plain decimal digits, at most 9 of them, pass. A sign, blanks or hex text are rejected,
    // and std::stoi cannot overflow, since 999999999 is below the 32-bit int maximum.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    const int value = std::stoi(text);
    return value >= low && value <= high;
}

TEST_P(DemoSkins, SettingsCarryUsableValues)
{
    const IniFile ini = scheme(GetParam());
    EXPECT_EQ(ini.readString("Misc", "SkipRegistration"), "false");
    // Each of the three skin colours needs red, green and blue keys such as "Dark Color Red", each
    // a whole number from 0 to 255.
    for (const char* color : {"Dark", "Medium", "Light"})
        for (const char* component : {"Red", "Green", "Blue"})
            EXPECT_TRUE(isInteger(ini.readString("Misc", std::string(color) + " Color " + component), 0, 255))
                << color << " " << component;
    // Each frame or movie position needs Left and Top keys that fall inside the 640 by 480 screen.
    for (const char* position : {"Large Genesis Frame", "Large Genesis Movie", "Large Movie Frame", "Large Movie", "Motion Movie"}) {
        EXPECT_TRUE(isInteger(ini.readString("Misc", std::string(position) + " Left"), 0, 639)) << position;
        EXPECT_TRUE(isInteger(ini.readString("Misc", std::string(position) + " Top"), 0, 479)) << position;
    }
    for (const char* key : {"MovieBtnCurrentColor", "MovieBtnDoneColor", "MovieBtnNotDoneColor"}) {
        const std::string name = ini.readString("Movie Page Screen", key);
        // Each of the movie panel's caption colours must be one of these six names.
        EXPECT_TRUE(name == "navy" || name == "purple" || name == "black" || name == "aqua" || name == "silver" ||
                    name == "white")
            << key;
    }
    EXPECT_FALSE(ini.readString("Movie Page Screen", "MovieBtnFontName").empty());
    EXPECT_TRUE(isInteger(ini.readString("Movie Page Screen", "MovieBtnFontSize"), 6, 30));
    for (const char* key : {"Movie Button Cords", "Exit Cords"}) {
        int left = -1, top = -1, width = -1, height = -1;
        // Each value must be four comma-separated integers. For example, "10,20,100,30" gives a
        // right edge of 110 and a bottom of 50, both inside the screen.
        EXPECT_EQ(std::sscanf(ini.readString("Movie Page Screen", key).c_str(), "%d,%d,%d,%d", &left, &top, &width, &height), 4)
            << key;
        // The -1 starting values make a value that fails to parse fail this check too.
        EXPECT_TRUE(left >= 0 && top >= 0 && width > 0 && height > 0 && left + width <= 640 && top + height <= 480) << key;
    }
    for (const char* key : {"ListBox Color", "ListBox Font Color"})
        EXPECT_TRUE(isInteger(ini.readString("Course Selection Screen", key), 0, 0x02FFFFFF)) << key;
    EXPECT_TRUE(isInteger(ini.readString("Course Selection Screen", "ListBox Font Size"), 6, 30));
    EXPECT_FALSE(ini.readString("Course Selection Screen", "ListBox Font").empty());

    EXPECT_EQ(ini.readString("About Screen", "Business Name"), "Orvendale Learning Centre");
    EXPECT_FALSE(ini.readString("About Screen", "Copyright Message").empty());
    EXPECT_FALSE(ini.readString("About Screen", "Web Address").empty());
    EXPECT_FALSE(ini.readString("AboutScreen", "Version").empty());
    EXPECT_EQ(ini.readString("About Skin Screen", "Link Visible"), "1");
    EXPECT_FALSE(ini.readString("About Skin Screen", "Link Address").empty());
    // Missing link keys fall back to -1 for the corner and 0 for the size; a zero-size area fails
    // the containment check below.
    const int linkX = std::stoi(ini.readString("About Skin Screen", "Link X", "-1"));
    const int linkY = std::stoi(ini.readString("About Skin Screen", "Link Y", "-1"));
    const int linkWidth = std::stoi(ini.readString("About Skin Screen", "Link Width", "0"));
    const int linkHeight = std::stoi(ini.readString("About Skin Screen", "Link Height", "0"));
    // The link area must lie wholly inside the 320 by 200 About Skin picture.
    EXPECT_TRUE(QRect(0, 0, 320, 200).contains(QRect(linkX, linkY, linkWidth, linkHeight))) << "link area";
    EXPECT_TRUE(isInteger(ini.readString("Please Wait Screen", "Logo Speed"), 1, 100));
}

// The loader takes the first of equal names, so a repeated section or key would hide a value.
TEST_P(DemoSkins, SectionsAndKeysAreNamedOnce)
{
    const IniFile ini = scheme(GetParam());
    // Names are compared in lower case, so "Background" and "background" in one section count as
    // the same key.
    const auto lowered = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    };
    std::set<std::string> sections;
    for (const std::string& section : ini.sectionNames()) {
        // The insert's second member is false when the lowered name is already in the set, which
        // marks a repeat.
        EXPECT_TRUE(sections.insert(lowered(section)).second) << section;
        std::set<std::string> keys;
        for (const std::string& key : ini.keyNames(section))
            EXPECT_TRUE(keys.insert(lowered(key)).second) << section << " " << key;
    }
    // Requiring at least 25 distinct sections catches a scheme.ini that parsed to almost nothing.
    EXPECT_GE(sections.size(), 25u);
}

// Every picture of the skin side by side, for a person to look at: written under the build tree.
TEST_P(DemoSkins, ContactSheetShowsEveryPicture)
{
    const IniFile ini = scheme(GetParam());
    // Each picture gets a 220-pixel square cell with a 16-pixel caption strip below it, eight
    // cells to a row.
    constexpr int Cell = 220, Label = 16, Columns = 8;
    const int count = static_cast<int>(std::size(SchemeFiles));
    // The row count is the entry count divided by 8, rounded up, so 9 entries would give 2 rows
    // and 472 pixels of height.
    QImage sheet(Columns * Cell, ((count + Columns - 1) / Columns) * (Cell + Label), QImage::Format_RGB32);
    sheet.fill(QColor(120, 120, 120));
    QPainter painter(&sheet);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    int index = 0;
    for (const NamedFile& named : SchemeFiles) {
        const QImage image(QString::fromStdString(fileOf(GetParam(), ini.readString(named.section, named.key)).string()));
        ASSERT_FALSE(image.isNull()) << describe(named);
        const QRect cell((index % Columns) * Cell, (index / Columns) * (Cell + Label), Cell, Cell + Label);
        // Pictures wider or taller than 212 are shrunk to fit 212 by 212, keeping their aspect; a
        // 640 by 480 background becomes 212 by 159.
        const QSize shown = image.width() > Cell - 8 || image.height() > Cell - 8
                                ? image.size().scaled(Cell - 8, Cell - 8, Qt::KeepAspectRatio)
                                : image.size();
        // Centres the picture in its cell, so a 212 by 159 picture lands 4 pixels in from the left
        // and 30 down from the top.
        painter.drawImage(QRect(cell.left() + (Cell - shown.width()) / 2, cell.top() + (Cell - shown.height()) / 2, shown.width(),
                                shown.height()),
                          image);
        painter.setPen(Qt::white);
        // The caption rectangle starts 220 pixels below the cell's top and so fills only the
        // 16-pixel strip.
        painter.drawText(cell.adjusted(2, Cell, -2, 0), Qt::AlignCenter, QString::fromStdString(describe(named)));
        ++index;
    }
    // Painting is ended before the sheet is saved.
    painter.end();
    const fs::path folder = fs::path(CORVALA_TEST_BINARY_DIR) / "demo-skins";
    // Creates the output folder if needed; each skin writes its own named sheet there.
    fs::create_directories(folder);
    EXPECT_TRUE(sheet.save(QString::fromStdString((folder / (std::string(GetParam()) + "-contact-sheet.png")).string())));
}

// The pictures the demo courses' links name, from the descriptions compiled into the tool.
std::set<std::string> LinkPictureNames()
{
    std::set<std::string> names;
    // For each JSON description under this resource path, the picture of every entry in its links
    // array is collected; a file that will not open is skipped.
    const QDir descriptions(QStringLiteral(":/corvala/demo/courses"));
    for (const QString& name : descriptions.entryList({QStringLiteral("*.json")})) {
        QFile file(descriptions.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue link : QJsonDocument::fromJson(file.readAll()).object().value("links").toArray())
            names.insert(link.toObject().value("picture").toString().toStdString());
    }
    return names;
}

TEST_P(DemoSkins, EveryPictureOfACoursesLinksIsABitmapOfTheLinkButtonsSize)
{
    const std::set<std::string> names = LinkPictureNames();
    // An empty set would let the loop below pass without checking anything, so at least one name
    // is required.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        QImageReader reader(QString::fromStdString(fileOf(GetParam(), name).string()));
        EXPECT_EQ(reader.format(), "bmp") << name;
        // Link pictures are looked up in each skin's folder and must be 55 by 75 BMPs.
        EXPECT_EQ(reader.read().size(), QSize(55, 75)) << name;
    }
}

// Runs every DemoSkins test once for each name in SkinNames.
INSTANTIATE_TEST_SUITE_P(BothSkins, DemoSkins, ::testing::ValuesIn(SkinNames));

TEST(DemoInstallationSkins, RegistryStartsWithClassicAndBothSkinsAreFolders)
{
    const IniFile registry((Installation / "registry.ini").string());
    // The installation's registry file must select the Classic skin folder, with a trailing
    // backslash.
    EXPECT_EQ(registry.readString("Software\\Tavrex\\Corvala\\Lumora", "SkinDir"), "Classic\\");
    // Both skins in SkinNames must be folders holding a scheme.ini.
    for (const char* skin : SkinNames)
        EXPECT_TRUE(fs::is_regular_file(Installation / "skins" / skin / "scheme.ini")) << skin;
}

}  // namespace
}  // namespace corvala
