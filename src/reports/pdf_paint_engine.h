#pragma once

#include "reports/band_report.h"
#include "reports/pdf_content.h"
#include "reports/pdf_document.h"
#include "reports/pdf_fonts.h"

#include <QBrush>
#include <QFont>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala::reports {

// Paints on the pages of a PDF document of our own: text as the strings of a standard font,
// lines and shapes as paths, pictures as images, each where Qt would put it. It sets single
// lines of text itself, from the widths of the font Qt would lay them out in. What the document
// cannot show as Qt draws it (a character outside WinAnsiEncoding, another font, a gradient, a
// colour that is not opaque) is not written: the engine says what it was, and paints nothing more.
// Device units are pixels of the device's resolution from the page's printable area's top left.
class PdfPaintEngine final : public QPaintEngine, public LineSettingEngine {
public:
    explicit PdfPaintEngine(PdfDocument& document);

    // The layout of the pages started from now on.
    void setPageLayout(const QPageLayout& layout) { layout_ = layout; }
    // Ends the page being painted and starts the next.
    void newPage();
    // The first thing painted that the document could not show; nothing while everything could.
    const std::optional<QString>& unwritable() const { return unwritable_; }

    bool begin(QPaintDevice* device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& at, const QTextItem& text) override;
    // Leaves to Qt a line with decorations or on an opaque background, which Qt draws besides
    // the glyphs, and a line it would refuse, which Qt's layout then hands it.
    bool setLine(const QRectF& place, TextAlign align, const QString& text) override;

private:
    void startPage();
    void endPage();
    void refuse(const QString& what);
    // False, the painting refused, when the painter's state asks for what the document cannot do.
    bool writablePainting();
    // The brush's colour; nothing when it paints nothing, or when it is not one opaque colour
    // (which is refused).
    std::optional<QColor> solidColour(const QBrush& brush);
    // Sets the clip the painter asks for on the page, when it is not the one set already.
    void applyClip();
    // Opens a shape: its transformation, pen and brush. The operator that paints it once its
    // outline is written ("S", "f", "B" or an even-odd form), to give endShape; nothing when it
    // would not show or cannot be written.
    std::optional<std::string_view> beginShape(bool fillable, Qt::FillRule rule);
    void endShape(std::string_view paint);
    void setStroke(const QColor& colour);
    // Writes the text's bytes in the font, its baseline starting at the point, in the colour.
    void writeText(std::string_view bytes, const PdfFont& font, const QColor& colour, QPointF at);

    PdfDocument& document_;
    QPageLayout layout_;
    QPageLayout pageLayout_;
    // Device units to the point: the device's resolution over 72.
    double unitsPerPoint_ = 1;
    PdfContent content_;
    PdfFonts fonts_;
    std::optional<QString> unwritable_;

    // The painter's state.
    QTransform matrix_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    Qt::BGMode backgroundMode_ = Qt::TransparentMode;
    QPainter::CompositionMode composition_ = QPainter::CompositionMode_SourceOver;
    double opacity_ = 1;
    bool smoothPictures_ = false;
    // The painter's clip, in device units: the paths that together bound it.
    std::vector<QPainterPath> clips_;
    bool clipEnabled_ = false;

    // What the page's content has set: the clip in force, and the font and colour of text since.
    std::vector<QPainterPath> pageClips_;
    std::optional<StandardFont> textFont_;
    std::optional<QRgb> textColour_;
};

}  // namespace corvala::reports
