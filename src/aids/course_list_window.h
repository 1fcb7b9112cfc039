#pragma once

#include "skins/skinned.h"

#include <QWidget>

class QLabel;

namespace corvala {

class TSpecialListBox;

// A narrow floating window over the main window: the course's title in a panel at the top and a
// sectioned list below it, both in the skin's light colour. The directory and the glossary list
// are two of these.
class TCourseListWindow : public QWidget, public Skinned {
    Q_OBJECT
public:
    void ApplySkin(const TSkin& skin) override;
    void setCourseTitle(const QString& title);

    QWidget* Panel1;
    QLabel* lblTitle;
    TSpecialListBox* ListBox1;

protected:
    explicit TCourseListWindow(QWidget* parent);
};

}  // namespace corvala
