#pragma once

#include <QApplication>

#include <functional>

namespace corvala {

// The player's application object. A request to quit the application as a whole, such as the
// desktop session telling the program to end, is handed to OnQuitRequest first, so that the run
// can end the normal way before the windows are closed.
class PlayerApplication : public QApplication {
    Q_OBJECT
public:
    PlayerApplication(int& argc, char** argv);

    std::function<void()> OnQuitRequest;

protected:
    bool event(QEvent* event) override;
};

}  // namespace corvala
