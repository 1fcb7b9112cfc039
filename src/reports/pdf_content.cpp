#include "pdf_content.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace corvala::reports {

PdfContent& PdfContent::number(double value)
{
    // Thousandths, without the zeros that end them: "12.5", "-3", "0.125". A value past the
    // reals that PDF 1.4 readers take is held at their bound; what is no number is 0.
    constexpr double Bound = 32767;
    value = std::isfinite(value) ? std::clamp(value, -Bound, Bound) : 0;
    std::int64_t thousandths = std::llround(value * 1000);
    if (thousandths < 0) {
        data_ += '-';
        thousandths = -thousandths;
    }
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), thousandths / 1000).ptr;
    if (int fraction = static_cast<int>(thousandths % 1000); fraction != 0) {
        *end++ = '.';
        for (int unit = 100; fraction != 0; unit /= 10) {
            *end++ = static_cast<char>('0' + fraction / unit);
            fraction %= unit;
        }
    }
    data_.append(digits.data(), end);
    data_ += ' ';
    return *this;
}

PdfContent& PdfContent::matrix(const QTransform& transform)
{
    return number(transform.m11())
        .number(transform.m12())
        .number(transform.m21())
        .number(transform.m22())
        .number(transform.dx())
        .number(transform.dy());
}

PdfContent& PdfContent::colour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return number(rgb.redF()).number(rgb.greenF()).number(rgb.blueF());
}

PdfContent& PdfContent::name(std::string_view name)
{
    data_ += '/';
    data_ += name;
    data_ += ' ';
    return *this;
}

PdfContent& PdfContent::string(std::string_view bytes)
{
    data_ += '(';
    for (const char byte : bytes) {
        if (byte == '\r' || byte == '\n') {
            // Kept as escapes: a line end in a string reads as a line feed, whichever it was.
            data_ += byte == '\r' ? "\\r" : "\\n";
            continue;
        }
        if (byte == '(' || byte == ')' || byte == '\\')
            data_ += '\\';
        data_ += byte;
    }
    data_ += ") ";
    return *this;
}

PdfContent& PdfContent::op(std::string_view op)
{
    data_ += op;
    data_ += '\n';
    return *this;
}

PdfContent& PdfContent::path(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            point(element).op("m");
            break;
        case QPainterPath::LineToElement:
            point(element).op("l");
            break;
        case QPainterPath::CurveToElement:
            // A curve's two control points follow it as elements of their own.
            if (i + 2 < path.elementCount()) {
                point(element).point(path.elementAt(i + 1)).point(path.elementAt(i + 2)).op("c");
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return *this;
}

}  // namespace corvala::reports
