#pragma once

#include "entry_fields.h"
#include "hit_region.h"
#include "screen_cursor.h"
#include "simulation_sounds.h"
#include "zone_cursors.h"

#include "simulation/simulation.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvala {

class DialogService;
class ComposedScreens;
class SimulationPictureView;

// How a load ended.
struct SimulationLoad {
    enum class Outcome {
        Loaded,   // the first frame is shown
        Stopped,  // the student chose not to go on with a file of another version or type
        Failed,   // the file could not be read; `message` says why
    };
    Outcome outcome = Outcome::Loaded;
    QString message;

    bool loaded() const { return outcome == Outcome::Loaded; }
};

// Plays a simulation: shows its frames one after another and judges what the student does on
// each. Clicks, double-clicks, right clicks, drags, mouse movement, keys and typed answers are
// compared with the zones of the frame on screen; a right action moves on to the zone's target
// frame, a wrong one raises OnInCorrectEvent, and reaching a frame that leads to itself raises
// OnCorrectEvent.
//
// In test mode (movie clips, challenges) the student may keep trying after a verdict; outside
// it (test questions) the frame stops reacting after a verdict until the next frame is shown.
//
// Damaged files show what they can: zones reaching outside the picture, targets past the last
// frame, unreadable cursors and sounds are reported in the log, one line each, and left out.
class TTXDemoQEngine final : public QWidget, private EntryFieldHost {
    Q_OBJECT
public:
    explicit TTXDemoQEngine(DialogService& dialogs, QWidget* parent = nullptr);
    ~TTXDemoQEngine() override;

    SimulationLoad LoadSimulation(const QString& fileName);

    bool In_TestMode = false;
    std::function<void(TTXDemoQEngine&)> OnCorrectEvent;
    std::function<void(TTXDemoQEngine&, int frame)> OnInCorrectEvent;

    // The frame on screen (from 1); 0 before the first load.
    int currentFrame() const { return currentFrame_; }
    int frameCount() const;
    const QString& fileName() const { return fileName_; }
    // The simulation loaded last; none before the first load.
    const Simulation* simulation() const { return simulation_ ? &*simulation_ : nullptr; }
    const SimulationEntryFields& entryFields() const { return fields_; }

    SimulationPictureView* GIFImage1;
    QTimer Timer1;

private:
    void ShowFrame(int n);
    void setUpZone(const TZone& zone, int ordinal, int n, bool& selfTarget);
    void addHitRegion(const TZone& zone);
    // The index in `list` of the zone of that kind hit at the point, or none; a hit zone whose
    // modifier keys are not held ends the search with none.
    std::optional<std::size_t> FindZone(QPoint at, const std::vector<const TZone*>& list, std::int32_t kind) const;
    const TZone* FindCursorZone(QPoint at) const;
    bool regionHits(const TZone& zone, std::int32_t kind, QPoint at, bool anyKind) const;

    void OnMouseMoveHandler(QPoint at);
    void OnMouseDownHandler(Qt::MouseButton button, QPoint at);
    void OnClickHandler(QPoint at);
    void OnDblClickHandler();
    void GIFImage1MouseUp(QPoint at);
    void Timer1Timer();
    void showPendingFrame(unsigned generation);
    // Composes ahead the screens the zones of the frame on show lead to.
    void prepareTargets(unsigned generation);

    void DetachPictureHandlers() override;
    void FreeRegions();
    void raiseIncorrect(QWidget* field);
    void raiseCorrect(QWidget* field);
    // Goes on to the target frame if the frame's answers hold.
    void advanceIfAnswered(const TZone& zone);
    void setPictureCursor(const TZone* zone);
    void evaluatePointer();
    // One line in the log about the loaded file.
    void report(const QString& problem) const;
    void reportDamage();

    // EntryFieldHost
    int shownFrame() const override { return currentFrame_; }
    const TZone* zoneAt(int frame, int ordinal) const override;
    bool dragging() const override { return Dragging; }
    QCursor cursorOf(const TZone& zone) const override;
    void incorrectVerdict(QWidget* field) override { raiseIncorrect(field); }
    void correctVerdict(QWidget* field) override { raiseCorrect(field); }
    void advance(const TZone& zone) override;
    bool inTestMode() const override { return In_TestMode; }

    DialogService& dialogs_;
    QString fileName_;
    std::optional<Simulation> simulation_;
    std::unique_ptr<ComposedScreens> screens_;
    ZoneCursors cursors_;
    SimulationSounds sounds_;
    ScreenCursor screenCursor_;
    SimulationEntryFields fields_;

    std::vector<HitRegion> Regions;
    std::vector<const TZone*> MouseMoveZones;
    std::vector<const TZone*> ClickZones;
    std::vector<const TZone*> DoubleClickZones;
    std::vector<const TZone*> DragZones;
    std::vector<const TZone*> DropZones;

    int currentFrame_ = 0;
    // Which of the picture's handlers are attached; the mouse-up handler always is.
    bool clickAttached_ = false;
    bool dblClickAttached_ = false;
    bool mouseMoveAttached_ = false;
    bool mouseDownAttached_ = false;
    bool AdvanceOnTimer = true;
    bool IgnoreNextMouseDown = false;
    int DragReturnFrame = 0;
    int DoubleClickWait = 0;
    Qt::MouseButton LastButton = Qt::NoButton;
    QPoint LastDown;
    Qt::KeyboardModifiers modifiers_;
    int Countdown = 0;
    bool CursorOverZone = false;
    bool Dragging = false;
    int PendingFrame = 0;
    // Counts frame changes and loads, so that a posted frame change meant for an earlier frame
    // is dropped.
    unsigned generation_ = 0;
    // The frame shown last has not been painted yet: its targets are composed ahead after that.
    bool preparePending_ = false;
    std::optional<QPoint> pointer_;
};

}  // namespace corvala
