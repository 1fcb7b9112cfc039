#pragma once

#include <QAccessible>

class QWidget;

namespace corvala {

// Gives a window or a plain widget the role a screen reader knows it by, where Qt would call it
// a mere filler: the main window a frame, a window that tells a verdict or a failure an alert,
// which screen readers read out in full as it appears. Its name and description stay the widget's
// own (accessible name, else window title; accessible description, else tool tip). To be called
// before the widget is first asked about, first thing in its constructor: a change of its title
// or name already makes Qt ask. For widgets that Qt gives a richer interface of their own
// (buttons, edits, lists) it is not meant.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

}  // namespace corvala
