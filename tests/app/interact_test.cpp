// The interact field of the movie pages: the course's links window, or the program the course
// works with when it has no links; on real installations, with the desktop's window list, file
// dialog and "open" action scripted.
#include "aids/directory.h"
#include "aids/links_form.h"
#include "app/course_selection_screen.h"
#include "app/genesis_screen.h"
#include "app/interact_aid.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/registration_screen.h"
#include "course_session.h"
#include "fake_dialogs.h"
#include "platform/executable_chooser.h"
#include "platform/window_finder.h"
#include "skins/image_button.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;

// A course of one clip; the fields after "folder" are filled in by each test.
std::string CourseDescription(const std::string& extra)
{
    // Builds the JSON by splicing extra between the glossary and the pages, so extra must be empty
    // or members that each end in a comma, as every test here passes them; the single page has one
    // button with one clip.
    return R"({"id": "6", "title": "Interact Course", "testId": "IN600", "testTitle": "Interact Test",
  "folder": "interact", "introduction": {"file": "inintro", "seconds": 1}, "glossary": [], )" +
           extra + R"(
  "pages": [{"title": "Only", "buttons": [
      {"title": "One", "clips": [{"title": "Framed", "type": 257, "file": "in01", "seconds": 1}]}]}]})";
}

// Answers the interact aid's window queries from a script: each class asked for is appended to the
// test's vector, and every query reports the same fixed running flag.
class ScriptedWindows final : public WindowFinder {
public:
    explicit ScriptedWindows(std::vector<QString>& asked, bool running) : asked_(asked), running_(running) {}
    // Always true, so the scripted finder is always one that can list windows.
    bool canListWindows() const override { return true; }
    bool showWindowOfClass(const QString& windowClass) override
    {
        asked_.push_back(windowClass);
        return running_;
    }

private:
    std::vector<QString>& asked_;
    bool running_;
};

// Plays the file dialog that looks for a program: it logs each program name asked for and returns
// the same answer on every call, std::nullopt being a dialog the user cancelled in the cases
// below.
class ScriptedChooser final : public ExecutableChooser {
public:
    ScriptedChooser(std::vector<QString>& asked, std::optional<QString> answer) : asked_(asked), answer_(std::move(answer)) {}
    std::optional<QString> chooseExecutable(const QString& programName) override
    {
        asked_.push_back(programName);
        return answer_;
    }

private:
    std::vector<QString>& asked_;
    std::optional<QString> answer_;
};

// Each test gets a demo folder, fake dialogs, display and power, and three logs: files handed to
// the open action, window classes queried and program names put to the chooser.
struct Interact : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    std::unique_ptr<TForm1> form;
    std::vector<QString> opened;
    std::vector<QString> windowsAsked;
    std::vector<QString> chooserAsked;

    // Writes the course description into the demo folder, builds the course from it, starts the
    // player with an open action that only records the file, and opens the course as Ann; the
    // interact field must then be on screen.
    void openCourse(const std::string& extra)
    {
        const auto description = demo / "interact.json";
        std::ofstream(description) << CourseDescription(extra);
        testing::BuildCourse(demo, description);
        form = testing::StartPlayer(demo, dialogs, display, power, [this](const QString& file) { opened.push_back(file); });
        testing::OpenCourseAsAnn(*form, QStringLiteral("Interact Course"));
        ASSERT_TRUE(form->InteractField->isVisible());
    }

    // Replaces the window finder and executable chooser on the form's interact aid, so it must
    // follow openCourse, which makes the form.
    void script(bool running, std::optional<QString> chosen)
    {
        form->Interact().useWindowFinder(std::make_unique<ScriptedWindows>(windowsAsked, running));
        form->Interact().useExecutableChooser(std::make_unique<ScriptedChooser>(chooserAsked, std::move(chosen)));
    }

    // Polls for up to 2000 ms, so a case that expects no minimising spends the full two seconds
    // before this returns false.
    bool minimised() const { return QTest::qWaitFor([&] { return form->isMinimized(); }, 2000); }
};

