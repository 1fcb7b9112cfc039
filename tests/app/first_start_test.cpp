// Where the player goes when it is started outside an installation, and what the first-start
// window accepts, with the folder questions and the demo writer answered by the test.
#include "app/first_start.h"
#include "app/first_start_platform.h"
#include "app/first_start_window.h"
#include "app/remembered_installation.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

using testing::FakeDialogs;
using testing::TempFolder;

// Makes the folder an installation: install.ini and registry.ini.
void MakeInstallation(const fs::path& folder)
{
    // An install.ini with a [Main] section and an empty registry.ini are enough for the code under
    // test to take a folder as an installation.
    fs::create_directories(folder);
    std::ofstream(folder / "install.ini") << "[Main]\n";
    std::ofstream(folder / "registry.ini") << "";
}

// Answers the folder questions as the test scripts them, and records what was asked.
class ScriptedFolderPrompts final : public FolderPrompts {
public:
    // nullopt stands for the person cancelling the folder dialog. The same answer is returned on
    // every call until the test changes it.
    std::optional<fs::path> installationFolder;
    std::optional<fs::path> demoFolder;
    // Each call records its starting folder, so tests can check where a search began and how often
    // it was asked.
    std::vector<fs::path> searchesStartedAt;
    std::vector<fs::path> demoFoldersProposed;

    std::optional<fs::path> chooseInstallationFolder(const fs::path& startAt) override
    {
        searchesStartedAt.push_back(startAt);
        return installationFolder;
    }
    std::optional<fs::path> confirmDemoFolder(const fs::path& proposed) override
    {
        demoFoldersProposed.push_back(proposed);
        return demoFolder;
    }
};

// Writes an installation's two files, or fails with the reason the test gives.
class FakeDemoWriter final : public DemoInstallationWriter {
public:
    QString failure;
    std::vector<fs::path> written;

    // The folder is recorded even when the write fails. Files are written only when failure is
    // empty, and an empty returned string means success.
    QString write(const fs::path& folder) override
    {
        written.push_back(folder);
        if (failure.isEmpty())
            MakeInstallation(folder);
        return failure;
    }
};

// A person started the player in an empty home folder; the settings are the test's own and the
// system registry file is not there.
struct FirstStart {
    // Members are initialised in declaration order, so the two temporary folders exist before
    // memory and search use their paths, and choices gets references to objects already built. The
    // settings file and the system registry path both lie in elsewhere, and no test here creates
    // that registry. The empty second value of search is what the expected messages report as
    // "$CORVALA_REGISTRY (not set)".
    TempFolder home;
    TempFolder elsewhere;
    RememberedInstallation memory{QString::fromStdString((elsewhere / "corvala.conf").string())};
    InstallationSearch search{home.path(), "", (elsewhere / "system-registry.ini").string()};
    ScriptedFolderPrompts prompts;
    FakeDemoWriter demo;
    FakeDialogs dialogs;
    // The demo folder proposed to the person is "Corvala Demo" in the home folder.
    FirstStartChoices choices{{prompts, demo, dialogs, memory}, search, home / "Corvala Demo"};

    // The folder remembered, as a later start reads the settings file.
    fs::path rememberedLater() const
    {
        // A new RememberedInstallation reads the settings file again, so the check sees what
        // reached the file rather than the in-memory object. An empty path means nothing is
        // remembered.
        return RememberedInstallation(QString::fromStdString((elsewhere / "corvala.conf").string())).folder();
    }
};

