#pragma once

#include <QListWidgetItem>

class QListWidget;

namespace corvala {

// A line of a sorted list of names, ordered as people read names: by the collation of the
// user's language and without regard to letter case ("Ann, Bob, carl"). Names that differ only
// in case keep a fixed order, capitals first.
class NameListItem : public QListWidgetItem {
public:
    explicit NameListItem(const QString& name);

    bool operator<(const QListWidgetItem& other) const override;
};

// Adds the name to the list; a sorted list puts it in its place at once.
void AddName(QListWidget* list, const QString& name);

}  // namespace corvala
