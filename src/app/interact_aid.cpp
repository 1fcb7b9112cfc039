/*
 * Runs the interact field. The links window is built on first use and refilled each time it opens,
 * from the product ini, the skin folder and the stream folder. When no links load, the companion
 * program is launched instead through a CompanionLauncher made per launch. That launcher uses a
 * window finder and an executable chooser, created at first need unless others were handed in
 * beforehand. A link opens after the movie is paused and the main window is minimized, through the
 * form's DocumentOpener when one is set, else through the desktop.
 */
#include "interact_aid.h"

#include "aids/links.h"
#include "aids/links_form.h"
#include "aids/study_window_keys.h"
#include "companion_launcher.h"
#include "main_form.h"
#include "movie_area.h"
#include "movies_done.h"
#include "platform/desktop_open.h"
#include "platform/executable_chooser.h"
#include "platform/window_finder.h"
#include "store/t_courses.h"

#include <QDesktopServices>
#include <QUrl>

namespace corvala {

InteractAid::InteractAid(TForm1& form) : form_(form), links_([this] { return makeLinks(); }) {}

InteractAid::~InteractAid() = default;

TLinks& InteractAid::Links()
{
    return links_.get();
}

std::unique_ptr<TLinks> InteractAid::makeLinks()
{
    auto window = std::make_unique<TLinks>(form_.Dialogs(), std::make_unique<XdgPdfViewerProbe>(), &form_);
    window->OnOpen = [this](const QUrl& link) { openLink(link); };
    // The study-window keys call InteractFieldClick, so they toggle the window like the field
    // does.
    StudyWindowKeys::Install(*window, StudyWindowKeys::Focus::Take, [this] { InteractFieldClick(); });
    return window;
}

void InteractAid::useWindowFinder(std::unique_ptr<WindowFinder> finder)
{
    windowFinder_ = std::move(finder);
}

void InteractAid::useExecutableChooser(std::unique_ptr<ExecutableChooser> chooser)
{
    executableChooser_ = std::move(chooser);
}

void InteractAid::Hide()
{
    if (TLinks* window = links_.made())
        window->hide();
}

void InteractAid::InteractFieldClick()
{
    TLinks& window = Links();
    if (window.isVisible()) {
        window.hide();
    } else {
        if (TMoviesDone* moviesDone = form_.MoviesDoneIfMade())
            moviesDone->hide();
        form_.HideStudyWindows();
        const TShellSession& session = form_.Session();
        // Links are loaded afresh on every opening, so the count reflects the files as they are
        // now.
        const int count = window.LoadLinks({session.ProductIniPath, form_.Skin().folder,
                                            QString::fromStdString(session.StreamDir)});
        if (count > 0) {
            window.show();
            window.raise();
        } else {
            // Returns before the resume below, because launchCompanion decides for itself whether
            // the movie resumes.
            launchCompanion();
            return;
        }
    }
    // Reached after hiding the window and after showing it with links, so a paused movie resumes
    // in both cases.
    if (TMovieArea* area = form_.MovieAreaIfMade())
        area->ResumeIfPaused();
}

void InteractAid::launchCompanion()
{
    TMovieArea* area = form_.MovieAreaIfMade();
    // A playing movie is stopped before the companion is brought up; a paused one stays as it is.
    if (area && area->MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPlaying)
        area->OldButtonStopFn();

    TCourses& courses = form_.Courses();
    // The store is moved to the selected course before its companion name, class name and default
    // path are read.
    courses.GoToCourseId(form_.Session().SelectedCourseId);
    const CompanionProgram program{QString::fromStdString(courses.GetIntName()),
                                   QString::fromStdString(courses.GetIntClsName()),
                                   QString::fromStdString(courses.GetIntDefPath())};
    // Windows of other programs are looked for only once the student asks for one.
    if (!windowFinder_)
        windowFinder_ = MakeWindowFinder();
    if (!executableChooser_)
        executableChooser_ = std::make_unique<ExecutableFileDialog>(&form_);
    CompanionLauncher launcher(*windowFinder_, *executableChooser_, [this](const QString& file) { openFile(file); },
                               [this] { form_.showMinimized(); });
    // The movie resumes only when ContinuesAfterLaunch accepts the launch outcome, and only if the
    // movie area was ever made.
    if (ContinuesAfterLaunch(launcher.launch(program)))
        if (area)
            area->ResumeIfPaused();
}

void InteractAid::openFile(const QString& file)
{
    // A set DocumentOpener takes the place of the desktop for files, and openLink uses it for
    // links as well.
    if (const auto& open = form_.DocumentOpener())
        open(file);
    else
        OpenWithDesktop(file);
}

void InteractAid::openLink(const QUrl& link)
{
    if (TMovieArea* area = form_.MovieAreaIfMade())
        area->PauseIfPlaying();
    form_.showMinimized();
    if (const auto& open = form_.DocumentOpener())
        open(link.isLocalFile() ? link.toLocalFile() : link.toString());
    else
        QDesktopServices::openUrl(link);
}

}  // namespace corvala
