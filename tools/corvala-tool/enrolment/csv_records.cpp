/*
 * Splits comma-separated text into records. CsvCursor walks the text once, keeping its position
 * and the current line number; nextRecord reads fields until a line end, quoted fields with
 * doubled quotes and line breaks inside them, plain ones up to a comma or line end. A stray quote
 * marks the record with a problem and skips to the next line, while an unclosed quoted field takes
 * the rest of the text. ReadCsvRecords calls nextRecord until the text ends and drops blank
 * records.
 */
#include "csv_records.h"

namespace corvala::tool {

namespace {

// Reads the text one record at a time, counting lines as it goes.
class CsvCursor {
public:
    explicit CsvCursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }

    CsvRecord nextRecord()
    {
        CsvRecord record;
        // The line the record begins on, taken before quoted line breaks move line_ on.
        record.line = line_;
        for (;;) {
            // Every field starts empty, so a trailing comma gives a last empty field and an empty
            // line gives a record of one empty field.
            record.fields.emplace_back();
            std::string& field = record.fields.back();
            const std::string column = std::to_string(record.fields.size());
            if (!atEnd() && peek() == '"') {
                if (!readQuoted(field)) {
                    record.problem = "the quoted field " + column + " is not closed";
                    return record;
                }
                // Only a comma or a line end may follow a closing quote: "ab"c is refused.
                if (!atEnd() && peek() != ',' && !atLineEnd()) {
                    record.problem = "field " + column + " goes on after its closing quote";
                    skipLine();
                    return record;
                }
            } else if (!readPlain(field)) {
                record.problem = "field " + column + " holds a quote but does not begin with one";
                skipLine();
                return record;
            }
            // Text ending without a line break still completes the record.
            if (atEnd())
                return record;
            if (peek() == ',') {
                ++at_;
                continue;
            }
            // Neither the end nor a comma, so this is a line end: both field readers stop only at
            // one of the three.
            skipLineEnd();
            return record;
        }
    }

private:
    char peek() const { return text_[at_]; }

    bool atLineEnd() const
    {
        // A carriage return counts only before a line feed; a lone one is read into a plain field.
        return peek() == '\n' || (peek() == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
    }

    void skipLineEnd()
    {
        // Steps over CRLF as two characters, LF as one.
        at_ += peek() == '\r' ? 2 : 1;
        ++line_;
    }

    void skipLine()
    {
        while (!atEnd() && peek() != '\n')
            ++at_;
        if (!atEnd())
            skipLineEnd();
    }

    // A field in quotes, the opening one current; false when the text ends first.
    bool readQuoted(std::string& field)
    {
        for (++at_; !atEnd(); ++at_) {
            const char c = peek();
            if (c == '"') {
                // A doubled quote inside the field adds one quote and skips the second.
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    field += '"';
                    ++at_;
                    continue;
                }
                ++at_;
                return true;
            }
            // Line feeds inside quotes are counted so that later records get the right line.
            if (c == '\n')
                ++line_;
            field += c;
        }
        // Reaching here consumed the rest of the text, so reading ends after this record.
        return false;
    }

    // A field without quotes up to the next comma or line end; false at a quote inside it.
    bool readPlain(std::string& field)
    {
        for (; !atEnd() && peek() != ',' && !atLineEnd(); ++at_) {
            if (peek() == '"')
                return false;
            field += peek();
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

bool IsBlank(const CsvRecord& record)
{
    // A line holding nothing, or only "", reads as one empty field and is dropped; a line of a
    // single comma gives two fields and is kept.
    return record.problem.empty() && record.fields.size() == 1 && record.fields.front().empty();
}

}  // namespace

std::vector<CsvRecord> ReadCsvRecords(std::string_view text)
{
    std::vector<CsvRecord> records;
    CsvCursor cursor(text);
    while (!cursor.atEnd()) {
        CsvRecord record = cursor.nextRecord();
        if (!IsBlank(record))
            records.push_back(std::move(record));
    }
    return records;
}

}  // namespace corvala::tool
