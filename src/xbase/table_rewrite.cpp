/*
 * Replaces a table's files by writing new ones beside them and renaming them over the old ones,
 * and settles a replacement that a killed process left half done. publish writes the new table
 * file, forces it and any memo file from compactMemos to the disk, then writes a SwitchMarker
 * holding their sizes, renames the memo before the table and removes the marker.
 * RecoverInterruptedRewrite reads that marker on the next open. A garbled marker, or short new
 * files with nothing renamed yet, means undo, and a complete marker means finishing the renames.
 * One step gate serves every TableRewrite in the process.
 */
#include "table_rewrite.h"

#include "xbase.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace corvala::xbase {

namespace fs = std::filesystem;

namespace {

// A function-local static, so every TableRewrite sees the same gate; it stays empty until
// setStepGate fills it, and proceed lets every step through while it is empty.
TableRewrite::StepGate& stepGate()
{
    static TableRewrite::StepGate gate;
    return gate;
}

// The marker of a switch under way: the sizes of the new files it puts in place. Its last line
// shows that it was written whole.
struct SwitchMarker {
    // read refuses any larger file; the longest text() can make, with two 20-digit numbers, is 78
    // bytes.
    static constexpr std::size_t MaximumSize = 256;

    std::uint64_t tableSize = 0;
    std::optional<std::uint64_t> memoSize;

    // A 4096-byte table and a 1024-byte memo give "corvala table switch\ntable 4096\nmemo
    // 1024\nend\n"; a marker cut short loses the "end" line, and parse rejects it.
    std::string text() const
    {
        std::string text = "corvala table switch\ntable " + std::to_string(tableSize) + "\n";
        if (memoSize)
            text += "memo " + std::to_string(*memoSize) + "\n";
        return text + "end\n";
    }

    static std::optional<SwitchMarker> read(const fs::path& path)
    {
        const File file = File::open(path, File::Mode::ReadWrite);
        const std::int64_t size = file.size();
        if (!file.isOpen() || size <= 0 || static_cast<std::uint64_t>(size) > MaximumSize)
            return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        if (!file.readAt(0, text))
            return std::nullopt;
        return parse(text);
    }

    // Accepts only the layout text() makes: heading, table line, optional memo line and "end",
    // each ending in a newline, with nothing after.
    static std::optional<SwitchMarker> parse(std::string_view text)
    {
        if (!text.ends_with('\n'))
            return std::nullopt;
        SwitchMarker marker;
        const auto line = [&text]() {
            const auto end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            return line;
        };
        // Wants "name " and then decimal digits only: "table 12x", "table -1", "table " and a
        // number past the 64-bit range all give nothing, the last because from_chars reports an
        // error.
        const auto number = [](std::string_view line, std::string_view name) -> std::optional<std::uint64_t> {
            if (line.substr(0, name.size() + 1) != std::string(name) + " ")
                return std::nullopt;
            const std::string_view digits = line.substr(name.size() + 1);
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty())
                return std::nullopt;
            return value;
        };
        if (line() != "corvala table switch")
            return std::nullopt;
        const auto table = number(line(), "table");
        if (!table)
            return std::nullopt;
        marker.tableSize = *table;
        std::string_view next = line();
        if (const auto memo = number(next, "memo")) {
            marker.memoSize = memo;
            next = line();
        }
        if (next != "end" || !text.empty())
            return std::nullopt;
        return marker;
    }
};

bool removeFile(const fs::path& path)
{
    std::error_code error;
    return fs::remove(path, error);
}

// The old pair stands: new files no complete switch names go, the marker last.
RewriteRecovery undo(const RewritePaths& paths)
{
    // Only a failure to remove the marker makes the undo fail, because a marker left behind keeps
    // every later rewrite of the table blocked.
    removeFile(paths.newMemo);
    removeFile(paths.newTable);
    std::error_code error;
    fs::remove(paths.marker, error);
    if (error)
        return RewriteRecovery::Failed;
    File::syncFolder(paths.table.parent_path());
    return RewriteRecovery::Undone;
}

}  // namespace

