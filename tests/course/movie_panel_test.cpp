#include "course/movie_panel_look.h"
#include "course/speed_movie_button.h"
#include "course/tavrex_movie_panel.h"
#include "platform/gif_encoder.h"
#include "skins/skin.h"
#include "temp_folder.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvala {
namespace {

using testing::TempFolder;

constexpr QRgb KeyColour = qRgb(255, 0, 255);

// A picture of one colour whose lower-left pixel is the key colour, as skin bitmaps are drawn.
QImage keyedPicture(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, size.height() - 1, KeyColour);
    return image;
}

QString savedPicture(const TempFolder& folder, const std::string& name, const QImage& image, const char* format)
{
    const QString file = QString::fromStdString((folder / name).string());
    image.save(file, format);
    return file;
}

QString savedFile(const TempFolder& folder, const std::string& name, const std::string& content)
{
    return QString::fromStdString(folder.write(name, content).string());
}

struct PanelFixture {
    TempFolder folder;
    QString buttonFile = savedPicture(folder, "button.bmp", keyedPicture({100, 20}, Qt::yellow), "BMP");
    QString arrowFile = savedPicture(folder, "arrow.bmp", keyedPicture({12, 17}, Qt::red), "BMP");
    TTavrexMoviePanel panel;

    PanelFixture()
    {
        panel.resize(373, 95);
        panel.setLeftMargin(10);
        panel.setButtonFilename(buttonFile);
    }

    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            panel.SetButtonCaption(i, QStringLiteral("Button %1").arg(i + 1));
        panel.setLinesVisible(count);
    }
};

bool containsColourNear(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

void saveRendering(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(CORVALA_TEST_BINARY_DIR "/widgets");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + "/" + name));
}

