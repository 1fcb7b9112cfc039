#pragma once

#include "on_demand.h"
#include "screen.h"
#include "shell_config.h"
#include "shell_services.h"
#include "shell_session.h"
#include "platform/installation_lock.h"
#include "platform/table_locks.h"
#include "datastore/data_store.h"
#include "skins/skin.h"
#include "store/utilities.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace corvala {

namespace reports {
class BandReport;
}

class AdminScreen;
class CourseSelectionScreen;
class GenesisScreen;
class ImageButton;
class MoviePageScreen;
class TDirectory;
class GlossaryAid;
class TestScreen;
class ItemReviewScreen;
class ExamAnalysisScreen;
class BookmarkScreen;
class ChallengeScreen;
class TestTypeSelectionScreen;
class TGlossary;
class TIndex;
class TMovieArea;
class TTesting;
class LoginScreen;
class PictureBox;
class RegistrationScreen;
class SimulationStage;
class TCourses;
struct EngineContext;
class TAboutForm;
class TAboutForm2;
class TAboutSkin;
class TBadLogin;
class TExitForm;
class TInitDialog;
class TMoviesDone;
class InteractAid;
class TNoticeForm;
class TPleaseWait;

// The player's main window: a borderless 640 × 480 window that owns the configuration, the state
// of the run, the companion windows and every screen. Constructing it runs the start-up sequence
// (FormCreate); destroying it after a completed start-up runs the end of the run (FormDestroy).
//
// Start-up builds only what the first screen shows: every other screen and every companion
// window is made, and dressed in the skin, the first time it is entered, shown or asked for,
// and then kept for the rest of the run.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(ShellServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    bool StartupFailed() const { return session_.StartupFailed; }
    const TShellConfig& Config() const { return config_; }
    TShellSession& Session() { return session_; }
    const TShellSession& Session() const { return session_; }
    DialogService& Dialogs() { return services_.dialogs; }
    const std::string& RegistryFile() const { return services_.registryFile; }
    // Where the students' bookmarks of their tests are kept: beside the installation.
    std::filesystem::path BookmarkFile() const { return services_.programFolder / "NSTInf.ini"; }
    // The installation folder, which holds install.ini.
    const std::filesystem::path& ProgramFolder() const { return services_.programFolder; }
    // Reads the student's bookmark of the course's test into the session; a file that cannot be
    // read counts as no bookmark, and the student is told.
    void ReadBookmarkInfo();

    // The store of the run: the students' data in the tables or on the data server, the courses
    // and tests in files.
    TUser& Users() { return store_->users(); }
    TCourses& Courses() { return *courses_; }
    TAssignment& Assignments() { return store_->assignments(); }
    TTestSession& TestSessions() { return store_->sessions(); }
    TestBookmarks& Bookmarks() { return store_->bookmarks(); }
    TTesting& Testing() { return *testing_; }
    // The incomplete questions the item review walks the student through.
    ItemList& IncompleteItems() { return incompleteItems_; }
    // The index of the chosen course; none before a course is chosen.
    const TIndex* Index() const { return index_.get(); }
    // The chosen course's glossary; none before a course is chosen.
    TGlossary* Glossary() const { return glossary_.get(); }

    // The screens, made when first asked for.
    LoginScreen& Login();
    RegistrationScreen& Registration();
    CourseSelectionScreen& CourseSelection();
    GenesisScreen& Genesis();
    MoviePageScreen& MoviePage();
    TestTypeSelectionScreen& TestTypeSelection();
    TestScreen& Test();
    ItemReviewScreen& ItemReview();
    ExamAnalysisScreen& ExamAnalysis();
    BookmarkScreen& Bookmark();
    ChallengeScreen& Challenge();
    AdminScreen& Admin();
    ChallengeScreen* ChallengeIfMade() const { return challengeScreen_.made(); }
    // Where movies are shown, made when first needed.
    TMovieArea& MovieArea();
    TMovieArea* MovieAreaIfMade() const { return movieArea_.made(); }
    // The glossary windows of the movie pages.
    GlossaryAid& GlossaryWindows() { return *glossaryWindows_; }
    // The links window and the companion program of the movie pages.
    InteractAid& Interact() { return *interact_; }
    // Where simulations are played.
    SimulationStage& Simulations() { return *simulations_; }
    // The desktop's "open" action as handed in; empty when the desktop's own is used.
    const std::function<void(const QString&)>& DocumentOpener() const { return services_.openDocument; }

    // Opens the chosen course, whose media were found in the folder: its index, its glossary and
    // its test; then its introduction.
    void OpenCourse(const std::string& courseId, const std::string& streamDir);
    // The player reports the end of a movie; the screen on show decides what follows.
    void MediaPlayer1Notify();
    // Hides the floating study windows of the movie pages.
    void HideStudyWindows();
    // Shows the report in the print preview, from which the user prints it.
    void PreviewReport(reports::BandReport& report, const QString& title);

    // Reads the skin and dresses every window with it; the reason when the skin could not be
    // loaded completely. Windows and screens made later are dressed in it when they are made.
    QString LoadSkin(const std::string& graphicDir, const std::string& skinDir);
    // The skin in force: the one loaded last, with the button images and window pictures that
    // a partly loaded skin did not reach still those of the skin before it.
    const TSkin& Skin() const { return skin_; }
    // Puts the skin folder of the graphic folder (ending in a separator) in force for this run
    // and the next ones, when it loads completely; otherwise nothing changes and the result says
    // why.
    QString SwitchSkin(const std::string& skinDir);
    // Draws the screen's background picture from the skin.
    void DrawBackground(SkinBackground screen);

    TScreenKind CurrentScreen() const { return currentScreen_; }
    // While a screen is being left: the screen that is entered next.
    TScreenKind ScreenBeingEntered() const { return screenBeingEntered_; }
    void SetCurrentScreen(TScreenKind kind) { currentScreen_ = kind; }
    // The one way to change screens: the leave routine of the current screen, then the enter
    // routine of the new one. skExit asks for the exit confirmation instead.
    void ShowScreen(TScreenKind kind);
    // The private show-screen request; its low byte is the screen. Send runs it now, post queues it.
    void SendShowScreen(int screen);
    void PostShowScreen(int screen);

    // The private close request: closes the window, ending the run.
    void SendCloseRequest();
    void PostCloseRequest();

    // Ends the run without asking, as a confirmed exit does: open modal windows are closed
    // unanswered and the main window closes; the end-of-run steps follow when the window is
    // destroyed. For requests from outside (SIGTERM, SIGINT, the desktop session's end); the
    // caller ends the event loop.
    void EndRun();
    // What the end of a run writes to the tables (the signed-in user is signed out). The
    // destruction of the window runs it; the desktop session asks for it ahead, since it may
    // end the process without a further word. Harmless when run again.
    void RecordEndOfRun();

    void FieldClick(QObject* sender);
    void Help1Click();
    void AboutLumora1Click();
    void About2Click();
    void SelectSkin1Click();
    void AboutSkin1Click();

    // The companion windows, made when first asked for.
    TExitForm& ExitForm();
    TNoticeForm& NoticeForm();
    TBadLogin& BadLogin();
    TAboutForm& AboutForm();
    TAboutForm2& AboutForm2();
    TAboutSkin& AboutSkin();
    TPleaseWait& PleaseWait();
    TMoviesDone& MoviesDone();
    TMoviesDone* MoviesDoneIfMade() const { return moviesDone_.made(); }
    TDirectory& Directory();
    TDirectory* DirectoryIfMade() const { return directory_.made(); }
    // Hides the window when it has ever been made.
    void HidePleaseWait();

    PictureBox* Background;
    ImageButton* AboutField;
    ImageButton* MinimizeField;
    ImageButton* Exitfield;
    ImageButton* btnHelp2;
    ImageButton* btnMinimize2;
    ImageButton* btnClose2;
    ImageButton* DirectoryField;
    ImageButton* ChallengeField;
    ImageButton* TestField;
    ImageButton* SearchField;
    ImageButton* InteractField;
    QMenu* AboutPopup;
    QAction* Help1;
    QAction* SelectSkin1;
    QAction* AboutLumora1;
    QAction* AboutSkin1;
    QAction* About2;

