#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStringList>

#include <vector>

// Drawing the screens of the small office programs that the demo simulations teach: windows,
// fields, buttons, menus, message boxes, tooltips and the training centre's instruction note.
namespace corvala::demo::screens {

// Screens fit the player's area on the course screens.
inline constexpr int ScreenWidth = 600;
inline constexpr int ScreenHeight = 320;

extern const QColor Face;
extern const QColor Shadow;
extern const QColor Caption;
extern const QColor Selection;

QFont uiFont(int points = 9, bool bold = false);

void raised(QPainter& p, const QRect& r, bool sunken = false);
void field(QPainter& p, const QRect& r, const QString& text = {}, bool enabled = true);
void button(QPainter& p, const QRect& r, const QString& text);

// A window of a program: caption with its buttons, menu bar, and a status bar.
QImage window(const QString& title, const QStringList& menus, const QString& status);

// The yellow note of the training centre that says what to do next.
void note(QImage& image, const QRect& r, const QString& text);

// A dialog box in the middle of the screen; with a progress bar when progress is 0 to 100.
void messageBox(QImage& image, const QString& title, const QString& text, int progress = -1);

// A pop-up menu at the point; empty items are separators. Returns the rectangle of each item.
std::vector<QRect> popupMenu(QImage& image, const QPoint& topLeft, const QStringList& items, int highlighted = -1,
                             int width = 150);

// A tooltip with its text below the point.
void tooltip(QImage& image, const QPoint& at, const QString& text);

// The mouse pointer (an arrow) with its tip at the point.
void pointer(QPainter& p, const QPoint& tip);

// A small dialog frame with its caption; returns the client area below the caption.
QRect dialog(QImage& image, const QRect& box, const QString& title);

}  // namespace corvala::demo::screens
