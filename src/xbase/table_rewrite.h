#pragma once

#include "dbf_header.h"
#include "memo_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvala::xbase {

// Where the files of a rewrite stand beside a table's own: "T.dbf.new" and "T.fpt.new" hold the
// new pair until the switch, "T.dbf.switch" marks a switch under way.
struct RewritePaths {
    explicit RewritePaths(const std::filesystem::path& dbfPath);

    std::filesystem::path table;
    std::filesystem::path newTable;
    std::filesystem::path memo;
    std::filesystem::path newMemo;
    std::filesystem::path marker;
};

// A table's files written whole anew (pack, zap, memo compaction) and put in place of the old
// ones, so that a process killed at any moment leaves either the old pair or the new pair:
//
//   1. the new table file and the new memo file are written and forced to the disk, with the
//      folder entries naming them;
//   2. a marker file recording the new files' sizes is written and forced to the disk;
//   3. the new memo file is renamed over the old one, then the new table file over the old one,
//      and the folder is forced to the disk;
//   4. the marker is removed.
//
// RecoverInterruptedRewrite, run before a table is opened, finishes a switch whose marker it
// finds complete, and removes the new files of a rewrite that never got so far.
class TableRewrite {
public:
    // The steps of the switch, in the order they are taken.
    enum class Step { WriteTable, SyncNewFiles, WriteMarker, SyncMarker, RenameMemo, RenameTable, SyncSwitch, RemoveMarker };
    // What a publish left: the new pair in place; the old pair untouched and no new files;
    // or a switch under way that the next open settles.
    enum class Outcome { Replaced, Kept, Unsettled };
    // Asked before each step; false stops the switch there and leaves the files as they are, as a
    // killed process would.
    using StepGate = std::function<bool(Step)>;

    // A rewrite of a table whose files hold the marker of a switch still under way does nothing
    // but fail, so that it never touches that switch's files.
    explicit TableRewrite(const std::filesystem::path& dbfPath);
    // Removes the new files of a rewrite that was given up before its switch began.
    ~TableRewrite();
    TableRewrite(const TableRewrite&) = delete;
    TableRewrite& operator=(const TableRewrite&) = delete;

    // Copies every memo the records name into a new memo file, in record order, and renumbers
    // the records' memo fields to name the copies. r4success, e4memo when a memo cannot be read,
    // e4write when the new file cannot be written.
    int compactMemos(const MemoFile& memo, const std::vector<FieldLayout>& fields, std::span<char> records,
                     std::uint16_t recordLength);
    // Writes the new table file and switches the files: the table file, and the memo file when
    // compactMemos made one.
    Outcome publish(const DbfHeader& header, std::span<const char> records);
    // The compacted memo file, open, once published.
    std::optional<MemoFile> takeMemo();

    // Tests stop switches between two steps with this gate; no gate lets every switch finish.
    static void setStepGate(StepGate gate);

private:
    bool proceed(Step step);
    Outcome settle();
    void removeNewFiles() const;

    RewritePaths paths_;
    bool blocked_;
    std::optional<MemoFile> newMemo_;
    bool leaveFiles_ = false;  // stopped by the gate, or a switch began: the files are left for recovery
    bool published_ = false;
};

// How RecoverInterruptedRewrite found the table's files.
enum class RewriteRecovery {
    Nothing,   // no rewrite was under way
    Finished,  // a switch was under way: the new pair is in place
    Undone,    // new files no switch had taken up were removed: the old pair stands
    Failed,    // a switch was under way and could not be finished: the table must not be opened
};

// Settles what a rewrite of the table killed or failed part way left. Run it before the table's
// files are read or replaced.
RewriteRecovery RecoverInterruptedRewrite(const std::filesystem::path& dbfPath);

}  // namespace corvala::xbase
