#pragma once

#include "screen.h"
#include "skins/image_button.h"

#include <QObject>

namespace corvala {

class ImageButton;
class TForm1;

// Offered when the student asks for the test while a bookmarked attempt waits: go on with it,
// or start a new test.
class BookmarkScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit BookmarkScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;
    // Yes: Enter takes the bookmarked test up again.
    QAbstractButton* DefaultButton() const override { return btnYes; }

    void ContinueTestClick(const QObject* button);

    ImageButton* btnYes;
    ImageButton* btnNo;

private:
    TForm1& form_;
};

}  // namespace corvala
