#pragma once

#include "screen.h"

#include "course/course_directory.h"

#include <QObject>
#include <QTimer>

#include <vector>

#include <optional>
#include <string>

class QKeySequence;
class QLabel;
class QShortcut;

namespace corvala {

class ImageButton;
class TForm1;
class TTavrexMoviePanel;

// The movie pages: the buttons of the current page in the movie panel, the page's title and the
// player buttons. Each button's clips play one after another; a finished button is marked done
// and the flow goes on to the next button of the course, page after page, until the
// training-complete window. The marks are kept in the student's course assignment.
// From the keyboard: Alt+N and Alt+P play the next and the previous button of the course, Page
// Down and Page Up (also with Alt) the next and the previous page, and the player buttons, the
// panel's buttons and the study-aid fields are reached by Tab or by the keys in their tool tips.
class MoviePageScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit MoviePageScreen(TForm1& form);
    ~MoviePageScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    // Makes a button current (button 0 means the page's first) and plays it when asked.
    void GoToPageButton(int page, int button, bool play);
    // Goes on after the current clip: its next clip, or the next button of the course.
    void AdvanceClip();
    void PlayCurrentClip();
    void VCRClick(QObject* sender);
    // The player reports the end of a clip.
    void MovieEnded();
    // The student has performed the simulation clip: the flow goes on.
    void SimulationSolved();
    // A click on a button of the movie panel.
    void TavrexMoviePanel1ActiveBtnChgEvent(int index);
    // The directory window's right click changed the mark of a line.
    void DirectoryMarkChanged(std::size_t line, bool done);
    // The student ticked a challenge off or on, or performed it right.
    void ChallengeMarkChanged(std::size_t challenge, bool done);

    // The course whose directory and marks the screen holds changes: they are read again at the
    // next entry.
    void ForgetCourse();
    // Writes the marks into the student's course assignment; nothing before the first entry.
    // Each change of a mark is written at once, so a run that ends abruptly loses none.
    void SaveProgressMarks();
    const ProgressMarks* Marks() const { return marks_ ? &*marks_ : nullptr; }
    int CurrentClip() const { return currentClip_; }
    bool TrainingComplete() const { return trainingComplete_; }

    TTavrexMoviePanel* TavrexMoviePanel1;
    QLabel* PageName;
    ImageButton* BtnPlay;
    ImageButton* btnPause;
    ImageButton* btnStop;
    QTimer Timer1;

private:
    // Makes the student's assignment of the chosen course current; false when there is none.
    bool courseAssignmentCurrent();
    void openVisitSession();
    void buildDirectory();
    // The marks kept in the student's course assignment; none when nothing is stored.
    std::optional<std::string> storedMarks();
    void fillPanel();
    void playSimulation(const std::string& fileName);
    void selectDirectoryLine();
    void setActiveButton(int index);
    void markButtonDone();
    void finishTraining();
    // The study-aid fields that lead somewhere today.
    void showFields(bool visible);
    // The keys of the page: the previous and next button of the course, the previous and next
    // page, active while the screen is shown.
    void addKey(const QKeySequence& keys, void (MoviePageScreen::*step)(int), int direction);
    void stepButton(int direction);
    void stepPage(int direction);
    void focusActiveButton();

    TForm1& form_;
    std::vector<QShortcut*> keys_;
    CourseDirectory directory_;
    std::optional<ProgressMarks> marks_;
    int currentClip_ = 0;
    bool trainingComplete_ = false;
    bool playingClip_ = false;
    bool advancing_ = false;
    bool handlingVcr_ = false;
};

}  // namespace corvala
