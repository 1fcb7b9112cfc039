#include "main_form.h"

#include "display_check.h"
#include "exit_form.h"
#include "init_dialog.h"
#include "platform/registry.h"
#include "unattended.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace corvala {

TForm1::TForm1(ShellServices services, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), services_(std::move(services)),
      exitForm_(std::make_unique<TExitForm>(this))
{
    setWindowTitle(QStringLiteral("Corvala"));
    setFixedSize(640, 480);
    FormCreate();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    session_.StartupFailed = true;
    session_.FirstActivationDone = false;

    ReadProgramIdentity(services_.programFolder, config_);

    const Registry registry(services_.registryFile);
    initDialog_ = std::make_unique<TInitDialog>(registry, config_.RegistryKey, services_.dialogs);
    if (initDialog_->hasPicture()) {
        initDialog_->show();
        initDialog_->repaint();
        QCoreApplication::processEvents();
    }

    session_.CourseWasListed = false;
    session_.OpenCourseSessionId.reset();

    if (DisplayCheck(services_.display, services_.dialogs, services_.power).run() != DisplayCheckOutcome::Continue)
        return;

    session_.StudyGuidePrinting = false;
    session_.CertificatePrinting = false;
    config_.IsAdministrator = services_.isAdministrator && services_.isAdministrator();

    const auto key = registry.openKey(config_.RegistryKey);
    if (!key) {
        services_.dialogs.showMessage(QStringLiteral("Registry entry not found for the home directory"));
        return;
    }
    ReadInstallationFolders(*key, config_);
    config_.SkipRegistration = ReadSkipRegistration(config_.schemeFile());
    if (config_.SkipRegistration)
        DeleteUnattendedTables(config_.DatabaseDir);

    session_.CurrentPage = 1;
    session_.CurrentButton = 1;
    session_.TestInProgress = false;
    session_.MovieBookmarksChanged = false;
    incompleteItems_.Init();
    OpenDataStore();

    session_.StartupFailed = false;
}

void TForm1::FormShow()
{
    initDialog_.reset();
}

void TForm1::FormActivate()
{
    if (session_.FirstActivationDone || session_.StartupFailed)
        return;
    session_.FirstActivationDone = true;
    QCoreApplication::processEvents();
}

void TForm1::FormDestroy()
{
    if (session_.StartupFailed)
        return;
    incompleteItems_.Clear();
    session_.CourseIdList.clear();
    CloseDataStore();
}

void TForm1::OpenDataStore()
{
    engine_ = std::make_unique<EngineContext>();
    engine_->code.errOff(true);
    engine_->code.errOff(false);
    engine_->code.errOpen(false);
    engine_->code.safety(false);
    engine_->code.OnError = [this](int code, const std::string& description) {
        services_.dialogs.showError(QString::fromStdString(description), false,
                                    QStringLiteral("Error %1").arg(code));
    };
    engine_->ShowMessage = [this](const std::string& text) { services_.dialogs.showMessage(QString::fromStdString(text)); };
    assignments_ = std::make_unique<TAssignment>(*engine_, config_.DatabaseDir);
    users_ = std::make_unique<TUser>(*engine_, config_.DatabaseDir);
    courses_ = std::make_unique<TCourses>(*engine_, config_.DatabaseDir);
}

void TForm1::CloseDataStore()
{
    assignments_.reset();
    users_.reset();
    courses_.reset();
    engine_.reset();
}

void TForm1::RequestExit()
{
    exitForm_->exec();
    if (exitForm_->answeredYes())
        SendCloseRequest();
}

void TForm1::SendCloseRequest()
{
    closeAllowed_ = true;
    close();
}

void TForm1::PostCloseRequest()
{
    QMetaObject::invokeMethod(this, &TForm1::SendCloseRequest, Qt::QueuedConnection);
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
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close from the desktop (the window manager's close, Alt+F4) asks first like every exit.
    if (!closeAllowed_) {
        event->ignore();
        QMetaObject::invokeMethod(this, &TForm1::RequestExit, Qt::QueuedConnection);
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}

}  // namespace corvala
