/*
 * Plays a simulation file by loading and checking it, showing its frames, and turning the
 * student's mouse, timer and typed input into moves between frames or a correct or incorrect
 * verdict. LoadSimulation reads the file and shows frame 1. ShowFrame builds each frame: it sets
 * the screen, clears the per-frame zone lists and hit regions, and sorts every zone into the list
 * of the event that triggers it. The mouse and timer handlers then search those lists. generation_
 * is bumped on every load and every frame, and each deferred call checks the value it captured, so
 * a call queued for an older frame does nothing. Verdicts go out through OnCorrectEvent and
 * OnInCorrectEvent.
 */
#include "demo_q_engine.h"

#include "composed_screens.h"
#include "simulation_picture_view.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace corvala {

namespace {

Q_LOGGING_CATEGORY(simulationLog, "corvala.simulation", QtWarningMsg)

constexpr int TimerTick = 100;
// This margin is added to the platform's double-click interval, so the wait for a second click
// outlasts the platform's own window.
constexpr int DoubleClickMargin = 100;
// The player's fixed size in pixels; the picture view is given the same rectangle.
constexpr int PlayerWidth = 619;
constexpr int PlayerHeight = 325;

const char* const UnknownVersionQuestion = "This is an unknown version of the DQF file. Continue On?";
const char* const WrongFileTypeQuestion = "This is an incorrect file type. Continue On?";

// Reads bytes 2–3, low byte first; the caller has already checked that the file holds a full
// header.
std::uint16_t HeaderVersion(const QByteArray& file)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(file[2]) | (static_cast<unsigned char>(file[3]) << 8));
}

bool KnownVersion(std::uint16_t version)
{
    return std::find(dqf::Versions.begin(), dqf::Versions.end(), version) != dqf::Versions.end();
}

// Zones that cover an area of the picture: hot areas and entry fields.
bool HasArea(std::int32_t kind)
{
    // Kinds from zkMouseEnter to zkAddress cover part of the picture, except timers and sounds,
    // which have no area. This test relies on the order of the kind values.
    switch (kind) {
    case zkTimer:
    case zkSound:
        return false;
    default:
        return kind >= zkMouseEnter && kind <= zkAddress;
    }
}

bool HasTarget(std::int32_t kind)
{
    // Same range, but cursor, sound and wrong-click zones are left out of the target checks and
    // out of the screens composed ahead.
    return kind != zkCursor && kind != zkSound && kind != zkWrongClick && kind >= zkMouseEnter && kind <= zkAddress;
}

}  // namespace

// Wires the picture view's mouse callbacks to the handlers. Each callback records the modifiers
// first, because FindZone checks them against a zone's demands. The handlers run only while
// ShowFrame has attached them. The double-click wait is the platform interval plus the margin: 400
// ms gives 500 ms.
TTXDemoQEngine::TTXDemoQEngine(DialogService& dialogs, QWidget* parent)
    : QWidget(parent),
      GIFImage1(new SimulationPictureView(this)),
      dialogs_(dialogs),
      fields_(*this, *this),
      DoubleClickWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + DoubleClickMargin)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(PlayerWidth, PlayerHeight);
    GIFImage1->setGeometry(rect());
    // The position is recorded even while no handler is attached, so evaluatePointer can use it on
    // the next frame.
    GIFImage1->onMouseDown = [this](const SimulationPictureView::MouseAction& action) {
        modifiers_ = action.modifiers;
        pointer_ = action.position;
        if (mouseDownAttached_)
            OnMouseDownHandler(action.button, action.position);
    };
    GIFImage1->onClick = [this](const SimulationPictureView::MouseAction& action) {
        modifiers_ = action.modifiers;
        if (clickAttached_)
            OnClickHandler(action.position);
    };
    GIFImage1->onDoubleClick = [this](const SimulationPictureView::MouseAction& action) {
        modifiers_ = action.modifiers;
        if (dblClickAttached_)
            OnDblClickHandler();
    };
    GIFImage1->onMouseUp = [this](const SimulationPictureView::MouseAction& action) {
        modifiers_ = action.modifiers;
        // This callback is not gated by a flag; GIFImage1MouseUp itself returns unless a drag is
        // under way.
        GIFImage1MouseUp(action.position);
    };
    GIFImage1->onMouseMove = [this](const SimulationPictureView::MouseAction& action) {
        modifiers_ = action.modifiers;
        pointer_ = action.position;
        if (mouseMoveAttached_)
            OnMouseMoveHandler(action.position);
    };
    GIFImage1->onPainted = [this] {
        // The screens ahead are composed once the frame is on screen, when the player has
        // nothing else to do.
        if (!preparePending_)
            return;
        preparePending_ = false;
        const unsigned generation = generation_;
        // The call is deferred through a zero timer and tagged with the generation, so a frame
        // replaced before it fires composes nothing.
        QTimer::singleShot(0, this, [this, generation] { prepareTargets(generation); });
    };
    // Each 100 ms tick counts down a timer zone's delay. The double-click wait reuses the same
    // timer with a different interval.
    Timer1.setInterval(TimerTick);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TTXDemoQEngine::~TTXDemoQEngine() = default;

