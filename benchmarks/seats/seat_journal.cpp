/*
 * Keeps each seat's journal: one text line per change sent to or acknowledged by the store, and
 * per read-back check. Journal writes these lines in the space-separated form FormatJournalEntry
 * produces, and ReadJournal and ParseJournalLine read them back. The key and value helpers build
 * the fields, so a journalled value can be compared with one built the same way from a stored row.
 * SeatFilesIn and FilesEndingIn name and find the per-seat, per-life files in a run's folder.
 * AcknowledgedValue tracks which values a row may hold when some sends were never answered.
 */
#include "seat_journal.h"

#include "xbase/xbase.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace corvala::seats {

namespace {

// The order must match enum Change, because Named and ChangeName convert between a name and the
// enumerator at its index; "answers" is index 5, Change::Answers.
constexpr std::array<std::string_view, 8> ChangeNames{"user",    "assignment", "session",  "status",
                                                      "start",   "answers",    "posttest", "bookmark"};
// Ordered like enum Check, for the same reason.
constexpr std::array<std::string_view, 2> CheckNames{"signin", "resume"};

// Returns the enumerator at the name's index in the table, or nothing when the name is absent.
template <typename Enum, std::size_t Count>
std::optional<Enum> Named(const std::array<std::string_view, Count>& names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Enum>(i);
    return std::nullopt;
}

std::string_view NameOf(Check check)
{
    return CheckNames[static_cast<std::size_t>(check)];
}

// FNV-1a, 64 bits: enough to tell two answer sets of one session apart.
std::uint64_t Digest(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Joins the fields with single spaces and ends the line; {"sent", "user", "s0_0_1", "-"} gives
// "sent user s0_0_1 -\n".
std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (const std::string_view part : parts) {
        if (!line.empty())
            line += ' ';
        line += part;
    }
    return line + '\n';
}

// A key or value as a field of its line: blanks would split it.
bool IsField(std::string_view text)
{
    return !text.empty() && text.find_first_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

SeatFiles SeatFilesIn(const std::filesystem::path& folder, int seat, int life)
{
    const std::string stem = "seat-" + std::to_string(seat) + "-" + std::to_string(life);
    // The stem carries both seat and life, so seat 3 in life 1 writes seat-3-1.journal,
    // seat-3-1.latency and seat-3-1.log, and no two lives share a file.
    return {folder / (stem + ".journal"), folder / (stem + ".latency"), folder / (stem + ".log")};
}

std::string_view ChangeName(Change change)
{
    return ChangeNames[static_cast<std::size_t>(change)];
}

xbase::Result<std::vector<std::filesystem::path>> FilesEndingIn(const std::filesystem::path& folder,
                                                                std::string_view extension)
{
    std::error_code unreadable;
    std::vector<std::filesystem::path> files;
    // With the error code, both the constructor and each step report failure instead of throwing.
    // The loop stops at the first error, and the files found before it are discarded in favour of
    // the status.
    for (std::filesystem::directory_iterator file(folder, unreadable), end; !unreadable && file != end;
         file.increment(unreadable))
        if (file->path().extension() == extension)
            files.push_back(file->path());
    if (unreadable)
        return xbase::Status(xbase::e4open, "cannot list " + folder.string() + ": " + unreadable.message());
    return files;
}

bool AddsRow(Change change)
{
    return change == Change::User || change == Change::Assignment || change == Change::Session;
}

std::string UserKey(std::int32_t userId)
{
    return std::to_string(userId);
}

std::string AssignmentKey(std::int32_t userId, std::string_view prodId)
{
    return std::to_string(userId) + ":" + std::string(prodId);
}

std::string BookmarkKey(std::int32_t userId, std::string_view courseId)
{
    return std::to_string(userId) + ":" + std::string(courseId);
}

std::string StatusValue(std::int32_t status, std::int32_t sessionId)
{
    return std::to_string(status) + ":" + std::to_string(sessionId);
}

std::string StartValue(int typeFlag, int questionCount)
{
    return std::to_string(typeFlag) + ":" + std::to_string(questionCount);
}

std::string AnswersValue(int rightCount, std::string_view answers)
{
    // Sixteen hex digits plus the terminator snprintf writes.
    std::array<char, 17> digest{};
    std::snprintf(digest.data(), digest.size(), "%016llx", static_cast<unsigned long long>(Digest(answers)));
    // For example, 7 right with 40 answer bytes gives "7:40:" followed by the 16-digit digest.
    return std::to_string(rightCount) + ":" + std::to_string(answers.size()) + ":" + digest.data();
}

std::string BookmarkValue(bool hasBookmark, bool wasOrigTest)
{
    return std::string(hasBookmark ? "1" : "0") + ":" + (wasOrigTest ? "1" : "0");
}

bool AcknowledgedValue::allows(std::string_view stored) const
{
    // Before any acknowledgement every stored value passes. After one, only the acknowledged value
    // or a value sent since passes: if A is acknowledged and then B and C are sent without an
    // answer, A, B and C pass and anything else fails.
    if (!acknowledged_ || stored == *acknowledged_)
        return true;
    return std::find(sentSince_.begin(), sentSince_.end(), stored) != sentSince_.end();
}

std::string PostTestValue(std::int32_t last, std::int32_t best)
{
    return std::to_string(last) + ":" + std::to_string(best);
}

xbase::Result<Journal> Journal::Create(const std::filesystem::path& path)
{
    // "x": a journal is never appended to by a second seat.
    std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "wxe"));
    if (!file)
        return xbase::Status(xbase::e4create, "cannot create the journal " + path.string() + ": " + std::strerror(errno));
    return Journal(path, std::move(file));
}

