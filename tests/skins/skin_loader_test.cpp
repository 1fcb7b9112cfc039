/*
 * Tests LoadSkin against a scheme file that is written fresh in a temporary folder for each case.
 * SkinFolder starts from a scheme that names one 8 by 6 bitmap for every key in ButtonKeys and
 * applies the test's entries on top. It then writes the scheme sorted by section and key, and
 * load() hands the folder to LoadSkin. Each test checks the returned SkinLoadResult: ok() and the
 * error text, the TSkin's defaults and parsed values, which buttons and pictures were taken, and
 * how far loading got before a failure.
 */
#include "skins/skin.h"
#include "temp_folder.h"

#include <QImage>

#include <map>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

// Every button key of the scheme format as skin authors know it, each naming the same small
// bitmap. The player's own keys are not among them.
const char* const ButtonKeys[][2] = {
    {"User Registration Screen", "btnLogin"}, {"User Registration Screen", "btnAddUser"},
    {"Registration Screen", "btnEnter"}, {"Registration Screen", "btnAdd"}, {"Registration Screen", "btnCancel"},
    {"Course Selection Screen", "btnSelectCourse"}, {"Genesis Screen", "btnContinue"},
    {"Movie Page Screen", "btnPlay"}, {"Movie Page Screen", "btnPause"}, {"Movie Page Screen", "btnStop"},
    {"Test Type Selection Screen", "btnPre"}, {"Test Type Selection Screen", "btnPost"},
    {"Test Screen", "btnLeft"}, {"Test Screen", "btnRight"}, {"Test Screen", "btnItem"}, {"Test Screen", "btnExhibit"},
    {"Test Screen", "btnHint"}, {"Test Screen", "btnRef"}, {"Test Screen", "btnReport"}, {"Test Screen", "btnMain"},
    {"Test Screen", "btnMClosed"}, {"Test Screen", "btnMOpen"}, {"Item Review Screen", "btnIncomplete"},
    {"Item Review Screen", "btnFinish"}, {"Item Review Screen", "btnReview"}, {"Exam Analysis Screen", "btnPSG"},
    {"Exam Analysis Screen", "btnCert"}, {"Bookmark Screen", "btnYes"}, {"Bookmark Screen", "btnNew"},
    {"Movie Page Screen", "btnDirectory"}, {"Movie Page Screen", "btnTest"}, {"Movie Page Screen", "btnChallenge"},
    {"Movie Page Screen", "btnGlossary"}, {"Movie Page Screen", "btnInteract"}, {"Admin Screen", "btnDone"},
    {"Admin Screen", "btnPrint"}, {"Misc", "btnHelp"}, {"Misc", "btnMinimize"}, {"Misc", "btnClose"},
    {"Misc", "btnHelp2"}, {"Misc", "btnMinimize2"}, {"Misc", "btnClose2"}, {"Challenge Page Screen", "btnClose"},
    {"Challenge Page Screen", "btnSteps"}, {"Challenge Page Screen", "btnTry"}, {"Challenge Page Screen", "btnCoach"},
    {"Test Screen", "btnReturn"}, {"Glossary Screen", "btnClose"}, {"Exit Screen", "btnYes"}, {"Exit Screen", "btnNo"},
    {"About Lumora Screen", "btnClose"}, {"About Screen", "btnClose"},
    {"Bad Login", "btnNo"}, {"Movies Done", "button1"}, {"Movies Done", "Button2"},
};

// A skin folder whose scheme names a small bitmap for every button, changed by the test's
// entries ("Section/key" -> value; an empty value leaves the key out).
using Entries = std::vector<std::pair<std::string, std::string>>;

struct SkinFolder {
    TempFolder folder;

    // The bitmap is all magenta apart from the pixel at (3, 2), so the button tests can tell the
    // colour made transparent from a colour that must survive.
    explicit SkinFolder(const Entries& entries = {})
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        image.setPixel(3, 2, qRgb(10, 20, 30));
        std::filesystem::create_directories(folder / "skins" / "Test");
        image.save(QString::fromStdString((folder / "skins" / "Test" / "button.bmp").string()), "BMP");

