/*
 * Drives the simulation player's entry fields with real key and mouse events through the
 * PlayerTest fixture. Each test loads small frames built from TextZone and ZoneOf, plus the
 * helpers here that add link, answer-source, alternative or key settings to a zone. It then types,
 * presses keys or clicks and checks currentFrame together with the corrects count and the
 * incorrects list, which records the frame of each incorrect verdict. Tests cover judging on
 * Enter, Tab, click zones and key presses, address fields, links between fields, answers taken
 * from earlier fields, self-submitting fields, focus, reuse of pooled fields and play outside test
 * mode. Pure answer-rule functions are then tested without a player.
 */
#include "player_fixture.h"

#include "simulation/player/answer_rules.h"
#include "simulation/player/entry_field_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTextEdit>

namespace corvala::testing {
namespace {

// Entry fields stacked on the left of the picture, a click zone on the right.
const QRect First(10, 10, 60, 20);
// The rectangles' positions and sizes are passed to TextZone and ZoneOf, and one later test
// compares a field's geometry with Second.
const QRect Second(10, 40, 60, 20);
const QRect Third(10, 70, 60, 20);
// Button lies right of every field, so clicking its centre at (140, 25) never lands in a field.
const QRect Button(120, 10, 40, 30);

// Returns a copy of the zone that copies its typed text to zone ordinal of frame. Ordinals count
// from 1: Linked(zone, 1, 2) feeds field(1) of frame 1.
TZone Linked(TZone zone, int frame, int ordinal)
{
    zone.TextFlags |= tfLink;
    zone.LinkFrame = frame;
    zone.LinkZone = ordinal;
    return zone;
}

// Returns a copy whose answer is the text left in zone ordinal of frame. The zone's own AnswerText
// then no longer counts, as the TheFixedAnswerDoesNotCount case shows.
TZone AnswerFrom(TZone zone, int frame, int ordinal)
{
    zone.TextFlags |= tfAnswerFrom;
    zone.SourceFrame = frame;
    zone.SourceZone = ordinal;
    return zone;
}

// Returns a copy with extra accepted answers. The tests show a match on one of them settles the
// check for all fields of the frame.
TZone WithAlternatives(TZone zone, std::vector<std::string> alternatives)
{
    zone.TextFlags |= tfAlternatives;
    zone.Alternatives = std::move(alternatives);
    return zone;
}

// A key-press zone on the First rectangle whose one-character AnswerText is the key expected.
TZone KeyZone(int target, const std::string& key)
{
    TZone zone = ZoneOf(zkKeyPress, target, First);
    zone.AnswerText = key;
    return zone;
}

class EntryFieldTest : public PlayerTest {
protected:
    // Key events go to the focused widget only once the player window is active, so each test
    // waits for that first.
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(player.get())); }

    // The field of the shown frame made for the n-th entry zone (from 0).
    QWidget& field(std::size_t n) const { return *player->entryFields().frameFields().at(n); }
    // Where the student's clicks land: a memo field takes them on its viewport.
    static QWidget& surface(QWidget& widget)
    {
        // A QTextEdit receives mouse events on its viewport, so clicks are sent there rather than
        // to the widget itself.
        auto* memo = qobject_cast<QTextEdit*>(&widget);
        return memo ? *memo->viewport() : widget;
    }
    // Reads the field's answer through EntryFieldState, which gives the real text even when a
    // masked field shows stars. The reference cast throws std::bad_cast for a widget that is not
    // an EntryFieldState.
    static QString text(const QWidget& widget) { return dynamic_cast<const EntryFieldState&>(widget).answerText(); }
    // Types the text key by key; a Latin-1 letter comes with its own key, as from a keyboard that has it.
    static void type(QWidget& widget, const QString& keys)
    {
        // ASCII characters go through keyClick. Any other character is sent with its upper-case
        // form as the key code and itself as the text, so é arrives as the É key with text é.
        for (const QChar c : keys) {
            if (c.unicode() < 0x80)
                QTest::keyClick(&widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), {});
        }
    }
    static void key(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&widget, key, modifiers); }
    // Clicks the centre of Button, (140, 25).
    void clickButton() { click(Button.center()); }
    // Lets queued reactions (focus moves, end-of-simulation verdicts) run.
    static void settle() { QCoreApplication::processEvents(); }
};

// --- Enter in a text field ---------------------------------------------------------------

struct EnterCase {
    const char* name;
    // TextFlags for the Enter zone.
    std::uint32_t flags;
    // Expected answer text.
    std::string answer;
    // What the student types before Enter.
    QString typed;
    // Whether Enter should lead to frame 3.
    bool right;
};

class EnterJudging : public EntryFieldTest, public ::testing::WithParamInterface<EnterCase> {};

