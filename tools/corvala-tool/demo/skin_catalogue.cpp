/*
 * Lists every file of a player skin and the settings that go with it. Each SkinFile names a
 * section, a key, a file name and a kind (GIF or bitmap), and carries a lambda that turns a
 * SkinPainter into the file's frames. The designs here are plain data captured by value, so
 * nothing is painted until a caller runs the lambda with a painter. SkinFiles joins the four
 * groups of files, and SchemeSettings turns a SkinTheme into section, key and value strings.
 * Several coordinates appear both in the designs and in the settings and must change together.
 */
#include "skin_catalogue.h"

namespace corvala::demo {

namespace {

// Sizes chosen here for controls whose size the player leaves to the skin (all other sizes
// are those of the controls the images are made for):
//   player buttons Play, Pause, Stop            62 x 26
//   test screen Item Review button              68 x 51
//   Main button (test, challenge, exam analysis) 70 x 51
//   mark-question glyphs                        23 x 23 (the mark button's own size)
//   movie panel button picture                  160 x 19 (buttons of 164 x 23: four rows and
//                                               two columns fill the 373 x 95 panel)
//   movie panel arrow                           12 x 17
//   movie frame                                 336 x 262 around the 320 x 240 video, which
//                                               sits 8 pixels in and 11 down
//   start-up picture                            400 x 250
//   correct / incorrect feedback                240 x 100
constexpr QSize ScreenSize(640, 480);
// The frame is the video plus 8 pixels on each side and 11 above and below: 8 + 320 + 8 = 336 and
// 11 + 240 + 11 = 262. The Genesis screen's panel uses FrameSize at (242, 160), the same point
// SchemeSettings gives as the Large Genesis Frame's position.
constexpr QSize FrameSize(336, 262);
constexpr QRect FrameVideo(8, 11, 320, 240);
// Every design made by screen gets this emblem rectangle; stripScreen and window designs have none
// unless withEmblem sets one.
constexpr QRect BannerEmblem(26, 32, 70, 70);
// Dark bands behind the player's light lettering, reaching past its labels on every side: the
// movie page's title (skin's dark colour) and the test's "Question n of m" (skin's light colour),
// which shares its band with the question arrows.
constexpr QRect PageTitleBand(8, 342, 390, 30);
// Shared by the test and challenge screens, whose panel lists are identical.
constexpr QRect QuestionNumberBand(10, 418, 166, 58);

using Frames = std::vector<GifFrame>;

// Wraps one image as a single-frame list, with 0 as the frame's second field. Every file here goes
// through it except the start-up picture and the waiting logo.
Frames still(QImage image)
{
    return {{std::move(image), 0}};
}

// The design is moved into the lambda's capture, so each call of the lambda paints it afresh from
// the same data. Files made by pictureFile are always of kind Gif.
SkinFile pictureFile(std::string section, std::string key, std::string file, PictureDesign design)
{
    return {std::move(section), std::move(key), std::move(file), FileKind::Gif,
            [design = std::move(design)](const SkinPainter& painter) { return still(painter.picture(design)); }};
}

// Works as pictureFile does, for button designs, but the file kind is Bitmap.
SkinFile buttonFile(std::string section, std::string key, std::string file, ButtonDesign design)
{
    return {std::move(section), std::move(key), std::move(file), FileKind::Bitmap,
            [design = std::move(design)](const SkinPainter& painter) { return still(painter.button(design)); }};
}

// A full 640 x 480 screen with a heading and subheading above its panels. Texts default to none,
// and the emblem is always BannerEmblem.
PictureDesign screen(QString heading, QString subheading, std::vector<Panel> panels, std::vector<PictureText> texts = {})
{
    PictureDesign design{ScreenSize, Chrome::Screen, std::move(heading), std::move(subheading)};
    design.panels = std::move(panels);
    design.texts = std::move(texts);
    design.emblem = BannerEmblem;
    return design;
}

// A full screen with only a heading, which may be empty, in a strip of the given height. Unlike
// screen, it sets no subheading, texts or emblem.
PictureDesign stripScreen(QString heading, int stripHeight, std::vector<Panel> panels)
{
    PictureDesign design{ScreenSize, Chrome::StripScreen, std::move(heading)};
    design.stripHeight = stripHeight;
    design.panels = std::move(panels);
    return design;
}

// A window of the given size. The heading may be an empty QString, as the notice, assign and about
// windows pass.
PictureDesign window(QSize size, QString heading, std::vector<PictureText> texts = {}, std::vector<Panel> panels = {})
{
    PictureDesign design{size, Chrome::Window, std::move(heading)};
    design.texts = std::move(texts);
    design.panels = std::move(panels);
    return design;
}

// Takes the design by value and returns the changed copy, so it can wrap a window(...) call
// inline.
PictureDesign withEmblem(PictureDesign design, QRect emblem, Glyph glyph)
{
    design.emblem = emblem;
    design.emblemGlyph = glyph;
    return design;
}

PictureText fieldLabel(int top, int left, int right, QString text)
{
    // Labels are right-aligned against the right edge so they end just before their fields, in a
    // row 26 pixels tall. Example: top 269, left 122 and right 234 give QRect(122, 269, 112, 26).
    return {QRect(left, top, right - left, 26), std::move(text), TextRole::FieldLabel, Qt::AlignRight | Qt::AlignVCenter};
}

// The five labels of the registration fields, right-aligned before the fields.
std::vector<PictureText> registrationLabels(int firstTop, std::initializer_list<int> offsets, int left, int right)
{
    const QString names[] = {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("User Name"),
                             QStringLiteral("Password"), QStringLiteral("Verify Password")};
    std::vector<PictureText> labels;
    // The k-th offset gets the k-th name, so five offsets give all five labels. With a first top
    // of 227 and offsets {0, 31, 62, 92, 123}, the tops are 227, 258, 289, 319 and 350.
    int index = 0;
    for (const int offset : offsets)
        labels.push_back(fieldLabel(firstTop + offset, left, right, names[index++]));
    return labels;
}

// The full-screen backgrounds; panel and text rectangles are in the coordinates of the 640 x 480
// picture.
std::vector<SkinFile> screenPictures()
{
    const QString itemReview = QStringLiteral("Item Review");
    // Two entries share the Item Review screen with different keys and files: one for the ordinary
    // review and one for the closed-book review before scoring. The Genesis panel's position and
    // size must agree with FrameSize and with the Large Genesis Frame position in SchemeSettings.
    // The movie page's skin area, from (12, 373) and 384 x 104, encloses the 373 x 95 movie-button
    // region that SchemeSettings places at (18, 378).
    return {
        pictureFile("User Registration Screen", "background", "signin.gif",
                    screen(QStringLiteral("Sign In"),
                           QStringLiteral("Welcome to Orvendale Learning Centre. Enter your user name and password."),
                           {{QRect(112, 250, 416, 220)}},
                           {fieldLabel(269, 122, 234, QStringLiteral("User Name")),
                            fieldLabel(316, 122, 234, QStringLiteral("Password")),
                            {QRect(404, 362, 114, 92), QStringLiteral("New here? An administrator adds you with Add User."),
                             TextRole::Note, Qt::AlignLeft | Qt::AlignVCenter}})),
        pictureFile("NoUsers Screen", "background", "nousers.gif",
                    screen(QStringLiteral("Welcome"),
                           QStringLiteral("This is a new installation. Register the first user to begin."),
                           {{QRect(140, 206, 350, 250)}}, registrationLabels(227, {0, 31, 62, 92, 123}, 148, 292))),
        pictureFile("Registration Screen", "background", "adduser.gif",
                    screen(QStringLiteral("Add a User"),
                           QStringLiteral("Enter the new user's details. Registered users are listed on the right."),
                           {{QRect(14, 216, 370, 186), PanelRole::Card, QStringLiteral("New User")},
                            {QRect(388, 216, 244, 188), PanelRole::Card, QStringLiteral("Registered Users")}},
                           registrationLabels(245, {0, 31, 62, 93, 124}, 22, 198))),
        pictureFile("Course Selection Screen", "background", "courses.gif",
                    screen(QStringLiteral("Select a Course"),
                           QStringLiteral("Choose one of the courses assigned to you, then press Select."),
                           {{QRect(129, 170, 429, 216), PanelRole::Card, QStringLiteral("Your Courses")}})),
        pictureFile("Genesis Screen", "background", "genbk.gif",
                    screen(QStringLiteral("Course Introduction"), QStringLiteral("Watch the introduction to your course."),
                           {{QRect(242, 160, FrameSize.width(), FrameSize.height()), PanelRole::Screen}},
                           {{QRect(12, 128, 204, 74),
                             QStringLiteral("The introduction plays on the right. Press Continue to go to the first lesson."),
                             TextRole::Body, Qt::AlignLeft | Qt::AlignVCenter}})),
        pictureFile("Movie Page Screen", "background", "pagebk.gif",
                    stripScreen(QString(), 12,
                                {{QRect(8, 14, 625, 327), PanelRole::Screen}, {PageTitleBand, PanelRole::Band},
                                 {QRect(12, 373, 384, 104), PanelRole::SkinArea}})),
        pictureFile("Test Screen", "background", "testpla.gif",
                    stripScreen(QStringLiteral("Course Test"), 26,
                                {{QRect(6, 29, 628, 385), PanelRole::SkinArea}, {QuestionNumberBand, PanelRole::Band}})),
        pictureFile("Challenge Page Screen", "background", "challbk.gif",
                    stripScreen(QStringLiteral("Challenge"), 26,
                                {{QRect(6, 29, 628, 385), PanelRole::SkinArea}, {QuestionNumberBand, PanelRole::Band}})),
        pictureFile("Test Type Selection Screen", "background", "testtype.gif",
                    screen(QStringLiteral("Choose a Test Type"),
                           QStringLiteral("Open-book with help at hand, or closed-book against the clock."),
                           {{QRect(40, 204, 232, 222), PanelRole::SkinArea}, {QRect(322, 150, 274, 272)}},
                           {{QRect(53, 261, 202, 38), QStringLiteral("Hints and references are at hand."), TextRole::Note},
                            {QRect(53, 348, 202, 38), QStringLiteral("Timed: two minutes a question, 90 at most."),
                             TextRole::Note}})),
        pictureFile("Item Review Screen", "background", "itemreview.gif",
                    screen(itemReview, QStringLiteral("Check your answers, then return to any question."),
                           {{QRect(52, 124, 538, 286), PanelRole::SkinArea}})),
        pictureFile("Item Review Screen", "backgroundPost", "itemrevtest.gif",
                    screen(itemReview, QStringLiteral("Closed-book test: check your answers before the test is scored."),
                           {{QRect(52, 124, 538, 286), PanelRole::SkinArea}})),
        pictureFile("Exam Analysis Screen", "background", "reportbkg.gif",
                    screen(QStringLiteral("Exam Analysis"),
                           QStringLiteral("Your result on the 1000-point scale; a pass needs 80 percent."),
                           {{QRect(30, 140, 580, 124), PanelRole::SkinArea}, {QRect(164, 229, 426, 26), PanelRole::Band}},
                           {{QRect(112, 296, 414, 34),
                             QStringLiteral("Print your study guide, and your certificate once you have passed."),
                             TextRole::Note}})),
        pictureFile("Bookmark Screen", "background", "bookmark.gif",
                    screen(QStringLiteral("Resume Test"),
                           QStringLiteral("Your last test was left before it was finished. Continue it?"),
                           {{QRect(146, 128, 348, 104)}},
                           {{QRect(156, 196, 328, 30), QStringLiteral("Yes continues it; New Test starts again."),
                             TextRole::Note}})),
        pictureFile("Admin Screen", "Background", "adminbk.gif",
                    screen(QStringLiteral("Administration"),
                           QStringLiteral("Every user with their courses and post-test results."),
                           {{QRect(40, 140, 563, 264)}})),
    };
}

// Pop-up windows and dialogs. The theme supplies only the About Skin window's name line and
// tagline.
std::vector<SkinFile> windowPictures(const SkinTheme& theme)
{
    // Shared by the two about windows, so their emblems and text areas line up.
    const QRect aboutEmblem(30, 12, 84, 84);
    const std::vector<Panel> aboutTextArea{{QRect(142, 8, 178, 94), PanelRole::SkinArea}};
    // The About Skin window's link text is drawn at (60, 150), sized 200 x 24, the same rectangle
    // SchemeSettings gives for the link, so moving one means moving the other. Sizes are QSize
    // literals, and most of these windows are 326 pixels wide.
    return {
        pictureFile("Exit Screen", "Background", "exit.gif",
                    window({326, 165}, QStringLiteral("Exit"),
                           {{QRect(14, 42, 298, 58), QStringLiteral("Do you really want to exit?"), TextRole::Strong}})),
        pictureFile("Bad Login", "Background", "badlogin.gif",
                    withEmblem(window({326, 165}, QStringLiteral("Sign-In Failed"),
                                      {{QRect(14, 40, 298, 58),
                                        QStringLiteral("The user name or password is not correct. Please try again."),
                                        TextRole::Body}}),
                               QRect(54, 104, 40, 40), Glyph::Warning)),
        pictureFile("Notice Screen", "Background", "notice.gif",
                    withEmblem(window({326, 166}, QString()), QRect(54, 106, 40, 40), Glyph::Info)),
        // The heading, choices and course list are the window's own; the picture frames the list.
        pictureFile("Assign Courses", "Background", "assigncourses.gif",
                    window({326, 300}, QString(), {}, {{QRect(10, 86, 306, 160)}})),
        pictureFile("About Lumora Screen", "Background", "aboutmaker.gif",
                    withEmblem(window({326, 166}, QString(),
                                      {{QRect(8, 102, 136, 24), QStringLiteral("Tavrex Training"), TextRole::Strong},
                                       {QRect(8, 126, 136, 22), QStringLiteral("Corvala player"), TextRole::Note}},
                                      aboutTextArea),
                               aboutEmblem, Glyph::Challenge)),
        pictureFile("About Screen", "Background", "about.gif",
                    withEmblem(window({326, 166}, QString(),
                                      {{QRect(8, 102, 136, 24), QStringLiteral("Orvendale"), TextRole::Strong},
                                       {QRect(8, 126, 136, 22), QStringLiteral("Learning Centre"), TextRole::Note}},
                                      aboutTextArea),
                               aboutEmblem, Glyph::Book)),
        pictureFile("About Skin Screen", "background", "aboutskin.gif",
                    withEmblem(window({320, 200}, QStringLiteral("About This Skin"),
                                      {{QRect(96, 46, 210, 28), theme.displayName + QStringLiteral(" skin"),
                                        TextRole::Strong, Qt::AlignLeft | Qt::AlignVCenter},
                                       {QRect(96, 76, 210, 62), theme.tagline, TextRole::Body,
                                        Qt::AlignLeft | Qt::AlignTop},
                                       {QRect(60, 150, 200, 24), QStringLiteral("Visit the skin gallery"), TextRole::Link}}),
                               QRect(18, 50, 64, 64), Glyph::Exhibit)),
        pictureFile("Movies Done", "Background", "moviesdone.gif",
                    window({326, 249}, QStringLiteral("Training Complete"),
                           {{QRect(14, 40, 298, 30), QStringLiteral("You have watched every movie of this course."),
                             TextRole::Note},
                            {QRect(98, 80, 214, 24), QStringLiteral("Challenge Questions"), TextRole::Strong,
                             Qt::AlignLeft | Qt::AlignVCenter},
                            {QRect(98, 104, 214, 34), QStringLiteral("Put what you have learned to work."),
                             TextRole::Body, Qt::AlignLeft | Qt::AlignTop},
                            {QRect(98, 161, 214, 24), QStringLiteral("Course Test"), TextRole::Strong,
                             Qt::AlignLeft | Qt::AlignVCenter},
                            {QRect(98, 185, 214, 34), QStringLiteral("Take the test open-book or closed-book."),
                             TextRole::Body, Qt::AlignLeft | Qt::AlignTop}})),
        pictureFile("Challenge Page Screen", "ChallIncorrect", "challincorrect.gif",
                    window({325, 165}, QStringLiteral("Not Quite"),
                           {{QRect(14, 42, 297, 58),
                             QStringLiteral("That answer is not correct. Try again, or let the coach show you how."),
                             TextRole::Body}})),
        pictureFile("Test Screen", "RptPopBackground", "rptpopbkg.gif",
                    window({160, 191}, QString(), {}, {{QRect(6, 11, 148, 128), PanelRole::Band}})),
        pictureFile("Misc", "BookmarkTest", "bookmarkq.gif",
                    window({326, 165}, QStringLiteral("Leave the Test"),
                           {{QRect(14, 42, 298, 60), QStringLiteral("Keep a bookmark so that you can continue this test later?"),
                             TextRole::Body}})),
        pictureFile("Please Wait Screen", "background", "pleasewait.gif",
                    window({320, 200}, QString(),
                           {{QRect(16, 14, 164, 66), QStringLiteral("Orvendale Training"), TextRole::Strong,
                             Qt::AlignLeft | Qt::AlignVCenter}},
                           {{QRect(20, 92, 280, 100)}})),
    };
}

// Files that a PictureDesign or ButtonDesign does not describe: each one calls its own SkinPainter
// method with a fixed size.
std::vector<SkinFile> specialPictures()
{
    // The start-up picture and the waiting logo come back from the painter as frame lists of their
    // own, so they skip still; the others are single images. The movie frame is given both
    // FrameSize and FrameVideo, so the painter also receives the video's place inside the frame.
    // Two movie-panel entries here are bitmaps rather than GIFs.
    return {
        {"Init Screen", "background", "init.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return painter.startupAnimation({400, 250}); }},
        {"Please Wait Screen", "logo", "spin.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return painter.waitingLogo({120, 75}); }},
        {"Genesis Screen", "Framelg", "framelg.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return still(painter.movieFrame(FrameSize, FrameVideo)); }},
        {"Test Screen", "Correct", "correct.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return still(painter.feedback({240, 100}, true)); }},
        {"Test Screen", "Incorrect", "incorrect.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return still(painter.feedback({240, 100}, false)); }},
        {"Certificate", "Image", "certificate.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return still(painter.certificateSeal({544, 572})); }},
        {"Movie Page Screen", "pgbtback", "pgbtback.gif", FileKind::Gif,
         [](const SkinPainter& painter) { return still(painter.moviePanelBackground({373, 95})); }},
        {"Movie Page Screen", "pgButton", "pgbutton.bmp", FileKind::Bitmap,
         [](const SkinPainter& painter) { return still(painter.moviePanelButton({160, 19})); }},
        {"Movie Page Screen", "Arrowbmp", "arrow.bmp", FileKind::Bitmap,
         [](const SkinPainter& painter) { return still(painter.moviePanelArrow({12, 17})); }},
    };
}

ButtonDesign titleButton(QSize size, Glyph glyph)
{
    // Caption-bar buttons carry only a glyph, with no caption text.
    return {size, QString(), glyph, ButtonStyle::TitleBar};
}

ButtonDesign wide(QString caption, QSize size = {152, 39}, ButtonStyle style = ButtonStyle::Primary)
{
    // Captioned buttons with no glyph; they are 152 x 39 in the Primary style unless other values
    // are given.
    return {size, std::move(caption), Glyph::None, style};
}

ButtonDesign onWindow(ButtonDesign design)
{
    // Marks a button as one that sits on a window. It takes the design by value so it can wrap
    // designs inline.
    design.onWindow = true;
    return design;
}

std::vector<SkinFile> buttonImages()
{
    // Sizes shared by several buttons; sizes used only once are written inline in the list.
    constexpr QSize Wide(152, 39), Long(202, 39), Medium(132, 35), Report(162, 35), Tile(51, 51), Field(60, 60);
    constexpr QSize Strip(103, 25), Player(62, 26), Confirm(87, 37), Notice(154, 40), Done(60, 62);
    constexpr auto Secondary = ButtonStyle::Secondary;
    // All entries are bitmaps. Brace-initialised entries give the size, caption and glyph
    // directly, with a fourth field only where it is written, while wide(...) entries have no
    // glyph. The same key, such as btnClose or btnNo, recurs in different sections with different
    // files, so a button is named by its section and key together. The Item Review caption holds a
    // newline for two lines of text.
    return {
        buttonFile("Misc", "btnHelp", "help.bmp", titleButton({17, 15}, Glyph::Help)),
        buttonFile("Misc", "btnMinimize", "minimize.bmp", titleButton({17, 15}, Glyph::Minimize)),
        buttonFile("Misc", "btnClose", "close.bmp", titleButton({17, 15}, Glyph::Close)),
        buttonFile("Misc", "btnHelp2", "help2.bmp", titleButton({12, 11}, Glyph::Help)),
        buttonFile("Misc", "btnMinimize2", "minimize2.bmp", titleButton({12, 11}, Glyph::Minimize)),
        buttonFile("Misc", "btnClose2", "close2.bmp", titleButton({12, 11}, Glyph::Close)),
        buttonFile("User Registration Screen", "btnLogin", "login.bmp", wide(QStringLiteral("Login"))),
        buttonFile("User Registration Screen", "btnAddUser", "adduser.bmp", wide(QStringLiteral("Add User"), Wide, Secondary)),
        buttonFile("Registration Screen", "btnEnter", "enter.bmp", wide(QStringLiteral("Enter"), {128, 38})),
        buttonFile("Registration Screen", "btnAdd", "add.bmp", wide(QStringLiteral("Add"))),
        buttonFile("Registration Screen", "btnCancel", "cancel.bmp", wide(QStringLiteral("Cancel"), Wide, Secondary)),
        buttonFile("Registration Screen", "btnAdmin", "admin.bmp", wide(QStringLiteral("Administration"), Wide, Secondary)),
        buttonFile("Course Selection Screen", "btnSelectCourse", "select.bmp", wide(QStringLiteral("Select"))),
        buttonFile("Genesis Screen", "btnContinue", "continue.bmp", wide(QStringLiteral("Continue"), Long)),
        buttonFile("Movie Page Screen", "btnPlay", "play.bmp", {Player, QStringLiteral("Play"), Glyph::Play}),
        buttonFile("Movie Page Screen", "btnPause", "pause.bmp", {Player, QStringLiteral("Pause"), Glyph::Pause}),
        buttonFile("Movie Page Screen", "btnStop", "stop.bmp", {Player, QStringLiteral("Stop"), Glyph::Stop}),
        buttonFile("Test Type Selection Screen", "btnPre", "openbook.bmp", wide(QStringLiteral("Open Book"), Long)),
        buttonFile("Test Type Selection Screen", "btnPost", "closedbook.bmp", wide(QStringLiteral("Closed Book"), Long)),
        buttonFile("Test Screen", "btnLeft", "left.bmp", onWindow({{55, 34}, QString(), Glyph::ArrowLeft})),
        buttonFile("Test Screen", "btnRight", "right.bmp", onWindow({{55, 34}, QString(), Glyph::ArrowRight})),
        buttonFile("Test Screen", "btnItem", "itemreview.bmp", wide(QStringLiteral("Item\nReview"), {68, 51})),
        buttonFile("Test Screen", "btnExhibit", "exhibit.bmp", {Tile, QStringLiteral("Exhibit"), Glyph::Exhibit}),
        buttonFile("Test Screen", "btnHint", "hint.bmp", {Tile, QStringLiteral("Hint"), Glyph::Hint}),
        buttonFile("Test Screen", "btnRef", "reference.bmp", {Tile, QStringLiteral("Reference"), Glyph::Reference}),
        buttonFile("Test Screen", "btnReport", "report.bmp", {Tile, QStringLiteral("Report"), Glyph::Report}),
        buttonFile("Test Screen", "btnMain", "main.bmp", {{70, 51}, QStringLiteral("Main"), Glyph::Home}),
        buttonFile("Test Screen", "btnMClosed", "markclosed.bmp", {{23, 23}, QString(), Glyph::FlagFilled, Secondary}),
        buttonFile("Test Screen", "btnMOpen", "markopen.bmp", {{23, 23}, QString(), Glyph::FlagOutline, Secondary}),
        buttonFile("Test Screen", "btnReturn", "return.bmp", onWindow(wide(QStringLiteral("Return"), Medium))),
        buttonFile("Item Review Screen", "btnIncomplete", "incomplete.bmp", wide(QStringLiteral("Incomplete"), Report, Secondary)),
        buttonFile("Item Review Screen", "btnFinish", "finish.bmp", wide(QStringLiteral("Finish"), Medium)),
        buttonFile("Item Review Screen", "btnReview", "review.bmp", wide(QStringLiteral("Review"), Medium, Secondary)),
        buttonFile("Exam Analysis Screen", "btnPSG", "studyguide.bmp", wide(QStringLiteral("Study Guide"), Report)),
        buttonFile("Exam Analysis Screen", "btnCert", "certificate.bmp", wide(QStringLiteral("Certificate"), Report)),
        buttonFile("Bookmark Screen", "btnYes", "bookmarkyes.bmp", wide(QStringLiteral("Yes"), {87, 39})),
        buttonFile("Bookmark Screen", "btnNew", "bookmarknew.bmp", wide(QStringLiteral("New Test"), Long, Secondary)),
        buttonFile("Bookmark Screen", "btnNo", "bookmarkno.bmp", onWindow(wide(QStringLiteral("No"), Confirm, Secondary))),
        buttonFile("Movie Page Screen", "btnDirectory", "directory.bmp", {Field, QStringLiteral("Directory"), Glyph::Directory}),
        buttonFile("Movie Page Screen", "btnTest", "test.bmp", {Field, QStringLiteral("Test"), Glyph::Test}),
        buttonFile("Movie Page Screen", "btnChallenge", "challenge.bmp", {Field, QStringLiteral("Challenge"), Glyph::Challenge}),
        buttonFile("Movie Page Screen", "btnGlossary", "glossary.bmp", wide(QStringLiteral("Glossary"), Strip)),
        buttonFile("Movie Page Screen", "btnInteract", "links.bmp", wide(QStringLiteral("Links"), Strip)),
        buttonFile("Admin Screen", "btnDone", "done.bmp", wide(QStringLiteral("Done"))),
        buttonFile("Admin Screen", "btnPrint", "print.bmp", wide(QStringLiteral("Print"), Wide, Secondary)),
        buttonFile("Admin Screen", "btnAssign", "assign.bmp", wide(QStringLiteral("Assign Courses"), Wide, Secondary)),
        buttonFile("Challenge Page Screen", "btnClose", "stepsclose.bmp", wide(QStringLiteral("Close"), Wide, Secondary)),
        buttonFile("Challenge Page Screen", "btnSteps", "steps.bmp", {Tile, QStringLiteral("Steps"), Glyph::Steps}),
        buttonFile("Challenge Page Screen", "btnTry", "tryagain.bmp", onWindow(wide(QStringLiteral("Try Again"), Medium))),
        buttonFile("Challenge Page Screen", "btnCoach", "coachme.bmp", onWindow(wide(QStringLiteral("Coach Me"), Medium, Secondary))),
        buttonFile("Glossary Screen", "btnClose", "glossaryclose.bmp", wide(QStringLiteral("Close"), Wide, Secondary)),
        buttonFile("Exit Screen", "btnYes", "exityes.bmp", onWindow(wide(QStringLiteral("Yes"), Confirm))),
        buttonFile("Exit Screen", "btnNo", "exitno.bmp", onWindow(wide(QStringLiteral("No"), Confirm, Secondary))),
        buttonFile("About Lumora Screen", "btnClose", "aboutmakerclose.bmp", onWindow(wide(QStringLiteral("Close"), Wide, Secondary))),
        buttonFile("About Screen", "btnClose", "aboutclose.bmp", onWindow(wide(QStringLiteral("Close"), Wide, Secondary))),
        buttonFile("Notice Screen", "btnNo", "noticeclose.bmp", onWindow(wide(QStringLiteral("Close"), Notice, Secondary))),
        buttonFile("Bad Login", "btnNo", "badloginretry.bmp", onWindow(wide(QStringLiteral("Try Again"), Notice))),
        buttonFile("Movies Done", "button1", "donechallenge.bmp", onWindow({Done, QStringLiteral("Challenge"), Glyph::Challenge})),
        buttonFile("Movies Done", "Button2", "donetest.bmp", onWindow({Done, QStringLiteral("Test"), Glyph::Test})),
        buttonFile("Assign Courses", "btnOK", "assignok.bmp", onWindow(wide(QStringLiteral("OK"), {147, 40}))),
        buttonFile("Assign Courses", "btnCancel", "assigncancel.bmp",
                   onWindow(wide(QStringLiteral("Cancel"), {147, 40}, Secondary))),
    };
}

std::string number(int value)
{
    // Setting values are strings, and numbers are written in decimal.
    return std::to_string(value);
}

// A colour number of the scheme: palette-relative, 0x02BBGGRR, written in decimal.
std::string paletteNumber(SchemeColor color)
{
    // Example: red 10, green 20 and blue 30 give 33554432 + 1966080 + 5120 + 10 = 35525642. Each
    // channel must stay within 0 to 255, or it spills into the next byte.
    return number(0x02000000 + color.blue * 65536 + color.green * 256 + color.red);
}

}  // namespace

std::vector<SkinFile> SkinFiles(const SkinTheme& theme)
{
    // The order is special pictures, screens, buttons and then windows. The two builders without
    // parameters are called through an array of function pointers; windowPictures needs the theme,
    // so it is called on its own. Files are moved out of each temporary vector.
    std::vector<SkinFile> files = specialPictures();
    for (auto* group : {&screenPictures, &buttonImages})
        for (SkinFile& file : (*group)())
            files.push_back(std::move(file));
    for (SkinFile& file : windowPictures(theme))
        files.push_back(std::move(file));
    return files;
}

std::vector<SchemeSetting> SchemeSettings(const SkinTheme& theme)
{
    // SkipRegistration is the first setting and is written as false.
    std::vector<SchemeSetting> settings{{"Misc", "SkipRegistration", "false"}};
    // The three colours give nine settings named like "Dark Color Red", each channel in decimal,
    // unlike the list colours below, which go through paletteNumber.
    const std::pair<const char*, SchemeColor> colors[] = {{"Dark", theme.dark}, {"Medium", theme.medium}, {"Light", theme.light}};
    for (const auto& [name, color] : colors) {
        const std::string prefix = std::string(name) + " Color ";
        settings.push_back({"Misc", prefix + "Red", number(color.red)});
        settings.push_back({"Misc", prefix + "Green", number(color.green)});
        settings.push_back({"Misc", prefix + "Blue", number(color.blue)});
    }
    // The movie frame surrounds the video by 8 pixels left and right and 11 above and below.
    const std::pair<const char*, QPoint> positions[] = {
        {"Large Genesis Frame", {242, 160}}, {"Large Genesis Movie", {250, 171}}, {"Large Movie Frame", {139, 42}},
        {"Large Movie", {147, 53}},          {"Motion Movie", {11, 12}},
    };
    for (const auto& [name, point] : positions) {
        settings.push_back({"Misc", std::string(name) + " Left", number(point.x())});
        settings.push_back({"Misc", std::string(name) + " Top", number(point.y())});
    }
    // The remaining settings come from the theme or are fixed. The movie-button region
    // 18,378,373,95 matches the 373 x 95 panel background in specialPictures, and the About Skin
    // link's position and size match the link text in windowPictures.
    const std::vector<SchemeSetting> rest{
        {"Movie Page Screen", "MovieBtnFontName", theme.movieButtonFont},
        {"Movie Page Screen", "MovieBtnFontSize", number(theme.movieButtonFontSize)},
        {"Movie Page Screen", "MovieBtnCurrentColor", theme.currentColorName},
        {"Movie Page Screen", "MovieBtnDoneColor", theme.doneColorName},
        {"Movie Page Screen", "MovieBtnNotDoneColor", theme.notDoneColorName},
        {"Movie Page Screen", "Movie Button Cords", "18,378,373,95"},
        {"Movie Page Screen", "Exit Cords", "570,450,45,25"},
        {"Course Selection Screen", "ListBox Color", paletteNumber(theme.listBackground)},
        {"Course Selection Screen", "ListBox Font Color", paletteNumber(theme.listText)},
        {"Course Selection Screen", "ListBox Font Size", number(theme.listFontSize)},
        {"Course Selection Screen", "ListBox Font", theme.listFont},
        {"About Screen", "Business Name", "Orvendale Learning Centre"},
        {"About Screen", "Copyright Message", "Copyright 2024 Orvendale Learning Centre"},
        {"About Screen", "Web Address", "www.orvendale.example"},
        {"AboutScreen", "Version", "2.1"},
        {"About Skin Screen", "Link Visible", "1"},
        {"About Skin Screen", "Link Address", "https://www.orvendale.example/skins"},
        {"About Skin Screen", "Link X", "60"},
        {"About Skin Screen", "Link Y", "150"},
        {"About Skin Screen", "Link Width", "200"},
        {"About Skin Screen", "Link Height", "24"},
        {"Please Wait Screen", "Logo Speed", "1"},
    };
    // Appended last, so the full list has 1 + 9 + 10 + 22 = 42 settings in a fixed order.
    settings.insert(settings.end(), rest.begin(), rest.end());
    return settings;
}

}  // namespace corvala::demo
