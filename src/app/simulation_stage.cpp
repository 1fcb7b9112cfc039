/*
 * Holds the main window's simulation player and information window, each built on first use. Start
 * takes the player out of hiding, loads a file and, only when the load succeeds, installs the
 * caller's verdicts. The player's correct and incorrect events go through the stage's handlers,
 * which look up the verdicts at the moment of the event. Hide clears the verdicts and sends the
 * player back to its 1 × 1 hiding place.
 */
#include "simulation_stage.h"

#include "main_form.h"

#include "aids/info_form.h"
#include "aids/window_look.h"
#include "platform/text.h"
#include "simulation/player/demo_q_engine.h"

namespace corvala {

namespace {

// A 1 × 1 rectangle near the parent's corner, used as the player's place while it is hidden.
const QRect OutOfSight(1, 1, 1, 1);

}  // namespace

SimulationStage::SimulationStage(TForm1& form)
    : form_(form),
      player_([this] { return makePlayer(); }),
      infoForm_([this] { return std::make_unique<TInfoForm>(&form_); })
{
}

SimulationStage::~SimulationStage() = default;

TTXDemoQEngine& SimulationStage::TXDemoQEngine1()
{
    return player_.get();
}

TInfoForm& SimulationStage::InfoForm()
{
    return infoForm_.get();
}

std::unique_ptr<TTXDemoQEngine> SimulationStage::makePlayer()
{
    // The player is parented to the main form and starts out hidden and out of sight.
    auto player = std::make_unique<TTXDemoQEngine>(form_.Dialogs(), &form_);
    player->setGeometry(OutOfSight);
    player->hide();
    // Both events call the stage's own handlers. These read verdicts_ when the event fires, so
    // verdicts installed later by Start take effect without reconnecting. The incorrect event's
    // int argument is dropped.
    player->OnCorrectEvent = [this](TTXDemoQEngine&) { TXDemoQEngine1CorrectEvent(); };
    player->OnInCorrectEvent = [this](TTXDemoQEngine&, int) { TXDemoQEngine1InCorrectEvent(); };
    return player;
}

SimulationLoad SimulationStage::Start(const QString& file, bool testMode, const QRect& where, Verdicts verdicts)
{
    TTXDemoQEngine& player = player_.get();
    // The verdicts are cleared before loading, so events raised during a load that fails lead
    // nowhere.
    verdicts_ = {};
    player.In_TestMode = testMode;
    // Round a picture smaller than the player stands the skin's dark colour.
    SetPaletteColor(player, QPalette::Window, ToQColor(form_.Skin().colors.DarkColor));
    // Shown before the load, so that the first frame's entry field takes the keyboard focus.
    player.setGeometry(where);
    player.show();
    player.raise();
    SimulationLoad load = player.LoadSimulation(file);
    if (!load.loaded()) {
        Hide();
        // Only Outcome::Failed is reported. Any other outcome that is not loaded just hides the
        // player without a message.
        if (load.outcome == SimulationLoad::Outcome::Failed)
            form_.Dialogs().showMessage(CannotBePlayed(QStringLiteral("The simulation ") + file, load.message));
        return load;
    }
    verdicts_ = std::move(verdicts);
    active_ = true;
    return load;
}

void SimulationStage::Hide()
{
    active_ = false;
    verdicts_ = {};
    // Only a player already made is touched, so Hide does not create one.
    if (TTXDemoQEngine* player = player_.made()) {
        player->setGeometry(OutOfSight);
        player->hide();
    }
}

void SimulationStage::TXDemoQEngine1CorrectEvent()
{
    // The verdict is copied before it is called, so a verdict that calls Hide or Start, replacing
    // verdicts_, does not destroy the function while it runs.
    if (const auto correct = verdicts_.correct)
        correct();
}

void SimulationStage::TXDemoQEngine1InCorrectEvent()
{
    if (const auto incorrect = verdicts_.incorrect)
        incorrect();
}

void SimulationStage::ShowCorrect()
{
    // A skin without a correct picture passes an empty byte array.
    InfoForm().ShowImage(form_.Skin().correctPicture.value_or(QByteArray()), QStringLiteral("Correct"));
}

void SimulationStage::ShowIncorrect()
{
    InfoForm().ShowImage(form_.Skin().incorrectPicture.value_or(QByteArray()), QStringLiteral("Incorrect"));
}

}  // namespace corvala