// A single Enter field leads to frame 3. Right text moves there with no verdicts, and corrects
// stays 0. Wrong text stays on frame 1 and records one incorrect for frame 1.
TEST_P(EnterJudging, RightTextMovesOnWrongTextIsIncorrect)
{
    const EnterCase& c = GetParam();
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 3, First, c.flags, c.answer)}}, 3).loaded());
    type(field(0), c.typed);
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(player->currentFrame(), c.right ? 3 : 1);
    EXPECT_EQ(incorrects, c.right ? std::vector<int>{} : std::vector<int>{1});
    EXPECT_EQ(corrects, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterJudging,
    ::testing::Values(EnterCase{"RightText", 0, "Save", "Save", true},
                      EnterCase{"WrongText", 0, "Save", "Sav", false},
                      EnterCase{"LongerText", 0, "Save", "Saved", false},
                      EnterCase{"OtherCaseWithoutCaseSensitive", 0, "Save", "SAVE", true},
                      EnterCase{"OtherCaseWhenCaseSensitive", tfCaseSensitive, "Save", "SAVE", false},
                      EnterCase{"SameCaseWhenCaseSensitive", tfCaseSensitive, "Save", "Save", true},
                      // Only a–z and A–Z fold: an accented capital is another character.
                      EnterCase{"AccentedLettersDoNotFold", 0, "caf\xe9", QStringLiteral(u"CAF\u00c9"), false},
                      EnterCase{"AccentedLettersSameCase", 0, "caf\xe9", QStringLiteral(u"CAF\u00e9"), true},
                      EnterCase{"RequiredAnyTextEmpty", tfRequired | tfAnyText, "Save", "", false},
                      EnterCase{"RequiredAnyTextFilled", tfRequired | tfAnyText, "Save", "whatever", true},
                      EnterCase{"AnyTextEmpty", tfAnyText, "Save", "", true},
                      EnterCase{"AnyTextOther", tfAnyText, "Save", "nothing like it", true},
                      EnterCase{"MaskedRight", tfMasked, "secret", "secret", true},
                      EnterCase{"MaskedWrong", tfMasked, "secret", "secreT!", false}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// The zone leads to frame 1, the frame already shown. Enter then gives a second correct verdict
// even though "wrong" does not match "Save", and the frame stays 1.
TEST_F(EntryFieldTest, EnterInAFieldLeadingToTheShownFrameIsTheCorrectVerdictWithoutACheck)
{
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 1, First, 0, "Save")}}, 2).loaded());
    // Showing a frame that leads to itself is the first correct verdict.
    QTRY_COMPARE(corrects, 1);
    type(field(0), QStringLiteral("wrong"));
    key(field(0), Qt::Key_Enter);
    EXPECT_EQ(corrects, 2);
    EXPECT_TRUE(incorrects.empty());
    EXPECT_EQ(player->currentFrame(), 1);
}

TEST_F(EntryFieldTest, MaskedFieldShowsStarsForEveryCharacter)
{
    // With zkText there is no Enter judging; the test only looks at what the field shows.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfMasked, "pass word")}}, 2).loaded());
    auto* line = qobject_cast<QLineEdit*>(&field(0));
    ASSERT_NE(line, nullptr);
    type(*line, QStringLiteral("pass word"));
    // One star for each of the nine characters, the space included.
    EXPECT_EQ(line->displayText(), QStringLiteral("*********"));
    EXPECT_EQ(text(*line), QStringLiteral("pass word"));
}

// --- Fields judged when another zone is used ------------------------------------------------

TEST_F(EntryFieldTest, ClickZoneMovesOnOnlyWhenTheFieldIsRight)
{
    // The click zone judges the text field before moving on. An empty field and "ab" each add an
    // incorrect for frame 1; once "c" completes "abc", the click leads to frame 3.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, 0, "abc"), ZoneOf(zkClick, 3, Button)}}, 3).loaded());
    clickButton();
    EXPECT_EQ(incorrects, std::vector<int>{1});
    type(field(0), QStringLiteral("ab"));
    clickButton();
    EXPECT_EQ(incorrects, (std::vector<int>{1, 1}));
    type(field(0), QStringLiteral("c"));
    clickButton();
    EXPECT_EQ(player->currentFrame(), 3);
    EXPECT_EQ(incorrects.size(), 2u);
}

struct AlternativeCase {
    // Case name, used as the test-name suffix.
    const char* name;
    // Text typed into the field that has alternatives.
    QString first;
    // Text typed into the second field, whose answer is "x".
    QString second;
    // Whether the button click should lead to frame 2.
    bool right;
};

class Alternatives : public EntryFieldTest, public ::testing::WithParamInterface<AlternativeCase> {};