// Buttons fill a column top to bottom, then the next column to the right, each the size of the
// picture and 4 pixels more.
TEST(TavrexMoviePanel, LaysButtonsOutColumnByColumn)
{
    PanelFixture fixture;
    fixture.fill(6);
    const struct {
        int index;
        QRect geometry;
    } cases[] = {
        {0, {10, 0, 104, 24}}, {1, {10, 24, 104, 24}}, {3, {10, 72, 104, 24}},
        {4, {124, 0, 104, 24}}, {5, {124, 24, 104, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(fixture.panel.button(c.index)->geometry(), c.geometry);
    }
    EXPECT_EQ(fixture.panel.LinesCount(), 6);

    fixture.panel.setMaxNumInColumn(0);
    EXPECT_EQ(fixture.panel.MaxNumInColumn(), 4);
    fixture.panel.setTopMargin(3);
    fixture.panel.setMaxNumInColumn(2);
    fixture.panel.SetButtonCaption(7, QStringLiteral("Late"));
    // Index 7 under two to a column: column 3, row 1.
    EXPECT_EQ(fixture.panel.button(7)->geometry(), QRect(104 * 3 + 4 * 10, 24 + 2 * 3, 104, 24));
    EXPECT_EQ(fixture.panel.LinesCount(), 8);
}

// Caption colours follow the states, except that the current button is always CurColor; leaving
// no button current returns the previous one to NotDoneColor whatever its state.
TEST(TavrexMoviePanel, CaptionColoursFollowStatesAndTheCurrentButton)
{
    enum Step { State, Active };
    struct Action {
        Step step;
        int index;
        int value = 0;
    };
    const QColor cur = Qt::blue, done(128, 128, 128), notDone = Qt::black;
    const struct {
        const char* name;
        std::vector<Action> actions;
        std::vector<QColor> colours;  // of buttons 0..3 afterwards
    } cases[] = {
        {"fresh buttons", {}, {notDone, notDone, notDone, notDone}},
        {"states", {{State, 1, 1}, {State, 2, 0}, {State, 3, 7}}, {notDone, done, notDone, notDone}},
        {"done while current keeps CurColor", {{Active, 2}, {State, 2, 1}}, {notDone, notDone, cur, notDone}},
        {"then another current", {{Active, 2}, {State, 2, 1}, {Active, 0}}, {cur, notDone, done, notDone}},
        {"state of the current button undone", {{State, 1, 1}, {Active, 1}, {State, 1, 0}, {Active, 3}},
         {notDone, notDone, notDone, cur}},
        {"none current", {{State, 1, 1}, {Active, 1}, {Active, -1}}, {notDone, notDone, notDone, notDone}},
        {"current beyond the buttons", {{Active, 1}, {Active, 9}}, {notDone, notDone, notDone, notDone}},
        {"state of a button not made", {{State, 12, 1}}, {notDone, notDone, notDone, notDone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture fixture;
        fixture.fill(4);
        for (const Action& action : c.actions) {
            if (action.step == State)
                fixture.panel.SetButtonState(action.index, action.value);
            else
                fixture.panel.setActiveButton(action.index);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fixture.panel.button(i)->captionColor(), c.colours[static_cast<std::size_t>(i)]) << "button " << i;
        EXPECT_EQ(fixture.panel.LinesCount(), 4);
    }
}

// The arrow follows the current button while a picture of it is loaded; a missing file, or one
// that is no picture, takes it out of use.
TEST(TavrexMoviePanel, ArrowFollowsTheCurrentButtonOnlyWhileInUse)
{
    PanelFixture fixture;
    fixture.fill(6);
    fixture.panel.setArrowLeftMargin(-8);
    fixture.panel.setArrowTopMargin(3);
    fixture.panel.setArrowFilename(fixture.arrowFile);
    ASSERT_TRUE(fixture.panel.arrowInUse());
    fixture.panel.setActiveButton(5);
    EXPECT_EQ(fixture.panel.arrowPosition(), QPoint(124 - 8, 24 + 3));

    const QString missing = QString::fromStdString((fixture.folder / "nothing.bmp").string());
    fixture.panel.setArrowFilename(missing);
    EXPECT_FALSE(fixture.panel.arrowInUse());
    EXPECT_EQ(fixture.panel.ArrowFilename(), fixture.arrowFile);
    fixture.panel.setActiveButton(1);
    EXPECT_EQ(fixture.panel.arrowPosition(), QPoint(124 - 8, 24 + 3));
    EXPECT_FALSE(fixture.panel.arrowVisible());
    EXPECT_EQ(fixture.panel.button(1)->captionColor(), fixture.panel.CurColor());

    // The same file again brings the arrow back.
    fixture.panel.setArrowFilename(fixture.arrowFile);
    EXPECT_TRUE(fixture.panel.arrowInUse());
    fixture.panel.setActiveButton(4);
    EXPECT_EQ(fixture.panel.arrowPosition(), QPoint(124 - 8, 3));

    fixture.panel.setArrowFilename(savedFile(fixture.folder, "arrow.gif", "GIF89a but no picture"));
    EXPECT_FALSE(fixture.panel.arrowInUse());
    EXPECT_FALSE(fixture.panel.arrowVisible());
}

// LinesVisible n shows buttons 1..n; the arrow, when in use, stays visible while buttons exist.
TEST(TavrexMoviePanel, LinesVisibleShowsTheFirstButtonsAndKeepsTheArrow)
{
    const struct {
        const char* name;
        int made;
        int visible;
        bool arrow;
        bool arrowShown;
    } cases[] = {
        {"all hidden, arrow stays", 3, 0, true, true},
        {"two of three", 3, 2, true, true},
        {"more than made", 3, 5, true, true},
        {"no buttons, no arrow", 0, 0, true, false},
        {"arrow not in use", 3, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture fixture;
        if (c.arrow)
            fixture.panel.setArrowFilename(fixture.arrowFile);
        fixture.fill(c.made);
        fixture.panel.setLinesVisible(c.visible);
        for (int i = 0; i < c.made; ++i)
            EXPECT_EQ(fixture.panel.button(i)->isVisibleTo(&fixture.panel), i + 1 <= c.visible) << "button " << i;
        EXPECT_EQ(fixture.panel.arrowVisible(), c.arrowShown);
    }
}

// A click on a button makes it current, then reports the arrow's place and the new current
// button, in that order.
TEST(TavrexMoviePanel, ButtonClickMovesTheArrowThenReportsTheCurrentButton)
{
    PanelFixture fixture;
    fixture.panel.setArrowFilename(fixture.arrowFile);
    fixture.panel.setArrowLeftMargin(2);
    fixture.fill(5);
    fixture.panel.show();
    std::vector<std::string> events;
    QObject::connect(&fixture.panel, &TTavrexMoviePanel::OnMovePointerEvent,
                     [&](TTavrexMoviePanel* sender, int x, int y) {
                         EXPECT_EQ(sender, &fixture.panel);
                         events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
                     });
    QObject::connect(&fixture.panel, &TTavrexMoviePanel::OnActiveBtnChgEvent,
                     [&](TTavrexMoviePanel*, int index) { events.push_back("active " + std::to_string(index)); });

    TSpeedMovieButton* fifth = fixture.panel.button(4);
    QTest::mouseClick(fifth, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(events, (std::vector<std::string>{"move 126,0", "active 4"}));
    EXPECT_EQ(fixture.panel.ActiveButton(), 4);
    EXPECT_EQ(fifth->captionColor(), fixture.panel.CurColor());

    // Setting the current button in code reports nothing.
    events.clear();
    fixture.panel.setActiveButton(1);
    EXPECT_TRUE(events.empty());
    saveRendering(fixture.panel, "movie_panel.png");

    // From the keyboard: Tab reaches a button, which then wears the focus ring, and Enter or
    // Space acts as a click.
    TSpeedMovieButton* third = fixture.panel.button(2);
    EXPECT_TRUE(third->focusPolicy() & Qt::TabFocus);
    fixture.panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.panel));
    third->setFocus(Qt::TabFocusReason);
    const QImage unfocused = fifth->grab().toImage();
    const QImage focused = third->grab().toImage();
    EXPECT_EQ(focused.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_NE(unfocused.pixelColor(1, 1), QColor(Qt::white));
    QTest::keyClick(third, Qt::Key_Return);
    QTest::keyClick(fifth, Qt::Key_Space);
    EXPECT_EQ(events, (std::vector<std::string>{"move 12,48", "active 2", "move 126,0", "active 4"}));
}

// Button pictures are read as GIF or BMP; a file that is not a picture leaves a plain face that
// still shows its caption.
TEST(TavrexMoviePanel, ButtonPictureFromGifBmpOrNone)
{
    TempFolder folder;
    const QImage picture = keyedPicture({60, 18}, Qt::green);
    const struct {
        const char* name;
        QString file;
        bool hasPicture;
    } cases[] = {
        {"bitmap", savedPicture(folder, "b.bmp", picture, "BMP"), true},
        {"gif", [&] {
             const QString file = QString::fromStdString((folder / "b.gif").string());
             WriteGif(file, {{picture}});
             return file;
         }(), true},
        {"not a picture", savedFile(folder, "b2.bmp", "BM and then nothing"), false},
        {"missing", QString::fromStdString((folder / "none.bmp").string()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTavrexMoviePanel panel;
        panel.resize(300, 100);
        panel.setButtonFilename(c.file);
        panel.SetButtonCaption(0, QStringLiteral("Caption"));
        panel.setLinesVisible(1);
        const TSpeedMovieButton& made = *panel.button(0);
        EXPECT_EQ(made.Glyph().isNull(), !c.hasPicture);
        const QImage face = panel.button(0)->grab().toImage();
        if (c.hasPicture) {
            EXPECT_EQ(made.size(), QSize(64, 22));
            EXPECT_EQ(face.pixelColor(58, 18), QColor(Qt::green));
        } else {
            EXPECT_GT(made.width(), 20);
            EXPECT_GT(made.height(), 10);
        }
        // The caption is written over the face in its colour.
        EXPECT_TRUE(containsColourNear(face, Qt::black));
    }
}

// The caption is drawn over the picture in the colour of the button's state.
TEST(SpeedMovieButton, CaptionOverThePictureInItsColour)
{
    PanelFixture fixture;
    fixture.fill(2);
    fixture.panel.setActiveButton(1);
    const QImage current = fixture.panel.button(1)->grab().toImage();
    const QImage other = fixture.panel.button(0)->grab().toImage();
    EXPECT_TRUE(containsColourNear(current, Qt::blue));
    EXPECT_FALSE(containsColourNear(other, Qt::blue));
    // The picture is centred: 2 pixels of edge room on every side, its key corner transparent.
    EXPECT_EQ(current.pixelColor(101, 21), QColor(Qt::yellow));
    EXPECT_NE(current.pixelColor(2, 21), QColor(KeyColour));
}

// A flat button draws an edge only while pressed, or under the pointer without a border; never
// with the picture under the caption.
TEST(SpeedMovieButton, FlatEdgeRule)
{
    const struct {
        TButtonLayout layout;
        bool down;
        bool pointerOver;
        bool border;
        bool edge;
    } cases[] = {
        {TButtonLayout::blGlyphLeft, false, false, true, false},
        {TButtonLayout::blGlyphLeft, true, false, true, true},
        {TButtonLayout::blGlyphLeft, false, true, true, false},
        {TButtonLayout::blGlyphLeft, false, true, false, true},
        {TButtonLayout::blGlyphTop, true, true, false, true},
        {TButtonLayout::blGlyphUnder, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.layout) << c.down << c.pointerOver << c.border);
        TSpeedMovieButton button;
        button.setFlat(true);
        button.setLayout(c.layout);
        button.setBorder(c.border);
        button.setDown(c.down);
        if (c.pointerOver) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(&button, &enter);
        }
        EXPECT_EQ(button.drawsEdge(), c.edge);
    }
}

// The skin gives the panel its pictures (only those whose files exist), font and colours.
TEST(MoviePanelLook, AppliesTheSkinsPicturesFontAndColours)
{
    PanelFixture fixture;
    TSkin skin;
    skin.moviePanel.buttonFilename = QString::fromStdString((fixture.folder / "gone.bmp").string());
    skin.moviePanel.arrowFilename = fixture.arrowFile;
    skin.moviePanel.fontName = QStringLiteral("Liberation Serif");
    skin.moviePanel.fontSize = 13;
    skin.moviePanel.currentColor = PlainColor(0, 0, 128);
    ApplyMoviePanelLook(fixture.panel, skin);

    EXPECT_EQ(fixture.panel.ButtonFilename(), fixture.buttonFile);
    EXPECT_TRUE(fixture.panel.arrowInUse());
    EXPECT_EQ(fixture.panel.CurColor(), QColor(0, 0, 128));
    EXPECT_EQ(fixture.panel.DoneColor(), QColor(128, 128, 128));
    fixture.fill(1);
    EXPECT_EQ(fixture.panel.button(0)->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(fixture.panel.button(0)->font().pointSize(), 13);
    EXPECT_EQ(fixture.panel.palette().color(QPalette::Window), ToQColor(skin.colors.DarkColor));
}

}  // namespace
}  // namespace corvala
