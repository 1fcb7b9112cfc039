/*
 * Extracts a PDF's text with the pdftotext tool, keeping the layout, and counts its pages.
 */
#include "pdf_text.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace corvala::testing {

PdfContent ReadPdf(const std::filesystem::path& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    const bool finished = tool.waitForFinished(30000);
    // A tool that fails or takes over 30 s fails the test without stopping it, and whatever output
    // there was is still returned.
    EXPECT_TRUE(finished && tool.exitCode() == 0) << tool.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    return {static_cast<int>(text.count(QChar('\f'))), text.simplified()};
}

}  // namespace corvala::testing
