#pragma once

// The pieces of text a table dump is made of: values as CSV fields and as JSON values, appended
// to the output without building strings of their own.

#include <string>
#include <string_view>

namespace corvala::tool {

// Text without its blanks: trailing ones, or on both sides.
std::string_view TrimmedRight(std::string_view text);
std::string_view Trimmed(std::string_view text);

// Bytes as lower-case hexadecimal digits, two per byte.
void AppendHex(std::string& out, std::string_view bytes);

// The text as a CSV field: in double quotes, with quotes doubled, when it holds a comma, a quote
// or a line break; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view text);

// The UTF-8 text as a JSON string: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view text);

// The text of a numeric field as a JSON number (a plus sign, leading zeros and a bare decimal
// point dropped, a zero put before a leading point); null when it is blank, an overflow of
// asterisks or no number at all.
void AppendJsonNumber(std::string& out, std::string_view text);

// The text of a logical field as JSON: T, t, Y and y are true, blank and ? unknown (null), the
// rest false.
void AppendJsonLogical(std::string& out, std::string_view text);

}  // namespace corvala::tool
