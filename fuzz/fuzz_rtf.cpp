// Fuzz target of the rich-text reader. An input is a whole text as a hint or a reference holds
// it. It is loaded into a document as the viewers load it. Besides crashes the target stops when
// plain text does not come through unchanged, when rich text shows more characters than it has
// bytes (every shown character is written by at least one byte), or when reading the same text
// twice gives different documents.

#include "aids/rtf_reader.h"
#include "support/gui_application.h"
#include "support/require.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <string_view>

namespace {

using corvala::fuzz::Require;

QString Read(std::string_view text, corvala::RichTextLoad& load)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    load = corvala::InsertRichText(cursor, text);
    return document.toPlainText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    corvala::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    corvala::RichTextLoad load;
    const QString shown = Read(text, load);
    Require(load.richText == corvala::IsRichText(text), "rich text is told from plain text by its start");
    Require(load.complete || load.richText, "plain text is always read whole");
    Require(load.complete == load.problem.empty(), "an incomplete text says why");
    if (!load.richText) {
        // As a document gives its text back: line and paragraph separators as line ends, hard
        // spaces as spaces; the document's own frame marks never come in.
        QString expected = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        expected.replace(u'\r', u'\n').replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
        expected.replace(QChar::Nbsp, u' ');
        expected.removeIf([](QChar c) { return c == QChar(0xFDD0) || c == QChar(0xFDD1); });
        Require(shown == expected, "plain text comes through unchanged");
    } else {
        Require(static_cast<std::size_t>(shown.size()) <= size, "rich text shows no more characters than it has bytes");
    }
    corvala::RichTextLoad again;
    Require(Read(text, again) == shown && again.complete == load.complete, "the same text reads the same twice");
    return 0;
}