        // std::map keeps sections and keys sorted and lets a test entry overwrite or remove a
        // default button entry with the same section and key.
        std::map<std::string, std::map<std::string, std::string>> sections;
        for (const auto& key : ButtonKeys)
            sections[key[0]][key[1]] = "button.bmp";
        for (const auto& [path, value] : entries) {
            const auto slash = path.find('/');
            auto& section = sections[path.substr(0, slash)];
            // An empty value removes the key, so the loader meets a scheme in which that key is
            // absent rather than one naming an empty file.
            if (value.empty())
                section.erase(path.substr(slash + 1));
            else
                section[path.substr(slash + 1)] = value;
        }
        std::string scheme;
        for (const auto& [section, keys] : sections) {
            scheme += "[" + section + "]\r\n";
            for (const auto& [key, value] : keys)
                scheme += key + "=" + value + "\r\n";
        }
        folder.write("skins/Test/scheme.ini", scheme);
    }

    // The root and the skin folder are passed separately, each ending in a backslash, the same
    // form SkinDir takes in the registry file of start_up_tables_test.
    SkinLoadResult load() const { return LoadSkin((folder / "skins").string() + "\\", "Test\\"); }
};

TEST(SkinLoader, SchemeWithOnlyButtonsGivesEveryDefault)
{
    // With only button keys present, every other value comes from the loader's defaults, and the
    // names and numbers expected below are those defaults.
    const SkinFolder folder;
    const SkinLoadResult result = folder.load();
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const TSkin& skin = result.skin;
    EXPECT_EQ(skin.background(SkinBackground::MoviePage), "pagebk.gif");
    EXPECT_EQ(skin.background(SkinBackground::Login), "Blankbk.gif");
    EXPECT_EQ(skin.background(SkinBackground::Test), "TestPla.gif");
    EXPECT_EQ(skin.background(SkinBackground::ItemReviewPost), "ItemRevTest.gif");
    EXPECT_EQ(skin.background(SkinBackground::ReportPopup), "RptPopBkg.gif");
    EXPECT_EQ(skin.background(SkinBackground::Admin), "Adminbk.gif");
    EXPECT_EQ(skin.colors.DarkColor, PaletteColor(166, 166, 166));
    EXPECT_EQ(skin.colors.MediumColor, PaletteColor(191, 191, 191));
    EXPECT_EQ(skin.colors.LightColor, PaletteColor(255, 255, 255));
    EXPECT_EQ(skin.moviePanel.currentColor, PlainColor(0, 0, 255));
    EXPECT_EQ(skin.moviePanel.doneColor, PlainColor(128, 128, 128));
    EXPECT_EQ(skin.moviePanel.notDoneColor, PlainColor(0, 0, 0));
    EXPECT_EQ(skin.movieButtonCords, QRect(18, 378, 373, 95));
    EXPECT_EQ(skin.moviePositions.largeGenesisMovie, QPoint(250, 171));
    EXPECT_EQ(skin.courseList.color, 0x02BFBFBFu);
    EXPECT_FALSE(skin.about.showsSecondAbout());
    EXPECT_EQ(skin.about.version, "1");
    // With no Correct key there are no correct-answer bytes, and with no Exit background there is
    // no Exit picture at all rather than an empty one.
    EXPECT_EQ(skin.correctPicture, QByteArray());
    EXPECT_FALSE(skin.picture(SkinPicture::Exit));
    // Every button slot is filled, including those for keys the scheme never names.
    for (const auto& button : skin.buttons)
        ASSERT_TRUE(button);
    // The player's own keys are left out: their controls get the plain look.
    EXPECT_TRUE(skin.button(SkinButton::RegAdmin)->isNull());
    EXPECT_TRUE(skin.button(SkinButton::NoticeClose)->isNull());
    // The Notice picture likewise exists but names no file.
    ASSERT_TRUE(skin.picture(SkinPicture::Notice));
    EXPECT_TRUE(skin.picture(SkinPicture::Notice)->file.isEmpty());
    EXPECT_FALSE(skin.button(SkinButton::Login)->isNull());
    // The lower-left colour is transparent, the rest of the picture is kept.
    const QImage image = LoadButtonImage(skin.button(SkinButton::Login)->file).toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(3, 2), qRgb(10, 20, 30));
}

