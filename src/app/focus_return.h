#pragma once

#include <QObject>

class QGuiApplication;

namespace corvala {

// When a window of the player that has the keyboard goes away (a question, a notice, a study
// window), the keyboard goes back to the window below it. A desktop's window manager may do so
// or may not; without it the keys would go nowhere, and someone without a pointer could not go
// on. A window hidden while another program has the keyboard changes nothing.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QGuiApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvala
