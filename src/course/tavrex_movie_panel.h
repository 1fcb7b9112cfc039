#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace corvala {

class PictureBox;
class TSpeedMovieButton;

// The movie page panel: the buttons of the current page as a grid of captioned picture buttons,
// filled column by column (MaxNumInColumn to a column), each caption coloured by the button's
// state, and an arrow picture beside the current button. Buttons are made when a caption is
// first given to them and live as long as the panel; a page with fewer buttons hides the rest
// (LinesVisible).
class TTavrexMoviePanel : public QWidget {
    Q_OBJECT
public:
    explicit TTavrexMoviePanel(QWidget* parent = nullptr);

    // Gives button index (0-based) its caption, making the buttons up to it first.
    void SetButtonCaption(int index, const QString& text);
    // 1 done, anything else not done. The caption colour follows, unless the button is the
    // current one.
    void SetButtonState(int index, int state);

    // The current button, -1 for none. Setting it fires no event.
    int ActiveButton() const { return activeButton_; }
    void setActiveButton(int index);

    // Buttons 1..n are shown, the rest hidden.
    int LinesVisible() const { return linesVisible_; }
    void setLinesVisible(int count);
    int LinesCount() const { return static_cast<int>(buttons_.size()); }

    int MaxNumInColumn() const { return maxNumInColumn_; }
    void setMaxNumInColumn(int count);

    // The picture of every button made from now on; a file that is not a picture gives plain faces.
    QString ButtonFilename() const { return buttonFilename_; }
    void setButtonFilename(const QString& file);

    // The arrow picture. A missing file (or one that is not a picture) takes the arrow out of
    // use; a missing file also leaves the name as it was.
    QString ArrowFilename() const { return arrowFilename_; }
    void setArrowFilename(const QString& file);
    bool arrowInUse() const { return arrowInUse_; }
    bool arrowVisible() const;
    QPoint arrowPosition() const;

    bool LoadBackground(const QString& file);
    bool StretchBackground() const { return stretchBackground_; }
    void setStretchBackground(bool stretch);

    // Gaps between the columns and rows, and before the first, of buttons made from now on.
    int LeftMargin() const { return leftMargin_; }
    void setLeftMargin(int margin) { leftMargin_ = margin; }
    int TopMargin() const { return topMargin_; }
    void setTopMargin(int margin) { topMargin_ = margin; }
    // The arrow's offset from the current button's top-left corner.
    int ArrowLeftMargin() const { return arrowLeftMargin_; }
    void setArrowLeftMargin(int margin) { arrowLeftMargin_ = margin; }
    int ArrowTopMargin() const { return arrowTopMargin_; }
    void setArrowTopMargin(int margin) { arrowTopMargin_ = margin; }

    // Caption font of buttons made from now on; an empty name keeps the panel's font family.
    QString NewFontName() const { return newFontName_; }
    void setNewFontName(const QString& name) { newFontName_ = name; }
    int NewFontSize() const { return newFontSize_; }
    void setNewFontSize(int points) { newFontSize_ = points; }

    QColor CurColor() const { return curColor_; }
    void setCurColor(const QColor& color)
    {
        curColor_ = color;
        recolourCaptions();
    }
    QColor DoneColor() const { return doneColor_; }
    void setDoneColor(const QColor& color)
    {
        doneColor_ = color;
        recolourCaptions();
    }
    QColor NotDoneColor() const { return notDoneColor_; }
    void setNotDoneColor(const QColor& color)
    {
        notDoneColor_ = color;
        recolourCaptions();
    }

    // The button of that index; null when it has not been made.
    TSpeedMovieButton* button(int index) const;

signals:
    void OnClick(TTavrexMoviePanel* sender);
    // After a button click: where the arrow now stands.
    void OnMovePointerEvent(TTavrexMoviePanel* sender, int x, int y);
    // After a button click, following OnMovePointerEvent: the new ActiveButton.
    void OnActiveBtnChgEvent(TTavrexMoviePanel* sender, int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSpeedMovieButton* makeButton();
    void buttonClicked(int index);
    QColor stateColor(const TSpeedMovieButton& button) const;
    // Gives the buttons already made the caption colours of their states now.
    void recolourCaptions();
    void raiseArrowInUse();

    PictureBox* background_;
    QLabel* arrow_;
    // Children of the panel, in the order they were made.
    std::vector<TSpeedMovieButton*> buttons_;
    QPixmap buttonPicture_;

    QString buttonFilename_;
    QString arrowFilename_;
    bool arrowInUse_ = false;
    bool stretchBackground_ = false;
    int maxNumInColumn_ = 4;
    int linesVisible_ = 0;
    int activeButton_ = -1;
    int leftMargin_ = 0;
    int topMargin_ = 0;
    int arrowLeftMargin_ = 0;
    int arrowTopMargin_ = 0;
    QString newFontName_;
    int newFontSize_ = 10;
    QColor curColor_ = Qt::blue;
    QColor doneColor_ = QColor(128, 128, 128);
    QColor notDoneColor_ = Qt::black;
};

}  // namespace corvala