TEST_P(Alternatives, AMatchingAlternativeSettlesTheWholeCheck)
{
    const AlternativeCase& c = GetParam();
    ASSERT_TRUE(load({{WithAlternatives(TextZone(zkText, 2, First, 0, "Save"), {"Store", "Keep"}),
                       TextZone(zkText, 2, Second, 0, "x"), ZoneOf(zkClick, 2, Button)}},
                     2)
                    .loaded());
    type(field(0), c.first);
    type(field(1), c.second);
    clickButton();
    EXPECT_EQ(player->currentFrame(), c.right ? 2 : 1);
    EXPECT_EQ(incorrects, c.right ? std::vector<int>{} : std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Cases, Alternatives,
                         ::testing::Values(AlternativeCase{"AnswerAndSecondRight", "Save", "x", true},
                                           AlternativeCase{"SecondAlternativeSecondWrong", "keep", "wrong", true},
                                           AlternativeCase{"FirstAlternativeSecondWrong", "Store", "", true},
                                           // The answer itself does not settle the check: the next field is judged.
                                           AlternativeCase{"AnswerAndSecondWrong", "Save", "wrong", false},
                                           AlternativeCase{"NoAlternativeMatches", "Discard", "x", false}),
                         [](const ::testing::TestParamInfo<AlternativeCase>& info) { return std::string(info.param.name); });

// --- Key-press zones ---------------------------------------------------------------------

struct KeyCase {
    // Case name, used as the test-name suffix.
    const char* name;
    // The one-character answer of the key zone.
    std::string expected;
    // Passed to Demanding as its first flag.
    bool ctrlWanted;
    // The key sent to the field.
    Qt::Key key;
    // Modifiers held with the key.
    Qt::KeyboardModifiers held;
    // Whether the key press should lead to frame 2.
    bool right;
};

class KeyJudging : public EntryFieldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyJudging, TheKeyAndItsModifiersDecide)
{
    const KeyCase& c = GetParam();
    ASSERT_TRUE(load({{Demanding(KeyZone(2, c.expected), c.ctrlWanted, false, false)}}, 2).loaded());
    QWidget& keyField = field(0);
    key(keyField, c.key, c.held);
    EXPECT_EQ(player->currentFrame(), c.right ? 2 : 1);
    EXPECT_EQ(incorrects, c.right ? std::vector<int>{} : std::vector<int>{1});
    // The key is judged, never typed.
    EXPECT_EQ(text(keyField), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyJudging,
    ::testing::Values(KeyCase{"CtrlS", "s", true, Qt::Key_S, Qt::ControlModifier, true},
                      KeyCase{"SWithoutCtrl", "s", true, Qt::Key_S, Qt::NoModifier, false},
                      KeyCase{"OtherLetterWithCtrl", "s", true, Qt::Key_D, Qt::ControlModifier, false},
                      KeyCase{"CtrlShiftS", "s", true, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
                      KeyCase{"KeypadFive", "5", false, Qt::Key_5, Qt::KeypadModifier, true},
                      KeyCase{"KeypadFiveWantsCtrl", "5", true, Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier, true},
                      KeyCase{"FunctionKey", "s", false, Qt::Key_F5, Qt::NoModifier, false},
                      KeyCase{"SpaceForSpace", " ", false, Qt::Key_Space, Qt::NoModifier, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(EntryFieldTest, ModifierKeysAloneAreNotJudged)
{
    ASSERT_TRUE(load({{Demanding(KeyZone(2, "s"), true, false, false)}}, 2).loaded());
    QWidget& keyField = field(0);
    key(keyField, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(incorrects.empty());
    key(keyField, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(EntryFieldTest, RightKeyInAZoneLeadingToTheShownFrameIsTheCorrectVerdict)
{
    ASSERT_TRUE(load({{KeyZone(1, "q")}}, 2).loaded());
    QTRY_COMPARE(corrects, 1);
    key(field(0), Qt::Key_Q);
    EXPECT_EQ(corrects, 2);
    EXPECT_TRUE(incorrects.empty());
}

// The window around a simulation has keys of its own (Alt+N for the next question). A key-press
// field takes every key as its answer, those too; a text field leaves them to the window.
TEST_F(EntryFieldTest, AKeyPressFieldAnswersWithTheWindowsKeysAndATextFieldLeavesThemToIt)
{
    int windowKeys = 0;
    QShortcut next(QKeySequence(Qt::ALT | Qt::Key_N), player.get());
    QObject::connect(&next, &QShortcut::activated, [&windowKeys] { ++windowKeys; });

    // The second load replaces the first model in the same player, which keeps its shortcut and
    // the verdict lists.
    ASSERT_TRUE(load({{Demanding(KeyZone(2, "n"), false, false, true)}}, 2).loaded());
    key(field(0), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(player->currentFrame(), 2);
    EXPECT_EQ(windowKeys, 0);

    ASSERT_TRUE(load({{TextZone(zkTextEnter, 2, First, 0, "Save")}}, 2).loaded());
    key(field(0), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(windowKeys, 1);
    EXPECT_EQ(player->currentFrame(), 1);
    EXPECT_TRUE(incorrects.empty());
}

// --- Address fields ----------------------------------------------------------------------

TEST_F(EntryFieldTest, EmptyAddressIsWrongEvenForAnyText)
{
    // Runs once without flags and once with tfAnyText. incorrects is cleared on each pass because
    // the fixture keeps it across loads.
    for (const std::uint32_t flags : {0u, static_cast<std::uint32_t>(tfAnyText)}) {
        incorrects.clear();
        ASSERT_TRUE(load({{TextZone(zkAddress, 2, First, flags, "010.000.000.001"), ZoneOf(zkClick, 2, Button)}}, 2).loaded());
        // An untouched address field holds four blank three-character octets separated by dots.
        EXPECT_EQ(text(field(0)), QStringLiteral("   .   .   .   "));
        clickButton();
        EXPECT_EQ(incorrects, std::vector<int>{1}) << "flags " << flags;
        EXPECT_EQ(player->currentFrame(), 1);
    }
}

TEST_F(EntryFieldTest, RightAddressMovesOnWithTheClickZone)
{
    ASSERT_TRUE(load({{TextZone(zkAddress, 2, First, 0, "192.168.001.001"), ZoneOf(zkClick, 3, Button)}}, 3).loaded());
    type(field(0), QStringLiteral("192168001002"));
    clickButton();
    EXPECT_EQ(incorrects, std::vector<int>{1});
    key(field(0), Qt::Key_Backspace);
    type(field(0), QStringLiteral("1"));
    EXPECT_EQ(text(field(0)), QStringLiteral("192.168.001.001"));
    clickButton();
    EXPECT_EQ(player->currentFrame(), 3);
}

TEST_F(EntryFieldTest, AddressOctetAbove255ReadsAs255OnLeaving)
{
    // Address in zone 1 and a text field in zone 2, so the address field holds the focus at the
    // start.
    ASSERT_TRUE(load({{TextZone(zkAddress, 2, First, 0), TextZone(zkText, 2, Second, 0)}}, 2).loaded());
    QWidget& address = field(0);
    ASSERT_TRUE(address.hasFocus());
    // Typing fills octets one after another without clamping: "300256" reads as 300 and 256.
    type(address, QStringLiteral("300256"));
    EXPECT_EQ(text(address), QStringLiteral("300.256.   .   "));
    // Moving the focus away clamps every octet above 255 to 255.
    field(1).setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(text(address), QStringLiteral("255.255.   .   "));

    address.setFocus(Qt::MouseFocusReason);
    // Home puts the caret back at the start, and the next digits overwrite the octets: 999, 025
    // and 099, of which only 999 becomes 255.
    QTest::keyClick(&address, Qt::Key_Home);
    type(address, QStringLiteral("999025099"));
    field(1).setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(text(address), QStringLiteral("255.025.099.   "));
}

TEST_F(EntryFieldTest, TabMovesThroughTheOctetsThenOnToTheNextControl)
{
    ASSERT_TRUE(load({{TextZone(zkAddress, 2, First, 0), TextZone(zkText, 2, Second, 0)}}, 2).loaded());
    QWidget& address = field(0);
    ASSERT_TRUE(address.hasFocus());
    // Tab after a short octet moves to the next octet, and the octet is padded with spaces: "1"
    // becomes "1  ".
    for (const char* octet : {"1", "22", "3"}) {
        type(address, QString::fromLatin1(octet));
        key(address, Qt::Key_Tab);
        EXPECT_TRUE(address.hasFocus()) << octet;
    }
    type(address, QStringLiteral("4"));
    EXPECT_EQ(text(address), QStringLiteral("1  .22 .3  .4  "));
    // In the last octet, Tab passes the focus to the next field, and no verdict is given.
    key(address, Qt::Key_Tab);
    EXPECT_FALSE(address.hasFocus());
    EXPECT_TRUE(field(1).hasFocus());
    EXPECT_TRUE(incorrects.empty());
}

// --- Tab-submitted fields ----------------------------------------------------------------

struct TabCase {
    // Case name, used as the test-name suffix.
    const char* name;
    // Extra TextFlags for the Tab zone.
    std::uint32_t flags;
    // Text typed before Tab.
    QString typed;
    // Whether Tab should lead to frame 3.
    bool right;
};

class TabSubmit : public EntryFieldTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabSubmit, TabOrShiftTabWithTheRightTextMovesOn)
{
    const TabCase& c = GetParam();
    // Each case runs twice, with Tab and then with Shift+Tab, which Qt delivers as Key_Backtab
    // with Shift held. The model is reloaded and incorrects cleared on each pass.
    for (const auto& [tab, held] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()}, std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(tab == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        incorrects.clear();
        // The second field accepts any text. "Next" is right because the answer "next" is compared
        // without regard to case.
        ASSERT_TRUE(load({{TextZone(zkTextTab, 3, First, c.flags, "next"), TextZone(zkText, 3, Second, tfAnyText)}}, 3).loaded());
        type(field(0), c.typed);
        key(field(0), tab, held);
        EXPECT_EQ(player->currentFrame(), c.right ? 3 : 1);
        EXPECT_EQ(incorrects, c.right ? std::vector<int>{} : std::vector<int>{1});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabSubmit,
                         ::testing::Values(TabCase{"Right", 0, "Next", true}, TabCase{"Wrong", 0, "nex", false},
                                           TabCase{"MaskedRight", tfMasked, "next", true},
                                           TabCase{"MaskedWrong", tfMasked, "nest", false}),
                         [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST_F(EntryFieldTest, TabInAFieldLeadingToTheShownFrameIsTheCorrectVerdict)
{
    // The Tab zone leads to the shown frame, so Tab with an empty field still counts as a second
    // correct verdict.
    ASSERT_TRUE(load({{TextZone(zkTextTab, 1, First, 0, "next")}}, 2).loaded());
    QTRY_COMPARE(corrects, 1);
    key(field(0), Qt::Key_Tab);
    EXPECT_EQ(corrects, 2);
    EXPECT_TRUE(incorrects.empty());
}

// --- Links between fields ----------------------------------------------------------------

TEST_F(EntryFieldTest, TypingIntoALinkingFieldShowsTheTextInTheLinkedField)
{
    // Zone 1 links to zone 2 of frame 1. Zone 3 is linked by no field and must stay empty.
    ASSERT_TRUE(load({{Linked(TextZone(zkText, 2, First, 0), 1, 2), TextZone(zkText, 2, Second, 0),
                       TextZone(zkText, 2, Third, tfMasked)}},
                     2)
                    .loaded());
    // Each change to field 0 is copied to field 1, Backspace included.
    type(field(0), QStringLiteral("ab"));
    EXPECT_EQ(text(field(0)), QStringLiteral("ab"));
    EXPECT_EQ(text(field(1)), QStringLiteral("ab"));
    key(field(0), Qt::Key_Backspace);
    EXPECT_EQ(text(field(0)), QStringLiteral("a"));
    EXPECT_EQ(text(field(1)), QStringLiteral("a"));
    EXPECT_EQ(text(field(2)), QString());
    // Backspace in the emptied field changes nothing, in it or in the field it links to.
    key(field(0), Qt::Key_Backspace);
    // Text typed straight into field 1 stays there, and a Backspace in the already-empty field 0
    // does not overwrite it.
    type(field(1), QStringLiteral("cd"));
    key(field(0), Qt::Key_Backspace);
    EXPECT_EQ(text(field(0)), QString());
    EXPECT_EQ(text(field(1)), QStringLiteral("cd"));
}

TEST_F(EntryFieldTest, LinksFollowOnThroughAChain)
{
    // Zone 1 links to the masked zone 2, which links to zone 3.
    ASSERT_TRUE(load({{Linked(TextZone(zkText, 2, First, 0), 1, 2), Linked(TextZone(zkText, 2, Second, tfMasked), 1, 3),
                       TextZone(zkText, 2, Third, 0)}},
                     2)
                    .loaded());
    // The copy continues from zone 2 on to zone 3.
    type(field(0), QStringLiteral("xyz"));
    EXPECT_EQ(text(field(1)), QStringLiteral("xyz"));
    // The masked middle field shows three stars but holds the copied text.
    EXPECT_EQ(qobject_cast<QLineEdit*>(&field(1))->displayText(), QStringLiteral("***"));
    EXPECT_EQ(text(field(2)), QStringLiteral("xyz"));
}

TEST_F(EntryFieldTest, CarriedTextShowsOnTheLinkedFieldOfTheNextFrame)
{
    // The Enter field of frame 1 links to zone 2 of frame 2. Both frame 2 fields show carried
    // text, but only the linked zone 2 receives it.
    ASSERT_TRUE(load({{Linked(TextZone(zkTextEnter, 2, First, tfAnyText), 2, 2)},
                      {TextZone(zkText, 3, First, tfShowCarried), TextZone(zkText, 3, Second, tfShowCarried | tfMasked)}},
                     3)
                    .loaded());
    type(field(0), QStringLiteral("carried"));
    key(field(0), Qt::Key_Return);
    ASSERT_EQ(player->currentFrame(), 2);
    EXPECT_EQ(text(field(0)), QString());
    EXPECT_EQ(text(field(1)), QStringLiteral("carried"));
}

TEST_F(EntryFieldTest, LinkCyclesEnd)
{
    // Zones 1 and 2 link to each other; zone 3 links to itself.
    ASSERT_TRUE(load({{Linked(TextZone(zkText, 2, First, 0, "ab"), 1, 2), Linked(TextZone(zkText, 2, Second, 0, "ab"), 1, 1),
                       Linked(TextZone(zkText, 2, Third, 0, "c"), 1, 3), ZoneOf(zkClick, 2, Button)}},
                     2)
                    .loaded());
    // Propagation stops in both cycles, and every field keeps exactly what was typed.
    type(field(0), QStringLiteral("ab"));
    EXPECT_EQ(text(field(0)), QStringLiteral("ab"));
    EXPECT_EQ(text(field(1)), QStringLiteral("ab"));
    type(field(2), QStringLiteral("c"));
    EXPECT_EQ(text(field(2)), QStringLiteral("c"));
    // Every field now matches its answer, so the click leads to frame 2 with no verdict against
    // it.
    clickButton();
    EXPECT_TRUE(incorrects.empty());
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(EntryFieldTest, LinksToMissingFramesAndZonesAreIgnored)
{
    // The links name frame 9 of a one-frame model, zone 7 of a frame with four zones, and frame 0
    // zone 0.
    ASSERT_TRUE(load({{Linked(TextZone(zkText, 2, First, 0, "ab"), 9, 1), Linked(TextZone(zkText, 2, Second, 0, "cd"), 1, 7),
                       Linked(TextZone(zkText, 2, Third, 0, "ef"), 0, 0), ZoneOf(zkClick, 2, Button)}},
                     2)
                    .loaded());
    type(field(0), QStringLiteral("ab"));
    type(field(1), QStringLiteral("cd"));
    type(field(2), QStringLiteral("ef"));
    EXPECT_EQ(text(field(0)), QStringLiteral("ab"));
    EXPECT_EQ(text(field(1)), QStringLiteral("cd"));
    EXPECT_EQ(text(field(2)), QStringLiteral("ef"));
    clickButton();
    EXPECT_TRUE(incorrects.empty());
    EXPECT_EQ(player->currentFrame(), 2);
}

// --- Answers taken from an earlier field -------------------------------------------------

struct AnswerFromCase {
    const char* name;
    // Frame named by the answer source.
    int sourceFrame;
    // Zone ordinal named by the answer source.
    int sourceZone;
    // Text typed into the frame 2 field.
    QString typed;
    // Whether Enter on frame 2 should lead to frame 3.
    bool right;
};

class AnswerFromEarlierField : public EntryFieldTest, public ::testing::WithParamInterface<AnswerFromCase> {};

TEST_P(AnswerFromEarlierField, TheAnswerIsWhatWasTypedThere)
{
    const AnswerFromCase& c = GetParam();
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 2, First, tfAnyText)},
                      {AnswerFrom(TextZone(zkTextEnter, 3, First, 0, "ignored"), c.sourceFrame, c.sourceZone)}},
                     3)
                    .loaded());
    type(field(0), QStringLiteral("Chosen Name"));
    key(field(0), Qt::Key_Return);
    ASSERT_EQ(player->currentFrame(), 2);
    type(field(0), c.typed);
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(player->currentFrame(), c.right ? 3 : 2);
    EXPECT_EQ(incorrects, c.right ? std::vector<int>{} : std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerFromEarlierField,
                         ::testing::Values(AnswerFromCase{"SameText", 1, 1, "Chosen Name", true},
                                           AnswerFromCase{"OtherCase", 1, 1, "chosen name", true},
                                           AnswerFromCase{"OtherText", 1, 1, "Chosen", false},
                                           AnswerFromCase{"TheFixedAnswerDoesNotCount", 1, 1, "ignored", false},
                                           // Nothing was logged for a source that does not exist.
                                           AnswerFromCase{"MissingSource", 7, 4, "anything", true}),
                         [](const ::testing::TestParamInfo<AnswerFromCase>& info) { return std::string(info.param.name); });

TEST_F(EntryFieldTest, AnswerFromIsTheTextTheEarlierFieldWasLeftWith)
{
    // The student tries twice on frame 1: the first, wrong text is no answer for frame 2.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, 0, "Alice"), ZoneOf(zkClick, 2, Button)},
                      {AnswerFrom(TextZone(zkTextEnter, 3, First, 0), 1, 1)}},
                     3)
                    .loaded());
    // "Alicia" is wrong against "Alice", and the click records an incorrect for frame 1.
    type(field(0), QStringLiteral("Alicia"));
    clickButton();
    ASSERT_EQ(incorrects, std::vector<int>{1});
    // Two Backspaces leave "Alic", and "e" makes "Alice", the text the field holds when frame 1 is
    // left.
    for (int i = 0; i < 2; ++i)
        key(field(0), Qt::Key_Backspace);
    type(field(0), QStringLiteral("e"));
    clickButton();
    ASSERT_EQ(player->currentFrame(), 2);
    // The frame 2 answer is "Alice", the text left in frame 1's field, so "Alicia" is wrong here
    // too.
    type(field(0), QStringLiteral("Alicia"));
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(incorrects, (std::vector<int>{1, 2}));
    for (int i = 0; i < 6; ++i)
        key(field(0), Qt::Key_Backspace);
    type(field(0), QStringLiteral("Alice"));
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(player->currentFrame(), 3);
    EXPECT_EQ(incorrects.size(), 2u);
}

// --- Fields that submit themselves -------------------------------------------------------

class SubmitOnChange : public EntryFieldTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SubmitOnChange, TheCompleteRightTextMovesOnAtOnce)
{
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfSubmitOnChange | GetParam(), "Save")}}, 2).loaded());
    // "Sav" is not yet the answer, so nothing happens.
    type(field(0), QStringLiteral("Sav"));
    EXPECT_EQ(player->currentFrame(), 1);
    // "Savx" is wrong, yet no incorrect verdict follows.
    type(field(0), QStringLiteral("x"));
    EXPECT_EQ(player->currentFrame(), 1);
    key(field(0), Qt::Key_Backspace);
    EXPECT_EQ(player->currentFrame(), 1);
    // Backspace left "Sav", and "e" makes "Save", which moves on at once.
    type(field(0), QStringLiteral("e"));
    EXPECT_EQ(player->currentFrame(), 2);
    EXPECT_TRUE(incorrects.empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, SubmitOnChange, ::testing::Values(0u, static_cast<std::uint32_t>(tfMasked)),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             // Names the two instances Memo and Masked.
                             return std::string(info.param ? "Masked" : "Memo");
                         });