TEST(FirstStart, TheRememberedFolderIsTakenOnlyWhileItIsAnInstallation)
{
    enum class Remembered { Nothing, Installation, Gone, WithoutInstallIni, WithoutRegistry };
    const struct {
        Remembered remembered;
        bool taken;
    } cases[] = {
        {Remembered::Nothing, false},         {Remembered::Installation, true},    {Remembered::Gone, false},
        {Remembered::WithoutInstallIni, false}, {Remembered::WithoutRegistry, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.remembered));
        FirstStart start;
        const fs::path folder = start.elsewhere / "installation";
        switch (c.remembered) {
        case Remembered::Nothing:
            break;
        case Remembered::Installation:
            MakeInstallation(folder);
            break;
        // Gone is made by removing the whole folder after it was made, so the remembered path
        // points at nothing.
        case Remembered::Gone:
            MakeInstallation(folder);
            fs::remove_all(folder);
            break;
        case Remembered::WithoutInstallIni:
            MakeInstallation(folder);
            fs::remove(folder / "install.ini");
            break;
        case Remembered::WithoutRegistry:
            MakeInstallation(folder);
            fs::remove(folder / "registry.ini");
            break;
        }
        if (c.remembered != Remembered::Nothing) {
            // remember is asserted first, so a failure further on is about taking the folder, not
            // about storing it.
            ASSERT_TRUE(start.memory.remember(folder));
        }
        const std::optional<fs::path> taken = RememberedInstallationFolder(start.memory, start.search);
        EXPECT_EQ(taken, c.taken ? std::optional(folder) : std::nullopt);
    }
}

