#pragma once

#include "skins/skinned.h"

#include <QWidget>

class QLabel;

namespace corvala {

class ImageButton;
class TSpecialListBox;

// The solution steps of a simulation: a small floating window beside the main window, the
// course's title at the top, one captioned line per step with an empty line after each, and
// two buttons that put the window away.
class TSteps final : public QWidget, public Skinned {
    Q_OBJECT
public:
    explicit TSteps(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;

    void SetTitle(const QString& courseTitle);
    void ClearSteps();
    // Step i (counted from 1) with its text, then an empty line.
    void AddStep(int i, const QString& text);

    // Hides a visible window; otherwise shows it beside the main window, given by its frame and
    // its client size (the frame's borders count, so the window stays clear of them).
    void Toggle(const QRect& mainWindowFrame, const QSize& mainClientSize);
    // Where the window goes beside the main window.
    static QPoint PlaceBeside(const QRect& mainWindowFrame, const QSize& mainClientSize);

    QWidget* const Panel1;
    ImageButton* const btnSteps;
    QLabel* const lblTitle;
    TSpecialListBox* const ListBox1;
    QWidget* const Panel2;
    ImageButton* const btnClose;

private:
    void btnStepsClick();
    void paintPanels(const QColor& color);
};

}  // namespace corvala
