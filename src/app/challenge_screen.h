#pragma once

#include "on_demand.h"
#include "screen.h"

#include "testing/question_answer.h"

#include <QObject>

#include <vector>

namespace corvala {

class ProgressMarks;
class TChallengeIncorrect;
class TChallenges;
class TForm1;
class TestScreen;

// The challenges: the simulation questions of the course's test, practised outside any attempt.
// Their list stands beside the movie pages with a done mark each; the challenge page runs one in
// the simulation player's test mode, moves on to the next when it was performed right and offers
// another try or the coaching movie when not. The page shares the test screen's controls.
class ChallengeScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit ChallengeScreen(TForm1& form);
    ~ChallengeScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    // Lists the simulation questions of the course's open test; the number of challenges. Their
    // done marks follow the progress marks once those are given.
    std::size_t BuildList();
    void ShowMarks(const ProgressMarks& marks);
    // Another course was opened: its challenges are listed when its movie pages are entered.
    void ForgetCourse();
    int Count() const { return static_cast<int>(challenges_.size()); }
    const QuestionAnswer& Challenge(int index) const { return challenges_.at(static_cast<std::size_t>(index)); }
    int CurrentIndex() const { return current_; }

    // The challenge field of the movie pages: shows the list, or hides it when it is shown.
    void ChallengeFieldClick();
    // Opens the challenge on the challenge page.
    void ShowChallengeQuestion(int index);
    void btnRightClick();
    void btnLeftClick();
    void btnMainClick();
    // The player's verdict on the challenge on the page.
    void CorrectEvent();
    void InCorrectEvent();
    // The movie player reports the end of the coaching movie.
    void MovieEnded();
    // The main window moved: the list follows it.
    void Place();

    TChallenges& Challenges();
    TChallenges* ChallengesIfMade() const { return list_.made(); }
    TChallengeIncorrect& ChallengeIncorrect();

private:
    std::unique_ptr<TChallenges> makeList();
    void markDone(int index, bool done);
    void presentChallenge(int index);
    void stopCoaching();
    void connectControls(TestScreen& test);

    TForm1& form_;
    std::vector<QuestionAnswer> challenges_;
    int current_ = 0;
    bool layingOut_ = false;
    bool coaching_ = false;
    bool controlsConnected_ = false;
    OnDemand<TChallenges> list_;
    OnDemand<TChallengeIncorrect> incorrect_;
};

}  // namespace corvala
