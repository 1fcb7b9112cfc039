#pragma once

#include "skinned_window.h"

class QLabel;

namespace corvala {

// "Loading Training Information Please Wait..": a picture, an animated logo and the message.
class TPleaseWait : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TPleaseWait(QWidget* parent = nullptr);
    void ApplySkin(const TSkin& skin) override;
    // What the window says: the course is being loaded (the text it starts with), or the data
    // server, lost, is being waited for.
    void SetLoading();
    void SetWaitingForServer(const QString& server);

    PictureBox* Background;
    PictureBox* Spin;
    QLabel* lblMessage;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvala
