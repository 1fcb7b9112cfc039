/*
 * Runs the player's 640x480 frameless main window, which owns every screen, companion window and
 * the data store for the run. FormCreate, called from the constructor, reads the installation,
 * checks the display, locks the data folder and opens the tables, and leaves
 * session_.StartupFailed set when any step stops it; only a successful start registers the
 * screens. Screens and windows are built on first use through OnDemand members and dressed(),
 * which dresses each one with the skin in force and remembers it so that a later skin reaches it
 * too. ShowScreen moves between screens through the screens_ map, and every close passes through
 * closeAllowed_ and the exit window.
 */
#include "main_form.h"
#include "about_forms.h"
#include "admin_screen.h"
#include "app_icon.h"
#include "bad_login.h"
#include "course_selection_screen.h"
#include "display_check.h"
#include "exit_form.h"
#include "genesis_screen.h"
#include "movie_area.h"
#include "movie_page_screen.h"
#include "bookmark_screen.h"
#include "challenge_screen.h"
#include "aids/challenges_form.h"
#include "exam_analysis_screen.h"
#include "glossary_aid.h"
#include "interact_aid.h"
#include "item_review_screen.h"
#include "test_screen.h"
#include "test_type_selection_screen.h"
#include "simulation_stage.h"
#include "init_dialog.h"
#include "keyboard_order.h"
#include "login_screen.h"
#include "movies_done.h"
#include "notice_form.h"
#include "please_wait.h"
#include "registration_screen.h"
#include "select_skin_form.h"
#include "screen_controls.h"
#include "screen_names.h"
#include "platform/accessible_role.h"
#include "aids/directory.h"
#include "aids/study_window_keys.h"
#include "course/t_index.h"
#include "store/engine_context.h"
#include "store/t_glossary.h"
#include "testing/answers_memo.h"
#include "testing/bookmark_file.h"
#include "testing/t_test_session.h"
#include "testing/t_testing.h"
#include "store/t_courses.h"
#include "datastore/pg_database.h"
#include "store/t_user.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "reports/band_report.h"
#include "platform/registry.h"
#include "unattended.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace corvala {

namespace {

// What a course's author should mend; the student is not troubled with it.
Q_LOGGING_CATEGORY(courseLog, "corvala.course", QtWarningMsg)

// The background a screen shows again when another skin is loaded while it is current.
std::optional<SkinBackground> RedrawnBackground(TScreenKind kind)
{
    // Kinds not listed, among them skNone, skSwitching and skExit, give nullopt, and applySkin
    // then leaves the background picture as it is.
    switch (kind) {
    case TScreenKind::skMoviePage: return SkinBackground::MoviePage;
    case TScreenKind::skChallenge: return SkinBackground::Challenge;
    case TScreenKind::skLogin: return SkinBackground::Login;
    case TScreenKind::skCourseSelection: return SkinBackground::CourseSelection;
    case TScreenKind::skTest: return SkinBackground::Test;
    case TScreenKind::skTestTypeSelection: return SkinBackground::TestTypeSelection;
    case TScreenKind::skItemReview: return SkinBackground::ItemReview;
    case TScreenKind::skExamAnalysis: return SkinBackground::ExamAnalysis;
    case TScreenKind::skBookmark: return SkinBackground::Bookmark;
    case TScreenKind::skGenesis: return SkinBackground::Genesis;
    case TScreenKind::skRegistration: return SkinBackground::RegistrationAddUser;
    default: return std::nullopt;
    }
}

// Every button image and window picture that a partly loaded skin did not reach stays as the
// skin before it left it, as it does on the windows and screens already dressed, so that those
// made later look the same as if they had been there all along.
TSkin SkinInForce(TSkin previous, TSkin loaded)
{
    // Both skins are taken by value so that their entries can be moved. An empty button or picture
    // slot in the new skin takes the previous skin's entry: a skin folder that supplies only a new
    // Login button keeps every other button as it was.
    for (std::size_t i = 0; i < loaded.buttons.size(); ++i)
        if (!loaded.buttons[i])
            loaded.buttons[i] = std::move(previous.buttons[i]);
    for (std::size_t i = 0; i < loaded.pictures.size(); ++i)
        if (!loaded.pictures[i])
            loaded.pictures[i] = std::move(previous.pictures[i]);
    return loaded;
}

}  // namespace

