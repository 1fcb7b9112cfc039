#include "report_pdf.h"

#include "reports/pdf_report_writer.h"
#include "xbase/xbase.h"

#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace corvala::reports {

namespace {

xbase::Status FileFailure(const QString& file, const QString& error)
{
    return xbase::Status(xbase::e4write, (file + QStringLiteral(": ") + error).toStdString());
}

// Puts the printed file in place of the old one; leaves the old one when nothing was printed.
xbase::Result<int> Commit(QSaveFile& out, int pages)
{
    if (pages == 0) {
        out.cancelWriting();
        return 0;
    }
    // What is still buffered is written first and checked: QSaveFile's commit puts the file in
    // place even when that last write fails, a full disk say.
    if (!out.flush()) {
        const QString error = out.errorString();
        out.cancelWriting();
        return FileFailure(out.fileName(), error);
    }
    if (!out.commit())
        return FileFailure(out.fileName(), out.errorString());
    return pages;
}

// Prints with our own writer; nothing when the report shows what it cannot write.
std::optional<xbase::Result<int>> PrintQuickly(const BandReport& report, const QString& file, const PdfInfo& info)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return FileFailure(file, out.errorString());
    PdfReportWriter writer(out, info);
    const int pages = report.print(writer, info.created);
    if (writer.unwritable()) {
        out.cancelWriting();
        return std::nullopt;
    }
    if (pages > 0)
        if (xbase::Status written = writer.finish(); !written.ok()) {
            out.cancelWriting();
            return FileFailure(file, QString::fromStdString(written.message()));
        }
    return Commit(out, pages);
}

xbase::Result<int> PrintWithQt(const BandReport& report, const QString& file, const PdfInfo& info)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return FileFailure(file, out.errorString());
    int pages = 0;
    {
        QPdfWriter writer(&out);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        pages = report.print(writer, info.created);
    }
    return Commit(out, pages);
}

}  // namespace

xbase::Result<int> PrintPdfFile(const BandReport& report, const QString& file, const PdfInfo& info, PdfWriting writing)
{
    if (writing == PdfWriting::QuickWhereItCan)
        if (auto printed = PrintQuickly(report, file, info))
            return std::move(*printed);
    return PrintWithQt(report, file, info);
}

}  // namespace corvala::reports
