#pragma once

#include <QDialog>

class QListWidget;

namespace corvala {

class TForm1;

// The list of skins, one per folder of the graphic folder, with the skin in force selected. A
// click on a skin puts it in force and closes the window; a skin that cannot be loaded leaves
// the current one in force and says why. Made each time it is needed.
class TSelectSkinForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectSkinForm(TForm1& form);

    QListWidget* ListBox1;

    void ListBox1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    TForm1& form_;
};

}  // namespace corvala