int TTXDemoQEngine::frameCount() const
{
    return simulation_ ? simulation_->picture.frameCount() : 0;
}

void TTXDemoQEngine::report(const QString& problem) const
{
    qCWarning(simulationLog).noquote() << "Simulation" << fileName_ << problem;
}

SimulationLoad TTXDemoQEngine::LoadSimulation(const QString& fileName)
{
    IgnoreNextMouseDown = false;
    // A drag does not live on into another simulation.
    Dragging = false;
    DragReturnFrame = 0;
    screenCursor_.reset();
    fields_.forgetSimulation();
    cursors_.clear();
    sounds_.clear();
    // This invalidates every call still queued for the previous file: frame changes, pointer
    // checks and screen preparation.
    ++generation_;

    QFile file(QString::fromStdString(paths::resolve(fileName.toStdString()).string()));
    if (!file.open(QIODevice::ReadOnly))
        return {SimulationLoad::Outcome::Failed, QStringLiteral("%1: %2").arg(fileName, file.errorString())};
    const QByteArray bytes = file.readAll();
    file.close();
    // A file shorter than the 12-byte header fails outright, because the header is read by index
    // below.
    if (static_cast<std::size_t>(bytes.size()) < dqf::HeaderSize)
        return {SimulationLoad::Outcome::Failed, QStringLiteral("%1: the file is cut short in its header").arg(fileName)};
    fileName_ = fileName;

    // The file type is first taken straight from byte 4, since an unknown version is not parsed.
    std::uint8_t fileType = static_cast<std::uint8_t>(bytes[4]);
    // An unknown version is not read at all; the user is only asked whether to go on.
    if (!KnownVersion(HeaderVersion(bytes))) {
        dialogs_.beep();
        if (!dialogs_.confirmYesNo(QString::fromLatin1(UnknownVersionQuestion)))
            return {SimulationLoad::Outcome::Stopped, {}};
    } else {
        SimulationReadResult read = ReadSimulation(bytes);
        if (!read.simulation)
            return {SimulationLoad::Outcome::Failed, QStringLiteral("%1: %2").arg(fileName, QString::fromStdString(read.error))};
        // A simulation that was read with problems is still played, and its problems go to the
        // log.
        if (!read.ok())
            report(QString::fromStdString(read.error));
        simulation_ = std::move(read.simulation);
        screens_ = std::make_unique<ComposedScreens>(simulation_->picture);
        fileType = simulation_->header.fileType;
        // The frame number is reset, so no frame of the previous file counts as current.
        currentFrame_ = 0;
    }
    // A non-zero file type also needs the user's consent. Refusing stops the timer and clears
    // everything that could still refer to the old frame's zones.
    if (fileType != 0) {
        dialogs_.beep();
        if (!dialogs_.confirmYesNo(QString::fromLatin1(WrongFileTypeQuestion))) {
            // The zone lists belong to a frame of the previous file: nothing may use them now.
            FreeRegions();
            MouseMoveZones.clear();
            ClickZones.clear();
            DoubleClickZones.clear();
            DragZones.clear();
            DropZones.clear();
            DetachPictureHandlers();
            Timer1.stop();
            currentFrame_ = 0;
            return {SimulationLoad::Outcome::Stopped, {}};
        }
    }
    if (simulation_) {
        const auto log = [this](const QString& problem) { report(problem); };
        // Cursors and sounds are loaded from the model, and any problem they meet is logged.
        cursors_.load(simulation_->model, log);
        sounds_.load(simulation_->model, log);
        reportDamage();
    }
    // A successful load hides every field, shows frame 1 and returns the default outcome.
    fields_.hideAll();
    ShowFrame(1);
    return {};
}

