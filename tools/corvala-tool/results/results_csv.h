#pragma once

#include "session_history.h"

#include <string>

namespace corvala::tool {

// The sessions as CSV (RFC 4180: CRLF line ends, fields quoted when they hold a comma, a quote or
// a line break): a header line, then a line per session. Score, percent and passed are empty for
// a visit, passed also for an open-book or bookmarked attempt; duration is in whole seconds, empty
// while no end is stored; date and time are the local start.
void AppendResultsCsvHeader(std::string& out);
void AppendResultsCsvRow(std::string& out, const SessionRecord& session);

}  // namespace corvala::tool
