#pragma once

#include "reports/band_report.h"
#include "reports/pdf_document.h"
#include "xbase/status.h"

#include <QString>

namespace corvala::reports {

// Which PDF writer prints a report.
enum class PdfWriting {
    // Qt's: text in the fonts the report is laid out in, embedded.
    Qt,
    // Ours, quick on reports of thousands of pages, when the report shows nothing it cannot write
    // (text outside WinAnsiEncoding, say); else Qt's.
    QuickWhereItCan,
};

// Prints the report into the PDF file, which is replaced only when the report printed: the
// number of pages, 0 when there was nothing to print and the file was left as it was; the
// failure when the file could not be written. The report is printed as at info.created.
xbase::Result<int> PrintPdfFile(const BandReport& report, const QString& file, const PdfInfo& info, PdfWriting writing);

}  // namespace corvala::reports