signals:
    // A screen's enter routine has run.
    void ScreenEntered(corvala::TScreenKind kind);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();

    void createTitleFields();
    void createAboutPopup();
    void registerScreens();
    // A window or screen made now, dressed in the skin in force and kept dressed.
    template <typename Part, typename... Arguments>
    std::unique_ptr<Part> dressed(Arguments&&... arguments);
    template <typename AboutWindow>
    std::unique_ptr<AboutWindow> aboutWindow();
    template <typename ScreenClass>
    ScreenClass& madeScreen(OnDemand<ScreenClass>& screen);
    // The tab order across the screens made so far.
    void orderTabs();
    bool lockInstallation();
    // Shows the please-wait window while a change waits for the lost data server; hides it when
    // the server is empty.
    void showWaitForServer(const QString& server);
    // False, the student told why, when the store the installation names cannot be opened.
    bool openDataStore();
    // Tells the student, and gives false, when a table of the installation cannot be used.
    bool dataStoreUsable();
    void connectAssignmentEvents();
    // The loaded skin, over the parts of the one before that it did not reach, dresses every window.
    void putInForce(TSkin loaded);
    void applySkin();
    void BackgroundMouseDown(QMouseEvent* event);
    void BackgroundMouseMove(QMouseEvent* event);
    void BackgroundMouseUp(QMouseEvent* event);
    void DirectoryFieldClick();
    void TestFieldClick();
    // The student's last test session holds an attempt that was bookmarked and not finished.
    bool bookmarkedAttemptWaits();
    std::unique_ptr<TMovieArea> makeMovieArea();
    std::unique_ptr<TDirectory> makeDirectory();
    void placeCompanionWindows();
    void playMovieFailed(const QString& file, const QString& reason);

    ShellServices services_;
    TShellConfig config_;
    TShellSession session_;
    TSkin skin_;
    ItemList incompleteItems_;
    // Set once a skin has been loaded: parts made before that keep their plain look.
    bool skinLoaded_ = false;
    TScreenKind currentScreen_ = TScreenKind::skNone;
    TScreenKind screenBeingEntered_ = TScreenKind::skNone;
    // The enter and leave routines of each screen, which makes the screen on first use.
    std::map<TScreenKind, std::function<Screen&()>> screens_;
    // Held from before the first table is touched until after the last is closed.
    std::optional<InstallationLock> installationLock_;
    TableWriteLocks tableWriteLocks_;
    std::unique_ptr<EngineContext> engine_;
    std::optional<DataStore> store_;
    std::unique_ptr<TCourses> courses_;
    std::unique_ptr<TTesting> testing_;
    // The chosen course's index and glossary.
    std::unique_ptr<TIndex> index_;
    std::unique_ptr<TGlossary> glossary_;
    // Every window and screen made so far, in the order they were made.
    std::vector<Skinned*> dressedParts_;
    OnDemand<LoginScreen> loginScreen_;
    OnDemand<RegistrationScreen> registrationScreen_;
    OnDemand<CourseSelectionScreen> courseSelectionScreen_;
    OnDemand<GenesisScreen> genesisScreen_;
    OnDemand<MoviePageScreen> moviePageScreen_;
    OnDemand<TestTypeSelectionScreen> testTypeSelectionScreen_;
    OnDemand<TestScreen> testScreen_;
    OnDemand<ItemReviewScreen> itemReviewScreen_;
    OnDemand<ExamAnalysisScreen> examAnalysisScreen_;
    OnDemand<BookmarkScreen> bookmarkScreen_;
    OnDemand<ChallengeScreen> challengeScreen_;
    OnDemand<AdminScreen> adminScreen_;
    OnDemand<TMovieArea> movieArea_;
    std::unique_ptr<SimulationStage> simulations_;
    std::unique_ptr<GlossaryAid> glossaryWindows_;
    std::unique_ptr<InteractAid> interact_;
    OnDemand<TDirectory> directory_;
    std::unique_ptr<TInitDialog> initDialog_;
    OnDemand<TMoviesDone> moviesDone_;
    OnDemand<TExitForm> exitForm_;
    OnDemand<TBadLogin> badLogin_;
    OnDemand<TNoticeForm> noticeForm_;
    OnDemand<TAboutForm> aboutForm_;
    OnDemand<TAboutForm2> aboutForm2_;
    OnDemand<TAboutSkin> aboutSkin_;
    OnDemand<TPleaseWait> pleaseWait_;
    std::optional<QPoint> dragStart_;
    bool closeAllowed_ = false;
};

}  // namespace corvala