TEST(SkinLoader, ValuesOfTheScheme)
{
    // Light Color Green and Blue use the hex forms ParseSkinInteger accepts: 0x14 is 20 and $1E is
    // 30, so the light colour becomes PaletteColor(10, 20, 30).
    const SkinLoadResult result = SkinFolder(Entries{{"Misc/Dark Color Red", "300"},
                                              {"Misc/Dark Color Green", "1"},
                                              {"Misc/Light Color Red", "10"},
                                              {"Misc/Light Color Green", "0x14"},
                                              {"Misc/Light Color Blue", "$1E"},
                                              {"Misc/Large Movie Left", "99"},
                                              {"Misc/Large Movie Top", "oops"},
                                              {"Movie Page Screen/MovieBtnCurrentColor", "LtColor"},
                                              {"Movie Page Screen/MovieBtnDoneColor", "Navy"},
                                              {"Movie Page Screen/MovieBtnNotDoneColor", "clNavy"},
                                              {"Movie Page Screen/Movie Button Cords", "'10','20','300','90'"},
                                              {"Movie Page Screen/BACKGROUND", "page2.gif"},
                                              {"About Screen/Business Name", "Vovo"},
                                              {"AboutScreen/Version", "2.5"}})
                                        .load();
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const TSkin& skin = result.skin;
    // A red of 300 does not fit a byte; the expected value is neither the default 166 grey nor 300
    // clamped to 255, but by the layout checked in skin_values_test it is PaletteColor(128, 128,
    // 128).
    EXPECT_EQ(skin.colors.DarkColor, 0x02808080u);
    EXPECT_EQ(skin.colors.LightColor, PaletteColor(10, 20, 30));
    // The name LtColor resolves against the light colour just read from this scheme, not against
    // the default white.
    EXPECT_EQ(skin.moviePanel.currentColor, PaletteColor(10, 20, 30));
    EXPECT_EQ(skin.moviePanel.doneColor, PlainColor(0, 0, 128));
    // clNavy is not a name ColorByName knows, so it gets the same fallback 0x00808080 as an empty
    // or unknown name.
    EXPECT_EQ(skin.moviePanel.notDoneColor, PlainColor(128, 128, 128));
    EXPECT_EQ(skin.movieButtonCords, QRect(10, 20, 300, 90));
    // Only the left coordinate is replaced; the unparsable top leaves 53 in place instead of
    // failing the load.
    EXPECT_EQ(skin.moviePositions.largeMovie, QPoint(99, 53));
    // The key is written in capitals and is still read.
    EXPECT_EQ(skin.background(SkinBackground::MoviePage), "page2.gif");
    EXPECT_TRUE(skin.about.showsSecondAbout());
    EXPECT_EQ(skin.about.secondAboutCaption(), "About Vovo");
    // The version comes from a section named AboutScreen, without the space that About Screen has.
    EXPECT_EQ(skin.about.version, "2.5");
}

TEST(SkinLoader, BusinessNamesOfTheMakerHideTheSecondAbout)
{
    // Two spellings of the maker's business name, one of them all capitals, and an empty name all
    // keep the second About hidden, whereas the business name in ValuesOfTheScheme shows it.
    for (const char* name : {"Tavrex Group", "TAVREX", ""}) {
        AboutTexts about;
        about.businessName = QString::fromLatin1(name);
        EXPECT_FALSE(about.showsSecondAbout()) << name;
    }
}

TEST(SkinLoader, MissingOrUnreadableButtonImageStopsNamingTheFile)
{
    // Leaving out a skin-author button key stops the load, unlike the player's own keys in the
    // last test.
    const SkinLoadResult missingKey = SkinFolder(Entries{{"Movie Page Screen/btnPlay", ""}}).load();
    EXPECT_FALSE(missingKey.ok());
    EXPECT_TRUE(missingKey.error.contains("btnPlay"));
    // Everything before the failure is kept, nothing after it.
    EXPECT_TRUE(missingKey.skin.button(SkinButton::GenesisContinue));
    EXPECT_FALSE(missingKey.skin.button(SkinButton::Play));
    EXPECT_FALSE(missingKey.skin.button(SkinButton::Pause));
    EXPECT_EQ(missingKey.skin.background(SkinBackground::Test), "TestPla.gif");

    SkinFolder broken(Entries{{"Exit Screen/btnNo", "broken.bmp"}});
    // The file starts with the BM bitmap signature but holds no bitmap, so it exists yet cannot be
    // decoded.
    broken.folder.write("skins/Test/broken.bmp", "BM this is no bitmap");
    const SkinLoadResult unreadable = broken.load();
    EXPECT_FALSE(unreadable.ok());
    EXPECT_TRUE(unreadable.error.contains("broken.bmp")) << unreadable.error.toStdString();
}

