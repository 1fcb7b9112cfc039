#pragma once

#include "xbase/status.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::seats {

// The files one start of a seat writes into the run's folder. A seat's first start is its life
// 0; each time it is started again after a kill, the next.
struct SeatFiles {
    std::filesystem::path journal;
    std::filesystem::path latencies;
    // What it says on its standard error.
    std::filesystem::path log;
};
SeatFiles SeatFilesIn(const std::filesystem::path& folder, int seat, int life);
// The files of the folder whose names end in the extension (".journal", ".latency").
xbase::Result<std::vector<std::filesystem::path>> FilesEndingIn(const std::filesystem::path& folder,
                                                                std::string_view extension);

// What a seat changes in the store. The first three add a row (the journal's value is the new
// row's ID); the others overwrite what a row holds (the value says what was written).
enum class Change { User, Assignment, Session, Status, Start, Answers, PostTest, Bookmark };
// What a seat read back and compared with what it had stored.
enum class Check { SignIn, Resume };

// The change's name in the journal: "user", "assignment", "session", "status", ...
std::string_view ChangeName(Change change);
// Whether the change adds a row.
bool AddsRow(Change change);

// One line of a seat's journal:
//   sent <change> <key> <value>   about to ask the store (for an added row the value is "-")
//   done <change> <key> <value>   the store acknowledged it
//   check <check> <key> same|differs
// The key names the row changed (for an added row: what it belongs to). Keys and values hold
// no blanks.
struct JournalEntry {
    enum class Phase { Sent, Done, Checked };
    Phase phase = Phase::Sent;
    Change change = Change::User;
    Check check = Check::SignIn;
    std::string key;
    std::string value;
};

// The values as the journal writes them; the audit reads the server's rows into the same form.
std::string UserKey(std::int32_t userId);
std::string AssignmentKey(std::int32_t userId, std::string_view prodId);
std::string BookmarkKey(std::int32_t userId, std::string_view courseId);
std::string StatusValue(std::int32_t status, std::int32_t sessionId);
std::string StartValue(int typeFlag, int questionCount);
// The right count and a digest of the answers bytes.
std::string AnswersValue(int rightCount, std::string_view answers);
std::string BookmarkValue(bool hasBookmark, bool wasOrigTest);
// The latest and the best post-test percentage of an assignment.
std::string PostTestValue(std::int32_t last, std::int32_t best);

// What a row may hold after a seat's changes to it: the value last acknowledged, or one the seat
// sent after it, since a change can reach the store and the seat still not hear back (killed, or
// the server lost before it answered).
class AcknowledgedValue {
public:
    void sent(std::string value) { sentSince_.push_back(std::move(value)); }
    void acknowledged(std::string value)
    {
        acknowledged_ = std::move(value);
        sentSince_.clear();
    }
    bool known() const { return acknowledged_.has_value(); }
    // The value last acknowledged; empty before the first.
    std::string last() const { return acknowledged_.value_or(std::string()); }
    // Whether the row may hold the value; anything goes before an acknowledgement.
    bool allows(std::string_view stored) const;

private:
    std::optional<std::string> acknowledged_;
    std::vector<std::string> sentSince_;
};

// A seat's journal file, appended to line by line. A line is written with one write() before
// the call returns, so a seat killed at any moment leaves every line it wrote; lines that record
// an acknowledgement are also forced to the disk before the seat goes on.
class Journal {
public:
    // Creates the file (it must not exist yet).
    static xbase::Result<Journal> Create(const std::filesystem::path& path);

    // Before the store is asked: what the seat sends.
    xbase::Status sending(Change change, std::string_view key, std::string_view value);
    // After the store acknowledged the change.
    xbase::Status acknowledged(Change change, std::string_view key, std::string_view value);
    xbase::Status checked(Check check, std::string_view key, bool same);

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    Journal(std::filesystem::path path, std::unique_ptr<std::FILE, Close> file)
        : path_(std::move(path)), file_(std::move(file))
    {
    }
    xbase::Status append(const std::string& line, bool forceToDisk);

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Close> file_;
};

// The lines of a journal file. A last line the seat was killed while writing (no line end) is
// left out; a line that cannot be read is refused with its number.
xbase::Result<std::vector<JournalEntry>> ReadJournal(const std::filesystem::path& path);
// The entry of one line; nothing when it is no journal line.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);
std::string FormatJournalEntry(const JournalEntry& entry);

}  // namespace corvala::seats
