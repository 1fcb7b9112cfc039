/*
 * Shows the choice between an open-book and a closed-book test. The constructor makes the controls
 * hidden on the main form and filters their events here. Enter shows them with the open-book
 * explanation, pointing at a button swaps the explanation, and a click hands the choice and the
 * shuffle box to the test screen before showing it.
 */
#include "test_type_selection_screen.h"

#include "main_form.h"
#include "screen_controls.h"
#include "test_screen.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace corvala {

namespace {

const QString OpenBookExplain = QStringLiteral(
    "This quiz is designed to assess your areas of strength and areas in which you may need more study. Don't worry "
    "if you don't know some of the material covered in the questions, it will be covered in the program! So, go for "
    "it, and good luck!");
const QString ClosedBookExplain = QStringLiteral(
    "The Test contains questions based on the instruction provided in the Training Session.  Students can answer a "
    "variety of question types including: simulation based, multiple choice, and true/false.  However, no help is "
    "available during the Test.  Tests are timed, and students will receive a detailed performance report upon "
    "completion.");
// The full explanation area, restored on each Enter; pointing narrows the width from 249 to 247
// pixels and keeps the height.
const QRect ExplanationArea(334, 161, 249, 250);
constexpr int PointedExplanationWidth = 247;

}  // namespace

TestTypeSelectionScreen::TestTypeSelectionScreen(TForm1& form)
    : btnOpenbook(MakeScreenButton(&form, {53, 218, 202, 39}, tr("Open Book"))),
      btnClosedBook(MakeScreenButton(&form, {53, 305, 202, 39}, tr("Closed Book"))),
      lblTestTypeExplaination(new QLabel(&form)), chkRandom(new QCheckBox(QStringLiteral("Randomize Test"), &form)),
      form_(form)
{
    lblTestTypeExplaination->setWordWrap(true);
    lblTestTypeExplaination->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTestTypeExplaination->setTextFormat(Qt::PlainText);
    lblTestTypeExplaination->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    lblTestTypeExplaination->setFont(font);
    QPalette black = lblTestTypeExplaination->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTestTypeExplaination->setPalette(black);
    lblTestTypeExplaination->hide();
    chkRandom->move(52, 395);
    chkRandom->adjustSize();
    chkRandom->hide();
    // Mouse tracking lets MouseMove reach the filter without a button pressed; each click passes
    // its own button, which decides the kind of test.
    for (ImageButton* button : {btnOpenbook, btnClosedBook}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { TestTypeSelectionClick(button); });
    }
    // The box is filtered only so that Escape works while it has focus; eventFilter skips its
    // pointer events.
    chkRandom->installEventFilter(this);
}

void TestTypeSelectionScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnOpenbook, skin, SkinButton::OpenBook);
    SetButtonImage(btnClosedBook, skin, SkinButton::ClosedBook);
}

void TestTypeSelectionScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skTestTypeSelection);
    form_.DrawBackground(SkinBackground::TestTypeSelection);
    // Reset on every entry, undoing the narrower width and the closed-book text left by earlier
    // pointing.
    lblTestTypeExplaination->setGeometry(ExplanationArea);
    lblTestTypeExplaination->setText(OpenBookExplain);
    for (QWidget* control : std::initializer_list<QWidget*>{btnOpenbook, btnClosedBook, chkRandom, lblTestTypeExplaination})
        control->show();
    btnOpenbook->setFocus();
}

void TestTypeSelectionScreen::Leave()
{
    for (QWidget* control : std::initializer_list<QWidget*>{btnOpenbook, btnClosedBook, chkRandom, lblTestTypeExplaination})
        control->hide();
}

bool TestTypeSelectionScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two buttons and the box are filtered, so here the watched object is a button; Enter
    // covers a pointer that arrives without moving.
    if (watched != chkRandom && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        TestTypeSelectionMouseMoved(watched);
    // Escape takes the student back to the movie pages without choosing a test.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        form_.CurrentScreen() == TScreenKind::skTestTypeSelection) {
        form_.ShowScreen(TScreenKind::skMoviePage);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TestTypeSelectionScreen::TestTypeSelectionMouseMoved(const QObject* button)
{
    // Any object other than the open-book button gets the closed-book text.
    lblTestTypeExplaination->setText(button == btnOpenbook ? OpenBookExplain : ClosedBookExplain);
    lblTestTypeExplaination->resize(PointedExplanationWidth, lblTestTypeExplaination->height());
}

void TestTypeSelectionScreen::TestTypeSelectionClick(const QObject* button)
{
    // Clicks that arrive while another screen is current are ignored.
    if (form_.CurrentScreen() != TScreenKind::skTestTypeSelection)
        return;
    // The attempt is set before the test screen is shown, because that screen starts it when
    // entered next; any button but open book means closed book.
    form_.Test().BeginAttempt(button != btnOpenbook, chkRandom->isChecked());
    form_.ShowScreen(TScreenKind::skTest);
}

}  // namespace corvala
