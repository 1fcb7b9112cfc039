#pragma once

#include "reports/pdf_document.h"

#include <QFont>

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala::reports {

// A font as the PDF writes text in it: the standard font that stands for it, and the measures
// Qt lays its lines out with, in device units at its size.
struct PdfFont {
    StandardFont standard = StandardFont::Helvetica;
    double size = 0;
    double ascent = 0;
    double lineHeight = 0;
    // The advance of each WinAnsiEncoding byte's character, without kerning.
    std::array<double, 256> advances{};

    double width(std::string_view bytes) const;
};

// The standard fonts that stand for the fonts Qt lays text out in: the one whose widths are
// those of the family Qt resolved the font to (Helvetica for Liberation Sans or Arial, Times for
// Liberation Serif or Times New Roman, Courier for Liberation Mono or Courier New), in its weight
// and slant. None for another family, or for a font whose layout adds spacing, stretches or
// changes the letters' case. Each font is looked up and measured once.
class PdfFonts {
public:
    // Nothing when no standard font stands for the font.
    const PdfFont* fontFor(const QFont& font);

private:
    std::vector<std::pair<QFont, std::unique_ptr<const PdfFont>>> known_;
};

}  // namespace corvala::reports