// Checks every zone once, at load. It logs an area reaching outside the picture and a target
// outside 1 to frameCount, such as a target of 12 in a 10-frame simulation. At play time, advance
// ignores such targets.
void TTXDemoQEngine::reportDamage()
{
    const int frames = frameCount();
    const QSize picture = simulation_->picture.size();
    ForEachZone(simulation_->model, [&](int frame, int ordinal, const TZone& zone) {
        const QString where = QString::fromStdString(dqf::FrameZone(frame, ordinal));
        if (HasArea(zone.Kind) && !ZoneWithinPicture(zone, picture))
            report(QStringLiteral("%1: the zone reaches outside the %2 × %3 picture").arg(where).arg(picture.width()).arg(picture.height()));
        if (HasTarget(zone.Kind) && (zone.TargetFrame < 1 || zone.TargetFrame > frames))
            report(QStringLiteral("%1: the zone leads to frame %2, but the simulation has %3 frames")
                       .arg(where)
                       .arg(zone.TargetFrame)
                       .arg(frames));
    });
}

const TZone* TTXDemoQEngine::zoneAt(int frame, int ordinal) const
{
    // Frames are numbered from 1, so frame 0 or a frame beyond the model gives null.
    if (!simulation_ || frame < 1 || static_cast<std::size_t>(frame) > simulation_->model.Frames.size())
        return nullptr;
    return simulation_->model.Frames[static_cast<std::size_t>(frame - 1)].GetZone(ordinal);
}

QCursor TTXDemoQEngine::cursorOf(const TZone& zone) const
{
    return cursors_.cursorOf(zone);
}

void TTXDemoQEngine::FreeRegions()
{
    Regions.clear();
}

void TTXDemoQEngine::DetachPictureHandlers()
{
    // In test mode the picture keeps its handlers after a verdict.
    if (In_TestMode)
        return;
    clickAttached_ = dblClickAttached_ = mouseMoveAttached_ = mouseDownAttached_ = false;
}

// The field's keys and the picture's handlers are detached before calling out, so input that
// arrives during the verdict is not judged again. The handler is copied first, so it outlives any
// reassignment of OnInCorrectEvent it makes.
void TTXDemoQEngine::raiseIncorrect(QWidget* field)
{
    if (!OnInCorrectEvent)
        return;
    fields_.DetachFieldKeys(field);
    DetachPictureHandlers();
    const auto handler = OnInCorrectEvent;
    handler(*this, currentFrame_);
}

void TTXDemoQEngine::raiseCorrect(QWidget* field)
{
    if (!OnCorrectEvent)
        return;
    fields_.DetachFieldKeys(field);
    DetachPictureHandlers();
    const auto handler = OnCorrectEvent;
    handler(*this);
}

void TTXDemoQEngine::advance(const TZone& zone)
{
    // A target outside 1 to frameCount leaves the current frame unchanged.
    if (zone.TargetFrame < 1 || zone.TargetFrame > frameCount()) {
        // Already reported with the load; the frame stays as it is.
        return;
    }
    ShowFrame(zone.TargetFrame);
}

void TTXDemoQEngine::advanceIfAnswered(const TZone& zone)
{
    // Moves on only when fields_.CheckAnswers accepts the frame's entries; otherwise nothing
    // happens.
    if (fields_.CheckAnswers(nullptr, true))
        advance(zone);
}

