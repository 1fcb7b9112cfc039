/*
 * Packs movie progress marks behind a one-byte count and unpacks them, and formats stored YYYYMMDD
 * dates in the environment's short date style.
 */
#include "t_assignment.h"

#include "utilities.h"
#include "xbase/xbase.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace corvala {

namespace {

constexpr std::size_t MaximumMarks = 255;

}  // namespace

xbase::Result<std::string> EncodeProgressMarks(const std::string& Marks)
{
    // One length byte holds the count, so a course has at most 255 marks.
    if (Marks.size() > MaximumMarks)
        return xbase::Status::refusedValue(xbase::e4value, "EXCEPTIONS", "Assign.dbf",
                                           "holds at most " + std::to_string(MaximumMarks) + " progress marks; " +
                                               std::to_string(Marks.size()) + " were given");
    // The count is written as a char; "abc" becomes byte 3 followed by "abc".
    return static_cast<char>(Marks.size()) + Marks;
}

std::string DecodeProgressMarks(const std::string& stored)
{
    if (stored.empty())
        return {};
    const auto length = static_cast<unsigned char>(stored.front());
    // substr stops at the end of the text, so a count larger than the stored bytes gives only what
    // is there.
    return stored.substr(1, length);
}

std::string FormatShortDate(const std::string& yyyymmdd)
{
    const auto date = DbfDateToDate(yyyymmdd);
    std::tm time{};
    time.tm_year = static_cast<int>(date.year()) - 1900;
    time.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    time.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    std::ostringstream out;
    try {
        // An empty locale name takes the environment's locale; if that throws, the stream keeps
        // the classic locale.
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: the classic format stands in.
    }
    out << std::put_time(&time, "%x");
    return out.str();
}

}  // namespace corvala
