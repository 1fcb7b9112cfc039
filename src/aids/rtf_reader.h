#pragma once

#include <string>
#include <string_view>

class QTextCursor;

namespace corvala {

// What became of a text handed to the rich-text reader.
struct RichTextLoad {
    // The text was read as rich text; otherwise it was taken as plain text.
    bool richText = false;
    // Everything was read: the outermost group was closed and nothing was damaged or cut off.
    // A text that is not complete is still shown as far as it could be read.
    bool complete = true;
    // For an incomplete text, what was wrong and where.
    std::string problem;
};

// Whether the text is rich text (RTF): it starts with "{\rtf".
bool IsRichText(std::string_view text);

// Inserts the text at the cursor: rich text with its formatting (fonts, colours, bold, italic,
// underline, strike-out, sizes, alignment and indents of paragraphs, special characters in the
// text's code page or as Unicode), anything else as plain text in which a carriage return ends
// a line. The text is UTF-8; bytes given as escapes in rich text are read in its code page
// (Windows-1252 unless it names another). Parts of rich text that are not shown (font and
// colour tables, style sheets, document information, pictures, headers and footers, and every
// group marked as optional) are passed over, as are control words the reader does not know.
RichTextLoad InsertRichText(QTextCursor& cursor, std::string_view text);

}  // namespace corvala