// For "data/T.dbf" the new table is "data/T.dbf.new" and the marker is "data/T.dbf.switch"; the
// new memo adds ".new" to the path CompanionFile gives.
RewritePaths::RewritePaths(const fs::path& dbfPath)
    : table(dbfPath), newTable(dbfPath.string() + ".new"), memo(CompanionFile(dbfPath, ".fpt")),
      newMemo(memo.string() + ".new"), marker(dbfPath.string() + ".switch")
{
}

RewriteRecovery RecoverInterruptedRewrite(const fs::path& dbfPath)
{
    const RewritePaths paths(dbfPath);
    std::error_code error;
    if (!fs::exists(paths.marker, error)) {
        // No switch began: new files are what a rewrite left when it was killed or failed.
        const bool removedMemo = removeFile(paths.newMemo);
        const bool removedTable = removeFile(paths.newTable);
        if (!removedMemo && !removedTable)
            return RewriteRecovery::Nothing;
        File::syncFolder(paths.table.parent_path());
        return RewriteRecovery::Undone;
    }
    // A marker that is not whole was being written when the process stopped: nothing had been
    // renamed yet.
    const auto marker = SwitchMarker::read(paths.marker);
    if (!marker)
        return undo(paths);

    struct Pending {
        const fs::path& from;
        const fs::path& to;
    };
    std::vector<Pending> pending;
    bool complete = true;
    bool switchedAny = false;
    // A new file that cannot be sized counts as renamed already. One that is there must have the
    // recorded size: a marker saying table 4096 beside a 4000-byte "T.dbf.new" makes complete
    // false.
    const auto check = [&](const fs::path& from, const fs::path& to, std::uint64_t size) {
        std::error_code missing;
        const std::uintmax_t found = fs::file_size(from, missing);
        if (missing) {
            switchedAny = true;  // renamed already
            return;
        }
        complete = complete && found == size;
        pending.push_back({from, to});
    };
    // Without a memo size, the memo was not part of the switch, so any "T.fpt.new" is a leftover.
    if (marker->memoSize)
        check(paths.newMemo, paths.memo, *marker->memoSize);
    else
        removeFile(paths.newMemo);
    check(paths.newTable, paths.table, marker->tableSize);
    // Once a file has been renamed the old pair is gone, so with the memo renamed and the new
    // table file short the result is Failed, not an undo.
    if (!complete)
        return switchedAny ? RewriteRecovery::Failed : undo(paths);

    for (const Pending& file : pending) {
        fs::rename(file.from, file.to, error);
        if (error)
            return RewriteRecovery::Failed;
    }
    // The marker goes only once the renames are on the disk; until then the next call finds it,
    // finds no new files, and finishes with nothing to rename.
    if (!File::syncFolder(paths.table.parent_path()))
        return RewriteRecovery::Failed;
    removeFile(paths.marker);
    return RewriteRecovery::Finished;
}

// An existing marker, or an error while looking for one, blocks the rewrite: compactMemos gives
// e4write, publish gives Kept, and the destructor touches nothing.
TableRewrite::TableRewrite(const fs::path& dbfPath) : paths_(dbfPath)
{
    std::error_code error;
    blocked_ = fs::exists(paths_.marker, error) || error;
}

TableRewrite::~TableRewrite()
{
    if (!blocked_ && !published_ && !leaveFiles_)
        removeNewFiles();
}

void TableRewrite::setStepGate(StepGate gate)
{
    stepGate() = std::move(gate);
}

// A refusal sets leaveFiles_, so the destructor leaves the files as a killed process would.
bool TableRewrite::proceed(Step step)
{
    if (stepGate() && !stepGate()(step)) {
        leaveFiles_ = true;
        return false;
    }
    return true;
}

void TableRewrite::removeNewFiles() const
{
    removeFile(paths_.newMemo);
    removeFile(paths_.newTable);
}

