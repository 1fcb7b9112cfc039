// The yardstick of the start-up benchmark: a Qt Widgets program that shows one empty 640 × 480
// window and closes it as soon as it is idle, the way the player's --exit-when-idle does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(640, 480);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        QCoreApplication::processEvents();
        window.close();
    });
    return QApplication::exec();
}