void TTXDemoQEngine::setPictureCursor(const TZone* zone)
{
    cursors_.apply(*GIFImage1, zone);
}

void TTXDemoQEngine::ShowFrame(int n)
{
    // Frame numbers run from 1 to frameCount; any other number is logged and the current frame
    // stays.
    if (!simulation_ || n < 1 || n > frameCount()) {
        report(QStringLiteral("has no frame %1 to show").arg(n));
        return;
    }
    // A new generation cancels calls queued for the previous frame: a timer's frame change, a
    // pointer check and the composing of screens ahead.
    const unsigned generation = ++generation_;
    Timer1.stop();
    PendingFrame = 0;
    FreeRegions();
    // During a drag, the drag's cursor stays on screen across the frame change.
    if (!Dragging) {
        screenCursor_.reset();
        setPictureCursor(nullptr);
        CursorOverZone = false;
    }
    fields_.beginFrame();
    // All picture handlers are detached while the frame is rebuilt; the ones needed are attached
    // again below.
    clickAttached_ = dblClickAttached_ = mouseMoveAttached_ = mouseDownAttached_ = false;

    // The screen comes from those composed ahead when present, and is decoded now otherwise. A
    // null screen is logged but still set.
    const QImage screen = screens_->screen(n);
    if (screen.isNull())
        report(QStringLiteral("frame %1: the picture cannot be decoded up to this frame").arg(n));
    GIFImage1->setScreen(screen);
    // A failed drop comes back to the frame that holds the drag zone.
    const std::vector<TZone>* zones = static_cast<std::size_t>(n) <= simulation_->model.Frames.size()
                                          ? &simulation_->model.Frames[static_cast<std::size_t>(n - 1)].Zones()
                                          : nullptr;
    if (zones && std::any_of(zones->begin(), zones->end(), [](const TZone& zone) { return zone.Kind == zkDragLeft || zone.Kind == zkDragRight; }))
        DragReturnFrame = n;
    setFocus(Qt::OtherFocusReason);

    // These lists point into the model's zones for this frame and are rebuilt from nothing.
    DropZones.clear();
    DragZones.clear();
    MouseMoveZones.clear();
    ClickZones.clear();
    DoubleClickZones.clear();
    currentFrame_ = n;
    // Click, double-click and mouse-down handlers are attached on every frame; the mouse-move
    // handler only when setUpZone finds a zone that needs it.
    clickAttached_ = dblClickAttached_ = mouseDownAttached_ = true;
    bool selfTarget = false;
    if (zones) {
        int ordinal = 0;
        // Ordinals count from 1 in file order, as in the FrameZone messages.
        for (const TZone& zone : *zones)
            setUpZone(zone, ++ordinal, n, selfTarget);
    }
    fields_.finishFrame();
    // The screens ahead are composed only after the view reports that it has painted this frame.
    preparePending_ = true;
    if (selfTarget) {
        // Showing a frame that leads to itself is the end of the simulation: the verdict follows
        // once the frame is on screen.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != generation_ || !OnCorrectEvent)
                    return;
                DetachPictureHandlers();
                const auto handler = OnCorrectEvent;
                handler(*this);
            },
            Qt::QueuedConnection);
        return;
    }
    // Without a self-target, a pointer already resting over the new frame may trigger a zone.
    evaluatePointer();
}

void TTXDemoQEngine::prepareTargets(unsigned generation)
{
    // If another frame or file came in since the paint, nothing is composed.
    if (generation != generation_ || !simulation_ || currentFrame_ < 1 ||
        static_cast<std::size_t>(currentFrame_) > simulation_->model.Frames.size())
        return;
    // Collects every frame this frame can lead to, leaving out itself and invalid targets. From
    // frame 5, zones leading to 3, 3, 5 and 7 give [3, 3, 7]; ComposedScreens removes the
    // duplicate and keeps only a few.
    std::vector<int> targets;
    for (const TZone& zone : simulation_->model.Frames[static_cast<std::size_t>(currentFrame_ - 1)].Zones()) {
        if (HasTarget(zone.Kind) && zone.TargetFrame != currentFrame_ && zone.TargetFrame >= 1 && zone.TargetFrame <= frameCount())
            targets.push_back(zone.TargetFrame);
    }
    screens_->prepare(std::move(targets));
}

