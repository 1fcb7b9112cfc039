#pragma once

#include "screen.h"

#include <QObject>

class QCheckBox;
class QLabel;

namespace corvala {

class ImageButton;
class TForm1;

// Where the student chooses between an open-book and a closed-book test, and whether the
// questions come shuffled. Pointing at a choice explains it.
class TestTypeSelectionScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit TestTypeSelectionScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    void TestTypeSelectionMouseMoved(const QObject* button);
    void TestTypeSelectionClick(const QObject* button);

    ImageButton* btnOpenbook;
    ImageButton* btnClosedBook;
    QLabel* lblTestTypeExplaination;
    // Kept for the whole run.
    QCheckBox* chkRandom;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& form_;
};

}  // namespace corvala