class SubmitOnClick : public EntryFieldTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SubmitOnClick, ClickingIntoTheFieldSubmitsIt)
{
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfSubmitOnClick | GetParam(), "go")}}, 2).loaded());
    QTest::mouseClick(&surface(field(0)), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(incorrects, std::vector<int>{1});
    type(field(0), QStringLiteral("go"));
    EXPECT_EQ(player->currentFrame(), 1);
    QTest::mouseClick(&surface(field(0)), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(player->currentFrame(), 2);
    EXPECT_EQ(incorrects.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Fields, SubmitOnClick, ::testing::Values(0u, static_cast<std::uint32_t>(tfMasked)),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return std::string(info.param ? "Masked" : "Memo");
                         });

TEST_F(EntryFieldTest, FieldServingTheNextFrameKeepsNothingOfItsLastZone)
{
    // The same pooled field serves zone 1 of both frames.
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 2, First, tfSubmitOnClick | tfAnyText | tfDisabled), ZoneOf(zkClick, 2, Button)},
                      {TextZone(zkText, 3, Second, 0, "x"), ZoneOf(zkClick, 3, Button)}},
                     3)
                    .loaded());
    QWidget& pooled = field(0);
    EXPECT_FALSE(pooled.isEnabled());
    clickButton();
    ASSERT_EQ(player->currentFrame(), 2);
    // The same widget now serves frame 2. It must be enabled again and moved to the Second
    // rectangle.
    ASSERT_EQ(&field(0), &pooled);
    EXPECT_TRUE(pooled.isEnabled());
    EXPECT_EQ(pooled.geometry(), Second);
    // With no Enter judging and no submit on click left, neither Enter nor the click gives a
    // verdict on "y".
    type(pooled, QStringLiteral("y"));
    key(pooled, Qt::Key_Return);
    QTest::mouseClick(&surface(pooled), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(player->currentFrame(), 2);
    EXPECT_TRUE(incorrects.empty());
}

