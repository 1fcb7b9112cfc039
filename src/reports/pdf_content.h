#pragma once

#include <QColor>
#include <QPointF>
#include <QTransform>

#include <string>
#include <string_view>

class QPainterPath;

namespace corvala::reports {

// The content stream of a page as it is drawn: PDF operators with their operands, as text.
class PdfContent {
public:
    const std::string& data() const { return data_; }
    void clear() { data_.clear(); }

    // An operand: a number, written with at most three decimals.
    PdfContent& number(double value);
    PdfContent& point(QPointF at) { return number(at.x()).number(at.y()); }
    // The six numbers of a matrix, as "cm" and "Tm" take them.
    PdfContent& matrix(const QTransform& transform);
    // A colour's red, green and blue, as "rg" and "RG" take them.
    PdfContent& colour(const QColor& colour);
    // A name, its slash included.
    PdfContent& name(std::string_view name);
    // A string of bytes, its parentheses and backslashes escaped.
    PdfContent& string(std::string_view bytes);
    // An operator, ending its line.
    PdfContent& op(std::string_view op);
    // The path's outline: its subpaths of lines and curves.
    PdfContent& path(const QPainterPath& path);

private:
    std::string data_;
};

}  // namespace corvala::reports