TEST(FirstStart, AChosenFolderIsTakenAndRememberedOnlyWhenItIsAnInstallation)
{
    enum class Chosen { Cancelled, EmptyFolder, WithoutRegistry, Installation };
    const struct {
        Chosen chosen;
        const char* refusal;  // a part of the message refusing the folder; nullptr when none is shown
    } cases[] = {
        {Chosen::Cancelled, nullptr},
        {Chosen::EmptyFolder, "is not an installation: it holds no install.ini (or app.ini), and no registry file"},
        {Chosen::WithoutRegistry, "is not an installation: no registry file was found at $CORVALA_REGISTRY (not set), "},
        {Chosen::Installation, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        FirstStart start;
        const fs::path folder = start.elsewhere / "chosen";
        // The folder always exists; Cancelled differs from EmptyFolder only in that the prompt
        // returns nullopt.
        fs::create_directories(folder);
        if (c.chosen == Chosen::WithoutRegistry)
            std::ofstream(folder / "install.ini") << "[Main]\n";
        if (c.chosen == Chosen::Installation)
            MakeInstallation(folder);
        if (c.chosen != Chosen::Cancelled)
            start.prompts.installationFolder = folder;

        const std::optional<fs::path> taken = start.choices.chooseInstallationFolder();

        // The folder search starts at the home folder once, even when the person cancels.
        EXPECT_EQ(start.prompts.searchesStartedAt, std::vector<fs::path>{start.home.path()});
        const bool installation = c.chosen == Chosen::Installation;
        EXPECT_EQ(taken, installation ? std::optional(folder) : std::nullopt);
        // A refused folder is neither taken nor written into the settings.
        EXPECT_EQ(start.rememberedLater(), installation ? folder : fs::path());
        if (!c.refusal) {
            EXPECT_TRUE(start.dialogs.shown.empty());
            continue;
        }
        ASSERT_EQ(start.dialogs.shown.size(), 1u);
        const QString refusal = start.dialogs.shown[0].text;
        EXPECT_EQ(start.dialogs.shown[0].kind, "error");
        // The refusal starts with the chosen folder's path, and the case's own text follows.
        EXPECT_TRUE(refusal.startsWith(QString::fromStdString(folder.string()))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}

TEST(FirstStart, TheDemoInstallationIsWrittenWhereThePersonConfirms)
{
    enum class Target { Cancelled, NewFolder, NotEmptyDeclined, NotEmptyAccepted, InstallationKept, WriteFails };
    const struct {
        Target target;
        bool written;
        bool taken;
        const char* question;  // a part of the question asked first; nullptr when none
        const char* error;     // a part of the error shown; nullptr when none
    } cases[] = {
        {Target::Cancelled, false, false, nullptr, nullptr},
        {Target::NewFolder, true, true, nullptr, nullptr},
        {Target::NotEmptyDeclined, false, false, "is not empty", nullptr},
        {Target::NotEmptyAccepted, true, true, "is not empty", nullptr},
        // An installation there keeps its records.
        {Target::InstallationKept, false, true, "holds an installation already", nullptr},
        {Target::WriteFails, true, false, nullptr, "could not be written to "},
    };
    // Only an empty or new folder is written without a question. A folder with other files asks
    // first. A folder holding an installation is taken after a yes without writing the demo, so
    // its records stay. A failed write shows an error and takes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        FirstStart start;
        const fs::path folder = start.elsewhere / "demo";
        switch (c.target) {
        case Target::Cancelled:
        case Target::NewFolder:
            break;
        case Target::NotEmptyDeclined:
            // A file of the person's own makes the folder not empty without making it an
            // installation.
            start.elsewhere.write("demo/notes.txt", "mine");
            start.dialogs.answer(false);
            break;
        case Target::NotEmptyAccepted:
            start.elsewhere.write("demo/notes.txt", "mine");
            start.dialogs.answer(true);
            break;
        case Target::InstallationKept:
            MakeInstallation(folder);
            start.dialogs.answer(true);
            break;
        case Target::WriteFails:
            // The writer is still called in this case; its reason must appear in the error text.
            start.demo.failure = QStringLiteral("no space left on device");
            break;
        }
        if (c.target != Target::Cancelled)
            start.prompts.demoFolder = folder;

        const std::optional<fs::path> taken = start.choices.createDemoInstallation();

        // The same default folder is proposed in every case, whatever the person then confirms.
        EXPECT_EQ(start.prompts.demoFoldersProposed, std::vector<fs::path>{start.home / "Corvala Demo"});
        EXPECT_EQ(start.demo.written, c.written ? std::vector<fs::path>{folder} : std::vector<fs::path>{});
        EXPECT_EQ(taken, c.taken ? std::optional(folder) : std::nullopt);
        EXPECT_EQ(start.rememberedLater(), c.taken ? folder : fs::path());
        // Fails if a queued yes/no answer was never asked for, so a question that should have come
        // but did not is caught.
        EXPECT_TRUE(start.dialogs.allAnswersUsed());
        std::vector<const FakeDialogs::Shown*> questions, errors;
        for (const FakeDialogs::Shown& shown : start.dialogs.shown)
            (shown.kind == "yesno" ? questions : errors).push_back(&shown);
        ASSERT_EQ(questions.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_TRUE(questions[0]->text.contains(QString::fromUtf8(c.question))) << questions[0]->text.toStdString();
        }
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(errors[0]->text.contains(QString::fromUtf8(c.error))) << errors[0]->text.toStdString();
            EXPECT_TRUE(errors[0]->text.contains(start.demo.failure)) << errors[0]->text.toStdString();
        }
    }
}

// A folder that cannot be remembered is still started in; the person is told it will be asked again.
TEST(FirstStart, AFolderThatCannotBeRememberedIsStillTaken)
{
    FirstStart start;
    // The settings file would go into a folder that is a file.
    start.elsewhere.write("settings", "");
    RememberedInstallation unwritable(QString::fromStdString((start.elsewhere / "settings" / "corvala.conf").string()));
    // This FirstStartChoices uses the unwritable settings; its demo folder is never used in this
    // test.
    FirstStartChoices choices({start.prompts, start.demo, start.dialogs, unwritable}, start.search, start.home / "demo");
    const fs::path folder = start.elsewhere / "installation";
    MakeInstallation(folder);
    start.prompts.installationFolder = folder;

    // The folder is taken anyway, and the only dialog says it could not be remembered.
    EXPECT_EQ(choices.chooseInstallationFolder(), folder);
    ASSERT_EQ(start.dialogs.shown.size(), 1u);
    EXPECT_TRUE(start.dialogs.shown[0].text.contains("could not be remembered in ")) << start.dialogs.shown[0].text.toStdString();
}

TEST(FirstStart, TheWindowStaysUntilAnInstallationIsTakenAndEscapeQuits)
{
    FirstStart start;
    const fs::path notAnInstallation = start.elsewhere / "empty";
    fs::create_directories(notAnInstallation);
    const fs::path installation = start.elsewhere / "installation";
    MakeInstallation(installation);

    FirstStartWindow window(start.choices, FirstStartExplanation(start.search, {}));
    window.show();
    EXPECT_EQ(window.windowTitle(), "Orvendale Training");
    QPushButton* choose = nullptr;
    // The button is found by its exact label, ellipsis character included.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Choose installation folder…"))
            choose = button;
    ASSERT_NE(choose, nullptr);
    // As the default button, Enter presses it.
    EXPECT_TRUE(choose->isDefault());

    // A folder that is not an installation leaves the window open with nothing chosen, after one
    // refusal dialog.
    start.prompts.installationFolder = notAnInstallation;
    choose->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.chosen());
    EXPECT_EQ(start.dialogs.shown.size(), 1u);

    // Choosing an installation accepts the dialog, which hides it and keeps the folder.
    start.prompts.installationFolder = installation;
    choose->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.chosen(), installation);

    // An empty explanation is enough for a window that is only rejected.
    FirstStartWindow quitting(start.choices, {});
    quitting.show();
    quitting.reject();  // what Escape and Quit do
    EXPECT_EQ(quitting.result(), QDialog::Rejected);
    EXPECT_FALSE(quitting.chosen());
}

