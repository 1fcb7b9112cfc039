/*
 * Builds a TSkin from a skin folder's scheme.ini. A SchemeReader holds the parsed file and a
 * reference to the TSkin being filled, and LoadSkin runs a fixed sequence of read functions
 * through it: colours, the movie panel, feedback pictures, backgrounds, buttons, framed pictures,
 * positions and lists, about texts, then two rectangles. Each slot's section and key come from
 * tables indexed by the SkinBackground, SkinButton and SkinPicture enumerations, so each table's
 * order must match its enumeration. Keys listed in OwnKeys are handled leniently: a missing or
 * unusable value gives an empty image instead of an error. Loading stops at the first failing
 * button or rectangle, with the reason in the result's error and the skin filled only up to that
 * step.
 */
#include "skin.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace corvala {

namespace {

// A section and key of scheme.ini. Both point at string literals in the static tables, so a KeyRef
// never owns its text.
struct KeyRef {
    const char* section;
    const char* key;
};

// The keys the player reads beyond the plain scheme format: the image of the add-user form's
// administration button, the notice window's picture and close button, the administration
// screen's button that assigns courses and the picture and buttons of the window it opens.
constexpr std::array<PlayerOwnKey, 7> OwnKeys{{
    {"Registration Screen", "btnAdmin"},
    {"Notice Screen", "Background"},
    {"Notice Screen", "btnNo"},
    {"Admin Screen", "btnAssign"},
    {"Assign Courses", "Background"},
    {"Assign Courses", "btnOK"},
    {"Assign Courses", "btnCancel"},
}};

// Compares by string content, not by pointer, so a KeyRef taken from ButtonKeys or PictureKeys
// matches an OwnKeys entry with equal text. It is a linear scan over the seven entries.
bool isOwnKey(const KeyRef& ref)
{
    return std::any_of(OwnKeys.begin(), OwnKeys.end(), [&](const PlayerOwnKey& own) {
        return std::strcmp(own.section, ref.section) == 0 && std::strcmp(own.key, ref.key) == 0;
    });
}

// Pairs a background key with the file name stored when the scheme does not give that key.
struct BackgroundKey {
    KeyRef ref;
    const char* defaultName;
};

// Indexed by SkinBackground.
constexpr std::array<BackgroundKey, static_cast<std::size_t>(SkinBackground::Count)> BackgroundKeys{{
    {{"Movie Page Screen", "background"}, "pagebk.gif"},
    {{"User Registration Screen", "background"}, "Blankbk.gif"},
    {{"Registration Screen", "background"}, "Blankbk.gif"},
    {{"NoUsers Screen", "background"}, "Blankbk.gif"},
    {{"Challenge Page Screen", "background"}, "Challbk.gif"},
    {{"Course Selection Screen", "background"}, "Blankbk.gif"},
    {{"Test Type Selection Screen", "background"}, "Blankbk.gif"},
    {{"Test Screen", "background"}, "TestPla.gif"},
    {{"Item Review Screen", "background"}, "ItemReview.gif"},
    {{"Item Review Screen", "backgroundPost"}, "ItemRevTest.gif"},
    {{"Exam Analysis Screen", "background"}, "Reportbkg.gif"},
    {{"Genesis Screen", "background"}, "Genbk.gif"},
    {{"Bookmark Screen", "background"}, "Blankbk.gif"},
    {{"Test Screen", "RptPopBackground"}, "RptPopBkg.gif"},
    {{"Admin Screen", "Background"}, "Adminbk.gif"},
}};

// Indexed by SkinButton, which lists them in reading order.
constexpr std::array<KeyRef, static_cast<std::size_t>(SkinButton::Count)> ButtonKeys{{
    {"User Registration Screen", "btnLogin"}, {"User Registration Screen", "btnAddUser"},
    {"Registration Screen", "btnEnter"}, {"Registration Screen", "btnAdd"}, {"Registration Screen", "btnCancel"},
    {"Registration Screen", "btnAdmin"}, {"Course Selection Screen", "btnSelectCourse"},
    {"Genesis Screen", "btnContinue"},
    {"Movie Page Screen", "btnPlay"}, {"Movie Page Screen", "btnPause"}, {"Movie Page Screen", "btnStop"},
    {"Test Type Selection Screen", "btnPre"}, {"Test Type Selection Screen", "btnPost"},
    {"Test Screen", "btnLeft"}, {"Test Screen", "btnRight"}, {"Test Screen", "btnItem"},
    {"Test Screen", "btnExhibit"}, {"Test Screen", "btnHint"}, {"Test Screen", "btnRef"},
    {"Test Screen", "btnReport"}, {"Test Screen", "btnMain"}, {"Test Screen", "btnMClosed"},
    {"Test Screen", "btnMOpen"},
    {"Item Review Screen", "btnIncomplete"}, {"Item Review Screen", "btnFinish"}, {"Item Review Screen", "btnReview"},
    {"Exam Analysis Screen", "btnPSG"}, {"Exam Analysis Screen", "btnCert"},
    {"Bookmark Screen", "btnYes"}, {"Bookmark Screen", "btnNew"},
    {"Movie Page Screen", "btnDirectory"}, {"Movie Page Screen", "btnTest"}, {"Movie Page Screen", "btnChallenge"},
    {"Movie Page Screen", "btnGlossary"}, {"Movie Page Screen", "btnInteract"},
    {"Admin Screen", "btnDone"}, {"Admin Screen", "btnPrint"}, {"Admin Screen", "btnAssign"},
    {"Misc", "btnHelp"}, {"Misc", "btnMinimize"}, {"Misc", "btnClose"},
    {"Misc", "btnHelp2"}, {"Misc", "btnMinimize2"}, {"Misc", "btnClose2"},
    {"Challenge Page Screen", "btnClose"}, {"Challenge Page Screen", "btnSteps"},
    {"Challenge Page Screen", "btnTry"}, {"Challenge Page Screen", "btnCoach"},
    {"Test Screen", "btnReturn"}, {"Glossary Screen", "btnClose"},
    {"Exit Screen", "btnYes"}, {"Exit Screen", "btnNo"},
    {"About Lumora Screen", "btnClose"}, {"About Screen", "btnClose"},
    {"Notice Screen", "btnNo"}, {"Bad Login", "btnNo"},
    {"Movies Done", "button1"}, {"Movies Done", "Button2"},
    {"Assign Courses", "btnOK"}, {"Assign Courses", "btnCancel"},
}};

// Splits the buttons into two readButtons calls in LoadSkin. The two half-open ranges meet here,
// so together they still read every button from Login up to Count.
constexpr auto FirstOtherWindowButton = SkinButton::StepsClose;

// Indexed by SkinPicture.
constexpr std::array<KeyRef, static_cast<std::size_t>(SkinPicture::Count)> PictureKeys{{
    {"Genesis Screen", "Framelg"}, {"Bad Login", "Background"}, {"About Lumora Screen", "Background"},
    {"About Screen", "Background"}, {"Exit Screen", "Background"}, {"Notice Screen", "Background"},
    {"Assign Courses", "Background"},
    {"Movies Done", "Background"}, {"Challenge Page Screen", "ChallIncorrect"},
    {"Please Wait Screen", "background"}, {"Please Wait Screen", "logo"}, {"About Skin Screen", "background"},
}};

// LoadSkin's loop reads the pictures from index 0 up to and including this one. PleaseWait,
// PleaseWaitLogo and AboutSkin come later in PictureKeys and are read by readPositionsAndLists and
// readAbout.
constexpr auto LastFramedPicture = SkinPicture::ChallengeIncorrect;

// Reads one scheme file into a TSkin, step by step.
class SchemeReader {
public:
    // The folder and "scheme.ini" are joined by plain concatenation, and file names are joined to
    // folder_ the same way below. The folder must therefore already end in a path separator.
    SchemeReader(const std::string& folder, TSkin& skin) : folder_(folder), scheme_(folder + "scheme.ini"), skin_(skin)
    {
        skin_.folder = FromFileText(folder);
    }

