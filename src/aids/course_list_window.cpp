/*
 * Builds the shared frame of the narrow list windows: a fixed 167 by 306 frameless tool window
 * with a title panel across the top and a sectioned list filling the rest. Subclasses add the
 * lines, setCourseTitle fills the title, and ApplySkin paints the panel and list in the skin's
 * light colour.
 */
#include "course_list_window.h"

#include "skins/skin.h"
#include "special_list_box.h"
#include "window_look.h"

#include <QLabel>

namespace corvala {

namespace {

constexpr QSize ClientSize{167, 306};
constexpr int PanelHeight = 41;

}  // namespace

TCourseListWindow::TCourseListWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Panel1(new QWidget(this)),
      lblTitle(new QLabel(Panel1)), ListBox1(new TSpecialListBox(this))
{
    setFixedSize(ClientSize);

    Panel1->setGeometry(0, 0, ClientSize.width(), PanelHeight);
    Panel1->setAutoFillBackground(true);
    // The title starts 8 down and is 33 high, so it ends at 41, the panel's bottom edge.
    lblTitle->setGeometry(0, 8, ClientSize.width(), 33);
    lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTitle->setWordWrap(true);
    lblTitle->setFont(TimesNewRoman(15, true));
    SetPaletteColor(*lblTitle, QPalette::WindowText, Qt::black);

    // The list fills what the panel leaves: 306 - 41 = 265 pixels high.
    ListBox1->setGeometry(0, PanelHeight, ClientSize.width(), ClientSize.height() - PanelHeight);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setFont(TimesNewRoman(13, false));
    ListBox1->setSectionFont(TimesNewRoman(16, true));
    SetPaletteColor(*ListBox1, QPalette::Text, Qt::black);
}

void TCourseListWindow::ApplySkin(const TSkin& skin)
{
    const QColor color = ToQColor(skin.colors.LightColor);
    SetPaletteColor(*Panel1, QPalette::Window, color);
    SetPaletteColor(*ListBox1, QPalette::Base, color);
}

void TCourseListWindow::setCourseTitle(const QString& title)
{
    lblTitle->setText(title);
}

}  // namespace corvala