// --- Focus -------------------------------------------------------------------------------

TEST_F(EntryFieldTest, TheFieldOfZoneOneTakesTheFocus)
{
    // The click zone comes first, so the two fields are zones 2 and 3.
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, Button), TextZone(zkText, 2, First, 0), TextZone(zkText, 2, Second, 0)}}, 2).loaded());
    // Lets the queued focus request run before focus is checked.
    settle();
    // Zone 1 is no field: no field asks for the focus.
    EXPECT_FALSE(field(0).hasFocus());
    EXPECT_FALSE(field(1).hasFocus());

    // Reloading with a field as zone 1 gives that field the focus.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, 0), TextZone(zkText, 2, Second, 0)}}, 2).loaded());
    settle();
    EXPECT_TRUE(field(0).hasFocus());
}

TEST_F(EntryFieldTest, WhenTheFirstFieldIsDisabledTheNextEnabledOneTakesTheFocus)
{
    // The first two fields are disabled, so the focus passes over both to the third field.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfDisabled), TextZone(zkText, 2, Second, tfDisabled | tfMasked),
                       TextZone(zkText, 2, Third, tfMasked)}},
                     2)
                    .loaded());
    settle();
    EXPECT_FALSE(field(0).isEnabled());
    EXPECT_FALSE(field(1).isEnabled());
    EXPECT_TRUE(field(2).hasFocus());
}