void TTXDemoQEngine::evaluatePointer()
{
    // The pointer may already rest over a zone of the new frame: it counts as moved there.
    if (!pointer_ || !mouseMoveAttached_ || !GIFImage1->underMouse())
        return;
    const unsigned generation = generation_;
    // The check is queued so it runs after ShowFrame returns, and the generation check drops it if
    // another frame came first.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_ && pointer_ && mouseMoveAttached_)
                OnMouseMoveHandler(*pointer_);
        },
        Qt::QueuedConnection);
}

void TTXDemoQEngine::addHitRegion(const TZone& zone)
{
    // A zone for which MakeHitRegion gives nothing gets no region, so no pointer ever finds it.
    if (std::optional<HitRegion> region = MakeHitRegion(zone))
        Regions.push_back(std::move(*region));
}

// Sorts one zone into the lists of the events that trigger it. selfTarget is set by a zone of any
// kind whose target is the frame it is on.
void TTXDemoQEngine::setUpZone(const TZone& zone, int ordinal, int n, bool& selfTarget)
{
    if (zone.TargetFrame == n)
        selfTarget = true;
    // A click, drag or drop zone that has a cursor also joins MouseMoveZones, so its cursor shows
    // while it is hovered.
    const auto cursorToo = [&] {
        if (zone.hasCursor()) {
            MouseMoveZones.push_back(&zone);
            mouseMoveAttached_ = true;
        }
    };
    switch (zone.Kind) {
    case zkMouseEnter:
        MouseMoveZones.push_back(&zone);
        mouseMoveAttached_ = true;
        addHitRegion(zone);
        break;
    case zkClick:
    case zkRightClick:
    case zkWrongClick:
        ClickZones.push_back(&zone);
        cursorToo();
        addHitRegion(zone);
        break;
    case zkDoubleClick:
        DoubleClickZones.push_back(&zone);
        cursorToo();
        addHitRegion(zone);
        break;
    case zkTimer:
        if (zone.hasCursor())
            setPictureCursor(&zone);
        // The countdown is in 100 ms ticks. A delay of 10 moves on at the 11th tick, because
        // Timer1Timer decrements to 0 and fires on the tick that finds 0. A later timer zone in
        // the same frame overrides an earlier one.
        Countdown = zone.TimerDelay;
        PendingFrame = zone.TargetFrame;
        Timer1.setInterval(TimerTick);
        // This flag tells Timer1Timer that this is a timer zone, not a wait for a second click.
        AdvanceOnTimer = true;
        Timer1.start();
        break;
    case zkCursor:
        // A cursor zone sets the picture's cursor at once; it is also set again whenever the zone
        // is hovered.
        setPictureCursor(&zone);
        MouseMoveZones.push_back(&zone);
        mouseMoveAttached_ = true;
        addHitRegion(zone);
        break;
    case zkDragLeft:
    case zkDragRight:
        DragZones.push_back(&zone);
        cursorToo();
        addHitRegion(zone);
        break;
    case zkDrop:
        DropZones.push_back(&zone);
        cursorToo();
        addHitRegion(zone);
        break;
    case zkSound:
        // A sound plays while the frame is being set up; sound zones have no area.
        sounds_.play(zone.SoundSlot);
        break;
    case zkTextEnter:
    case zkText:
    case zkTextTab:
    case zkKeyPress:
    case zkAddress:
        // Entry fields and key-press zones are created and judged by fields_.
        fields_.create(zone, ordinal);
        break;
    default:
        break;
    }
}

