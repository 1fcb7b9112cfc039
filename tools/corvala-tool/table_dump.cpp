#include "table_dump.h"

#include "dump_text.h"

#include "xbase/xbase.h"

namespace corvala::tool {

using xbase::FieldLayout;

TableDump::TableDump(xbase::TableScan& scan, xbase::Code4& code, DumpFormat format, bool withDeleted)
    : scan_(scan), code_(code), format_(format), withDeleted_(withDeleted)
{
    for (const FieldLayout& field : scan_.fields()) {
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
    while (scan_.next()) {
        if (scan_.deleted() && !withDeleted_)
            continue;
        const std::size_t mark = out.size();
        appendRecord(out, empty);
        empty = false;
        if (code_.errorCode(0) != 0) {
            output.truncate(mark);
            output.flush();
            return {DumpResult::Outcome::RecordUnreadable, scan_.recNo()};
        }
        if (!output.writeWhenFull())
            return {DumpResult::Outcome::OutputRefused, scan_.recNo()};
    }
    if (code_.errorCode(0) != 0) {
        output.flush();
        return {DumpResult::Outcome::RecordUnreadable, scan_.recNo()};
    }
    end(out, empty);
    if (!output.flush())
        return {DumpResult::Outcome::OutputRefused, scan_.recNo()};
    return {};
}

void TableDump::begin(std::string& out) const
{
    if (format_ == DumpFormat::Json) {
        out += '[';
        return;
    }
    for (std::size_t i = 0; i < scan_.fields().size(); ++i) {
        if (i > 0)
            out += ',';
        out += scan_.fields()[i].name;
    }
    out += withDeleted_ ? ",_DELETED\n" : "\n";
}

void TableDump::appendRecord(std::string& out, bool first)
{
    const std::vector<FieldLayout>& fields = scan_.fields();
    if (format_ == DumpFormat::Csv) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += lead_[i];
            appendCsvValue(out, fields[i]);
        }
        if (withDeleted_)
            out += scan_.deleted() ? ",1" : ",0";
        out += '\n';
        return;
    }
    out += first ? "\n  {" : ",\n  {";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += lead_[i];
        appendJsonValue(out, fields[i]);
    }
    if (withDeleted_)
        out += scan_.deleted() ? ", \"_DELETED\": true" : ", \"_DELETED\": false";
    out += '}';
}

void TableDump::appendCsvValue(std::string& out, const FieldLayout& field)
{
    switch (field.type) {
    case 'M':
        if (const auto memo = scan_.memo(field); memo && memo->kind == xbase::MemoKind::Binary)
            AppendHex(out, memo->bytes);
        else if (memo)
            AppendCsvField(out, memo->bytes);
        return;
    case 'N':
    case 'F':
        AppendCsvField(out, Trimmed(scan_.text(field)));
        return;
    default:
        AppendCsvField(out, TrimmedRight(scan_.text(field)));
    }
}

void TableDump::appendJsonValue(std::string& out, const FieldLayout& field)
{
    switch (field.type) {
    case 'M': {
        const auto memo = scan_.memo(field);
        if (memo && memo->kind == xbase::MemoKind::Binary) {
            out += '"';
            AppendHex(out, memo->bytes);
            out += '"';
        } else {
            AppendJsonString(out, memo ? memo->bytes : std::string_view{});
        }
        return;
    }
    case 'N':
    case 'F':
        AppendJsonNumber(out, Trimmed(scan_.text(field)));
        return;
    case 'L':
        AppendJsonLogical(out, TrimmedRight(scan_.text(field)));
        return;
    default:
        AppendJsonString(out, TrimmedRight(scan_.text(field)));
    }
}

void TableDump::end(std::string& out, bool empty) const
{
    if (format_ == DumpFormat::Json)
        out += empty ? "]\n" : "\n]\n";
}

}  // namespace corvala::tool
