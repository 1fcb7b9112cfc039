/*
 * Streams the records of a table scan to a C stream as CSV or as a JSON array. The constructor
 * works out each field's lead text once, and writeTo then reads records one at a time: begin
 * writes the header or the opening bracket, appendRecord writes each kept record through the
 * per-format value writers, and end closes the JSON array. Text is built in an OutputBuffer and
 * reaches the stream in batches. Memo failures leave their reason in error_ for writeTo to report,
 * and decoded shares one reusable buffer across all values.
 */
#include "table_dump.h"

#include "dump_text.h"
#include "output_buffer.h"

#include <algorithm>

namespace corvala::tool {

using xbase::FieldLayout;
using xbase::MemoKind;

TableDump::TableDump(xbase::TableScan& scan, DumpFormat format, bool withDeleted)
    : scan_(scan), format_(format), withDeleted_(withDeleted)
{
    for (const FieldLayout& field : scan_.fields()) {
        // The first field gets no separator. Later fields get "," in CSV and ", " in JSON, and in
        // JSON the quoted name and ": " follow, so fields NAME and AGE give leads "NAME": and ,
        // "AGE": .
        std::string lead = lead_.empty() ? "" : format_ == DumpFormat::Csv ? "," : ", ";
        if (format_ == DumpFormat::Json) {
            AppendJsonString(lead, field.name);
            lead += ": ";
        }
        lead_.push_back(std::move(lead));
    }
}

DumpResult TableDump::writeTo(std::FILE* stream)
{
    OutputBuffer output(stream);
    std::string& out = output.text();
    begin(out);
    bool empty = true;
    for (;;) {
        const auto next = scan_.next();
        // A read failure is reported with the scan's own message. The records already built are
        // flushed first, so the stream holds every record before the bad one.
        if (!next) {
            output.flush();
            return {DumpResult::Outcome::RecordUnreadable, scan_.recNo(), next.status().message()};
        }
        // A successful read that yields false means the table has no more records.
        if (!*next)
            break;
        if (scan_.deleted() && !withDeleted_)
            continue;
        // The length before this record lets a record that fails partway be cut off, so the output
        // only ever holds whole records.
        const std::size_t mark = out.size();
        if (!appendRecord(out, empty)) {
            output.truncate(mark);
            output.flush();
            return {DumpResult::Outcome::RecordUnreadable, scan_.recNo(), error_};
        }
        // Once a record is written, later JSON records get a leading comma and end closes the
        // array on a new line.
        empty = false;
        if (!output.writeWhenFull())
            return {DumpResult::Outcome::OutputRefused, scan_.recNo(), {}};
    }
    end(out, empty);
    if (!output.flush())
        return {DumpResult::Outcome::OutputRefused, scan_.recNo(), {}};
    return {};
}

void TableDump::begin(std::string& out) const
{
    if (format_ == DumpFormat::Json) {
        out += '[';
        return;
    }
    // The header joins the field names with commas, exactly as the scan reports them.
    for (std::size_t i = 0; i < scan_.fields().size(); ++i) {
        if (i > 0)
            out += ',';
        out += scan_.fields()[i].name;
    }
    out += withDeleted_ ? ",_DELETED\n" : "\n";
}

bool TableDump::appendRecord(std::string& out, bool first)
{
    const std::vector<FieldLayout>& fields = scan_.fields();
    if (format_ == DumpFormat::Csv) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += lead_[i];
            if (!appendCsvValue(out, fields[i]))
                return false;
        }
        if (withDeleted_)
            out += scan_.deleted() ? ",1" : ",0";
        out += '\n';
        return true;
    }
    // Each object sits on its own line, indented two spaces, with commas between objects.
    out += first ? "\n  {" : ",\n  {";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += lead_[i];
        if (!appendJsonValue(out, fields[i]))
            return false;
    }
    if (withDeleted_)
        out += scan_.deleted() ? ", \"_DELETED\": true" : ", \"_DELETED\": false";
    out += '}';
    return true;
}

bool TableDump::appendCsvValue(std::string& out, const FieldLayout& field)
{
    switch (field.type) {
    // A memo whose read fails stops the record. A field with no memo writes nothing, which leaves
    // an empty CSV field.
    case 'M': {
        const auto memo = this->memo(field);
        if (!memo)
            return false;
        if (*memo && (*memo)->kind == MemoKind::Binary)
            AppendHex(out, (*memo)->bytes);
        else if (*memo)
            AppendCsvField(out, decoded((*memo)->bytes));
        return true;
    }
    // Numbers are trimmed at both ends. Other text is trimmed only at the right, so its leading
    // spaces are kept.
    case 'N':
    case 'F':
        AppendCsvField(out, decoded(Trimmed(scan_.text(field))));
        return true;
    default:
        AppendCsvField(out, decoded(TrimmedRight(scan_.text(field))));
        return true;
    }
}

bool TableDump::appendJsonValue(std::string& out, const FieldLayout& field)
{
    switch (field.type) {
    case 'M': {
        const auto memo = this->memo(field);
        if (!memo)
            return false;
        if (*memo && (*memo)->kind == MemoKind::Binary) {
            out += '"';
            AppendHex(out, (*memo)->bytes);
            out += '"';
        } else {
            // A field with no memo becomes the empty JSON string.
            AppendJsonString(out, *memo ? decoded((*memo)->bytes) : std::string_view{});
        }
        return true;
    }
    case 'N':
    case 'F':
        AppendJsonNumber(out, Trimmed(scan_.text(field)));
        return true;
    case 'L':
        AppendJsonLogical(out, TrimmedRight(scan_.text(field)));
        return true;
    default:
        AppendJsonString(out, decoded(TrimmedRight(scan_.text(field))));
        return true;
    }
}

void TableDump::end(std::string& out, bool empty) const
{
    // With no records the output is "[]" and a newline. Otherwise the closing bracket goes on its
    // own line after the last object.
    if (format_ == DumpFormat::Json)
        out += empty ? "]\n" : "\n]\n";
}

std::string_view TableDump::decoded(std::string_view bytes)
{
    // Text that is all ASCII is returned as a view of the stored bytes. Other text is decoded into
    // decoded_, which is overwritten by the next call, so each result must be appended before
    // decoding another value.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return bytes;
    decoded_.clear();
    scan_.codePage().decodeTo(decoded_, bytes);
    return decoded_;
}

xbase::Result<std::optional<xbase::MemoView>> TableDump::memo(const FieldLayout& field)
{
    auto memo = scan_.memo(field);
    // The reason is kept so writeTo can report it after appendRecord returns false.
    if (!memo)
        error_ = memo.status().message();
    return memo;
}

}  // namespace corvala::tool
