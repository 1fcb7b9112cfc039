#pragma once

#include "skins/skinned.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "skins/skin.h"

#include <QDialog>

namespace corvala {

// The small windows of the player: borderless, always on top, centred on the screen when shown,
// a fixed client size, filled by a skin picture (GIFImage1) with image buttons on top. The main
// window makes each of them the first time it is needed.
class SkinnedWindow : public QDialog, public Skinned {
    Q_OBJECT
public:
    SkinnedWindow(QSize clientSize, QWidget* parent = nullptr);

    PictureBox* GIFImage1;

    // A picture the skin found replaces the current one; a file that is no picture, or the
    // skin's "no picture", empties it; no file leaves the current one.
    void setSkinPicture(const std::optional<PictureFile>& picture);

protected:
    void showEvent(QShowEvent* event) override;
    ImageButton* addButton(const QRect& geometry, const QString& caption);
};

}  // namespace corvala
