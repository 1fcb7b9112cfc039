/*
 * Field4 reads and writes one field of the table's current record, which lives as raw bytes in
 * `table_->record_` at the layout's offset and length. Text is decoded and encoded through the
 * table's code page. Memo fields hold only a block number in the record: reads prefer a value
 * assigned but not yet stored (`pendingMemo_`) and otherwise go to the table's memo file. Every
 * write ends in `storeText` or `assignMemo`, which check `table_->writable()` before touching the
 * record or the pending memo, and then call `markChanged`.
 */
#include "field_text.h"
#include "xbase.h"

#include <cmath>

namespace corvala::xbase {

// A view into `record_` itself, so it is valid only until the record buffer is changed or
// reallocated.
std::string_view Field4::stored() const
{
    return std::string_view(table_->record_).substr(layout_.offset, layout_.length);
}

// Memo text is kept whole, N and F text is trimmed and right-aligned, and any other type only has
// to fit, because `storeText` pads it later. The code page reports the first character it could
// not encode through `refused`.
Result<std::string> EncodeFieldText(const CodePage& codePage, char type, unsigned width, std::string_view text)
{
    const auto refuse = [](std::string why) { return Status(e4value, std::move(why)); };
    char32_t refused = 0;
    auto bytes = codePage.encode(text, &refused);
    if (!bytes) {
        // U+FFFD marks input that could not be read as UTF-8, as opposed to a valid character the
        // code page lacks.
        if (refused == U'\uFFFD')
            return refuse("was given text that is not valid UTF-8");
        return refuse("cannot hold the character " + DescribeCharacter(refused) + " in the table's code page (" +
                      codePage.name() + ")");
    }
    if (type == 'M')
        return std::move(*bytes);
    if (type == 'N' || type == 'F') {
        const std::string_view value = WithoutTrailingBlanks(TrimLeadingBlanks(*bytes));
        if (value.size() > width)
            return refuse("holds numbers of at most " + std::to_string(width) + " characters; " + std::string(value) +
                          " does not fit");
        // For example, " 12 " in a field of width 5 is trimmed to "12" and stored as three blanks
        // and "12".
        return std::string(width - value.size(), ' ') + std::string(value);
    }
    if (bytes->size() > width)
        return refuse("holds at most " + std::to_string(width) + " characters; the text has " +
                      std::to_string(bytes->size()));
    return std::move(*bytes);
}

// Adds the field name and the table's file name to the reason, so the caller's message says where
// the value was refused.
Status Field4::refuse(const std::string& why) const
{
    return Status::refusedValue(e4value, layout_.name, table_->path().filename().string(), why);
}

Result<std::optional<std::uint32_t>> Field4::memoBlock() const
{
    const auto block = MemoBlockNumber(stored());
    if (!block)
        return Status(e4memo, "memo field " + layout_.name + " of record " + std::to_string(table_->recNo()) +
                                  " holds no block number");
    // A blank or zero block number means the field has no memo. It is a success with no block,
    // unlike text that is not a number.
    return *block == 0 ? std::nullopt : std::optional(*block);
}

std::string Field4::str() const
{
    // Any memo error is swallowed here and gives empty text; `memoStr` keeps the error.
    if (layout_.type == 'M')
        return memoStr().valueOr({});
    return table_->codePage_.decode(stored());
}

Result<std::string> Field4::memoBytes() const
{
    if (layout_.type != 'M')
        return std::string(stored());
    // A value assigned since the last store is what the field holds, even though its block number
    // still names the old memo.
    if (pendingMemo_)
        return *pendingMemo_;
    const auto block = memoBlock();
    if (!block)
        return block.status();
    // No block, or a table without a memo file, reads as an empty memo rather than an error.
    if (!*block || !table_->memo_)
        return std::string();
    auto bytes = table_->memo_->read(**block);
    if (!bytes)
        return Status(e4memo, "memo block " + std::to_string(**block) + " of " + layout_.name + " in record " +
                                  std::to_string(table_->recNo()) + " of " + table_->path().filename().string() +
                                  " is damaged");
    return std::move(*bytes);
}

Result<std::string> Field4::memoStr() const
{
    if (layout_.type != 'M')
        return str();
    auto bytes = memoBytes();
    if (!bytes)
        return bytes;
    return table_->codePage_.decode(*bytes);
}

Result<std::size_t> Field4::memoLen() const
{
    if (layout_.type != 'M')
        return static_cast<std::size_t>(layout_.length);
    if (pendingMemo_)
        return pendingMemo_->size();
    const auto block = memoBlock();
    if (!block)
        return block.status();
    if (!*block || !table_->memo_)
        return std::size_t{0};
    const auto length = table_->memo_->length(**block);
    if (!length)
        return Status(e4memo, "memo block " + std::to_string(**block) + " of " + layout_.name + " is damaged");
    return static_cast<std::size_t>(*length);
}

std::optional<MemoKind> Field4::memoKind() const
{
    if (layout_.type != 'M')
        return std::nullopt;
    // An empty pending memo has no kind, the same as a blank block number.
    if (pendingMemo_)
        return pendingMemo_->empty() ? std::nullopt : std::optional(pendingKind_);
    const auto block = memoBlock();
    // Unreadable block numbers and damaged block headers both give no kind here, not an error.
    if (!block || !*block || !table_->memo_)
        return std::nullopt;
    return table_->memo_->kind(**block);
}

double Field4::getDouble() const
{
    // Memo fields have no number, so they read as 0.
    if (layout_.type == 'M')
        return 0;
    return ParseNumber(stored());
}

long Field4::getLong() const
{
    const double value = getDouble();
    // Magnitudes of 9.2e18 or more become 0. So does NaN, because every comparison with NaN is
    // false.
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<long>(value);
}

int Field4::getInt() const
{
    const long value = getLong();
    // A value outside the 32-bit range gives 0 instead of a wrapped value.
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

Result<std::string> Field4::encodeFor(std::string_view text) const
{
    // The encoder's reason is wrapped again by `refuse`, so the message names the field and the
    // table.
    auto bytes = EncodeFieldText(table_->codePage_, layout_.type, layout_.length, text);
    if (!bytes)
        return refuse(bytes.status().message());
    return bytes;
}

// Runs the same checks as a write (writable table, encodable text) without changing anything.
Status Field4::check(std::string_view text) const
{
    if (Status writable = table_->writable(); !writable)
        return writable;
    const auto bytes = encodeFor(text);
    return bytes ? Status() : bytes.status();
}

Status Field4::storeText(std::string_view bytes)
{
    if (Status writable = table_->writable(); !writable)
        return writable;
    // `PadRight` cuts or blank-pads to exactly the field length, so the record length never
    // changes.
    table_->record_.replace(layout_.offset, layout_.length, PadRight(bytes, layout_.length));
    return table_->markChanged();
}

Status Field4::assign(std::string_view text)
{
    // `assign` hands memo fields to `memoAssign`, and `memoAssign` hands other fields back. Each
    // hands off only on the type the other does not, so the two never loop.
    if (layout_.type == 'M')
        return memoAssign(text);
    const auto bytes = encodeFor(text);
    if (!bytes)
        return bytes.status();
    return storeText(*bytes);
}

Status Field4::memoAssign(std::string_view text)
{
    if (layout_.type != 'M')
        return assign(text);
    const auto bytes = encodeFor(text);
    if (!bytes)
        return bytes.status();
    return assignMemo(*bytes, MemoKind::Text);
}

Status Field4::assignMemo(std::string_view bytes, MemoKind kind)
{
    // On a non-memo field the bytes are stored raw: they are not encoded, only checked against the
    // field length.
    if (layout_.type != 'M') {
        if (bytes.size() > layout_.length)
            return refuse("holds at most " + std::to_string(layout_.length) + " bytes; " +
                          std::to_string(bytes.size()) + " were given");
        return storeText(bytes);
    }
    if (Status writable = table_->writable(); !writable)
        return writable;
    // The memo is only held in `pendingMemo_`. `memoBytes`, `memoLen` and `memoKind` read it back
    // from there.
    pendingMemo_ = std::string(bytes);
    pendingKind_ = kind;
    return table_->markChanged();
}

Status Field4::assignLong(long value)
{
    return assignDouble(static_cast<double>(value));
}

Status Field4::assignDouble(double value)
{
    if (layout_.type != 'N' && layout_.type != 'F') {
        // A non-numeric field gets the number as unpadded text with the field's decimals, then
        // goes through `assign`, which applies the field's own rules. For example, 3.14159 with 2
        // decimals becomes "3.14".
        const auto text = FormatNumber(value, 0, layout_.decimals);
        return text ? assign(*text) : refuse("cannot hold the number");
    }
    // For example, 12345.6 in an N field of length 6 with 2 decimals formats as "12345.60", which
    // is 8 characters. That gives nothing here and the value is refused.
    const auto text = FormatNumber(value, layout_.length, layout_.decimals);
    if (!text)
        return refuse("holds numbers of at most " + std::to_string(layout_.length) + " characters; " +
                      FormatNumber(value, 0, layout_.decimals).value_or("the number") + " does not fit");
    // `FormatNumber` already produced exactly `length` right-aligned bytes, so they skip encoding.
    return storeText(*text);
}

}  // namespace corvala::xbase