xbase::Status Journal::append(const std::string& line, bool forceToDisk)
{
    // The line is shorter than the stream's buffer, so fflush hands it to the system in one write.
    if (std::fputs(line.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0 ||
        (forceToDisk && ::fsync(::fileno(file_.get())) != 0))
        return xbase::Status(xbase::e4write, "cannot write the journal " + path_.string() + ": " + std::strerror(errno));
    return {};
}

xbase::Status Journal::sending(Change change, std::string_view key, std::string_view value)
{
    return append(FormatJournalEntry({JournalEntry::Phase::Sent, change, {}, std::string(key), std::string(value)}),
                  false);
}

xbase::Status Journal::acknowledged(Change change, std::string_view key, std::string_view value)
{
    return append(FormatJournalEntry({JournalEntry::Phase::Done, change, {}, std::string(key), std::string(value)}),
                  true);
}

xbase::Status Journal::checked(Check check, std::string_view key, bool same)
{
    return append(FormatJournalEntry({JournalEntry::Phase::Checked, {}, check, std::string(key),
                                      same ? "same" : "differs"}),
                  false);
}

std::string FormatJournalEntry(const JournalEntry& entry)
{
    // Checked breaks out so that the check's name, not the change's name, fills the second field.
    switch (entry.phase) {
    case JournalEntry::Phase::Sent:
        return Joined({"sent", ChangeName(entry.change), entry.key, entry.value});
    case JournalEntry::Phase::Done:
        return Joined({"done", ChangeName(entry.change), entry.key, entry.value});
    case JournalEntry::Phase::Checked:
        break;
    }
    return Joined({"check", NameOf(entry.check), entry.key, entry.value});
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line)
{
    std::istringstream fields{std::string(line)};
    std::string phase, kind;
    JournalEntry entry;
    // Extraction with >> splits on any blank, so a line with fewer than four fields fails here; a
    // fifth field is refused just below.
    if (!(fields >> phase >> kind >> entry.key >> entry.value) || !IsField(entry.key) || !IsField(entry.value))
        return std::nullopt;
    std::string extra;
    if (fields >> extra)
        return std::nullopt;
    if (phase == "check") {
        const auto check = Named<Check>(CheckNames, kind);
        // A check line must name a check and end in same or differs.
        if (!check || (entry.value != "same" && entry.value != "differs"))
            return std::nullopt;
        entry.phase = JournalEntry::Phase::Checked;
        entry.check = *check;
        return entry;
    }
    const auto change = Named<Change>(ChangeNames, kind);
    // Here the phase must be sent or done and the kind must be a change name, so "sent signin ..."
    // or "gone user ..." is refused.
    if (!change || (phase != "sent" && phase != "done"))
        return std::nullopt;
    entry.phase = phase == "sent" ? JournalEntry::Phase::Sent : JournalEntry::Phase::Done;
    entry.change = *change;
    return entry;
}

xbase::Result<std::vector<JournalEntry>> ReadJournal(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return xbase::Status(xbase::e4open, "cannot open the journal " + path.string());
    // The whole file is read at once; an empty file gives no entries.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<JournalEntry> entries;
    std::size_t start = 0;
    int number = 1;
    // The text after the last line end is a line cut short by a kill.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++number) {
        const auto entry = ParseJournalLine(std::string_view(text).substr(start, end - start));
        if (!entry)
            return xbase::Status(xbase::e4data, path.string() + ", line " + std::to_string(number) +
                                                    ": no journal line");
        entries.push_back(*entry);
    }
    return entries;
}

}  // namespace corvala::seats