TEST_F(EntryFieldTest, SkippingFieldPassesTheFocusOn)
{
    // tfSkip makes zone 1's field give the focus on; QTRY_VERIFY waits for the queued move.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfSkip), TextZone(zkText, 2, Second, 0)}}, 2).loaded());
    QTRY_VERIFY(field(1).hasFocus());
    EXPECT_FALSE(field(0).hasFocus());
}

TEST_F(EntryFieldTest, FieldThatSkippedOnOneFrameTakesTheFocusOnTheNext)
{
    // Frame 1's masked field skips and passes the focus on. Frame 2 reuses that same widget for
    // its own masked zone 1, which does not skip.
    ASSERT_TRUE(load({{TextZone(zkText, 2, First, tfSkip | tfMasked), TextZone(zkTextEnter, 2, Second, tfAnyText)},
                      {TextZone(zkTextEnter, 3, First, tfMasked, "ok")}},
                     3)
                    .loaded());
    QWidget& singleLine = field(0);
    QTRY_VERIFY(field(1).hasFocus());
    key(field(1), Qt::Key_Return);
    ASSERT_EQ(player->currentFrame(), 2);
    ASSERT_EQ(&field(0), &singleLine);
    settle();
    // On frame 2 the reused field must take the focus and have Tab focus back.
    EXPECT_TRUE(singleLine.hasFocus());
    EXPECT_TRUE(singleLine.focusPolicy() & Qt::TabFocus);
    // Typing through whatever widget holds the focus proves the focus really sits in that field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(player->currentFrame(), 3);
}

