#pragma once

#include "reports/band_report.h"
#include "reports/pdf_document.h"
#include "reports/pdf_paint_engine.h"
#include "xbase/status.h"

#include <QPageLayout>
#include <QPaintDevice>

#include <optional>

class QIODevice;

namespace corvala::reports {

// Pages of a PDF file of our own making, for reports of many pages: text in the PDF's standard
// fonts (nothing embedded), lines and shapes as paths, each page's content compressed quickly and
// written as soon as the page is done. What it cannot show as Qt's own PDF writer would, it tells
// (unwritable()); the file is then of no use. Its resolution is the report layout's, 96 dots an
// inch.
class PdfReportWriter final : public QPaintDevice, public ReportPages {
public:
    PdfReportWriter(QIODevice& out, PdfInfo info);
    ~PdfReportWriter() override;

    QPaintEngine* paintEngine() const override { return engine_.get(); }
    QPaintDevice& paintDevice() override { return *this; }
    void setPageLayout(const QPageLayout& layout) override;
    void newPage() override;
    bool failed() const override { return unwritable().has_value(); }

    // The first thing painted that the file could not show; nothing when it shows everything.
    const std::optional<QString>& unwritable() const { return engine_->unwritable(); }
    // Ends the file once the painting is done; the failure when it could not be written.
    xbase::Status finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfPaintEngine> engine_;
    QPageLayout layout_;
};

}  // namespace corvala::reports
