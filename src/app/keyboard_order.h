#pragma once

class QWidget;

namespace corvala {

// Puts the controls of a window that Tab reaches into reading order, as the student sees them:
// rows from top to bottom, each row from left to right. Only shown and enabled controls count;
// a control that holds others (a scroll area of answers) gives way to them, and a simulation
// keeps the order of its own fields, which it judges itself.
void ArrangeTabOrder(QWidget& window);

// True for a simulation player and the fields inside it.
bool IsInSimulation(const QWidget* widget);

// The first control in reading order that Tab stops at inside the area (a window or a part of
// one), or none.
QWidget* FirstTabStop(QWidget& area);

}  // namespace corvala