// --- Outside test mode -------------------------------------------------------------------

TEST_F(EntryFieldTest, OutsideTestModeAWrongEnterEndsTheFieldsKeysUntilTheNextFrame)
{
    // Test mode is switched off before loading so that the player uses it for the whole run.
    player->In_TestMode = false;
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, Button)}, {TextZone(zkTextEnter, 3, First, 0, "Save")}}, 3).loaded());
    clickButton();
    ASSERT_EQ(player->currentFrame(), 2);
    type(field(0), QStringLiteral("Sav"));
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(incorrects, std::vector<int>{2});
    // After one wrong Enter, the field ignores keys until the next frame: the right text and Enter
    // give no second verdict and no move.
    type(field(0), QStringLiteral("e"));
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(incorrects, std::vector<int>{2});
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(EntryFieldTest, OutsideTestModeTheNextFrameTakesKeysAgain)
{
    player->In_TestMode = false;
    // A field that is right on frame 1 leads to frame 2, whose field takes keys again.
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 2, First, 0, "one")}, {TextZone(zkTextEnter, 3, First, 0, "two")}}, 3).loaded());
    type(field(0), QStringLiteral("one"));
    key(field(0), Qt::Key_Return);
    ASSERT_EQ(player->currentFrame(), 2);
    type(field(0), QStringLiteral("two"));
    key(field(0), Qt::Key_Return);
    EXPECT_EQ(player->currentFrame(), 3);
    EXPECT_TRUE(incorrects.empty());
}

