/*
 * Checks a load run's journals against what the server holds. ReadJournals folds every line of
 * every *.journal file into a JournalTally, and ReadServer reads the users, assignments, sessions
 * and bookmarks tables into ServerRows under the same keys. Audit then compares the two into an
 * AuditReport. A change that adds a row is tallied per key as the IDs acknowledged and the count
 * of additions sent, and a change that overwrites a row as an AcknowledgedValue per key.
 * CheckJournals reports only what the journals show by themselves, while AuditRun also runs every
 * comparison against the server.
 */
#include "store_audit.h"

#include "datastore/pg_database.h"
#include "xbase/xbase.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace corvala::seats {

namespace {

namespace fs = std::filesystem;

// A row, or the rows added to one thing, as the journals name them: the change and its key.
using RowKey = std::pair<Change, std::string>;

std::string Describe(const RowKey& row)
{
    return std::string(ChangeName(row.first)) + " " + row.second;
}

// What the journals say was sent and acknowledged.
struct JournalTally {
    // acknowledgedIds keeps duplicates, so that checkAdditions can count one ID acknowledged
    // twice; sent counts the Sent entries for the key.
    struct Additions {
        std::vector<std::string> acknowledgedIds;
        long sent = 0;
    };
    // A change for which AddsRow holds is tallied here; every other change goes into values.
    std::map<RowKey, Additions> additions;
    std::map<RowKey, AcknowledgedValue> values;
    long sent = 0;
    long done = 0;
    // The formatted Checked entries whose value is anything but "same".
    std::vector<std::string> wrongReads;

