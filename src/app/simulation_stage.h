#pragma once

#include "on_demand.h"

#include <QRect>
#include <QString>

#include <functional>

namespace corvala {

class TForm1;
class TInfoForm;
class TTXDemoQEngine;
struct SimulationLoad;

// Where the main window plays simulations: its one simulation player, made when first needed
// and kept out of sight (1 × 1) between simulations, and the window that tells the student an
// answer was right or wrong. The screen that starts a simulation says what its verdicts lead to.
class SimulationStage {
public:
    struct Verdicts {
        std::function<void()> correct;
        std::function<void()> incorrect;
    };

    explicit SimulationStage(TForm1& form);
    ~SimulationStage();

    // Loads the simulation and shows it in front at the place given. A file that cannot be read
    // is reported to the student, and the player stays out of sight.
    SimulationLoad Start(const QString& file, bool testMode, const QRect& where, Verdicts verdicts);
    // Puts the player out of sight; its verdicts lead nowhere until the next start.
    void Hide();
    bool Active() const { return active_; }

    TTXDemoQEngine& TXDemoQEngine1();
    TTXDemoQEngine* PlayerIfMade() const { return player_.made(); }
    TInfoForm& InfoForm();
    // The information window with the skin's picture for a right or a wrong answer.
    void ShowCorrect();
    void ShowIncorrect();

private:
    std::unique_ptr<TTXDemoQEngine> makePlayer();
    void TXDemoQEngine1CorrectEvent();
    void TXDemoQEngine1InCorrectEvent();

    TForm1& form_;
    OnDemand<TTXDemoQEngine> player_;
    OnDemand<TInfoForm> infoForm_;
    Verdicts verdicts_;
    bool active_ = false;
};

}  // namespace corvala
