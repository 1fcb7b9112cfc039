#pragma once

#include "screen.h"
#include "skins/image_button.h"

#include <QObject>

namespace corvala {

class ImageButton;
class TForm1;

// The course's introduction: its opening movie in the large frame, and a button to skip it.
// The end of the movie and the button both lead on to the movie pages, once.
class GenesisScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit GenesisScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;
    // Continue.
    QAbstractButton* DefaultButton() const override { return btnGenesisContinue; }

    void btnGenesisContinueClick();
    // The player reports the end of the introduction movie.
    void MovieEnded();

    ImageButton* btnGenesisContinue;

private:
    TForm1& form_;
};

}  // namespace corvala
