#include "keyboard_order.h"

#include "simulation/player/demo_q_engine.h"

#include <QWidget>

#include <algorithm>
#include <iterator>
#include <vector>

namespace corvala {

namespace {

// A control inside the area (a window or a part of one) that Tab stops at.
bool TakesTab(const QWidget& widget, const QWidget& area)
{
    return widget.window() == area.window() && (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy() &&
           widget.isEnabled() && widget.isVisibleTo(&area) && !IsInSimulation(widget.parentWidget());
}

// The rows of the screen from top to bottom, each from left to right: a place joins the row of
// the one before it when it starts above the middle of that row's first place.
std::vector<QWidget*> InReadingOrder(std::vector<QWidget*> widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    std::vector<std::pair<int, QWidget*>> rows;
    int row = 0;
    int rowMiddle = 0;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (i == 0 || widgets[i]->y() >= rowMiddle) {
            row = static_cast<int>(i);
            rowMiddle = widgets[i]->geometry().center().y();
        }
        rows.emplace_back(row, widgets[i]);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->x() < b.second->x();
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        widgets[i] = rows[i].second;
    return widgets;
}

// Appends the stops inside the area in reading order. The area's own children are put in order
// first, so that the controls of a group (the buttons of a panel, the answers of a question)
// follow one another.
void AppendInReadingOrder(const QWidget& area, const std::vector<QWidget*>& stops, std::vector<QWidget*>& ordered)
{
    std::vector<QWidget*> children;
    for (QWidget* stop : stops) {
        QWidget* child = stop;
        while (child->parentWidget() != &area)
            child = child->parentWidget();
        if (std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    }
    for (QWidget* child : InReadingOrder(std::move(children))) {
        if (std::find(stops.begin(), stops.end(), child) != stops.end()) {
            ordered.push_back(child);
            continue;
        }
        std::vector<QWidget*> inside;
        std::copy_if(stops.begin(), stops.end(), std::back_inserter(inside),
                     [child](const QWidget* stop) { return child->isAncestorOf(stop); });
        AppendInReadingOrder(*child, inside, ordered);
    }
}

// The area's tab stops in reading order.
std::vector<QWidget*> TabStops(QWidget& area)
{
    std::vector<QWidget*> stops;
    for (QWidget* widget : area.findChildren<QWidget*>())
        if (TakesTab(*widget, area))
            stops.push_back(widget);
    // A container gives way to the controls inside it.
    std::erase_if(stops, [&stops](const QWidget* candidate) {
        return std::any_of(stops.begin(), stops.end(),
                           [candidate](const QWidget* other) { return candidate != other && candidate->isAncestorOf(other); });
    });
    std::vector<QWidget*> ordered;
    ordered.reserve(stops.size());
    AppendInReadingOrder(area, stops, ordered);
    return ordered;
}

}  // namespace

bool IsInSimulation(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const TTXDemoQEngine*>(widget))
            return true;
    return false;
}

void ArrangeTabOrder(QWidget& window)
{
    const std::vector<QWidget*> stops = TabStops(window);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QWidget* FirstTabStop(QWidget& area)
{
    const std::vector<QWidget*> stops = TabStops(area);
    return stops.empty() ? nullptr : stops.front();
}

}  // namespace corvala
