#include "player_application.h"

#include <QEvent>

namespace corvala {

PlayerApplication::PlayerApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool PlayerApplication::event(QEvent* event)
{
    if (event->type() == QEvent::Quit && OnQuitRequest)
        OnQuitRequest();
    return QApplication::event(event);
}

}  // namespace corvala