bool TTXDemoQEngine::regionHits(const TZone& zone, std::int32_t kind, QPoint at, bool anyKind) const
{
    return std::any_of(Regions.begin(), Regions.end(), [&](const HitRegion& region) {
        // A region is matched to a zone by number and, unless anyKind is set, by kind. Regions are
        // rebuilt for every frame, so only the current frame's zones can match.
        return (anyKind || region.ZoneKind == kind) && region.ZoneNumber == zone.Number && region.contains(at);
    });
}

// The first zone in list order whose region holds the point decides. If that zone demands a
// modifier that is not held, the search ends with nothing instead of trying later zones underneath
// it.
std::optional<std::size_t> TTXDemoQEngine::FindZone(QPoint at, const std::vector<const TZone*>& list, std::int32_t kind) const
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TZone& zone = *list[i];
        if (!regionHits(zone, kind, at, false))
            continue;
        if ((zone.RequireCtrl && !(modifiers_ & Qt::ControlModifier)) ||
            (zone.RequireShift && !(modifiers_ & Qt::ShiftModifier)) || (zone.RequireAlt && !(modifiers_ & Qt::AltModifier)))
            return std::nullopt;
        return i;
    }
    return std::nullopt;
}

const TZone* TTXDemoQEngine::FindCursorZone(QPoint at) const
{
    const TZone* found = nullptr;
    // The last matching zone wins here, unlike FindZone, so a later zone's cursor shows over an
    // earlier one.
    for (const TZone* zone : MouseMoveZones) {
        if (zone->hasCursor() && regionHits(*zone, zone->Kind, at, true))
            found = zone;
    }
    return found;
}

void TTXDemoQEngine::OnMouseMoveHandler(QPoint at)
{
    if (MouseMoveZones.empty())
        return;
    // A hovered cursor zone sets the cursor, and only a mouse-enter zone goes on to be judged.
    // Otherwise a mouse-enter zone under the pointer advances once the answers are in.
    if (const TZone* zone = FindCursorZone(at)) {
        setPictureCursor(zone);
        if (Dragging) {
            CursorOverZone = true;
            screenCursor_.set(cursorOf(*zone));
        }
        if (zone->Kind != zkMouseEnter)
            return;
    } else if (CursorOverZone && Dragging) {
        // Leaving every cursor zone during a drag brings the arrow back.
        CursorOverZone = false;
        setPictureCursor(nullptr);
        screenCursor_.set(QCursor(Qt::ArrowCursor));
    }
    if (const auto i = FindZone(at, MouseMoveZones, zkMouseEnter))
        advanceIfAnswered(*MouseMoveZones[*i]);
    else if (!Dragging)
        setPictureCursor(nullptr);
}

void TTXDemoQEngine::OnMouseDownHandler(Qt::MouseButton button, QPoint at)
{
    // LastDown is recorded even for the press that IgnoreNextMouseDown swallows.
    LastDown = at;
    if (IgnoreNextMouseDown) {
        IgnoreNextMouseDown = false;
        return;
    }
    LastButton = button;
    if (!DragZones.empty()) {
        std::optional<std::size_t> i = FindZone(at, DragZones, zkDragLeft);
        // A left press finds only left-drag zones; a right press also tries right-drag zones when
        // no left-drag zone is hit.
        if (!i && button == Qt::RightButton)
            i = FindZone(at, DragZones, zkDragRight);
        if (i) {
            const TZone& drag = *DragZones[*i];
            // A right press on a left-drag zone is wrong.
            if ((button == Qt::LeftButton && drag.Kind == zkDragRight) || (button == Qt::RightButton && drag.Kind == zkDragLeft)) {
                raiseIncorrect(nullptr);
                return;
            }
            if (drag.hasCursor())
                screenCursor_.set(cursorOf(drag));
            // A drag moves straight to the drag zone's target frame; the drop is judged when the
            // button is released.
            Dragging = true;
            advance(drag);
            return;
        }
    }
    // Left presses are judged on click instead. A right press is judged here, and a miss is wrong.
    if (button != Qt::RightButton)
        return;
    if (const auto i = FindZone(LastDown, ClickZones, zkRightClick))
        advanceIfAnswered(*ClickZones[*i]);
    else
        raiseIncorrect(nullptr);
}