// Each OnDemand member holds only a factory here; nothing is built until its accessor first asks
// for it. Background is the first child made, so the title fields created later lie above it in
// Qt's stacking order.
TForm1::TForm1(ShellServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Background(new PictureBox(this)),
      services_(std::move(services)),
      loginScreen_([this] { return dressed<LoginScreen>(*this); }),
      registrationScreen_([this] { return dressed<RegistrationScreen>(*this); }),
      courseSelectionScreen_([this] { return dressed<CourseSelectionScreen>(*this); }),
      genesisScreen_([this] { return dressed<GenesisScreen>(*this); }),
      moviePageScreen_([this] { return dressed<MoviePageScreen>(*this); }),
      testTypeSelectionScreen_([this] { return dressed<TestTypeSelectionScreen>(*this); }),
      testScreen_([this] { return dressed<TestScreen>(*this); }),
      itemReviewScreen_([this] { return dressed<ItemReviewScreen>(*this); }),
      examAnalysisScreen_([this] { return dressed<ExamAnalysisScreen>(*this); }),
      bookmarkScreen_([this] { return dressed<BookmarkScreen>(*this); }),
      challengeScreen_([this] { return dressed<ChallengeScreen>(*this); }),
      adminScreen_([this] { return dressed<AdminScreen>(*this); }),
      movieArea_([this] { return makeMovieArea(); }),
      simulations_(std::make_unique<SimulationStage>(*this)),
      glossaryWindows_(std::make_unique<GlossaryAid>(*this)), interact_(std::make_unique<InteractAid>(*this)),
      directory_([this] { return makeDirectory(); }),
      moviesDone_([this] { return dressed<TMoviesDone>(this); }),
      exitForm_([this] { return dressed<TExitForm>(this); }),
      badLogin_([this] { return dressed<TBadLogin>(this); }),
      noticeForm_([this] { return dressed<TNoticeForm>(this); }),
      aboutForm_([this] { return aboutWindow<TAboutForm>(); }),
      aboutForm2_([this] { return aboutWindow<TAboutForm2>(); }),
      aboutSkin_([this] { return aboutWindow<TAboutSkin>(); }),
      pleaseWait_([this] { return dressed<TPleaseWait>(this); })
{
    // A frame to screen readers, named after the screen it shows.
    SetAccessibleRole(*this, QAccessible::Window);
    setWindowTitle(QStringLiteral("Corvala"));
    // Every screen places its controls at fixed coordinates inside this area, as LoginScreen does.
    setFixedSize(640, 480);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    Background->setGeometry(0, 0, 640, 480);
    // With no title bar, presses and drags on the background picture move the window; see
    // BackgroundMouseDown and BackgroundMouseMove.
    connect(Background, &PictureBox::mousePressed, this, &TForm1::BackgroundMouseDown);
    connect(Background, &PictureBox::mouseMoved, this, &TForm1::BackgroundMouseMove);
    connect(Background, &PictureBox::mouseReleased, this, &TForm1::BackgroundMouseUp);
    createTitleFields();
    createAboutPopup();

    // FormCreate decides session_.StartupFailed, which the next step reads.
    FormCreate();

    // The companion windows and the screens exist for the whole run from the moment they are
    // first needed; the first screen is made when it is first shown.
    if (!session_.StartupFailed)
        registerScreens();

    // Centred on the primary screen when there is one; otherwise the window stays where Qt put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TForm1::~TForm1()
{
    // FormDestroy does nothing when the start failed.
    FormDestroy();
}

template <typename Part, typename... Arguments>
std::unique_ptr<Part> TForm1::dressed(Arguments&&... arguments)
{
    // A part made before the first skin is loaded is not dressed now; being in dressedParts_, it
    // is dressed when applySkin first runs. dressedParts_ keeps a plain pointer, while the
    // returned unique_ptr, held by the OnDemand member, owns the part.
    auto part = std::make_unique<Part>(std::forward<Arguments>(arguments)...);
    if (skinLoaded_)
        part->ApplySkin(skin_);
    dressedParts_.push_back(part.get());
    return part;
}

template <typename AboutWindow>
std::unique_ptr<AboutWindow> TForm1::aboutWindow()
{
    auto window = dressed<AboutWindow>(this);
    // The same document opener Help uses; it can be empty, as Help1Click allows for.
    window->OpenAddress = services_.openDocument;
    return window;
}

template <typename ScreenClass>
ScreenClass& TForm1::madeScreen(OnDemand<ScreenClass>& screen)
{
    // Only the first call builds the screen and rebuilds the tab chain, since the new screen's
    // fields must join the chain that orderTabs makes.
    if (screen.made())
        return *screen.made();
    ScreenClass& made = screen.get();
    orderTabs();
    return made;
}

LoginScreen& TForm1::Login()
{
    return madeScreen(loginScreen_);
}

RegistrationScreen& TForm1::Registration()
{
    return madeScreen(registrationScreen_);
}

CourseSelectionScreen& TForm1::CourseSelection()
{
    return madeScreen(courseSelectionScreen_);
}

GenesisScreen& TForm1::Genesis()
{
    return madeScreen(genesisScreen_);
}

MoviePageScreen& TForm1::MoviePage()
{
    return madeScreen(moviePageScreen_);
}

TestTypeSelectionScreen& TForm1::TestTypeSelection()
{
    return madeScreen(testTypeSelectionScreen_);
}

TestScreen& TForm1::Test()
{
    return madeScreen(testScreen_);
}

ItemReviewScreen& TForm1::ItemReview()
{
    return madeScreen(itemReviewScreen_);
}

ExamAnalysisScreen& TForm1::ExamAnalysis()
{
    return madeScreen(examAnalysisScreen_);
}

BookmarkScreen& TForm1::Bookmark()
{
    return madeScreen(bookmarkScreen_);
}

AdminScreen& TForm1::Admin()
{
    return madeScreen(adminScreen_);
}

ChallengeScreen& TForm1::Challenge()
{
    return madeScreen(challengeScreen_);
}

TMovieArea& TForm1::MovieArea()
{
    return movieArea_.get();
}

std::unique_ptr<TMovieArea> TForm1::makeMovieArea()
{
    // The player's notices and failures come back to this form, which knows the current screen.
    auto area = dressed<TMovieArea>(*this);
    area->MediaPlayer1.OnNotify = [this] { MediaPlayer1Notify(); };
    area->MediaPlayer1.OnFailure = [this](const QString& file, const QString& reason) { playMovieFailed(file, reason); };
    return area;
}

std::unique_ptr<TDirectory> TForm1::makeDirectory()
{
    auto window = dressed<TDirectory>(this);
    // A jump or a tick in the directory goes to the movie page, building it if it does not exist
    // yet.
    window->OnJump = [this](int page, int button) { MoviePage().GoToPageButton(page, button, true); };
    window->OnToggle = [this](int line, bool done) { MoviePage().DirectoryMarkChanged(static_cast<std::size_t>(line), done); };
    // The study-window key runs DirectoryFieldClick, which toggles the directory, so the same key
    // closes it again.
    StudyWindowKeys::Install(*window, StudyWindowKeys::Focus::Take, [this] { DirectoryFieldClick(); });
    return window;
}

TDirectory& TForm1::Directory()
{
    return directory_.get();
}

void TForm1::HideStudyWindows()
{
    // made() is used so that hiding never builds a window just to hide it.
    if (TDirectory* window = directory_.made())
        window->hide();
    if (ChallengeScreen* challenges = challengeScreen_.made())
        if (TChallenges* window = challenges->ChallengesIfMade())
            window->hide();
    glossaryWindows_->HideAll();
}

void TForm1::PreviewReport(reports::BandReport& report, const QString& title)
{
    // The report is captured by reference, so it must outlive the dialog service's use of the
    // print callback.
    services_.dialogs.showPrintPreview(title, report.pageLayout(),
                                       [&report](QPagedPaintDevice& device) { report.print(device); });
}

void TForm1::placeCompanionWindows()
{
    // Called on every drag step; only a visible directory is moved beside the form's new position.
    if (TDirectory* window = directory_.made(); window && window->isVisible())
        window->placeBeside(pos());
    if (TestScreen* test = testScreen_.made())
        test->PlaceFloatingWindows();
    glossaryWindows_->Place();
    if (ChallengeScreen* challenges = challengeScreen_.made())
        challenges->Place();
}

void TForm1::playMovieFailed(const QString& file, const QString& reason)
{
    services_.dialogs.showMessage(CannotBePlayed(QStringLiteral("The movie ") + file, reason));
    // A coaching movie that cannot be played gives the challenge back.
    if (currentScreen_ == TScreenKind::skChallenge)
        Challenge().MovieEnded();
}

void TForm1::OpenCourse(const std::string& courseId, const std::string& streamDir)
{
    // The course table is moved to the course before its path, test id and title are read from it.
    session_.SelectedCourseId = courseId;
    session_.StreamDir = streamDir;
    courses_->GoToCourseId(courseId);
    session_.CoursePath = courses_->GetPath();
    session_.CourseTestId = courses_->GetTestId();
    Directory().setCourseTitle(QString::fromStdString(courses_->GetTitle()));

    // The parts are joined as strings with no separator added: DatabaseDir "data/" and CoursePath
    // "c1/" give "data/c1/", and later "data/c1/Product.Ini".
    const std::string courseDir = config_.DatabaseDir + session_.CoursePath;
    index_ = std::make_unique<TIndex>(*engine_, courseDir);
    // Places the index could not place go only to the course log.
    if (const std::string unplaced = index_->UnplacedReport(); !unplaced.empty())
        qCWarning(courseLog).noquote() << QString::fromStdString(unplaced);
    glossary_ = std::make_unique<TGlossary>(*engine_, courseDir);
    glossaryWindows_->CourseOpened();
    // Screens already built drop what they held of the previous course; unbuilt ones will start
    // fresh.
    if (MoviePageScreen* moviePage = moviePageScreen_.made())
        moviePage->ForgetCourse();
    if (ChallengeScreen* challenges = challengeScreen_.made())
        challenges->ForgetCourse();

    // Any open test is closed first so that the course's own pre/post test can be opened.
    if (testing_->IsOpen())
        testing_->CloseTest();
    bool wasOrigTest = true;
    // A result of 0 means the test opened, and the window title becomes its title; otherwise the
    // title is left unchanged.
    if (testing_->OpenPrePostTest(session_.CourseTestId, false, wasOrigTest) == 0)
        setWindowTitle(QString::fromStdString(testing_->GetOpenTitle()));
    session_.ProductIniPath = courseDir + "Product.Ini";
    // Genesis is shown only after all the course state above is in place.
    ShowScreen(TScreenKind::skGenesis);
}

void TForm1::MediaPlayer1Notify()
{
    TMovieArea* area = movieArea_.made();
    if (!area)
        return;
    // Stopped and Playing both go to the current screen's MovieEnded, the movie page's only while
    // its player is open; Open starts the freshly opened file playing.
    switch (area->MediaPlayer1.Mode()) {
    case MediaPlayer::TMPModes::mpStopped:
    case MediaPlayer::TMPModes::mpPlaying:
        if (currentScreen_ == TScreenKind::skMoviePage && area->PlayerOpen)
            MoviePage().MovieEnded();
        else if (currentScreen_ == TScreenKind::skGenesis)
            Genesis().MovieEnded();
        else if (currentScreen_ == TScreenKind::skChallenge)
            Challenge().MovieEnded();
        break;
    case MediaPlayer::TMPModes::mpOpen: area->MediaPlayer1.Play(); break;
    default: break;
    }
}

TExitForm& TForm1::ExitForm()
{
    return exitForm_.get();
}

TNoticeForm& TForm1::NoticeForm()
{
    return noticeForm_.get();
}

TBadLogin& TForm1::BadLogin()
{
    return badLogin_.get();
}

TAboutForm& TForm1::AboutForm()
{
    return aboutForm_.get();
}

TAboutForm2& TForm1::AboutForm2()
{
    return aboutForm2_.get();
}

TAboutSkin& TForm1::AboutSkin()
{
    return aboutSkin_.get();
}

TPleaseWait& TForm1::PleaseWait()
{
    return pleaseWait_.get();
}

TMoviesDone& TForm1::MoviesDone()
{
    TMoviesDone& window = moviesDone_.get();
    // The callbacks are set on each call rather than once, because the challenge screen may have
    // been built since the window was last used.
    window.OnTest = [this] { TestFieldClick(); };
    // The challenges are offered when the course has any.
    window.OnChallenges = nullptr;
    // The count is only read from a built challenge screen; before it exists, no challenges are
    // offered.
    if (ChallengeScreen* challenges = challengeScreen_.made(); challenges && challenges->Count() > 0)
        window.OnChallenges = [this] { Challenge().ShowChallengeQuestion(0); };
    return window;
}

void TForm1::showWaitForServer(const QString& server)
{
    // An empty name means the wait is over: the window is hidden and its text reset for the next
    // use, without building it if it was never made.
    if (server.isEmpty()) {
        HidePleaseWait();
        if (TPleaseWait* window = pleaseWait_.made())
            window->SetLoading();
        return;
    }
    TPleaseWait& window = PleaseWait();
    window.SetWaitingForServer(server);
    window.show();
    window.raise();
    // The statement waits on this thread: the window is drawn now, before the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::HidePleaseWait()
{
    if (TPleaseWait* window = pleaseWait_.made())
        window->hide();
}

void TForm1::registerScreens()
{
    // skNone, skSwitching and skExit get no entry; ShowScreen handles skExit itself, and a lookup
    // of the others finds nothing. Without a successful start the map stays empty, so no screen
    // can be entered.
    screens_[TScreenKind::skLogin] = [this]() -> Screen& { return Login(); };
    screens_[TScreenKind::skRegistration] = [this]() -> Screen& { return Registration(); };
    screens_[TScreenKind::skCourseSelection] = [this]() -> Screen& { return CourseSelection(); };
    screens_[TScreenKind::skGenesis] = [this]() -> Screen& { return Genesis(); };
    screens_[TScreenKind::skMoviePage] = [this]() -> Screen& { return MoviePage(); };
    screens_[TScreenKind::skTestTypeSelection] = [this]() -> Screen& { return TestTypeSelection(); };
    screens_[TScreenKind::skTest] = [this]() -> Screen& { return Test(); };
    screens_[TScreenKind::skItemReview] = [this]() -> Screen& { return ItemReview(); };
    screens_[TScreenKind::skExamAnalysis] = [this]() -> Screen& { return ExamAnalysis(); };
    screens_[TScreenKind::skBookmark] = [this]() -> Screen& { return Bookmark(); };
    screens_[TScreenKind::skChallenge] = [this]() -> Screen& { return Challenge(); };
    screens_[TScreenKind::skAdmin] = [this]() -> Screen& { return Admin(); };
}

void TForm1::orderTabs()
{
    // Only one screen's fields are visible at a time; the order runs through them all.
    std::vector<QWidget*> order;
    // With only the sign-in screen built, the chain is user name then password; once registration
    // is built, its five fields sit between the two.
    LoginScreen* login = loginScreen_.made();
    if (login)
        order.push_back(login->edtUserName);
    if (const RegistrationScreen* registration = registrationScreen_.made())
        order.insert(order.end(), {registration->edtRegFirstName, registration->edtRegLastName,
                                   registration->edtRegUserName, registration->edtRegPassword,
                                   registration->edtRegVerifyPassword});
    if (login)
        order.push_back(login->edtPassword);
    if (const CourseSelectionScreen* courseSelection = courseSelectionScreen_.made())
        order.push_back(courseSelection->CourseListbox);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool TForm1::lockInstallation()
{
    // With a data server, many seats share the data and the lock only keeps out changes to the
    // installation; a local folder admits a single writer.
    const bool sharedByServer = !config_.DataServer.empty();
    installationLock_.emplace(config_.DatabaseDir, sharedByServer ? InstallationLock::Holder::SharingSeat
                                                                  : InstallationLock::Holder::OneWriter);
    if (installationLock_->acquired())
        return true;
    // A known holder is added in parentheses, e.g. " (pc2)"; an unknown holder adds nothing.
    if (installationLock_->inUse()) {
        const std::string& holder = installationLock_->holder();
        const QString by = holder.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(holder));
        services_.dialogs.showMessage(
            sharedByServer
                ? QStringLiteral("This installation is being changed%1: a course is being installed or its data "
                                 "moved. Start the player again when that has finished.")
                      .arg(by)
                : QStringLiteral("This installation is in use by another copy of the player%1. Only one copy at a "
                                 "time may work with its data; close the other one first.")
                      .arg(by));
    } else {
        // Neither acquired nor in use: the locking itself failed, and the lock's error text is
        // shown.
        services_.dialogs.showMessage(QStringLiteral("The data folder of this installation cannot be locked (%1).")
                                          .arg(QString::fromStdString(installationLock_->error())));
    }
    // false makes FormCreate stop with StartupFailed still set.
    return false;
}

bool TForm1::openDataStore()
{
    engine_ = std::make_unique<EngineContext>();
    // Readers of the tables in other processes (corvala-tool db) wait for each batch of writes.
    engine_->code.writeGuard = [this](const std::filesystem::path& table) { return tableWriteLocks_.holdFor(table); };
    engine_->code.errOff(true);
    engine_->code.errOff(false);
    engine_->code.errOpen(false);
    engine_->code.safety(false);
    // A table that cannot be used at start-up is told of once, in full, by dataStoreUsable().
    auto opened = DataStore::Open(*engine_, {config_.DataServer, config_.DatabaseDir, BookmarkFile()});
    // With no store the form cannot work: FormCreate stops and main ends with status 1.
    if (!opened) {
        services_.dialogs.showError(QStringLiteral("The player cannot use its data. %1\n\nStart the player again when "
                                                   "the server can be reached.")
                                        .arg(QString::fromStdString(opened.status().message())),
                                    true);
        return false;
    }
    store_.emplace(std::move(*opened));
    // Only a store with a server gets these callbacks; a local store has no server to lose or wait
    // for.
    if (PgDatabase* server = store_->server()) {
        server->OnServerLost = [this](const std::string& message) {
            services_.dialogs.showMessage(QString::fromStdString(message));
        };
        // The server name is captured once, here; the start of a wait shows it, and the end passes
        // an empty name, which hides the window.
        server->OnWaitingForServer = [this, name = QString::fromStdString(server->serverName())](bool waiting) {
            showWaitForServer(waiting ? name : QString());
        };
    }
    // The assignment events are hooked once per run, after the store exists and before any screen
    // can list assignments.
    connectAssignmentEvents();
    courses_ = std::make_unique<TCourses>(*engine_, config_.DatabaseDir);
    // Engine errors after this point reach the user as error windows titled with their code, e.g.
    // "Error 5".
    engine_->code.OnError = [this](int code, const std::string& description) {
        services_.dialogs.showError(QString::fromStdString(description), false, QStringLiteral("Error %1").arg(code));
    };
    engine_->ShowMessage = [this](const std::string& text) { services_.dialogs.showMessage(QString::fromStdString(text)); };
    testing_ = std::make_unique<TTesting>(*engine_, config_.DatabaseDir);
    return true;
}

bool TForm1::dataStoreUsable()
{
    // A table that cannot be opened or created is left as it is, for repair; the student is told
    // which one and what to do instead of being shown forms that cannot work.
    for (const xbase::Status* failure :
         {&Users().failure(), &Assignments().failure(), &courses_->failure(), &TestSessions().failure()}) {
        // The tables are checked in this order and only the first failure is reported; the start
        // then stops with the rest unchecked.
        if (failure->ok())
            continue;
        services_.dialogs.showError(
            QStringLiteral("The player cannot use its data: %1.\n\nNothing was changed. Restore the data folder %2 "
                           "from a backup, or make room on its disk if it is full, and start the player again.")
                .arg(QString::fromStdString(failure->message()),
                     QString::fromStdString(paths::resolve(config_.DatabaseDir).string())),
            true);
        return false;
    }
    return true;
}

void TForm1::connectAssignmentEvents()
{
    // Shared by the screens that list assignments; each acts only while its screen is current.
    TAssignment& assignments = Assignments();
    // During a change currentScreen_ is skSwitching, so these events do nothing then.
    assignments.OnAssignmentListStart = [this] {
        if (currentScreen_ == TScreenKind::skCourseSelection)
            CourseSelection().AssignmentListStart();
        else if (currentScreen_ == TScreenKind::skAdmin)
            Admin().AssignmentListStart();
    };
    assignments.OnAssignment = [this](const std::string& assignmentId, const std::string& productId) {
        if (currentScreen_ == TScreenKind::skCourseSelection)
            CourseSelection().Assignment(assignmentId, productId);
        else if (currentScreen_ == TScreenKind::skAdmin)
            Admin().Assignment(assignmentId);
    };
    assignments.OnAssignmentListEnd = [this] {
        if (currentScreen_ == TScreenKind::skCourseSelection)
            CourseSelection().AssignmentListEnd();
    };
}

void TForm1::createTitleFields()
{
    // Every field is reached by Tab as well, and each has its key, named in its tool tip.
    const auto field = [this](const QRect& geometry, const QString& hint, const QString& caption,
                              const QKeySequence& keys) {
        auto* button = new ImageButton(this, hint);
        button->setGeometry(geometry);
        button->setText(caption);
        GiveShortcut(*button, keys);
        // FieldClick tells the buttons apart by identity, so each new field needs its own branch
        // there.
        connect(button, &QAbstractButton::clicked, this, [this, button] { FieldClick(button); });
        return button;
    };
    const QKeySequence help(Qt::Key_F1);
    const QKeySequence minimize(Qt::ALT | Qt::Key_F9);
    const QKeySequence close(Qt::ALT | Qt::Key_F4);
    AboutField = field({580, 2, 17, 15}, QStringLiteral("Help"), QStringLiteral("?"), help);
    MinimizeField = field({600, 2, 17, 15}, QStringLiteral("Minimize"), QStringLiteral("_"), minimize);
    Exitfield = field({619, 2, 17, 15}, QStringLiteral("Close"), QStringLiteral("x"), close);
    // A smaller second set of Help, Minimize and Close at the window's top edge; both sets share
    // their keys, and FieldClick treats each pair alike.
    btnHelp2 = field({600, 0, 12, 11}, QStringLiteral("Help"), QStringLiteral("?"), help);
    btnMinimize2 = field({613, 0, 12, 11}, QStringLiteral("Minimize"), QStringLiteral("_"), minimize);
    btnClose2 = field({626, 0, 12, 11}, QStringLiteral("Close"), QStringLiteral("x"), close);
    DirectoryField = field({397, 380, 60, 60}, QString(), QStringLiteral("Directory"), Qt::ALT | Qt::Key_D);
    ChallengeField = field({477, 381, 60, 60}, QString(), QStringLiteral("Challenges"), Qt::ALT | Qt::Key_C);
    TestField = field({555, 380, 60, 60}, QString(), QStringLiteral("Test"), Qt::ALT | Qt::Key_T);
    SearchField = field({401, 447, 103, 25}, QString(), QStringLiteral("Glossary"), Qt::ALT | Qt::Key_G);
    InteractField = field({515, 447, 103, 25}, QString(), QStringLiteral("Interact"), Qt::ALT | Qt::Key_I);
    // The small title-bar buttons and the study-aid fields belong to the movie page.
    for (ImageButton* button :
         {btnHelp2, btnMinimize2, btnClose2, DirectoryField, ChallengeField, TestField, SearchField, InteractField})
        button->hide();
}

void TForm1::createAboutPopup()
{
    AboutPopup = new QMenu(this);
    Help1 = AboutPopup->addAction(QStringLiteral("Help"), this, &TForm1::Help1Click);
    // Any user may change the player's look while it runs.
    SelectSkin1 = AboutPopup->addAction(QStringLiteral("Select Skin"), this, &TForm1::SelectSkin1Click);
    AboutLumora1 = AboutPopup->addAction(QStringLiteral("About Tavrex Training"), this, &TForm1::AboutLumora1Click);
    AboutSkin1 = AboutPopup->addAction(QStringLiteral("About Skin"), this, &TForm1::AboutSkin1Click);
    About2 = AboutPopup->addAction(QStringLiteral("About"), this, &TForm1::About2Click);
    // Hidden until a skin asks for the second about entry; applySkin shows and names it.
    About2->setVisible(false);
}

void TForm1::FormCreate()
{
    // StartupFailed is set first and cleared only at the very end, so every early return below
    // leaves the start failed.
    session_.StartupFailed = true;
    session_.FirstActivationDone = false;

    ReadProgramIdentity(services_.programFolder, config_);
    QApplication::setWindowIcon(ApplicationIcon());

    // The registry file is read here; SwitchSkin opens it again later to write the chosen skin.
    const Registry registry(services_.registryFile);
    initDialog_ = std::make_unique<TInitDialog>(registry, config_.RegistryKey, services_.dialogs);
    // The splash is painted at once, before the slow steps below; FormShow removes it when the
    // main window is first shown.
    if (initDialog_->hasPicture()) {
        initDialog_->show();
        initDialog_->repaint();
        QCoreApplication::processEvents();
    }

    session_.CourseWasListed = false;
    session_.OpenCourseSessionId.reset();

    // Any outcome of the display check other than Continue stops the start.
    if (DisplayCheck(services_.display, services_.dialogs, services_.power).run() != DisplayCheckOutcome::Continue)
        return;

    session_.StudyGuidePrinting = false;
    session_.CertificatePrinting = false;
    // With no administrator check given, the user counts as no administrator.
    config_.IsAdministrator = services_.isAdministrator && services_.isAdministrator();

    // Without the installation's registry key there are no folders to work with, and the start
    // stops.
    const auto key = registry.openKey(config_.RegistryKey);
    if (!key) {
        services_.dialogs.showMessage(QStringLiteral("Registry entry not found for the home directory"));
        return;
    }
    // Without a data folder the tables would land in whatever folder the player was started
    // from, and unattended mode would delete files there.
    if (key->readString("DatabaseDir").empty()) {
        services_.dialogs.showMessage(QStringLiteral("The installation names no data folder (DatabaseDir)."));
        return;
    }
    ReadInstallationFolders(*key, config_);
    // Two players writing one installation's tables, from two accounts or two machines sharing
    // it, would overwrite each other's records: one at a time.
    if (!lockInstallation())
        return;
    config_.SkipRegistration = ReadSkipRegistration(config_.schemeFile());
    // Unattended mode starts each run with empty tables; the data a server keeps for many seats
    // is never its to empty.
    if (config_.SkipRegistration && config_.DataServer.empty())
        DeleteUnattendedTables(config_.DatabaseDir);

    session_.CurrentPage = 1;
    session_.CurrentButton = 1;
    session_.TestInProgress = false;
    session_.MovieBookmarksChanged = false;
    currentScreen_ = TScreenKind::skNone;
    if (!openDataStore() || !dataStoreUsable())
        return;
    incompleteItems_.Init();

    session_.StartupFailed = false;
}

void TForm1::FormShow()
{
    initDialog_.reset();
}

void TForm1::FormActivate()
{
    // FormActivate is reached both from the queued call in showEvent and from activation changes;
    // FirstActivationDone lets only the first through. An installation with no users opens on
    // registration.
    if (session_.FirstActivationDone || session_.StartupFailed)
        return;
    session_.FirstActivationDone = true;
    QCoreApplication::processEvents();
    ShowScreen(Users().Empty() ? TScreenKind::skRegistration : TScreenKind::skLogin);
}

void TForm1::FormDestroy()
{
    // index_, glossary_ and testing_ were built on *engine_, so they go before the store, the
    // courses and finally the engine.
    if (session_.StartupFailed)
        return;
    RecordEndOfRun();
    incompleteItems_.Clear();
    session_.CourseIdList.clear();
    index_.reset();
    glossary_.reset();
    testing_.reset();
    store_.reset();
    courses_.reset();
    engine_.reset();
}

// Runs both on the desktop session's commit request and from FormDestroy, so it can write the end
// of the run twice in one run.
void TForm1::RecordEndOfRun()
{
    // Nobody stays signed in once the player has ended, whether or not a course was opened.
    if (!session_.CurrentUserId || !store_)
        return;
    // Built screens save first, so their records are written before the visit and the status are
    // closed.
    if (TestScreen* test = testScreen_.made())
        test->SaveOnShutDown();
    if (MoviePageScreen* moviePage = moviePageScreen_.made())
        moviePage->SaveProgressMarks();
    TTestSession& sessions = TestSessions();
    // The course visit, if one is open, is ended before the user is marked signed out.
    if (session_.OpenCourseSessionId && sessions.OpenTestSession(*session_.OpenCourseSessionId)) {
        const xbase::Status ended = sessions.EndTest(0, {}, {});
        if (!ended)
            qWarning("The end of the visit could not be recorded: %s", ended.message().c_str());
    }
    // The run is ending: there is nobody left to tell but the log.
    const xbase::Status recorded =
        Users().SetStatus(*session_.CurrentUserId, StatusSignedOut, session_.OpenCourseSessionId.value_or(0));
    if (!recorded)
        qWarning("The end of the run could not be recorded: %s", recorded.message().c_str());
}

// A partly loaded skin is still put in force; the error is returned to the caller, and main ends
// the program on any error.
QString TForm1::LoadSkin(const std::string& graphicDir, const std::string& skinDir)
{
    SkinLoadResult result = corvala::LoadSkin(graphicDir, skinDir);
    putInForce(std::move(result.skin));
    return result.error;
}

QString TForm1::SwitchSkin(const std::string& skinDir)
{
    // Unlike LoadSkin, any error here leaves the current skin in force.
    SkinLoadResult result = corvala::LoadSkin(config_.GraphicDir, skinDir);
    if (!result.ok())
        return result.error;
    // The choice is recorded before it takes effect, so a skin that cannot be written to the
    // registry is never shown.
    std::optional<RegistryKey> key = Registry(services_.registryFile).openKey(config_.RegistryKey);
    if (!key || !key->writeString("SkinDir", skinDir))
        return QStringLiteral("The skin could not be recorded in %1; the current skin stays in force.")
            .arg(QString::fromStdString(services_.registryFile));
    config_.SkinDir = skinDir;
    putInForce(std::move(result.skin));
    return {};
}

void TForm1::putInForce(TSkin loaded)
{
    skin_ = SkinInForce(std::move(skin_), std::move(loaded));
    // From here on dressed() skins each new part as it is made.
    skinLoaded_ = true;
    applySkin();
}

void TForm1::applySkin()
{
    SetButtonImage(AboutField, skin_, SkinButton::AboutField);
    SetButtonImage(MinimizeField, skin_, SkinButton::MinimizeField);
    SetButtonImage(Exitfield, skin_, SkinButton::ExitField);
    SetButtonImage(btnHelp2, skin_, SkinButton::Help2);
    SetButtonImage(btnMinimize2, skin_, SkinButton::Minimize2);
    SetButtonImage(btnClose2, skin_, SkinButton::Close2);
    SetButtonImage(DirectoryField, skin_, SkinButton::Directory);
    SetButtonImage(ChallengeField, skin_, SkinButton::Challenge);
    SetButtonImage(TestField, skin_, SkinButton::Test);
    SetButtonImage(SearchField, skin_, SkinButton::Glossary);
    SetButtonImage(InteractField, skin_, SkinButton::Interact);

    // Every part made so far through dressed(), screens and windows alike, takes the new skin.
    for (Skinned* part : dressedParts_)
        part->ApplySkin(skin_);

    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(skin_.colors.MediumColor));
    setPalette(colors);

    About2->setVisible(skin_.about.showsSecondAbout());
    if (skin_.about.showsSecondAbout())
        About2->setText(skin_.about.secondAboutCaption());

    // Only the current screen's background is redrawn; other screens draw theirs on Enter, as
    // LoginScreen does.
    if (const auto background = RedrawnBackground(currentScreen_))
        DrawBackground(*background);
}

void TForm1::DrawBackground(SkinBackground screen)
{
    // A file that cannot be loaded leaves an empty background rather than the previous skin's
    // picture.
    if (!Background->loadFile(skin_.backgroundFile(screen)))
        Background->clear();
}

void TForm1::ShowScreen(TScreenKind kind)
{
    // The movies-done window never stays up across a screen change.
    if (TMoviesDone* moviesDone = moviesDone_.made())
        moviesDone->hide();
    // skExit is no screen: it asks in a modal window, stopping a playing movie first, and closes
    // the form only on yes.
    if (kind == TScreenKind::skExit) {
        if (TMovieArea* area = movieArea_.made(); area && area->PlayerOpen)
            area->StopPlaying();
        TExitForm& exitForm = ExitForm();
        exitForm.exec();
        if (exitForm.answeredYes())
            SendCloseRequest();
        return;
    }
    const TScreenKind previous = currentScreen_;
    // skSwitching marks the change in progress, so handlers keyed on currentScreen_ stay quiet;
    // the entered screen's Enter sets its own kind, as LoginScreen::Enter does.
    currentScreen_ = TScreenKind::skSwitching;
    screenBeingEntered_ = kind;
    // On the first change there is no screen to leave, and pending events are processed one extra
    // time instead.
    if (const auto leaving = screens_.find(previous); leaving != screens_.end())
        leaving->second().Leave();
    else if (previous == TScreenKind::skNone)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A kind with no entry enters nothing and leaves currentScreen_ at skSwitching.
    if (const auto entering = screens_.find(kind); entering != screens_.end()) {
        entering->second().Enter();
        // The accessible name, the tab order and the signal follow Enter, because Enter decides
        // which controls are shown.
        setAccessibleName(ScreenName(kind, windowTitle()));
        ArrangeTabOrder(*this);
        emit ScreenEntered(kind);
    }
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Enter on a choice (an answer's radio button or check box), or with no control focused,
    // presses the screen's default button. Edit fields and lists give Enter a meaning of their
    // own and pass it on all the same; a simulation judges its own keys.
    const QWidget* focus = focusWidget();
    const bool onChoice = !focus || (qobject_cast<const QAbstractButton*>(focus) && !IsInSimulation(focus));
    if (IsEnterKey(*event) && onChoice) {
        const auto screen = screens_.find(currentScreen_);
        if (screen != screens_.end())
            if (QAbstractButton* button = screen->second().DefaultButton();
                button && button->isVisible() && button->isEnabled()) {
                // Only a visible, enabled default button is clicked; otherwise the key goes on to
                // QWidget as usual.
                button->click();
                event->accept();
                return;
            }
    }
    QWidget::keyPressEvent(event);
}

void TForm1::SendShowScreen(int screen)
{
    // Only the low byte is the kind: 0x103 shows the screen whose value is 3.
    ShowScreen(static_cast<TScreenKind>(screen & 0xFF));
}

void TForm1::PostShowScreen(int screen)
{
    // Queued, so the change happens after the caller's current event returns, not inside it.
    QMetaObject::invokeMethod(this, [this, screen] { SendShowScreen(screen); }, Qt::QueuedConnection);
}

void TForm1::SendCloseRequest()
{
    // closeAllowed_ is set first so that closeEvent lets this close through instead of asking.
    closeAllowed_ = true;
    close();
}

void TForm1::PostCloseRequest()
{
    QMetaObject::invokeMethod(this, &TForm1::SendCloseRequest, Qt::QueuedConnection);
}

void TForm1::EndRun()
{
    // Hiding a modal window ends its loop with no answer given.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Only other visible modal windows are hidden; the form then closes without the exit question.
    for (QWidget* window : windows)
        if (window != this && window->isVisible() && window->isModal())
            window->hide();
    SendCloseRequest();
}

void TForm1::FieldClick(QObject* sender)
{
    if (sender == AboutField || sender == btnHelp2) {
        // Below AboutField for both buttons, even while AboutField itself is hidden.
        AboutPopup->popup(mapToGlobal(QPoint(AboutField->x(), AboutField->y() + AboutField->height())));
    } else if (sender == Exitfield || sender == btnClose2) {
        if (TMoviesDone* moviesDone = moviesDone_.made())
            moviesDone->hide();
        ShowScreen(TScreenKind::skExit);
    } else if (sender == DirectoryField) {
        DirectoryFieldClick();
    } else if (sender == ChallengeField) {
        Challenge().ChallengeFieldClick();
    } else if (sender == TestField) {
        TestFieldClick();
    } else if (sender == SearchField) {
        glossaryWindows_->SearchFieldClick();
    } else if (sender == InteractField) {
        interact_->InteractFieldClick();
    } else if (sender == MinimizeField || sender == btnMinimize2) {
        showMinimized();
    }
}

void TForm1::DirectoryFieldClick()
{
    TDirectory& window = Directory();
    TMovieArea* area = movieArea_.made();
    // The field toggles: a second press hides the directory and lets a movie it paused play on.
    if (window.isVisible()) {
        window.hide();
        if (area)
            area->ResumeIfPaused();
        return;
    }
    if (TMoviesDone* moviesDone = moviesDone_.made())
        moviesDone->hide();
    // Other study windows are hidden so that only the directory shows, placed beside the form.
    HideStudyWindows();
    window.placeBeside(pos());
    window.show();
    if (area)
        area->PauseIfPlaying();
}

void TForm1::TestFieldClick()
{
    TMovieArea* area = movieArea_.made();
    // While a test runs, the field does not restart it; it only lets a paused movie play on.
    if (TestScreen* test = testScreen_.made(); test && test->TestInProgress()) {
        if (area)
            area->ResumeIfPaused();
        return;
    }
    if (area)
        area->PauseIfPlaying();
    courses_->GoToCourseId(session_.SelectedCourseId);
    // An unassigned user is told so and still goes on to test-type selection.
    if (!Assignments().GoToAssignment(session_.CurrentUserId.value_or(0), courses_->GetTestId())) {
        services_.dialogs.showMessage(QStringLiteral("User is not assigned to the course test"));
        ShowScreen(TScreenKind::skTestTypeSelection);
        return;
    }
    // The bookmark screen is shown only when a bookmark is recorded and its attempt is unfinished.
    ShowScreen(session_.HasBookMark && bookmarkedAttemptWaits() ? TScreenKind::skBookmark
                                                                : TScreenKind::skTestTypeSelection);
}

bool TForm1::bookmarkedAttemptWaits()
{
    const std::int32_t sessionId = Assignments().GetLastActive();
    // A session id of 0 or less means no session is active.
    if (sessionId <= 0 || !TestSessions().OpenTestSession(sessionId))
        return false;
    const auto answers = TestSessions().GetAnswers();
    if (!answers || answers->empty())
        return false;
    const auto attempt = ReadAnswers(*answers);
    // Answers that cannot be read count as no waiting attempt.
    return attempt && !attempt->Complete;
}

void TForm1::ReadBookmarkInfo()
{
    std::string problem;
    const BookmarkInfo bookmark =
        Bookmarks().Read(session_.CurrentUserId.value_or(0), session_.SelectedCourseId, &problem);
    session_.HasBookMark = bookmark.HasBookMark;
    session_.RememberedWasOrigTest = bookmark.WasOrigTest;
    // A problem reading the bookmark is shown as a notice; the values read are kept all the same.
    if (!problem.empty())
        NoticeForm().ShowNotice(QString::fromStdString(problem));
}

void TForm1::Help1Click()
{
    const QString page = QString::fromStdString(paths::resolve(config_.HelpDir + "index.html").string());
    // With no document opener given, the desktop's default handler opens the page.
    if (services_.openDocument)
        services_.openDocument(page);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    // The form minimises itself 2000 ms after the page is opened.
    QTimer::singleShot(2000, this, &QWidget::showMinimized);
}

void TForm1::AboutLumora1Click()
{
    AboutForm().exec();
}

void TForm1::About2Click()
{
    AboutForm2().exec();
}

void TForm1::SelectSkin1Click()
{
    TSelectSkinForm selection(*this);
    selection.exec();
}

void TForm1::AboutSkin1Click()
{
    AboutSkin().exec();
}

void TForm1::BackgroundMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press point is in the background's coordinates, which move with the window.
    dragStart_ = event->position().toPoint();
    setCursor(Qt::SizeAllCursor);
}

void TForm1::BackgroundMouseMove(QMouseEvent* event)
{
    if (!dragStart_)
        return;
    // Each move shifts the window by how far the pointer has gone from the press point: a press at
    // (100,50) and a move to (110,55) move it 10 right and 5 down.
    move(pos() + event->position().toPoint() - *dragStart_);
    placeCompanionWindows();
}

void TForm1::BackgroundMouseUp(QMouseEvent*)
{
    dragStart_.reset();
    unsetCursor();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
    // Offscreen and some window managers never activate a window; the first show counts then.
    QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    // Minimising pauses a playing movie; restoring plays a paused one on.
    if (event->type() == QEvent::WindowStateChange) {
        if (TMovieArea* area = movieArea_.made())
            isMinimized() ? area->AppMinimize() : area->AppRestore();
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close from the desktop (the window manager's close, Alt+F4) asks first, like the exit field.
    if (!closeAllowed_) {
        // The close is refused, and the exit question is queued so that it opens after this event
        // is done.
        event->ignore();
        QMetaObject::invokeMethod(this, [this] { ShowScreen(TScreenKind::skExit); }, Qt::QueuedConnection);
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace corvala
