#pragma once

#include "shell_config.h"
#include "shell_services.h"
#include "shell_session.h"
#include "store/engine_context.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "store/utilities.h"

#include <QWidget>

#include <memory>

namespace corvala {

class TExitForm;
class TInitDialog;

// The player's main window: a borderless 640 × 480 window that owns the configuration, the state
// of the run and every screen. Constructing it runs the start-up sequence (FormCreate);
// destroying it after a completed start-up runs the end of the run (FormDestroy).
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(ShellServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    bool StartupFailed() const { return session_.StartupFailed; }
    const TShellConfig& Config() const { return config_; }
    const TShellSession& Session() const { return session_; }
    TExitForm& ExitForm() { return *exitForm_; }
    bool HasInitDialog() const { return initDialog_ != nullptr; }
    // The tables open for the whole run; null until start-up reaches the data store.
    TUser* Users() { return users_.get(); }
    TAssignment* Assignments() { return assignments_.get(); }
    TCourses* Courses() { return courses_.get(); }

    // Exit confirmation: closes the main window when the student answers yes.
    void RequestExit();
    // The private close request: closes the window, ending the run. Send runs it now, post
    // queues it behind the events already waiting.
    void SendCloseRequest();
    void PostCloseRequest();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void OpenDataStore();
    void CloseDataStore();

    ShellServices services_;
    TShellConfig config_;
    TShellSession session_;
    ItemList incompleteItems_;
    std::unique_ptr<TInitDialog> initDialog_;
    std::unique_ptr<TExitForm> exitForm_;
    // The engine context outlives every table opened with it.
    std::unique_ptr<EngineContext> engine_;
    std::unique_ptr<TAssignment> assignments_;
    std::unique_ptr<TUser> users_;
    std::unique_ptr<TCourses> courses_;
    bool closeAllowed_ = false;
};

}  // namespace corvala
