/*
 * Creates the writer's document and paint engine and answers Qt's questions about the device's
 * size and resolution from the current page layout, at LayoutDpi. The document is made before the
 * engine, which holds a reference to it. setPageLayout passes each layout on to the engine, so the
 * pages it starts and the sizes reported here agree.
 */
#include "pdf_report_writer.h"

#include <QPageSize>

#include <climits>
#include <cmath>

namespace corvala::reports {

PdfReportWriter::PdfReportWriter(QIODevice& out, PdfInfo info)
    : document_(std::make_unique<PdfDocument>(out, std::move(info))),
      engine_(std::make_unique<PdfPaintEngine>(*document_)),
      layout_(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF())
{
    // Letter, portrait, with no margins until a layout is set, so that the engine's first page
    // matches the metrics reported below.
    engine_->setPageLayout(layout_);
}

PdfReportWriter::~PdfReportWriter() = default;

void PdfReportWriter::setPageLayout(const QPageLayout& layout)
{
    layout_ = layout;
    engine_->setPageLayout(layout);
}

void PdfReportWriter::newPage()
{
    engine_->newPage();
}

xbase::Status PdfReportWriter::finish()
{
    return document_->finish();
}

int PdfReportWriter::metric(PaintDeviceMetric metric) const
{
    // Sizes come from the printable area, not the whole page; an 8.5-inch printable width at the
    // header's 96 dots an inch gives 816.
    const auto dots = [](double inches) { return static_cast<int>(std::lround(inches * LayoutDpi)); };
    const auto millimetres = [](double length) { return static_cast<int>(std::lround(length)); };
    switch (metric) {
    case PdmWidth:
        return dots(layout_.paintRect(QPageLayout::Inch).width());
    case PdmHeight:
        return dots(layout_.paintRect(QPageLayout::Inch).height());
    case PdmWidthMM:
        return millimetres(layout_.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM:
        return millimetres(layout_.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return static_cast<int>(LayoutDpi);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

}  // namespace corvala::reports