    void take(const JournalEntry& entry)
    {
        const RowKey row{entry.change, entry.key};
        switch (entry.phase) {
        case JournalEntry::Phase::Sent:
            ++sent;
            // An addition's ID is not known until it is acknowledged, so a Sent entry only raises
            // the count; a value change records the value it sent.
            if (AddsRow(entry.change))
                ++additions[row].sent;
            else
                values[row].sent(entry.value);
            break;
        case JournalEntry::Phase::Done:
            ++done;
            // For an addition, the acknowledged value is the new row's ID, compared as text with
            // the IDs ReadServer keeps.
            if (AddsRow(entry.change))
                additions[row].acknowledgedIds.push_back(entry.value);
            else
                values[row].acknowledged(entry.value);
            break;
        case JournalEntry::Phase::Checked:
            // Checked entries change neither sent nor done, so they never count as acknowledged or
            // unanswered.
            if (entry.value != "same")
                wrongReads.push_back(FormatJournalEntry(entry));
            break;
        }
    }
};

xbase::Result<JournalTally> ReadJournals(const fs::path& folder)
{
    const auto journals = FilesEndingIn(folder, ".journal");
    if (!journals)
        return journals.status();
    // One journal's rows are its own (each start of a seat registers students of its own), so
    // the order of the files does not matter; within a file the order of its lines does.
    JournalTally tally;
    for (const fs::path& journal : *journals) {
        const auto entries = ReadJournal(journal);
        // The first journal that cannot be read fails the whole read, and no partial tally is
        // returned.
        if (!entries)
            return entries.status();
        for (const JournalEntry& entry : *entries)
            tally.take(entry);
    }
    return tally;
}

// The server's rows, named as the journals name them.
struct ServerRows {
    std::map<RowKey, std::vector<std::string>> additions;
    std::map<RowKey, std::string> values;
};

xbase::Result<ServerRows> ReadServer(PgDatabase& server)
{
    ServerRows stored;
    // Each user row gives two entries: an addition keyed by username, and a Status value keyed by
    // its ID that holds status and cursesid together.
    const auto users = server.run("SELECT id, username, status, cursesid FROM corvala.users");
    if (!users)
        return users.status();
    for (int row = 0; row < users->size(); ++row) {
        const auto id = static_cast<std::int32_t>(users->integer(row, 0));
        // The ID is kept as decimal text so that it compares with the IDs acknowledged in the
        // journals.
        stored.additions[{Change::User, users->text(row, 1)}].push_back(std::to_string(id));
        stored.values[{Change::Status, UserKey(id)}] = StatusValue(static_cast<std::int32_t>(users->integer(row, 2)),
                                                                   static_cast<std::int32_t>(users->integer(row, 3)));
    }
    const auto assignments = server.run("SELECT id, userid, prodid, lastpost, bestpost FROM corvala.assignments");
    if (!assignments)
        return assignments.status();
    for (int row = 0; row < assignments->size(); ++row) {
        const std::string id = assignments->text(row, 0);
        const auto userId = static_cast<std::int32_t>(assignments->integer(row, 1));
        // Assignments are added under the user and product; their lastpost and bestpost form the
        // PostTest value keyed by the assignment's ID.
        stored.additions[{Change::Assignment, AssignmentKey(userId, assignments->text(row, 2))}].push_back(id);
        stored.values[{Change::PostTest, id}] =
            PostTestValue(static_cast<std::int32_t>(assignments->integer(row, 3)),
                          static_cast<std::int32_t>(assignments->integer(row, 4)));
    }
    const auto sessions = server.run("SELECT id, assignid, typeflag, qtaken, qright, answers FROM corvala.sessions");
    if (!sessions)
        return sessions.status();
    for (int row = 0; row < sessions->size(); ++row) {
        const std::string id = sessions->text(row, 0);
        const auto number = [&](int column) { return static_cast<int>(sessions->integer(row, column)); };
        // A session row is added under its assignid, and it holds two values keyed by its own ID:
        // the start (typeflag, qtaken) and the answers (qright and the answers bytes).
        stored.additions[{Change::Session, sessions->text(row, 1)}].push_back(id);
        stored.values[{Change::Start, id}] = StartValue(number(2), number(3));
        stored.values[{Change::Answers, id}] = AnswersValue(number(4), sessions->bytes(row, 5));
    }
    const auto bookmarks = server.run("SELECT userid, courseid, has_bookmark, was_orig_test FROM corvala.bookmarks");
    if (!bookmarks)
        return bookmarks.status();
    // The booleans are read as text, and "t" is how PostgreSQL prints true.
    for (int row = 0; row < bookmarks->size(); ++row)
        stored.values[{Change::Bookmark,
                       BookmarkKey(static_cast<std::int32_t>(bookmarks->integer(row, 0)), bookmarks->text(row, 1))}] =
            BookmarkValue(bookmarks->text(row, 2) == "t", bookmarks->text(row, 3) == "t");
    return stored;
}

// Compares the tally with the rows and counts the faults.
class Audit {
public:
    Audit(const JournalTally& journals, const ServerRows& stored) : journals_(journals), stored_(stored)
    {
        // Both counts come from the journals alone. For example, 35 Sent and 33 Done give 33
        // acknowledged and 2 unacknowledged.
        report_.acknowledged = journals.done;
        report_.unacknowledged = journals.sent - journals.done;
        for (const std::string& read : journals.wrongReads)
            fault(report_.wrongReads, 1, "a read gave what was not stored: " + read);
    }

    // Moves the report out, so an Audit gives one report, through either journalsOnly or run.
    AuditReport journalsOnly() { return std::move(report_); }

    AuditReport run()
    {
        checkAdditions();
        checkRowsNoSeatSent();
        checkValues();
        return std::move(report_);
    }

private:
    static constexpr std::size_t FindingsKept = 20;

    // Adds howMany to the count but keeps at most one finding per call, and no more than
    // FindingsKept findings in total; for example, a call adding 3 duplicates keeps 1 finding.
    void fault(long& count, long howMany, const std::string& finding)
    {
        count += howMany;
        if (report_.findings.size() < FindingsKept)
            report_.findings.push_back(finding);
    }

