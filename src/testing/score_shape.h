#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace corvala {

// A rectangle drawn on the exam analysis: a one-pixel black outline around an optional fill. A
// shape one pixel wide is a plain black line; one without fill lets what lies behind show through.
class ScoreShape final : public QWidget {
    Q_OBJECT
public:
    explicit ScoreShape(QWidget* parent, std::optional<QColor> fill = std::nullopt);

    const std::optional<QColor>& fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fill_;
};

}  // namespace corvala