TEST(SkinLoader, BadRectangleStops)
{
    // Three numbers where four are needed; unlike an unparsable integer, a bad rectangle fails the
    // whole load, and the error names its key.
    const SkinLoadResult result = SkinFolder(Entries{{"Movie Page Screen/Exit Cords", "1,2,3"}}).load();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains("Exit Cords"));
}

TEST(SkinLoader, PicturesAreTakenOnlyWhenTheirFilesExist)
{
    SkinFolder skin(Entries{{"Exit Screen/Background", "exit.gif"},
                     {"Bad Login/Background", "absent.gif"},
                     {"Test Screen/Correct", "right.gif"}});
    // A bare signature is enough for the Exit picture to be taken, and the skin keeps the file's
    // path.
    skin.folder.write("skins/Test/exit.gif", "GIF89a");
    skin.folder.write("skins/Test/right.gif", "GIF89a-data");
    const SkinLoadResult result = skin.load();
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(result.skin.picture(SkinPicture::Exit));
    EXPECT_TRUE(result.skin.picture(SkinPicture::Exit)->file.endsWith("exit.gif"));
    EXPECT_FALSE(result.skin.picture(SkinPicture::BadLogin));
    // The Correct picture is kept as the file's bytes, not as a path.
    EXPECT_EQ(result.skin.correctPicture, QByteArray("GIF89a-data"));
}

// The player's own keys: an image or picture when the skin gives a usable one, the plain look
// otherwise, and never a reason to stop.
TEST(SkinLoader, PlayersOwnKeysFallBackInsteadOfStopping)
{
    const struct {
        const char* name;
        const char* value;  // written for all three keys; empty leaves them out
        bool imagesLoaded;
    } cases[] = {{"left out", "", false}, {"usable", "own", true}, {"missing files", "absent", false},
                 {"not pictures", "broken", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string value = c.value;
        SkinFolder skin(Entries{{"Registration Screen/btnAdmin", value.empty() ? "" : value + ".bmp"},
                                {"Notice Screen/btnNo", value.empty() ? "" : value + ".bmp"},
                                {"Notice Screen/Background", value.empty() ? "" : value + ".gif"}});
        // Each case gets a fresh folder: own.bmp is a copy of the valid button bitmap, own.gif is
        // a bare signature, and the broken files hold a signature followed by text.
        std::filesystem::copy_file(skin.folder / "skins/Test/button.bmp", skin.folder / "skins/Test/own.bmp");
        skin.folder.write("skins/Test/own.gif", "GIF89a");
        skin.folder.write("skins/Test/broken.bmp", "BM no bitmap");
        skin.folder.write("skins/Test/broken.gif", "GIF89a no picture");

        const SkinLoadResult result = skin.load();
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        // The loader went on to its last steps.
        EXPECT_TRUE(result.skin.button(SkinButton::MoviesDoneTest));
        EXPECT_EQ(result.skin.movieButtonCords, QRect(18, 378, 373, 95));
        for (const SkinButton own : {SkinButton::RegAdmin, SkinButton::NoticeClose}) {
            ASSERT_TRUE(result.skin.button(own));
            // A button image is taken only when its file exists and decodes; a missing or
            // undecodable file leaves the plain null look, as leaving the key out does.
            EXPECT_EQ(result.skin.button(own)->isNull(), !c.imagesLoaded);
        }
        ASSERT_TRUE(result.skin.picture(SkinPicture::Notice));
        const QString noticeFile = result.skin.picture(SkinPicture::Notice)->file;
        // The Notice picture is named whenever its file exists, even if it holds no picture,
        // whereas the buttons also need a bitmap that decodes.
        if (std::string(c.value) == "own" || std::string(c.value) == "broken")
            EXPECT_TRUE(noticeFile.endsWith(QString::fromStdString(value + ".gif"))) << noticeFile.toStdString();
        else
            EXPECT_TRUE(noticeFile.isEmpty()) << noticeFile.toStdString();
    }
}

}  // namespace
}  // namespace corvala
