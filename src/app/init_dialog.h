#pragma once

#include <QWidget>

#include <string>

namespace corvala {

class DialogService;
class PictureBox;
class Registry;

// The start-up picture: a borderless, always-on-top, centred window holding the skin's
// [Init Screen] picture from early start-up until the main window first shows.
class TInitDialog : public QWidget {
    Q_OBJECT
public:
    TInitDialog(const Registry& registry, const std::string& registryKey, DialogService& dialogs);

    bool hasPicture() const;

    PictureBox* Background;
};

}  // namespace corvala
