#pragma once

#include "skinned_window.h"

class QLabel;

namespace corvala {

// The skinned message box: one picture, one message, one close button.
class TNoticeForm : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TNoticeForm(QWidget* parent = nullptr);

    void ApplySkin(const TSkin& skin) override;
    // Shows the message modally; returns when the window closes.
    void ShowNotice(const QString& text);

    ImageButton* btnNo;
    QLabel* Label1;
};

}  // namespace corvala
