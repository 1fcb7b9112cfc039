#include "accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace corvala {

namespace {

constexpr char RoleProperty[] = "corvalaAccessibleRole";

QAccessibleInterface* WidgetWithRole(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    // Qt asks for the object's own class first, then for its base classes: answering the first
    // question is enough, and keeps a base class from being answered for on its own.
    if (!role.isValid() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(&WidgetWithRole);
        return true;
    }();
    static_cast<void>(installed);
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

}  // namespace corvala
