/*
 * Builds a small frameless tool window that stays on top and lists the steps of a course. It has a
 * top panel with a steps button and the title, a list in the middle and a bottom panel with a
 * close button. The geometry is fixed in pixels. The owner fills the window with SetTitle,
 * ClearSteps and AddStep, and shows or hides it beside the main window with Toggle. ApplySkin can
 * recolour the panels and dress both buttons. Either button only hides the window.
 */
#include "steps_form.h"

#include "button_dressing.h"
#include "skins/image_button.h"
#include "skins/skin.h"
#include "special_list_box.h"
#include "window_look.h"

#include <QLabel>

namespace corvala {

namespace {

constexpr QSize ClientSize{171, 242};
constexpr int TopPanelHeight = 51;
constexpr int ListHeight = 146;
constexpr QSize CloseButtonSize{152, 39};
constexpr int DistanceLeftOfClient = 15;
constexpr int DistanceBelowTop = 127;
const QColor PanelColor(165, 148, 173);

}  // namespace

TSteps::TSteps(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Panel1(new QWidget(this)),
      btnSteps(new ImageButton(Panel1)),
      lblTitle(new QLabel(Panel1)),
      ListBox1(new TSpecialListBox(this)),
      Panel2(new QWidget(this)),
      btnClose(new ImageButton(Panel2))
{
    setFixedSize(ClientSize);
    // The bottom panel starts at 51 + 146 = 197 and takes the remaining 242 − 197 = 45 pixels.
    const int bottomTop = TopPanelHeight + ListHeight;

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, ClientSize.width(), TopPanelHeight);
    Panel1->setAutoFillBackground(true);
    btnSteps->setObjectName(QStringLiteral("btnSteps"));
    // A square button as high as the top panel; it takes no focus.
    btnSteps->setGeometry(0, 0, TopPanelHeight, TopPanelHeight);
    btnSteps->setText(QStringLiteral("Steps"));
    btnSteps->setFocusPolicy(Qt::NoFocus);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(TopPanelHeight, 0, ClientSize.width() - TopPanelHeight, TopPanelHeight);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setWordWrap(true);
    lblTitle->setFont(TimesNewRoman(13, true));
    lblTitle->setAutoFillBackground(true);
    SetPaletteColor(*lblTitle, QPalette::WindowText, Qt::black);

    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, TopPanelHeight, ClientSize.width(), ListHeight);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setFont(TimesNewRoman(13, false));
    ListBox1->setSectionFont(TimesNewRoman(11, true));
    // The steps are only shown, never selected.
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    SetPaletteColor(*ListBox1, QPalette::Text, Qt::black);

    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, bottomTop, ClientSize.width(), ClientSize.height() - bottomTop);
    Panel2->setAutoFillBackground(true);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Centred in the bottom panel: x = (171 − 152) / 2 = 9, y = (45 − 39) / 2 = 3.
    btnClose->setGeometry(QRect(QPoint((Panel2->width() - CloseButtonSize.width()) / 2,
                                       (Panel2->height() - CloseButtonSize.height()) / 2),
                                CloseButtonSize));
    btnClose->setText(QStringLiteral("Close"));

    // The list's Base colour is set too, because the delegate fills each item with Base; the list
    // then matches the panels.
    paintPanels(PanelColor);
    connect(btnSteps, &QAbstractButton::clicked, this, [this] { btnStepsClick(); });
    // Both buttons hide the window through the same handler.
    connect(btnClose, &QAbstractButton::clicked, this, [this] { btnStepsClick(); });
}

void TSteps::ApplySkin(const TSkin& skin)
{
    paintPanels(ToQColor(skin.colors.DarkColor));
    DressButton(*btnClose, skin, SkinButton::StepsClose);
    DressButton(*btnSteps, skin, SkinButton::Steps);
}

void TSteps::paintPanels(const QColor& color)
{
    SetPaletteColor(*Panel1, QPalette::Window, color);
    SetPaletteColor(*lblTitle, QPalette::Window, color);
    SetPaletteColor(*Panel2, QPalette::Window, color);
    SetPaletteColor(*ListBox1, QPalette::Base, color);
}

void TSteps::SetTitle(const QString& courseTitle)
{
    lblTitle->setText(courseTitle);
}

void TSteps::ClearSteps()
{
    ListBox1->clear();
}

void TSteps::AddStep(int i, const QString& text)
{
    // The caption "Step i: " is drawn in the section font, with the text starting after it. The
    // empty captioned item that follows leaves a blank gap after each step.
    ListBox1->addItem(text, TSpecialListBox::CaptionedItem, QStringLiteral("Step %1: ").arg(i));
    ListBox1->addItem(QString(), TSpecialListBox::CaptionedItem);
}

QPoint TSteps::PlaceBeside(const QRect& mainWindowFrame, const QSize& mainClientSize)
{
    // The frame's width minus the client width is the width of the window's borders. For a frame
    // 800 wide at x 100 with a client 784 wide, x = 100 + 16 − 15 = 101, and y is 127 below the
    // frame's top.
    return {mainWindowFrame.left() + (mainWindowFrame.width() - mainClientSize.width()) - DistanceLeftOfClient,
            mainWindowFrame.top() + DistanceBelowTop};
}

void TSteps::Toggle(const QRect& mainWindowFrame, const QSize& mainClientSize)
{
    if (isVisible()) {
        hide();
        return;
    }
    // The window is placed again every time it is shown, so it follows the main window; raise then
    // brings it to the front.
    move(PlaceBeside(mainWindowFrame, mainClientSize));
    show();
    raise();
}

void TSteps::btnStepsClick()
{
    hide();
}

}  // namespace corvala
