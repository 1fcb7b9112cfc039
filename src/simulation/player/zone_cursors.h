#pragma once

#include "simulation/simulation.h"

#include <QCursor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace corvala {

class AnimatedCursor;

// The mouse cursors of a simulation's zones: stock cursors by their kind, embedded cursor files
// (static or animated) by their slot. A cursor that cannot be read shows as the default arrow.
class ZoneCursors {
public:
    ZoneCursors();
    ~ZoneCursors();
    ZoneCursors(const ZoneCursors&) = delete;
    ZoneCursors& operator=(const ZoneCursors&) = delete;

    // Reads the embedded cursors; each one that cannot be read is reported, naming its zone.
    void load(const SimulationModel& model, const std::function<void(const QString&)>& report);
    void clear();

    // Shows the zone's cursor on the widget (the default arrow for no zone); an animated cursor
    // moves on there by itself.
    void apply(QWidget& widget, const TZone* zone);
    // The zone's cursor as it shows now.
    QCursor cursorOf(const TZone& zone) const;

private:
    AnimatedCursor* embedded(const TZone& zone) const;

    // By cursor slot; empty where the cursor file could not be read.
    std::vector<std::unique_ptr<AnimatedCursor>> embedded_;
};

}  // namespace corvala
