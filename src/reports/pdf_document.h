#pragma once

#include "reports/pdf_file.h"
#include "xbase/status.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class QImage;
class QIODevice;
class QPageLayout;
class QRect;

namespace corvala::reports {

// The fonts every PDF reader has without their being embedded, in the order of their resource
// names.
enum class StandardFont {
    Helvetica,
    HelveticaBold,
    HelveticaOblique,
    HelveticaBoldOblique,
    TimesRoman,
    TimesBold,
    TimesItalic,
    TimesBoldItalic,
    Courier,
    CourierBold,
    CourierOblique,
    CourierBoldOblique,
};
inline constexpr std::size_t StandardFontCount = 12;

// What the document information says of a PDF: its title, the program it was made by and when.
struct PdfInfo {
    QString title;
    QString creator;
    QDateTime created;
};

// A PDF document written page by page: each page's content goes to the file as soon as the page
// is done, and the fonts and pictures the pages use are resources they share.
class PdfDocument {
public:
    PdfDocument(QIODevice& out, PdfInfo info);

    // The resource name the pages use for the font.
    std::string_view fontName(StandardFont font);
    // The resource name the pages use for the part of the picture; the picture is written the
    // first time it is asked for. `interpolate` asks readers to smooth it when they scale it.
    std::string imageName(const QImage& picture, const QRect& part, bool interpolate);
    // Adds a page of the layout's paper size with the content.
    void addPage(const QPageLayout& layout, std::string_view content);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Writes what is left, the resources, the page tree and the trailer; the failure when the
    // file could not be written.
    xbase::Status finish();

private:
    // An image and its soft mask, the transparency of its pixels, when it has one.
    int writeImage(const QImage& picture, bool interpolate);

    PdfFile file_;
    PdfInfo info_;
    int catalog_;
    int pageTree_;
    int resources_;
    int information_;
    std::vector<int> pages_;
    std::array<int, StandardFontCount> fonts_{};
    // The images written, by the picture's cache key, the part and whether it is interpolated.
    std::map<std::tuple<std::int64_t, int, int, int, int, bool>, int> images_;
};

}  // namespace corvala::reports