    // Passes defaultValue on to readString and converts the result to a QString with FromFileText.
    QString text(const KeyRef& ref, const char* defaultValue = "") const
    {
        return FromFileText(scheme_.readString(ref.section, ref.key, defaultValue));
    }

    // Any value ParseSkinInteger rejects, including an empty one, gives defaultValue. For example,
    // "$1F" gives 31 and "abc" gives defaultValue.
    long long integer(const KeyRef& ref, long long defaultValue) const
    {
        return ParseSkinInteger(scheme_.readString(ref.section, ref.key)).value_or(defaultValue);
    }

    // Each coordinate falls back on its own, so a scheme that gives only the X key still gets the
    // default Y.
    QPoint point(const char* section, const char* xKey, const char* yKey, QPoint defaultValue) const
    {
        return {static_cast<int>(integer({section, xKey}, defaultValue.x())),
                static_cast<int>(integer({section, yKey}, defaultValue.y()))};
    }

    // The file a picture key names, when it exists in the skin folder.
    std::optional<QString> existingFile(const KeyRef& ref) const
    {
        const std::string name = scheme_.readString(ref.section, ref.key);
        // An empty name returns nothing without touching the file system. A name whose file is not
        // in the folder also returns nothing, so callers cannot tell the two cases apart.
        if (name.empty() || !paths::exists(folder_ + name))
            return std::nullopt;
        return QString::fromStdString(paths::resolve(folder_ + name).string());
    }

