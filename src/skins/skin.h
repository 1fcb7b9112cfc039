#pragma once

#include "button_image.h"
#include "skin_values.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <string>

namespace corvala {

// The screens whose background pictures the skin names; the screens draw them when entered.
enum class SkinBackground {
    MoviePage,
    Login,
    RegistrationAddUser,
    RegistrationFirstUser,
    Challenge,
    CourseSelection,
    TestTypeSelection,
    Test,
    ItemReview,
    ItemReviewPost,
    ExamAnalysis,
    Genesis,
    Bookmark,
    ReportPopup,
    Admin,
    Count
};

// Every image button the skin dresses, in the order the loader reads their images. RegAdmin
// ([Registration Screen] "btnAdmin"), NoticeClose ([Notice Screen] "btnNo"), AdminAssign ([Admin
// Screen] "btnAssign"), AssignOk and AssignCancel ([Assign Courses] "btnOK", "btnCancel") are keys
// of the player's own that skins written for the plain scheme do not carry (PlayerOwnKey).
enum class SkinButton {
    // The main window.
    Login, AddUser, RegEnter, RegAdd, RegCancel, RegAdmin, SelectCourse, GenesisContinue,
    Play, Pause, Stop, OpenBook, ClosedBook,
    TestLeft, TestRight, ItemReview, Exhibit, Hint, Reference, TestReport, Main, MarkClosed, MarkOpen,
    ReviewIncomplete, ReviewEnd, Review, PrintStudyGuide, PrintCertificate, BookmarkYes, BookmarkNo,
    Directory, Test, Challenge, Glossary, Interact, AdminDone, AdminPrint, AdminAssign,
    AboutField, MinimizeField, ExitField, Help2, Minimize2, Close2,
    // The other windows.
    StepsClose, Steps, TryAgain, CoachMe, ReportReturn, GlossaryClose, ExitYes, ExitNo,
    AboutLumoraClose, AboutClose, NoticeClose, BadLoginNo, MoviesDoneChallenges, MoviesDoneTest,
    AssignOk, AssignCancel,
    Count
};

// Pictures of windows, loaded into them at once. Notice ([Notice Screen] "Background") and
// AssignCourses ([Assign Courses] "Background") are keys of the player's own (PlayerOwnKey).
enum class SkinPicture {
    MovieFrame, BadLogin, AboutLumora, About, Exit, Notice, AssignCourses, MoviesDone, ChallengeIncorrect,
    PleaseWait, PleaseWaitLogo, AboutSkin,
    Count
};

// The address of the player's maker: what the about window links to and the about-skin
// window's link when the skin names none.
inline constexpr const char* MakerWebAddress = "https://www.tavrex.com/";

// A picture key of the scheme: the file when it exists. A missing file leaves the window's
// previous picture; a file that is not a picture leaves it empty. An empty file name stands for
// "no picture": what a key of the player's own gives when the skin leaves it out.
struct PictureFile {
    QString file;
};

// A button image key of the scheme: a file whose bitmap header was checked when the skin was
// loaded; the button reads its pixels when it first draws them. An empty file name stands for
// "no image": what a key of the player's own gives when the skin leaves it out or names a file
// that is no bitmap, and the button then shows its plain face.
struct ButtonImageFile {
    QString file;

    bool isNull() const { return file.isEmpty(); }
};

// A key the player reads beyond the plain scheme format. A skin may leave every one of them out:
// a button then gets the plain face (its caption on the skin's colours), a picture none.
struct PlayerOwnKey {
    const char* section;
    const char* key;
};

struct MoviePanelLook {
    std::optional<QString> background;
    std::optional<QString> buttonFilename;
    std::optional<QString> arrowFilename;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 11;
    TColor currentColor = PlainColor(0, 0, 255);
    TColor doneColor = PlainColor(128, 128, 128);
    TColor notDoneColor = PlainColor(0, 0, 0);
};

struct MoviePositions {
    QPoint largeGenesisFrame{242, 160};
    QPoint largeGenesisMovie{250, 171};
    QPoint largeMovieFrame{140, 42};
    QPoint largeMovie{147, 53};
    QPoint motionMovie{11, 12};
};

struct CourseListLook {
    TColor color = PaletteColor(191, 191, 191);
    TColor fontColor = PlainColor(255, 255, 255);
    int fontSize = 12;
    QString fontName = QStringLiteral("Times New Roman");
};

struct AboutTexts {
    QString businessName;
    QString copyrightMessage;
    QString webAddress;
    QString version = QStringLiteral("1");

    // The second about entry is offered for a business of the skin's own, not for the maker.
    bool showsSecondAbout() const;
    QString secondAboutCaption() const { return QStringLiteral("About ") + businessName; }
};

struct AboutSkinLook {
    bool linkVisible = false;
    QString linkAddress = QString::fromLatin1(MakerWebAddress);
    QRect linkArea;
};

// Everything a skin's scheme.ini says, as far as the loader got. Values of steps the loader
// did not reach keep their defaults, pictures and button images it did not reach are absent, so
// applying a partly loaded skin changes exactly what was loaded. A button of the player's own
// keys that the skin does not give holds a null image: the button shows its plain face.
// Loading reads no picture's pixels: the windows and buttons that show them do, when shown.
struct TSkin {
    QString folder;  // ends in a separator
    SkinColors colors;
    MoviePanelLook moviePanel;
    std::optional<QByteArray> correctPicture;
    std::optional<QByteArray> incorrectPicture;
    std::array<QString, static_cast<std::size_t>(SkinBackground::Count)> backgrounds;
    std::array<std::optional<ButtonImageFile>, static_cast<std::size_t>(SkinButton::Count)> buttons;
    std::array<std::optional<PictureFile>, static_cast<std::size_t>(SkinPicture::Count)> pictures;
    MoviePositions moviePositions;
    int logoSpeed = 1;
    CourseListLook courseList;
    AboutTexts about;
    AboutSkinLook aboutSkin;
    QRect exitCords{570, 450, 45, 25};
    QRect movieButtonCords{18, 378, 373, 95};

    QString background(SkinBackground screen) const { return backgrounds[static_cast<std::size_t>(screen)]; }
    // The picture's file as the file system names it (the folder may be written with "\\").
    QString backgroundFile(SkinBackground screen) const;
    const std::optional<ButtonImageFile>& button(SkinButton which) const { return buttons[static_cast<std::size_t>(which)]; }
    const std::optional<PictureFile>& picture(SkinPicture which) const { return pictures[static_cast<std::size_t>(which)]; }
};

struct SkinLoadResult {
    TSkin skin;
    // Empty when the whole scheme was applied; otherwise why the loader stopped.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Reads graphicDir + skinDir + "scheme.ini" in the loader's order, stopping at the first button
// image or rectangle it cannot use. The player's own keys never stop it.
SkinLoadResult LoadSkin(const std::string& graphicDir, const std::string& skinDir);

// The keys the player reads beyond the plain scheme format.
std::span<const PlayerOwnKey> PlayerOwnKeys();

}  // namespace corvala
