/*
 * Writes a PDF one page at a time on top of PdfFile, which numbers the objects and records where
 * each one starts. The constructor reserves numbers for the catalogue, page tree, shared resources
 * and document information. Those four are written only in finish(), once every page and every
 * font and image the pages asked for is known. Fonts and images go to the file the first time
 * fontName() or imageName() asks for them, and each page's content stream and page object go when
 * addPage() is called. finish() must come last, since every reserved number has to be written
 * before the cross-reference table.
 */
#include "pdf_document.h"

#include "reports/pdf_content.h"

#include <QImage>
#include <QPageLayout>

#include <cstdlib>

namespace corvala::reports {

namespace {

// Indexed by StandardFont's value, so this order and the enum's must match; BaseFonts[i] is the
// font behind the resource name FontNames[i].
constexpr std::array<const char*, StandardFontCount> BaseFonts = {
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
};

constexpr std::array<std::string_view, StandardFontCount> FontNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// An indirect reference to an object of generation 0: object 7 gives "7 0 R".
std::string Reference(int object)
{
    return std::to_string(object) + " 0 R";
}

// A date as the PDF writes one: D:YYYYMMDDHHmmSS and the offset from UTC, +HH'mm'.
std::string PdfDate(const QDateTime& at)
{
    // offsetFromUtc() is in seconds; 19800 seconds gives 330 minutes, written "+05'30'", and -5400
    // gives -90, written "-01'30'".
    const int offset = at.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? QChar('-') : QChar('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QChar('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QChar('0'));
    // The parentheses make the date a literal PDF string.
    return "(D:" + at.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone.toStdString() + ")";
}

std::string TextString(const QString& text)
{
    // The QString's UTF-16 units are passed as they are, surrogate pairs included.
    return PdfTextString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

// The picture's rows of red, green and blue bytes, and the rows of its alpha when it has any.
struct Samples {
    std::string colours;
    std::string alpha;
};

Samples SamplesOf(const QImage& picture)
{
    const bool transparent = picture.hasAlphaChannel();
    // Every format is converted to one of two byte layouts: three bytes a pixel without alpha,
    // four with it.
    const QImage image = picture.convertToFormat(transparent ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    Samples samples;
    const auto width = static_cast<std::size_t>(image.width());
    samples.colours.reserve(width * 3 * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        if (!transparent) {
            // Only width * 3 bytes of each scan line are taken, since a scan line can be longer
            // than its pixels.
            samples.colours.append(row, width * 3);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            // Each RGBA pixel is split: its first three bytes go to the colours and its fourth to
            // the alpha rows.
            samples.colours.append(row + x * 4, 3);
            samples.alpha += row[x * 4 + 3];
        }
    }
    return samples;
}

}  // namespace

// The four numbers are reserved here, before any page, so they are objects 1 to 4; their bodies
// are written in finish().
PdfDocument::PdfDocument(QIODevice& out, PdfInfo info)
    : file_(out), info_(std::move(info)), catalog_(file_.newObject()), pageTree_(file_.newObject()),
      resources_(file_.newObject()), information_(file_.newObject())
{
}

std::string_view PdfDocument::fontName(StandardFont font)
{
    const auto index = static_cast<std::size_t>(font);
    // Zero means not yet written: fonts_ starts all zeros and newObject() numbers from 1.
    if (fonts_[index] == 0) {
        fonts_[index] = file_.newObject();
        file_.writeObject(fonts_[index], std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + BaseFonts[index] +
                                             " /Encoding /WinAnsiEncoding >>");
    }
    return FontNames[index];
}

std::string PdfDocument::imageName(const QImage& picture, const QRect& part, bool interpolate)
{
    // The smoothing flag is part of the key, so the same part asked for smoothed and unsmoothed is
    // written as two images.
    const auto key = std::make_tuple(picture.cacheKey(), part.x(), part.y(), part.width(), part.height(), interpolate);
    auto found = images_.find(key);
    if (found == images_.end()) {
        // The whole picture is used as it is; only a smaller part is copied.
        const QImage piece = part == picture.rect() ? picture : picture.copy(part);
        found = images_.emplace(key, writeImage(piece, interpolate)).first;
    }
    // The name carries the object number, so names never collide and finish() can list each image
    // under the same name.
    return "Im" + std::to_string(found->second);
}

int PdfDocument::writeImage(const QImage& picture, bool interpolate)
{
    const Samples samples = SamplesOf(picture);
    const std::string size = "/Width " + std::to_string(picture.width()) + " /Height " + std::to_string(picture.height()) +
                             " /BitsPerComponent 8" + (interpolate ? " /Interpolate true" : "");
    std::string entries = "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB " + size;
    if (!samples.alpha.empty()) {
        // The mask is written first so the image dictionary can refer to it; it has the image's
        // size and one grey byte a pixel.
        const int mask = file_.newObject();
        file_.writeStream(mask, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size, samples.alpha);
        entries += " /SMask " + Reference(mask);
    }
    const int image = file_.newObject();
    file_.writeStream(image, entries, samples.colours);
    return image;
}

void PdfDocument::addPage(const QPageLayout& layout, std::string_view content)
{
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const int contents = file_.newObject();
    // The page's operators go into a stream with no entries besides the /Length and /Filter that
    // writeStream adds.
    file_.writeStream(contents, {}, content);
    const int page = file_.newObject();
    PdfContent box;
    box.number(0).number(0).number(paper.width()).number(paper.height());
    // Every page refers to the one shared resources dictionary, so each page lists every font and
    // image of the document.
    file_.writeObject(page, "<< /Type /Page /Parent " + Reference(pageTree_) + " /MediaBox [" + box.data() +
                                "] /Resources " + Reference(resources_) + " /Contents " + Reference(contents) + " >>");
    pages_.push_back(page);
}

xbase::Status PdfDocument::finish()
{
    std::string fonts;
    for (std::size_t i = 0; i < StandardFontCount; ++i)
        if (fonts_[i] != 0)
            fonts += "/" + std::string(FontNames[i]) + " " + Reference(fonts_[i]) + " ";
    std::string images;
    for (const auto& [key, image] : images_)
        images += "/Im" + std::to_string(image) + " " + Reference(image) + " ";
    // Written only now, so it names every font and image requested on any page.
    file_.writeObject(resources_, "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> /XObject << " + images +
                                      ">> >>");
    std::string kids;
    kids.reserve(pages_.size() * 10);
    // The kids are in the order of the addPage() calls, which is the order readers show the pages
    // in.
    for (const int page : pages_)
        kids += Reference(page) + " ";
    file_.writeObject(pageTree_,
                      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    file_.writeObject(catalog_, "<< /Type /Catalog /Pages " + Reference(pageTree_) + " >>");
    file_.writeObject(information_, "<< /Title " + TextString(info_.title) + " /Creator " + TextString(info_.creator) +
                                        " /Producer " + TextString(QStringLiteral("Corvala")) +
                                        " /CreationDate " + PdfDate(info_.created) + " >>");
    // Gives the first write failure, or the failure for a reserved number left unwritten.
    return file_.finish(catalog_, information_);
}

}  // namespace corvala::reports