    // Reads "<prefix> Color Red", "Green" and "Blue" from [Misc]; for example, prefix "Dark" reads
    // "Dark Color Red". If any single component is above 255, the whole colour becomes fallback.
    TColor skinColor(const char* prefix, int red, int green, int blue, TColor fallback) const
    {
        const std::string base = std::string(prefix) + " Color ";
        const auto component = [&](const char* name, int defaultValue) {
            return integer({"Misc", (base + name).c_str()}, defaultValue);
        };
        const long long r = component("Red", red), g = component("Green", green), b = component("Blue", blue);
        if (r > 255 || g > 255 || b > 255)
            return fallback;
        return PaletteColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }

    // Takes one button image once its file proves to be a bitmap; false with the reason in
    // error when the loader must stop. A key of the player's own that gives no image leaves the
    // button its plain face instead.
    bool button(SkinButton which, QString& error) const
    {
        // The same index picks both the key and the target slot, so ButtonKeys and skin_.buttons
        // both follow the SkinButton order.
        const KeyRef& ref = ButtonKeys[static_cast<std::size_t>(which)];
        std::optional<ButtonImageFile>& target = skin_.buttons[static_cast<std::size_t>(which)];
        const bool ownKey = isOwnKey(ref);
        const std::string name = scheme_.readString(ref.section, ref.key);
        if (name.empty()) {
            if (ownKey) {
                target = ButtonImageFile{};
                return true;
            }
            error = QStringLiteral("The skin names no button image for [%1] %2 in %3")
                        .arg(QLatin1String(ref.section), QLatin1String(ref.key), FromFileText(folder_ + "scheme.ini"));
            return false;
        }
        const QString file = QString::fromStdString(paths::resolve(folder_ + name).string());
        // There are three outcomes. A non-bitmap file under a scheme key fails the load. A
        // non-bitmap file under an own key stores an empty file name, which gives the plain face.
        // A bitmap is stored by its resolved path.
        const bool bitmap = IsBitmapFile(file);
        if (!bitmap && !ownKey) {
            error = QStringLiteral("Cannot load the skin's button image %1").arg(file);
            return false;
        }
        target = ButtonImageFile{bitmap ? file : QString()};
        return true;
    }

    // On failure, target keeps its old value and error quotes the section, the key and the raw
    // text that did not parse.
    bool rectangle(const KeyRef& ref, const char* defaultValue, QRect& target, QString& error) const
    {
        const std::string value = scheme_.readString(ref.section, ref.key, defaultValue);
        const auto rect = ParseRect(value);
        if (!rect) {
            error = QStringLiteral("The skin's [%1] %2 is not a rectangle: %3")
                        .arg(QLatin1String(ref.section), QLatin1String(ref.key), FromFileText(value));
            return false;
        }
        target = *rect;
        return true;
    }

    // A key of the player's own that names no existing file gives "no picture"; the scheme's
    // own keys leave the window's previous picture then.
    void picture(SkinPicture which) const
    {
        const KeyRef& ref = PictureKeys[static_cast<std::size_t>(which)];
        std::optional<PictureFile>& target = skin_.pictures[static_cast<std::size_t>(which)];
        // Only a file that exists in the folder is taken, so a name pointing at a missing file
        // counts the same as no name.
        if (const auto file = existingFile(ref))
            target = PictureFile{*file};
        else if (isOwnKey(ref))
            target = PictureFile{};
    }

