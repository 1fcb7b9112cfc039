#include "name_list.h"

#include <QCollator>
#include <QListWidget>

namespace corvala {

namespace {

const QCollator& nameCollator()
{
    static const QCollator collator = [] {
        QCollator caseBlind;
        caseBlind.setCaseSensitivity(Qt::CaseInsensitive);
        return caseBlind;
    }();
    return collator;
}

}  // namespace

NameListItem::NameListItem(const QString& name) : QListWidgetItem(name) {}

bool NameListItem::operator<(const QListWidgetItem& other) const
{
    const int order = nameCollator().compare(text(), other.text());
    return order != 0 ? order < 0 : text() < other.text();
}

void AddName(QListWidget* list, const QString& name)
{
    // Added after construction, so that the sorted insertion already compares as a name.
    list->addItem(new NameListItem(name));
}

}  // namespace corvala