TEST(FirstStart, TheWindowSaysWhereThePlayerLooked)
{
    FirstStart start;
    const fs::path gone = start.elsewhere / "gone";
    const QString text = FirstStartExplanation(start.search, gone);
    const QString home = QString::fromStdString(start.home.path().string());
    // The explanation names the folder, says the identity file was not found, and lists the
    // registry places in the order tried: environment, folder, system. The remembered folder is
    // reported as gone because it was never created.
    for (const QString& expected :
         {QStringLiteral("Folder: ") + home, QStringLiteral("install.ini (or app.ini): not found there"),
          QStringLiteral("Registry file looked for at $CORVALA_REGISTRY (not set), ") + home +
              QStringLiteral("/registry.ini, ") + QString::fromStdString(start.search.systemRegistry) +
              QStringLiteral(": none found"),
          QStringLiteral("Installation folder remembered in the settings: ") +
              QString::fromStdString(gone.string()) + QStringLiteral(", but it is gone")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // With an empty remembered path, the settings line is left out entirely.
    EXPECT_FALSE(FirstStartExplanation(start.search, {}).contains("remembered in the settings"));
}

// The window is opened only where a person can see it; Qt falls back to its offscreen platform
// instead of ending the program when the display cannot be reached.
TEST(FirstStart, TheWindowIsOpenedOnlyOnADisplay)
{
    // The fields are the requested platform, the X11 display and the Wayland display; nullopt
    // means no window is opened. An offscreen or minimal request, with or without options after a
    // colon, or no display at all, gives nullopt. Otherwise the list ends in offscreen. With both
    // displays set, xcb goes before wayland, and an explicit request keeps its own order.
    const struct {
        const char* requested;
        const char* x11;
        const char* wayland;
        std::optional<std::string> platforms;
    } cases[] = {
        {"", "", "", std::nullopt},
        {"offscreen", ":0", "", std::nullopt},
        {"minimal", ":0", "", std::nullopt},
        {"offscreen:size=800x600", "", "", std::nullopt},
        {"", ":0", "", "xcb;offscreen"},
        {"", "", "wayland-0", "wayland;offscreen"},
        {"", ":1", "wayland-0", "xcb;wayland;offscreen"},
        {"xcb", "", "", "xcb;offscreen"},
        {"wayland;xcb", "", "", "wayland;xcb;offscreen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstStartPlatforms(c.requested, c.x11, c.wayland), c.platforms)
            << "'" << c.requested << "' '" << c.x11 << "' '" << c.wayland << "'";
    }
}

}  // namespace
}  // namespace corvala