    // Every acknowledged row is there, once; no more rows than were sent.
    void checkAdditions()
    {
        // Stands in for a key the server has no rows for, so every acknowledged ID under that key
        // then counts as lost.
        static const std::vector<std::string> None;
        for (const auto& [row, added] : journals_.additions) {
            const auto found = stored_.additions.find(row);
            const std::vector<std::string>& ids = found == stored_.additions.end() ? None : found->second;
            const std::set<std::string> distinct(added.acknowledgedIds.begin(), added.acknowledgedIds.end());
            // For example, the acknowledged IDs 7, 7 and 9 give 2 distinct IDs, so duplicated
            // rises by 1.
            if (distinct.size() != added.acknowledgedIds.size())
                fault(report_.duplicated, static_cast<long>(added.acknowledgedIds.size() - distinct.size()),
                      Describe(row) + ": one ID acknowledged for two additions");
            for (const std::string& id : distinct)
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    fault(report_.lost, 1, Describe(row) + ": the acknowledged ID " + id + " is not stored");
            // Additions sent but never acknowledged may or may not have been stored, so they
            // excuse that many extra rows. For example, 2 sent and 1 acknowledged leave 1
            // unanswered; with 3 stored rows and 1 distinct ID, extra is 2, so duplicated rises by
            // 1, while 2 stored rows would pass.
            const long unanswered = added.sent - static_cast<long>(added.acknowledgedIds.size());
            const long extra = static_cast<long>(ids.size()) - static_cast<long>(distinct.size());
            if (extra > unanswered)
                fault(report_.duplicated, extra - unanswered,
                      Describe(row) + ": " + std::to_string(ids.size()) + " rows stored for " +
                          std::to_string(distinct.size()) + " acknowledged and " + std::to_string(unanswered) +
                          " unanswered additions");
        }
    }

    void checkRowsNoSeatSent()
    {
        // A key that appears in no journal has every row counted as duplicated, even a single one.
        for (const auto& [row, ids] : stored_.additions)
            if (!journals_.additions.contains(row))
                fault(report_.duplicated, static_cast<long>(ids.size()),
                      Describe(row) + ": " + std::to_string(ids.size()) + " rows no seat sent");
    }

    // Every row holds the value last acknowledged, or one sent after it.
    void checkValues()
    {
        for (const auto& [row, value] : journals_.values) {
            if (!value.known())
                continue;
            const auto stored = stored_.values.find(row);
            // A value key absent on the server, such as a deleted bookmark, counts as one lost
            // row; otherwise AcknowledgedValue::allows decides whether the stored value passes.
            if (stored == stored_.values.end())
                fault(report_.lost, 1, Describe(row) + ": the row is gone");
            else if (!value.allows(stored->second))
                fault(report_.lost, 1, Describe(row) + ": holds " + stored->second + " after " + value.last() + " was acknowledged");
        }
    }

    // References to the caller's tally and rows, which must outlive the Audit; both callers keep
    // them as locals for the whole call.
    const JournalTally& journals_;
    const ServerRows& stored_;
    AuditReport report_;
};

}  // namespace

xbase::Result<AuditReport> CheckJournals(const fs::path& folder)
{
    const auto journals = ReadJournals(folder);
    if (!journals)
        return journals.status();
    // An empty set of rows that only satisfies the constructor: journalsOnly compares nothing
    // against it.
    const ServerRows nothing;
    return Audit(*journals, nothing).journalsOnly();
}

xbase::Result<AuditReport> AuditRun(PgDatabase& server, const fs::path& folder)
{
    // The journals are read before the server is queried, and the first failure of either is
    // returned as it is.
    const auto journals = ReadJournals(folder);
    if (!journals)
        return journals.status();
    const auto stored = ReadServer(server);
    if (!stored)
        return stored.status();
    return Audit(*journals, *stored).run();
}

}  // namespace corvala::seats
