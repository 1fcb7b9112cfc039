/*
 * Lays out the movie page panel's buttons in a grid over a background picture and moves a label
 * serving as the pointing arrow beside the current one. SetButtonCaption makes buttons as they are
 * needed and appends them to buttons_, so a button's place in that vector equals the index held in
 * the low 16 bits of its tag, with its state in the upper bits. Each caption colour follows one
 * rule: the active button takes curColor_, and every other button takes the done or not-done
 * colour of its state. A button click makes that button current and then reports the arrow's
 * position and the new active index, in that order.
 */
#include "tavrex_movie_panel.h"

#include "platform/logical_pixel.h"
#include "skins/button_image.h"
#include "skins/picture_box.h"
#include "speed_movie_button.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

namespace corvala {

namespace {

// The button's index and state share its 32-bit tag: the index below, the state above.
constexpr std::uint32_t IndexBits = 0xFFFF;
// 65535, the largest index the low 16 bits can hold; SetButtonCaption refuses anything larger.
constexpr int LargestButtonIndex = static_cast<int>(IndexBits);
constexpr int DoneState = 1;

// For example, tag 0x00010003 gives state 1 (done) here and index 3 in indexOf.
int stateOf(const TSpeedMovieButton& button)
{
    return static_cast<int>(button.Tag() >> 16);
}

int indexOf(const TSpeedMovieButton& button)
{
    return static_cast<int>(button.Tag() & IndexBits);
}

// A button without a picture still needs room for its caption.
QSize plainFaceSize(const QFont& font)
{
    // About 16 average characters wide, plus 4 pixels in each direction.
    return {QFontMetrics(font).averageCharWidth() * 16 + 4, QFontMetrics(font).height() + 4};
}

}  // namespace

TTavrexMoviePanel::TTavrexMoviePanel(QWidget* parent)
    : QWidget(parent), background_(new PictureBox(this)), arrow_(new QLabel(this))
{
    setAutoFillBackground(true);
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    background_->lower();
    // The arrow only points; a click on the part of a button beneath it still reaches the button.
    arrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow_->hide();
}

TSpeedMovieButton* TTavrexMoviePanel::button(int index) const
{
    if (index < 0 || index >= LinesCount())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

TSpeedMovieButton* TTavrexMoviePanel::makeButton()
{
    // The new button is appended, so its index is the current count.
    const int k = LinesCount();
    auto* made = new TSpeedMovieButton(this);
    made->hide();
    made->setLayout(TButtonLayout::blGlyphUnder);
    made->setGlyph(buttonPicture_);

    QFont captionFont = font();
    if (!newFontName_.isEmpty())
        captionFont.setFamily(newFontName_);
    if (newFontSize_ > 0)
        captionFont.setPointSize(newFontSize_);
    made->setFont(captionFont);

    // A picture face is 4 pixels larger than the picture in each direction.
    const QSize size = buttonPicture_.isNull() ? plainFaceSize(captionFont) : buttonPicture_.size() + QSize(4, 4);
    // Buttons fill column by column: with maxNumInColumn_ 4, k = 5 gives column 1, row 1, whose
    // left edge is one width plus two leftMargin_ gaps.
    const int column = k / maxNumInColumn_;
    const int row = k % maxNumInColumn_;
    made->setGeometry(size.width() * column + (column + 1) * leftMargin_, size.height() * row + (row + 1) * topMargin_,
                      size.width(), size.height());

    made->setFlat(true);
    made->setReDrawOnInControl(false);
    made->setMargin(1);
    made->setSpacing(leftMargin_);
    made->setCaptionColor(notDoneColor_);
    // Starts with state 0 (not done) and index k.
    made->setTag(static_cast<std::uint32_t>(k));
    // The index is read from the tag at click time; SetButtonState keeps those bits, so it stays
    // k.
    connect(made, &QAbstractButton::clicked, this, [this, made] { buttonClicked(indexOf(*made)); });
    buttons_.push_back(made);
    return made;
}

void TTavrexMoviePanel::SetButtonCaption(int index, const QString& text)
{
    if (index < 0 || index > LargestButtonIndex)
        return;
    // Every index up to the one asked for is made, so buttons_ has no gaps: index 5 on an empty
    // panel makes six buttons.
    while (LinesCount() <= index)
        makeButton();
    button(index)->setText(text);
    // Buttons made after the arrow label would stack above it, so the arrow is raised again.
    raiseArrowInUse();
}

void TTavrexMoviePanel::SetButtonState(int index, int state)
{
    TSpeedMovieButton* target = button(index);
    if (!target)
        return;
    // Only the upper 16 bits change; the index bits are kept.
    target->setTag((static_cast<std::uint32_t>(state) << 16) | (target->Tag() & IndexBits));
    // The current button keeps curColor_ whatever its state.
    target->setCaptionColor(index == activeButton_ ? curColor_ : stateColor(*target));
}

QColor TTavrexMoviePanel::stateColor(const TSpeedMovieButton& button) const
{
    return stateOf(button) == DoneState ? doneColor_ : notDoneColor_;
}

void TTavrexMoviePanel::recolourCaptions()
{
    for (std::size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->setCaptionColor(static_cast<int>(index) == activeButton_ ? curColor_ : stateColor(*buttons_[index]));
}

void TTavrexMoviePanel::setActiveButton(int index)
{
    // Null when no button is current or the current index has no button yet.
    TSpeedMovieButton* previous = button(activeButton_);
    // Any negative index clears the current button, and the previous caption takes notDoneColor_
    // rather than its state colour.
    if (index < 0) {
        if (previous)
            previous->setCaptionColor(notDoneColor_);
        arrow_->hide();
        activeButton_ = -1;
        return;
    }
    if (previous)
        previous->setCaptionColor(stateColor(*previous));
    // The index is stored even when no button has it yet; then the arrow stays where it was.
    activeButton_ = index;
    TSpeedMovieButton* current = button(index);
    if (!current)
        return;
    current->setCaptionColor(curColor_);
    if (arrowInUse_)
        arrow_->move(current->pos() + QPoint(arrowLeftMargin_, arrowTopMargin_));
}

void TTavrexMoviePanel::setLinesVisible(int count)
{
    linesVisible_ = count;
    // Button i is shown when count reaches i + 1: count 3 shows buttons 0, 1 and 2.
    for (int i = 0; i < LinesCount(); ++i)
        button(i)->setVisible(count >= i + 1);
    if (arrowInUse_) {
        // The arrow shows whenever any button exists, whatever count is.
        arrow_->setVisible(LinesCount() > 0);
        arrow_->raise();
    }
}

void TTavrexMoviePanel::setMaxNumInColumn(int count)
{
    if (count > 0)
        maxNumInColumn_ = count;
}

void TTavrexMoviePanel::setButtonFilename(const QString& file)
{
    // The same name does not reload the picture or touch the buttons.
    if (file == buttonFilename_)
        return;
    buttonFilename_ = file;
    buttonPicture_ = file.isEmpty() ? QPixmap() : LoadTransparentPicture(file);
    // The buttons already made take the new face at once, as every control takes a new skin's.
    for (TSpeedMovieButton* made : buttons_)
        made->setGlyph(buttonPicture_);
}

void TTavrexMoviePanel::setArrowFilename(const QString& file)
{
    // Only a name already in use returns early, so naming a file that failed before tries it
    // again.
    if (file == arrowFilename_ && arrowInUse_)
        return;
    const bool exists = QFileInfo(file).isFile();
    if (exists)
        arrowFilename_ = file;
    const QPixmap picture = exists ? LoadTransparentPicture(file) : QPixmap();
    // In use only when the file exists and loads as a picture.
    arrowInUse_ = !picture.isNull();
    if (!arrowInUse_) {
        // An arrow out of use no longer follows the current button, so it is not left pointing.
        arrow_->hide();
        return;
    }
    arrow_->setPixmap(picture);
    arrow_->resize(picture.size());
    arrow_->raise();
}

bool TTavrexMoviePanel::arrowVisible() const
{
    return arrow_->isVisibleTo(this);
}

QPoint TTavrexMoviePanel::arrowPosition() const
{
    return arrow_->pos();
}

bool TTavrexMoviePanel::LoadBackground(const QString& file)
{
    return background_->loadFile(file);
}

void TTavrexMoviePanel::setStretchBackground(bool stretch)
{
    stretchBackground_ = stretch;
    background_->setMode(stretch ? PictureBox::Mode::Stretch : PictureBox::Mode::Normal);
}

void TTavrexMoviePanel::buttonClicked(int index)
{
    setActiveButton(index);
    // Read after setActiveButton has moved the arrow; an arrow out of use reports its last
    // position.
    const QPoint arrowAt = arrow_->pos();
    emit OnMovePointerEvent(this, arrowAt.x(), arrowAt.y());
    emit OnActiveBtnChgEvent(this, activeButton_);
    raiseArrowInUse();
}

void TTavrexMoviePanel::raiseArrowInUse()
{
    if (arrowInUse_)
        arrow_->raise();
}

void TTavrexMoviePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background covers the whole panel and was lowered in the constructor, so it stays
    // beneath the buttons.
    background_->setGeometry(rect());
}

void TTavrexMoviePanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Only left-button releases inside the panel emit OnClick.
    if (event->button() == Qt::LeftButton && rect().contains(PixelAt(*event, *this)))
        emit OnClick(this);
}

}  // namespace corvala
