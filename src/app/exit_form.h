#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvala {

// The exit confirmation: a borderless, always-on-top, centred window asking whether the student
// really wants to leave. exec() returns Accepted for Yes.
class TExitForm : public QDialog {
    Q_OBJECT
public:
    explicit TExitForm(QWidget* parent = nullptr);

    bool answeredYes() const { return answeredYes_; }

    QLabel* GIFImage1;
    QPushButton* btnYes;
    QPushButton* btnNo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnYesClick();
    void btnNoClick();

    bool answeredYes_ = false;
};

}  // namespace corvala
