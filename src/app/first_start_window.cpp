/*
 * Builds the first-start dialog: a read-only explanation above three buttons. Two of the buttons
 * ask the FirstStartChoices for a folder, and Quit rejects the dialog. Each folder request passes
 * its result through takeIfChosen, which keeps the dialog open when nothing came back and
 * otherwise stores the path for chosen() and accepts. choices_ is held by reference, so the
 * choices object must outlive the dialog.
 */
#include "first_start_window.h"

#include "app_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvala {

FirstStartWindow::FirstStartWindow(FirstStartChoices& choices, const QString& explanation, QWidget* parent)
    : QDialog(parent), choices_(choices)
{
    setWindowTitle(QStringLiteral("Orvendale Training"));
    setWindowIcon(ApplicationIcon());

    auto* message = new QLabel(explanation, this);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // Selectable but not editable, so the places the player looked can be copied out of the
    // message.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setMinimumWidth(640);

    auto* choose = new QPushButton(tr("Choose installation folder…"), this);
    auto* demo = new QPushButton(tr("Create the demo installation…"), this);
    auto* quit = new QPushButton(tr("Quit"), this);
    // Being the default makes Enter press Choose, and the setFocus at the end of the constructor
    // puts the keyboard on it too.
    choose->setDefault(true);
    connect(choose, &QPushButton::clicked, this, [this] { takeIfChosen(choices_.chooseInstallationFolder()); });
    connect(demo, &QPushButton::clicked, this, [this] { takeIfChosen(choices_.createDemoInstallation()); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(demo);
    buttons->addStretch();
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at the layout's size hint, so the 640 minimum width decides
    // where the message wraps.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    choose->setFocus();
}

void FirstStartWindow::takeIfChosen(std::optional<std::filesystem::path> folder)
{
    // A cancelled choice (nullopt) leaves the dialog open so another way on can be tried.
    if (!folder)
        return;
    // Stored before accept(), so chosen() already holds the path once the dialog reports it was
    // accepted.
    chosen_ = std::move(folder);
    accept();
}

}  // namespace corvala