void TTXDemoQEngine::OnClickHandler(QPoint)
{
    // During a drag the release decides instead. A click on a frame with no click or double-click
    // zones is wrong.
    if (Dragging)
        return;
    if (ClickZones.empty() && DoubleClickZones.empty()) {
        raiseIncorrect(nullptr);
        return;
    }
    std::optional<std::size_t> i;
    // A left click tries correct click zones before wrong-click zones, so where they overlap the
    // correct one wins.
    if (LastButton == Qt::LeftButton) {
        i = FindZone(LastDown, ClickZones, zkClick);
        if (!i)
            i = FindZone(LastDown, ClickZones, zkWrongClick);
    } else if (LastButton == Qt::RightButton) {
        i = FindZone(LastDown, ClickZones, zkRightClick);
    }
    if (i) {
        const TZone& zone = *ClickZones[*i];
        if (zone.Kind == zkWrongClick)
            raiseIncorrect(nullptr);
        else
            advanceIfAnswered(zone);
        return;
    }
    // A click on a double-click zone starts the timer with the double-click wait.
    // OnDblClickHandler stops it; otherwise Timer1Timer reports a wrong answer.
    if (FindZone(LastDown, DoubleClickZones, zkDoubleClick)) {
        // Perhaps the first click of a double-click: wait for the second.
        Timer1.setInterval(DoubleClickWait);
        AdvanceOnTimer = false;
        Timer1.start();
        return;
    }
    raiseIncorrect(nullptr);
}

void TTXDemoQEngine::OnDblClickHandler()
{
    Timer1.stop();
    if (!DoubleClickZones.empty()) {
        if (const auto i = FindZone(LastDown, DoubleClickZones, zkDoubleClick)) {
            const TZone& zone = *DoubleClickZones[*i];
            if (fields_.CheckAnswers(nullptr, true)) {
                // The next press is ignored, so a press still belonging to this double-click is
                // not judged on the new frame.
                IgnoreNextMouseDown = true;
                advance(zone);
            }
            return;
        }
    }
    raiseIncorrect(nullptr);
}

void TTXDemoQEngine::GIFImage1MouseUp(QPoint at)
{
    // Ends a drag. A drop zone under the release point advances once the answers are in; a release
    // anywhere else is wrong.
    if (!Dragging)
        return;
    Dragging = false;
    screenCursor_.reset();
    if (!DropZones.empty()) {
        if (const auto i = FindZone(at, DropZones, zkDrop)) {
            advanceIfAnswered(*DropZones[*i]);
            return;
        }
    }
    // A failed drop: wrong, and back to where the drag began, unless the verdict brought another
    // simulation.
    const unsigned generation = generation_;
    raiseIncorrect(nullptr);
    // The generation check skips the return when the verdict handler showed another frame or
    // loaded another file.
    if (generation == generation_ && DragReturnFrame > 0)
        ShowFrame(DragReturnFrame);
}

void TTXDemoQEngine::Timer1Timer()
{
    if (!AdvanceOnTimer) {
        // The second click of a double-click never came.
        Timer1.stop();
        raiseIncorrect(nullptr);
        return;
    }
    if (Countdown > 0) {
        --Countdown;
        return;
    }
    Timer1.stop();
    // A timer zone whose target is 0 goes on to the next frame, for example from frame 4 to frame
    // 5.
    if (PendingFrame == 0)
        PendingFrame = currentFrame_ + 1;
    const unsigned generation = generation_;
    // The frame change is queued, not done inside the timeout, and it is dropped if another frame
    // comes first.
    QMetaObject::invokeMethod(this, [this, generation] { showPendingFrame(generation); }, Qt::QueuedConnection);
}

void TTXDemoQEngine::showPendingFrame(unsigned generation)
{
    if (generation != generation_ || PendingFrame <= 0)
        return;
    // A next frame beyond the last, such as frame 11 of 10, does nothing.
    if (PendingFrame > frameCount())
        return;  // reported with the load
    ShowFrame(PendingFrame);
}

}  // namespace corvala