// --- Answer rules the fields do not reach ------------------------------------------------

TEST(AnswerRules, EmptyAddressInEveryForm)
{
    for (const char* empty : {"", "   .   .   .   ", ".   .   .", "..."})
        EXPECT_TRUE(IsEmptyAddress(QString::fromLatin1(empty))) << '"' << empty << '"';
    for (const char* filled : {"  1.   .   .   ", "0.0.0.0", " ", "   .   .   .  1"})
        EXPECT_FALSE(IsEmptyAddress(QString::fromLatin1(filled))) << '"' << filled << '"';
}

TEST(AnswerRules, ClampAddressOctets)
{
    // Only octets above 255 change, to 255. Text that is not a number, a short string and an empty
    // string are returned as they are.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"255.256.   .   ", "255.255.   .   "},
        {"1  .300.12 .999", "1  .255.12 .255"},
        {"1 9.x  .   .   ", "1 9.x  .   .   "},  // no numbers
        {"30", "30"},                            // cut short
        {"256", "255"},
        {"", ""},
    };
    for (const auto& [text, clamped] : cases)
        EXPECT_EQ(ClampAddressOctets(QString::fromLatin1(text)), QString::fromLatin1(clamped)) << text;
}

TEST(AnswerRules, NextOctetOffset)
{
    // Octets start at 0, 4, 8 and 12. A caret inside the first three octets jumps to the start of
    // the next one, so 6 gives 8. A caret on a dot, in the last octet or below 0 gives -1.
    const std::vector<std::pair<int, int>> cases{{0, 4}, {2, 4}, {3, -1}, {4, 8}, {6, 8}, {7, -1}, {8, 12}, {10, 12},
                                                 {11, -1}, {12, -1}, {14, -1}, {15, -1}, {-1, -1}};
    for (const auto& [caret, next] : cases)
        EXPECT_EQ(NextOctetOffset(caret), next) << caret;
}

// The keys as X11 delivers them: the key after Shift and the layout, and the key code of the
// physical key (the digit row is 10 to 19).
TEST(AnswerRules, KeyCharacterOfTheDigitRowIsItsDigitWhateverShiftOrTheLayoutMakeOfIt)
{
    // In the digit-row cases the third argument decides: key codes 10 to 19 give 1 to 9, then 0,
    // so 19 gives 0 even when the key is a closing parenthesis. With an unknown code 0 a shifted
    // symbol gives no character. Code 20 is off the row, so minus gives none, while letter keys
    // still give their letter.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        unsigned keycode;
        QChar expected;
    } cases[] = {{"1", Qt::Key_1, Qt::NoModifier, 10, u'1'},
                 {"Shift+1 on a US layout", Qt::Key_Exclam, Qt::ShiftModifier, 10, u'1'},
                 {"Shift+0 on a US layout", Qt::Key_ParenRight, Qt::ShiftModifier, 19, u'0'},
                 {"1 on a French layout", Qt::Key_Ampersand, Qt::NoModifier, 10, u'1'},
                 {"Shift+2 on a French layout", Qt::Key_2, Qt::ShiftModifier, 11, u'2'},
                 {"Shift+1 where the key code is unknown", Qt::Key_Exclam, Qt::ShiftModifier, 0, QChar(0)},
                 {"minus, next to the row", Qt::Key_Minus, Qt::NoModifier, 20, QChar(0)},
                 {"Q, below the row", Qt::Key_Q, Qt::NoModifier, 24, u'Q'}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyCharacter(c.key, c.modifiers, c.keycode), c.expected) << c.name;
}

TEST(AnswerRules, KeyCharacterOfKeysWithoutOne)
{
    // Without a key code, Z with Shift still gives Z and keypad 0 gives 0. Function keys, space,
    // Return, period and asterisk give no character.
    EXPECT_EQ(KeyCharacter(Qt::Key_Z, Qt::ShiftModifier), QChar(u'Z'));
    EXPECT_EQ(KeyCharacter(Qt::Key_0, Qt::KeypadModifier), QChar(u'0'));
    for (const int key : {Qt::Key_F1, Qt::Key_Space, Qt::Key_Return, Qt::Key_Period, Qt::Key_Asterisk})
        EXPECT_EQ(KeyCharacter(key, Qt::NoModifier), QChar(0)) << key;
}

}  // namespace
}  // namespace corvala::testing