int TableRewrite::compactMemos(const MemoFile& memo, const std::vector<FieldLayout>& fields, std::span<char> records,
                               std::uint16_t recordLength)
{
    if (blocked_)
        return e4write;
    std::optional<MemoFile> compacted = MemoFile::create(paths_.newMemo, memo.blockSize());
    if (!compacted)
        return e4write;
    for (std::size_t record = 0; record + recordLength <= records.size(); record += recordLength)
        for (const FieldLayout& field : fields) {
            if (field.type != 'M')
                continue;
            char* const stored = records.data() + record + field.offset;
            std::string number;
            if (const auto block = MemoBlockOf({stored, field.length})) {
                const auto bytes = memo.read(*block);
                if (!bytes)
                    return e4memo;
                // Each memo keeps its kind, so that binary memos stay binary for other readers.
                const auto copy = compacted->append(*bytes, memo.kind(*block).value_or(MemoKind::Text));
                if (!copy)
                    return e4write;
                number = std::to_string(*copy);
            }
            // Right-aligned in blanks: a 10-byte field and copy 37 give eight blanks and then
            // "37".
            const std::string text = std::string(field.length - number.size(), ' ') + number;
            std::memcpy(stored, text.data(), field.length);
        }
    // Set only on success; after an early return the file left at newMemo is removed by the
    // destructor.
    newMemo_ = std::move(compacted);
    return r4success;
}

TableRewrite::Outcome TableRewrite::publish(const DbfHeader& header, std::span<const char> records)
{
    const fs::path folder = paths_.table.parent_path();
    std::vector<char> bytes = header.bytes();
    bytes.insert(bytes.end(), records.begin(), records.end());
    bytes.push_back(DbfHeader::EndMark);
    if (blocked_)
        return Outcome::Kept;

    if (!proceed(Step::WriteTable))
        return Outcome::Unsettled;
    {
        // Both new files reach the disk before the marker does, so the sizes it records are those
        // a recovery finds.
        const File file = File::open(paths_.newTable, File::Mode::Create);
        if (!file.isOpen() || !file.writeAt(0, bytes) || !file.sync() || (newMemo_ && !newMemo_->sync()))
            return Outcome::Kept;
    }
    if (!proceed(Step::SyncNewFiles))
        return Outcome::Unsettled;
    SwitchMarker marker{bytes.size(), std::nullopt};
    std::error_code error;
    if (newMemo_)
        marker.memoSize = fs::file_size(paths_.newMemo, error);
    if (error || !File::syncFolder(folder))
        return Outcome::Kept;

    if (!proceed(Step::WriteMarker))
        return Outcome::Unsettled;
    {
        const std::string text = marker.text();
        const File file = File::open(paths_.marker, File::Mode::Create);
        if (!file.isOpen() || !file.writeAt(0, text) || !file.sync()) {
            removeFile(paths_.marker);
            return Outcome::Kept;
        }
    }
    // From here on a switch is under way: whatever happens, the files are left for recovery.
    leaveFiles_ = true;
    if (!proceed(Step::SyncMarker))
        return Outcome::Unsettled;
    // A marker not known to be durable is withdrawn, and the outcome is Kept only if undo removed
    // it.
    if (!File::syncFolder(folder))
        return undo(paths_) == RewriteRecovery::Undone ? Outcome::Kept : Outcome::Unsettled;

    if (newMemo_) {
        if (!proceed(Step::RenameMemo))
            return Outcome::Unsettled;
        fs::rename(paths_.newMemo, paths_.memo, error);
        // settle finishes or undoes the switch, depending on which new files are still there.
        if (error)
            return settle();
    }
    if (!proceed(Step::RenameTable))
        return Outcome::Unsettled;
    fs::rename(paths_.newTable, paths_.table, error);
    if (error)
        return settle();
    if (!proceed(Step::SyncSwitch))
        return Outcome::Unsettled;
    // Without the renames on the disk, the marker stays for the next open to finish them.
    const bool switchDurable = File::syncFolder(folder);
    if (!proceed(Step::RemoveMarker))
        return Outcome::Unsettled;
    // When the sync failed the marker stays, and the next recovery only removes it, since both
    // renames are done.
    if (switchDurable)
        removeFile(paths_.marker);
    published_ = true;
    return Outcome::Replaced;
}

// Finished counts as published, so takeMemo works; Failed and Nothing both leave the switch
// Unsettled.
TableRewrite::Outcome TableRewrite::settle()
{
    switch (RecoverInterruptedRewrite(paths_.table)) {
    case RewriteRecovery::Finished:
        published_ = true;
        return Outcome::Replaced;
    case RewriteRecovery::Undone:
        return Outcome::Kept;
    default:
        return Outcome::Unsettled;
    }
}

std::optional<MemoFile> TableRewrite::takeMemo()
{
    if (!published_)
        return std::nullopt;
    return std::exchange(newMemo_, std::nullopt);
}

}  // namespace corvala::xbase
