#include "player_application.h"

#include "focus_return.h"
#include "platform/smooth_picture_style.h"

#include <QEvent>

namespace corvala {

PlayerApplication::PlayerApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Labels draw their pictures smoothly enlarged on a scaled screen; the application owns the
    // style.
    setStyle(new SmoothPictureStyle);
    // Belongs to the application.
    new FocusReturn(*this);
}

bool PlayerApplication::event(QEvent* event)
{
    if (event->type() == QEvent::Quit && OnQuitRequest)
        OnQuitRequest();
    return QApplication::event(event);
}

}  // namespace corvala