    // Returns the raw bytes of a Test Screen picture. An empty array stands for no key, no file or
    // a failed open alike.
    QByteArray feedbackPicture(const char* key) const
    {
        const auto file = existingFile({"Test Screen", key});
        if (!file)
            return {};
        QFile in(*file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    std::string folder_;
    // The parsed scheme.ini, read by every accessor of this class.
    IniFile scheme_;
    // The reader writes into this TSkin by reference, so the reader must not outlive it.
    TSkin& skin_;
};

// Runs first in LoadSkin because readMoviePanel resolves colour names such as "ltcolor" against
// the skin.colors values set here.
void readColors(const SchemeReader& scheme, TSkin& skin)
{
    skin.colors.DarkColor = scheme.skinColor("Dark", 166, 166, 166, 0x02808080);
    skin.colors.MediumColor = scheme.skinColor("Medium", 191, 191, 191, 0x02A6A6A6);
    skin.colors.LightColor = scheme.skinColor("Light", 255, 255, 255, 0x02BFBFBF);
}

void readMoviePanel(const SchemeReader& scheme, TSkin& skin)
{
    constexpr const char* section = "Movie Page Screen";
    MoviePanelLook& panel = skin.moviePanel;
    panel.background = scheme.existingFile({section, "pgbtback"});
    panel.buttonFilename = scheme.existingFile({section, "pgButton"});
    panel.arrowFilename = scheme.existingFile({section, "Arrowbmp"});
    panel.fontName = scheme.text({section, "MovieBtnFontName"}, "Arial");
    panel.fontSize = static_cast<int>(scheme.integer({section, "MovieBtnFontSize"}, 11));
    // Colour names go through ColorByName, so an unknown name gives plain gray rather than an
    // error.
    const auto color = [&](const char* key, const char* defaultName) {
        return ColorByName(scheme.text({section, key}, defaultName).toStdString(), skin.colors);
    };
    panel.currentColor = color("MovieBtnCurrentColor", "blue");
    panel.doneColor = color("MovieBtnDoneColor", "gray");
    panel.notDoneColor = color("MovieBtnNotDoneColor", "black");
}

// Stores file names, not paths; TSkin::backgroundFile joins them with the folder when asked. A
// missing key takes the table's default name.
void readBackgrounds(const SchemeReader& scheme, TSkin& skin)
{
    for (std::size_t i = 0; i < BackgroundKeys.size(); ++i)
        skin.backgrounds[i] = scheme.text(BackgroundKeys[i].ref, BackgroundKeys[i].defaultName);
}

// Reads the half-open range [first, end) in order and stops at the first failing button, leaving
// later buttons unset. The failing button's reason stays in error.
bool readButtons(const SchemeReader& scheme, SkinButton first, SkinButton end, QString& error)
{
    for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(end); ++i)
        if (!scheme.button(static_cast<SkinButton>(i), error))
            return false;
    return true;
}

void readPositionsAndLists(const SchemeReader& scheme, TSkin& skin)
{
    MoviePositions& positions = skin.moviePositions;
    positions.largeGenesisFrame = scheme.point("Misc", "Large Genesis Frame Left", "Large Genesis Frame Top", {242, 160});
    positions.largeGenesisMovie = scheme.point("Misc", "Large Genesis Movie Left", "Large Genesis Movie Top", {250, 171});
    positions.largeMovieFrame = scheme.point("Misc", "Large Movie Frame Left", "Large Movie Frame Top", {140, 42});
    positions.largeMovie = scheme.point("Misc", "Large Movie Left", "Large Movie Top", {147, 53});
    positions.motionMovie = scheme.point("Misc", "Motion Movie Left", "Motion Movie Top", {11, 12});

    // The two Please Wait pictures lie after LastFramedPicture, so LoadSkin's loop does not read
    // them and they are read here.
    scheme.picture(SkinPicture::PleaseWait);
    scheme.picture(SkinPicture::PleaseWaitLogo);
    skin.logoSpeed = static_cast<int>(scheme.integer({"Please Wait Screen", "Logo Speed"}, 1));

    constexpr const char* section = "Course Selection Screen";
    CourseListLook& list = skin.courseList;
    // These colours are read as numbers and cast straight to TColor, so a scheme writes them in
    // the 0x00BBGGRR form, not by name.
    list.color = static_cast<TColor>(scheme.integer({section, "ListBox Color"}, 46120895));
    list.fontColor = static_cast<TColor>(scheme.integer({section, "ListBox Font Color"}, 16777215));
    list.fontSize = static_cast<int>(scheme.integer({section, "ListBox Font Size"}, 12));
    list.fontName = scheme.text({section, "ListBox Font"}, "Times New Roman");
}

void readAbout(const SchemeReader& scheme, TSkin& skin)
{
    skin.about.businessName = scheme.text({"About Screen", "Business Name"});
    skin.about.copyrightMessage = scheme.text({"About Screen", "Copyright Message"});
    skin.about.webAddress = scheme.text({"About Screen", "Web Address"});
    skin.about.version = scheme.text({"AboutScreen", "Version"}, "1");

    // The About Skin picture also lies after LastFramedPicture and is read only here.
    scheme.picture(SkinPicture::AboutSkin);
    constexpr const char* section = "About Skin Screen";
    AboutSkinLook& aboutSkin = skin.aboutSkin;
    // Only exactly 1 makes the link visible; any other number or unparsable text leaves it hidden.
    aboutSkin.linkVisible = scheme.integer({section, "Link Visible"}, 0) == 1;
    aboutSkin.linkAddress = scheme.text({section, "Link Address"}, MakerWebAddress);
    // With the zero defaults, a scheme that gives no link geometry gets an empty link area.
    aboutSkin.linkArea = QRect(static_cast<int>(scheme.integer({section, "Link X"}, 0)),
                               static_cast<int>(scheme.integer({section, "Link Y"}, 0)),
                               static_cast<int>(scheme.integer({section, "Link Width"}, 0)),
                               static_cast<int>(scheme.integer({section, "Link Height"}, 0)));
}

}  // namespace

bool AboutTexts::showsSecondAbout() const
{
    // True only for a non-empty business name that does not begin with the literal prefix,
    // compared without regard to case.
    return !businessName.isEmpty() && !businessName.startsWith(QStringLiteral("tavrex"), Qt::CaseInsensitive);
}

std::span<const PlayerOwnKey> PlayerOwnKeys()
{
    // The span views the static OwnKeys array, so it stays valid for the life of the program.
    return OwnKeys;
}

SkinLoadResult LoadSkin(const std::string& graphicDir, const std::string& skinDir)
{
    SkinLoadResult result;
    TSkin& skin = result.skin;
    // skinDir is appended to graphicDir with no separator added, so graphicDir must end in one and
    // skinDir must too.
    const SchemeReader scheme(graphicDir + skinDir, skin);

    readColors(scheme, skin);
    readMoviePanel(scheme, skin);
    skin.correctPicture = scheme.feedbackPicture("Correct");
    skin.incorrectPicture = scheme.feedbackPicture("Incorrect");
    readBackgrounds(scheme, skin);
    // The || short-circuits, so a failure in the first range skips the second. result is then
    // returned with the skin only partly filled and error set.
    if (!readButtons(scheme, SkinButton::Login, FirstOtherWindowButton, result.error) ||
        !readButtons(scheme, FirstOtherWindowButton, SkinButton::Count, result.error))
        return result;
    // The loop runs from 0 to LastFramedPicture inclusive; for example, if that enumerator is 8,
    // nine pictures are read.
    for (auto i = std::size_t{0}; i <= static_cast<std::size_t>(LastFramedPicture); ++i)
        scheme.picture(static_cast<SkinPicture>(i));
    readPositionsAndLists(scheme, skin);
    readAbout(scheme, skin);
    // Each rectangle falls back to its default text when the key is missing, so only a value
    // present in the scheme and malformed sets error.
    if (!scheme.rectangle({"Movie Page Screen", "Exit Cords"}, "570,450,45,25", skin.exitCords, result.error) ||
        !scheme.rectangle({"Movie Page Screen", "Movie Button Cords"}, "18,378,373,95", skin.movieButtonCords, result.error))
        return result;
    return result;
}

QString TSkin::backgroundFile(SkinBackground screen) const
{
    // The path is resolved on every call from the skin folder and the stored background name, so
    // nothing is cached.
    return QString::fromStdString(paths::resolve((folder + background(screen)).toStdString()).string());
}

}  // namespace corvala