TEST_F(Interact, TheFieldTogglesTheLinksWindowAndALinkGoesToTheDesktop)
{
    // Three links, the third with a two-character target that the player refuses as invalid; with
    // only three links the fourth button stays hidden.
    openCourse(R"("links": [{"picture": "linkweb.bmp", "label": "On the web", "link": "https://example.org/sheet"},
                            {"picture": "linkbook.bmp", "label": "The guide", "link": "{media}guide.pdf"},
                            {"picture": "linkbook.bmp", "label": "Too short", "link": "ab"}],)");
    script(false, std::nullopt);
    // The directory is opened first so the test can see that showing the links puts it away.
    form->DirectoryField->click();
    form->InteractField->click();
    TLinks& links = form->Interact().Links();
    ASSERT_TRUE(links.isVisible());
    EXPECT_FALSE(form->Directory().isVisible());
    // Descriptions and buttons count from 1: link 2 is the guide.
    EXPECT_EQ(links.Descr(2)->text(), QStringLiteral("The guide"));
    EXPECT_FALSE(links.SpeedButton(4)->isVisible());

    form->InteractField->click();
    EXPECT_FALSE(links.isVisible());
    form->InteractField->click();
    ASSERT_TRUE(links.isVisible());
    // With links present, toggling the field never queries the window finder.
    EXPECT_TRUE(windowsAsked.empty());

    links.SpeedButton(1)->click();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.org/sheet")});
    // Handing a link to the open action minimises the player; showNormal brings it back for the
    // next click.
    EXPECT_TRUE(minimised());
    form->showNormal();

    links.SpeedButton(3)->click();
    // The invalid link reaches no open action and yields one error dialog instead.
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("This was an invalid link."));

    // Leaving the movie pages puts the window away.
    form->ShowScreen(TScreenKind::skCourseSelection);
    EXPECT_FALSE(links.isVisible());
}

TEST_F(Interact, WithoutLinksTheCompanionProgramIsBroughtUp)
{
    struct Case {
        const char* name;
        std::string companion;
        bool running;
        std::optional<QString> chosen;
        bool minimisedAfter;
        std::vector<QString> windowsAsked;
        std::vector<QString> chooserAsked;
        bool opensFile;
    };
    // The demo's install.ini exists, so the third case names an existing program path;
    // /nowhere/notes names none.
    const std::string existing = (std::filesystem::path(CORVALA_TEST_DEMO_DIR) / "install.ini").string();
    const std::vector<Case> cases{
        {"no window class: the player only steps aside", R"("companion": {"name": "Notes", "path": "/nowhere/notes"},)",
         false, std::nullopt, true, {}, {}, false},
        {"running: raised, nothing opened",
         R"("companion": {"name": "Notes", "windowClass": "CorvalaNotes", "path": "/nowhere/notes"},)", true,
         std::nullopt, true, {QStringLiteral("CorvalaNotes")}, {}, false},
        {"installed: opened", R"("companion": {"name": "Notes", "windowClass": "CorvalaNotes", "path": ")" + existing + R"("},)",
         false, std::nullopt, true, {QStringLiteral("CorvalaNotes")}, {}, true},
        {"missing, cancelled: nothing happens",
         R"("companion": {"name": "Notes", "windowClass": "CorvalaNotes", "path": "/nowhere/notes"},)", false,
         std::nullopt, false, {QStringLiteral("CorvalaNotes")}, {QStringLiteral("Notes")}, false},
    };
    // Each case clears the logs, starts a fresh player on its own course and resets the form at
    // the end, so no state passes from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        windowsAsked.clear();
        chooserAsked.clear();
        openCourse(c.companion);
        script(c.running, c.chosen);
        form->InteractField->click();
        // Without links the links window never appears, whatever the companion case.
        EXPECT_FALSE(form->Interact().Links().isVisible());
        EXPECT_EQ(minimised(), c.minimisedAfter);
        EXPECT_EQ(windowsAsked, c.windowsAsked);
        EXPECT_EQ(chooserAsked, c.chooserAsked);
        EXPECT_EQ(opened.size(), c.opensFile ? 1u : 0u);
        form.reset();
    }
}

TEST_F(Interact, AProgramThatIsNotWhereTheCourseSaysIsAskedForEveryTime)
{
    openCourse(R"("companion": {"name": "Notes", "windowClass": "CorvalaNotes", "path": "/nowhere/notes"},)");
    const QString chosen = QString::fromStdString((demo / "install.ini").string());
    // The chooser returns an existing file on every call, yet each click asks again and opens it
    // again, so the choice is not kept between clicks.
    script(false, chosen);
    form->InteractField->click();
    // Restores the window that the first opening minimised before clicking again.
    form->showNormal();
    form->InteractField->click();
    EXPECT_EQ(chooserAsked, (std::vector<QString>{QStringLiteral("Notes"), QStringLiteral("Notes")}));
    EXPECT_EQ(opened, (std::vector<QString>{chosen, chosen}));
}

}  // namespace
}  // namespace corvala
