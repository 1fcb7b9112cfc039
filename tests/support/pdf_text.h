#pragma once

#include <QString>

#include <filesystem>

namespace corvala::testing {

// A PDF file as a reader sees it: its page count and its text, read back with poppler's
// pdftotext (white space simplified).
struct PdfContent {
    int pages = 0;
    QString text;
};

PdfContent ReadPdf(const std::filesystem::path& pdf);

}  // namespace corvala::testing
