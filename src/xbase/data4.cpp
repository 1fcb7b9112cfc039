/*
 * Implements an xBase table: it opens or creates a DBF file with its memo file and tags, moves a
 * current record through the records held in memory, and writes changes back. The record under the
 * cursor is kept as a copy in record_. Edits only set changed_, and unlock stores the copy (memos,
 * then the record, then tags, then the header). Each navigation call runs unlock first. Pack, zap
 * and memo compression build new record bytes in memory and hand them to TableRewrite; the table
 * then reopens its file and rebuilds its tags. The file stamp taken at open decides whether tag
 * files are reused or saved.
 */
#include "field_text.h"
#include "platform/paths.h"
#include "table_files.h"
#include "table_rewrite.h"
#include "xbase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace corvala::xbase {

namespace fs = std::filesystem;

namespace {

// The files a create makes, removed again when it does not get to its end.
class CreatedFiles {
public:
    CreatedFiles() = default;
    CreatedFiles(const CreatedFiles&) = delete;
    CreatedFiles& operator=(const CreatedFiles&) = delete;
    ~CreatedFiles()
    {
        // Once keep has been called, the files are left in place. Otherwise each recorded file is
        // removed, and removal errors are ignored because the create has already failed.
        if (kept_)
            return;
        std::error_code ignored;
        for (const fs::path& file : files_)
            fs::remove(file, ignored);
    }

    // The file is taken away on failure only when the create is the one that makes it.
    void add(fs::path file)
    {
        std::error_code ignored;
        // The existence check happens when add is called, so add must come before the file is
        // written; create calls it ahead of MemoFile::create and File::open.
        if (!fs::exists(file, ignored))
            files_.push_back(std::move(file));
    }
    void keep() { kept_ = true; }

private:
    std::vector<fs::path> files_;
    bool kept_ = false;
};

bool validField(const Field4Info& field)
{
    // Uses the same width rules as widthFits in the header parser, and also requires a name of 1
    // to 10 characters. Decimals must be zero for C and fewer than the width for N and F, so an N
    // field of width 5 accepts 0 to 4 decimals.
    if (field.name.empty() || field.name.size() > 10)
        return false;
    switch (field.type) {
    case 'C': return field.length >= 1 && field.length <= 254 && field.decimals == 0;
    case 'N':
    case 'F': return field.length >= 1 && field.length <= 20 && field.decimals >= 0 && field.decimals < field.length;
    case 'D': return field.length == 8;
    case 'M': return field.length == 10;
    case 'L': return field.length == 1;
    default: return false;
    }
}

std::string upper(std::string text)
{
    // toupper is given the byte as unsigned char, because a negative char value would be undefined
    // for it.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void stampToday(DbfHeader& header)
{
    const std::string today = date4today();
    // date4today gives YYYYMMDD, so characters 0-3, 4-5 and 6-7 hold the year, month and day. The
    // year is stored as years since 1900.
    header.year = static_cast<std::uint8_t>(std::stoi(today.substr(0, 4)) - 1900);
    header.month = static_cast<std::uint8_t>(std::stoi(today.substr(4, 2)));
    header.day = static_cast<std::uint8_t>(std::stoi(today.substr(6, 2)));
}

}  // namespace

fs::path CompanionFile(const fs::path& dbfPath, std::string_view extension)
{
    fs::path companion = dbfPath;
    // Only the last extension is replaced, so a/b.dbf gives a/b.fpt before the path is resolved.
    companion.replace_extension(extension);
    return paths::resolve(companion.string());
}

Data4::Data4(Code4& code, fs::path dbfPath, File dbf, DbfHeader header, CodePage codePage,
             std::optional<MemoFile> memo, bool readOnly)
    : code_(code), dbfPath_(std::move(dbfPath)), dbf_(std::move(dbf)), header_(std::move(header)),
      codePage_(codePage), store_(header_.recordLength), memo_(std::move(memo)), record_(header_.recordLength, ' '),
      readOnly_(readOnly)
{
    // One Field4 is made per layout, in header order, and each is given this table.
    for (const FieldLayout& layout : header_.fields)
        fields_.push_back(std::make_unique<Field4>(*this, layout));
}

Data4::~Data4()
{
    // A change the owner never stored is stored now; a failure was shown through OnError.
    (void)unlock();
    // saveTags runs after unlock, so the tag files reflect the last record that was stored.
    saveTags();
}

void Data4::checkStamp()
{
    // Once dbf_ reports a stamp other than the one recorded, stamp_ is cleared for the rest of
    // this open, which stops both tag saving and stamp refreshes.
    if (stamp_ && dbf_.stamp() != stamp_)
        stamp_.reset();
}

void Data4::saveTags()
{
    if (readOnly_)
        return;
    // checkStamp runs first, so if the file changed since the stamp was taken, no tag is saved.
    checkStamp();
    if (!stamp_)
        return;
    // The tag files only spare the next open the sorting: one that cannot be written is made
    // again next time.
    for (const auto& tag : tags_)
        (void)tag->save(TagFile::pathFor(dbfPath_, tag->name()), *stamp_, tableChanged_);
}

Result<std::unique_ptr<Data4>> Data4::open(Code4& code, std::string_view name, const std::vector<Tag4Info>& tags)
{
    auto files = OpenTableFiles(code, name, TableAccess::Change);
    if (!files)
        return files.status();
    const fs::path path = files->path;
    std::unique_ptr<Data4> table(new Data4(code, path, std::move(files->dbf), std::move(files->header), files->codePage,
                                           std::move(files->memo), files->readOnly));
    // The stamp is taken before any change, and TagFile::open checks it together with the record
    // count, so a tag file is adopted only when it matches this file.
    table->stamp_ = table->dbf_.stamp();
    if (!table->store_.readFrom(table->dbf_, table->header_.headerLength, table->header_.recordCount))
        return code.report(Status(e4open, "the records of " + path.string() + " cannot be read"));
    if (Status attached = table->attachTags(tags); !attached)
        return attached;
    // Tag files are tried only while a stamp exists. A tag whose file TagFile::open refuses keeps
    // the state that attachTags gave it.
    if (table->stamp_)
        for (const auto& tag : table->tags_)
            if (auto file = TagFile::open(TagFile::pathFor(path, tag->name()), tag->description(), tag->numeric(),
                                          *table->stamp_, table->store_.count()))
                tag->adopt(std::move(*file));
    return table;
}

Result<std::unique_ptr<Data4>> Data4::create(Code4& code, std::string_view name, const std::vector<Field4Info>& fields,
                                             const std::vector<Tag4Info>& tags)
{
    const fs::path path = TableFile(name);
    std::vector<FieldLayout> layouts;
    for (const Field4Info& field : fields) {
        if (!validField(field))
            return code.report(
                Status(e4create, "field " + field.name + " of " + path.string() + " has no valid type and width"));
        // Names are stored upper-cased. The offset is left at 0 here because DbfHeader::forFields
        // assigns the offsets.
        layouts.push_back({upper(field.name), field.type, 0, static_cast<std::uint8_t>(field.length),
                           static_cast<std::uint8_t>(field.decimals)});
    }
    // A switch left under way must not later put its files over the new table.
    if (RecoverInterruptedRewrite(path) == RewriteRecovery::Failed)
        return code.report(
            Status(e4create, "the interrupted rewrite of table " + path.string() + " cannot be finished"));
    std::error_code error;
    // With safety on, an existing table is refused; with safety off, the create goes on over it.
    // An empty field list is refused in both cases.
    if (layouts.empty() || (code.safety() && fs::exists(path, error)))
        return code.report(
            Status(e4create, "table " + path.string() + (layouts.empty() ? " needs fields" : " exists already")));
    // The guard is held until create returns, so it covers every file written below.
    const auto guard = code.guardWrites(path);
    if (!guard)
        return code.report(Status(e4create, "the write lock of " + path.string() + " cannot be taken"));
    DbfHeader header = DbfHeader::forFields(std::move(layouts));
    stampToday(header);

    // An index another program left beside an earlier table of this name describes other data.
    fs::remove(CompanionFile(path, ".cdx"), error);
    // A create that fails half-way (a full disk) takes away what it wrote.
    CreatedFiles created;
    std::optional<MemoFile> memo;
    if (header.hasMemoFields()) {
        // The memo file is recorded before MemoFile::create, so a later failure to write the table
        // removes the new memo file as well.
        created.add(CompanionFile(path, ".fpt"));
        if (!(memo = MemoFile::create(CompanionFile(path, ".fpt"))))
            return code.report(Status(e4create, "the memo file of " + path.string() + " cannot be written"));
    }
    created.add(path);
    File dbf = File::open(path, File::Mode::Create);
    std::vector<char> bytes = header.bytes();
    // With no records yet, the end-of-data mark follows the header directly; unlock later writes
    // the mark after the last record.
    bytes.push_back(DbfHeader::EndMark);
    if (!dbf.isOpen() || !dbf.writeAt(0, bytes))
        return code.report(Status(e4create, "table " + path.string() + " cannot be written"));
    // keep comes after the last file write, so a failure past this point (reading back or
    // attaching tags) leaves the new files on disk.
    created.keep();
    // A new table is always given the Windows-1252 table for its text.
    std::unique_ptr<Data4> table(new Data4(code, path, std::move(dbf), std::move(header), CodePage::windowsAnsi(),
                                           std::move(memo), false));
    table->stamp_ = table->dbf_.stamp();
    if (!table->store_.readFrom(table->dbf_, table->header_.headerLength, 0))
        return code.report(Status(e4create, "table " + path.string() + " cannot be read back"));
    if (Status attached = table->attachTags(tags); !attached)
        return attached;
    return table;
}

Status Data4::attachTags(const std::vector<Tag4Info>& tags)
{
    for (const Tag4Info& info : tags) {
        // Tag4::make checks each tag against the field layouts. The first tag that does not fit
        // stops the loop, and the tags before it stay attached.
        auto tag = Tag4::make(info, header_.fields, store_);
        if (!tag)
            return code_.report(Status(e4tagInfo, "tag " + info.name + " (" + info.expression + ") does not fit " +
                                                      dbfPath_.filename().string()));
        tags_.push_back(std::make_unique<Tag4>(std::move(*tag)));
    }
    return Status();
}

Status Data4::writable() const
{
    if (readOnly_)
        return Status(e4readOnly, dbfPath_.string() + " is open read-only: it cannot be changed");
    return Status();
}

Field4* Data4::field(std::string_view name)
{
    for (const auto& field : fields_)
        if (SameName(field->name(), name))
            return field.get();
    return nullptr;
}

Tag4* Data4::tag(std::string_view name)
{
    for (const auto& tag : tags_)
        if (SameName(tag->name(), name))
            return tag.get();
    return nullptr;
}

void Data4::tagSelect(Tag4* tag)
{
    // nullptr selects record-number order for top, bottom and skip, while seek then fails with
    // e4tagSelect.
    selected_ = tag;
}

std::uint32_t Data4::recCount() const
{
    // An appended record that is not yet stored counts here, so after appendBlank recCount is one
    // more than store_.count().
    return store_.count() + (appended_ ? 1 : 0);
}

Status Data4::fail(int code, const std::string& what)
{
    return code_.report(Status(code, what + " " + dbfPath_.string()));
}

void Data4::load(std::uint32_t record)
{
    // Between two moves no record's bytes are held, so the pages read may go.
    store_.trim();
    current_ = record;
    // Memo text still pending for the previous record is dropped, so unlock must have stored it
    // before any move.
    for (const auto& field : fields_)
        field->pendingMemo_.reset();
    // Record 0 (before the first) and count + 1 (past the end, or a new append) load as all
    // blanks.
    if (record >= 1 && record <= store_.count())
        record_.assign(store_.record(record), header_.recordLength);
    else
        record_.assign(header_.recordLength, ' ');
}

int Data4::moveTo(std::optional<std::uint32_t> record, int otherwise)
{
    if (record) {
        load(*record);
        return r4success;
    }
    // r4bof places the cursor at record 0, and any other result places it at count + 1.
    load(otherwise == r4bof ? 0 : store_.count() + 1);
    return otherwise;
}

int Data4::go(std::uint32_t record)
{
    // If the pending change cannot be stored, the move is not made and the failure code is
    // returned.
    if (Status stored = unlock(); !stored)
        return stored.code();
    // Numbers that are out of range, including 0, leave the cursor past the end and return r4eof.
    return moveTo(record >= 1 && record <= store_.count() ? std::optional(record) : std::nullopt, r4eof);
}

int Data4::top()
{
    if (Status stored = unlock(); !stored)
        return stored.code();
    // With a tag selected, the first and last records are those of the tag's order rather than
    // record numbers.
    if (selected_)
        return moveTo(selected_->first(), r4eof);
    return moveTo(store_.count() > 0 ? std::optional<std::uint32_t>(1) : std::nullopt, r4eof);
}

int Data4::bottom()
{
    if (Status stored = unlock(); !stored)
        return stored.code();
    if (selected_)
        return moveTo(selected_->last(), r4eof);
    return moveTo(store_.count() > 0 ? std::optional(store_.count()) : std::nullopt, r4eof);
}

std::optional<std::uint32_t> Data4::neighbour(std::uint32_t record, bool forward) const
{
    if (selected_)
        return forward ? selected_->after(record) : selected_->before(record);
    if (forward)
        return record < store_.count() ? std::optional(record + 1) : std::nullopt;
    return record > 1 ? std::optional(record - 1) : std::nullopt;
}

int Data4::skip(long count)
{
    if (Status stored = unlock(); !stored)
        return stored.code();
    const bool forward = count >= 0;
    // From record 0 or from past the end, no step is taken, even for a count of 0.
    if (current_ < 1 || current_ > store_.count())
        return forward ? r4eof : r4bof;
    // skip(-2) takes two backward steps, and skip(0) takes none and returns r4success.
    for (long step = 0; step < (forward ? count : -count); ++step) {
        const auto next = neighbour(current_, forward);
        if (!next) {
            // Past the end there is no record; before the start the first record stays current.
            if (forward)
                load(store_.count() + 1);
            return forward ? r4eof : r4bof;
        }
        load(*next);
    }
    return r4success;
}

template <typename Key>
int Data4::seekKey(Key key)
{
    if (Status stored = unlock(); !stored)
        return stored.code();
    if (!selected_)
        return fail(e4tagSelect, "seek without a selected tag on").code();
    const auto found = selected_->seek(key);
    moveTo(found ? std::optional(found->record) : std::nullopt, r4eof);
    // A key found but not matched exactly gives r4after, with the cursor on the record the tag
    // returned.
    return !found ? r4eof : found->exact ? r4success : r4after;
}

int Data4::seek(std::string_view key)
{
    // The key is first encoded into the table's code page, so the tag compares stored bytes rather
    // than UTF-8.
    if (const auto bytes = codePage_.encode(key))
        return seekKey(std::string_view(*bytes));
    // A key with a character the code page lacks matches no stored key.
    if (Status stored = unlock(); !stored)
        return stored.code();
    if (!selected_)
        return fail(e4tagSelect, "seek without a selected tag on").code();
    return moveTo(std::nullopt, r4eof);
}

int Data4::seekDouble(double key)
{
    return seekKey(key);
}

Status Data4::appendBlank()
{
    if (Status stored = unlock(); !stored)
        return stored;
    if (Status allowed = writable(); !allowed)
        return allowed;
    // The new record is blank at count + 1 and reaches the file only when unlock runs.
    load(store_.count() + 1);
    // appended_ is set first, so that recCount covers count + 1 and markChanged accepts the
    // record.
    appended_ = true;
    return markChanged();
}

Status Data4::deleteRecord()
{
    // When the cursor is on no record, nothing changes and success is returned.
    if (current_ < 1 || current_ > recCount())
        return Status();
    if (Status allowed = writable(); !allowed)
        return allowed;
    // Only the flag byte of the held copy changes here; unlock later writes it to the file.
    record_[0] = RecordStore::Deleted;
    return markChanged();
}

Status Data4::recall()
{
    if (current_ < 1 || current_ > recCount())
        return Status();
    if (Status allowed = writable(); !allowed)
        return allowed;
    record_[0] = RecordStore::Live;
    return markChanged();
}

void Data4::discard()
{
    changed_ = false;
    // An append that was never stored is dropped by moving past the end; otherwise the record is
    // reloaded from store_.
    if (appended_) {
        appended_ = false;
        load(store_.count() + 1);
        return;
    }
    load(current_);
}

bool Data4::deleted() const
{
    return record_[0] == RecordStore::Deleted;
}

Status Data4::markChanged()
{
    // The before-first and past-end positions are never marked, so unlock finds nothing to store
    // there.
    if (current_ >= 1 && current_ <= recCount())
        changed_ = true;
    return Status();
}

void Data4::removeStructuralIndex()
{
    if (!(header_.flags & DbfHeader::FlagStructuralIndex))
        return;
    // Another program's index no longer matches the table once it changes: clear the flag
    // first, so that no reader looks for it, then remove the file.
    header_.flags &= static_cast<std::uint8_t>(~DbfHeader::FlagStructuralIndex);
    // The result of the prefix write is not checked, and the index file is removed either way.
    writeHeaderPrefix();
    std::error_code error;
    fs::remove(CompanionFile(dbfPath_, ".cdx"), error);
}

bool Data4::writeHeaderPrefix()
{
    stampToday(header_);
    // recordCount always follows store_, so an append is counted only after store_.written has
    // taken it.
    header_.recordCount = store_.count();
    return dbf_.writeAt(0, header_.prefixBytes());
}

bool Data4::storeMemos(std::vector<std::uint32_t>& replaced)
{
    for (const auto& field : fields_) {
        if (!field->pendingMemo_)
            continue;
        // The first memo write on this file gives the memo file the blocks named by the stored
        // records.
        if (memo_ && !memo_->spaceMapped())
            memo_->mapSpace(MemoBlocksNamed(store_, header_.fields));
        // The old block is only collected here; unlock releases it after the new record bytes are
        // written.
        if (const auto old = MemoBlockOf(field->stored()))
            replaced.push_back(*old);
        std::string blockText;
        // An empty memo writes no block and leaves the field blank, so it needs no memo file.
        if (!field->pendingMemo_->empty()) {
            if (!memo_)
                return false;
            const auto block = memo_->append(*field->pendingMemo_, field->pendingKind_);
            if (!block)
                return false;
            blockText = std::to_string(*block);
        }
        const std::size_t width = field->layout_.length;
        // The block number is right-aligned with leading blanks, so block 42 in a 10-wide field
        // becomes eight spaces followed by "42".
        record_.replace(field->layout_.offset, width, std::string(width - blockText.size(), ' ') + blockText);
        field->pendingMemo_.reset();
    }
    return true;
}

Status Data4::unlock()
{
    if (!changed_)
        return Status();
    const auto guard = code_.guardWrites(dbfPath_);
    if (!guard)
        return fail(e4write, "the write lock cannot be taken for");
    // changed_ is cleared before any write, so a failed store is not retried by the next move or
    // by the destructor.
    changed_ = false;
    checkStamp();
    removeStructuralIndex();
    // Memo blocks first: a record never names a block that is not yet in the memo file. The
    // blocks of the memos they replace are given back only once the record no longer names them.
    // A change that cannot be written is forgotten, so that the records in memory stay those a
    // reader of the files finds.
    std::vector<std::uint32_t> replaced;
    if (!storeMemos(replaced)) {
        discard();
        return fail(e4write, "memo could not be written for");
    }
    const std::uint32_t record = current_;
    std::string bytes = record_;
    // Only the last record is followed by EndMark; a record before the end is overwritten in place
    // without it.
    if (record == recCount())
        bytes += DbfHeader::EndMark;
    // The arithmetic is 64-bit. For example, with a 97-byte header and 20-byte records, record 3
    // starts at 97 + 2 * 20 = 137.
    const std::uint64_t at = header_.headerLength + static_cast<std::uint64_t>(record - 1) * header_.recordLength;
    if (!dbf_.writeAt(at, bytes)) {
        discard();
        return fail(e4write, "record could not be written to");
    }
    // An existing record's old key is removed while store_ still holds its old bytes; an appended
    // record has no key yet.
    if (!appended_)
        for (const auto& tag : tags_)
            tag->remove(record);
    store_.written(record, record_.data());
    // store_.written has already added an appended record, so appended_ must be cleared here or
    // recCount would count the record twice.
    appended_ = false;
    for (const auto& tag : tags_)
        tag->insert(record);
    for (const std::uint32_t block : replaced)
        if (memo_)
            memo_->release(block);
    // A header that lags behind is caught up by the next open, which counts complete records.
    const bool headerWritten = writeHeaderPrefix();
    tableChanged_ = true;
    // The stamp is refreshed only while it is still valid, so that saveTags can match it to the
    // file as it is now written.
    if (stamp_)
        stamp_ = dbf_.stamp();
    // The record counts as stored even if the header write fails; only the returned status reports
    // the failure.
    return headerWritten ? Status() : fail(e4write, "the header could not be written to");
}

Status Data4::rewrite(TableRewrite& rewriting, const std::vector<char>& records)
{
    const auto guard = code_.guardWrites(dbfPath_);
    if (!guard)
        return fail(e4write, "the write lock cannot be taken for");
    // After an Unsettled rewrite, dbf_ stays closed, so every later rewrite stops here.
    if (!dbf_.isOpen())
        return fail(e4write, "an earlier rewrite is still to be settled by reopening");
    removeStructuralIndex();
    DbfHeader header = header_;
    // The count comes from the byte total; for example, 300 bytes of 20-byte records give 15.
    header.recordCount = static_cast<std::uint32_t>(records.size() / header_.recordLength);
    stampToday(header);
    switch (rewriting.publish(header, records)) {
    case TableRewrite::Outcome::Replaced:
        break;
    case TableRewrite::Outcome::Kept:
        return fail(e4write, "the rewritten table could not be written:");
    case TableRewrite::Outcome::Unsettled:
        // The next open finishes the switch or undoes it; until then this table writes nothing.
        dbf_ = File();
        return fail(e4write, "the rewritten table could not replace");
    }
    // The file on disk was replaced, so it is opened again by its path.
    dbf_ = File::open(dbfPath_, File::Mode::ReadWrite);
    if (auto compacted = rewriting.takeMemo())
        memo_ = std::move(compacted);
    header_ = header;
    // If reopening or reading fails, store_ is emptied so that no old records remain; the open
    // failure is reported at the end.
    if (!dbf_.isOpen() || !store_.readFrom(dbf_, header_.headerLength, header_.recordCount))
        store_ = RecordStore(header_.recordLength);
    stamp_ = dbf_.stamp();
    tableChanged_ = true;
    for (const auto& tag : tags_)
        tag->rebuild();
    // The cursor is placed at record 0, before the first record.
    load(0);
    return dbf_.isOpen() ? Status() : fail(e4open, "the rewritten table could not be opened:");
}

Status Data4::pack()
{
    if (Status stored = unlock(); !stored)
        return stored;
    if (Status allowed = writable(); !allowed)
        return allowed;
    std::vector<char> kept;
    kept.reserve(static_cast<std::size_t>(store_.count()) * header_.recordLength);
    // Deleted records are dropped, and the remaining records keep their order and are numbered
    // again from 1.
    for (std::uint32_t record = 1; record <= store_.count(); ++record)
        if (!store_.deleted(record))
            kept.insert(kept.end(), store_.record(record), store_.record(record) + header_.recordLength);
    TableRewrite rewriting(dbfPath_);
    return rewrite(rewriting, kept);
}

Status Data4::zap(std::uint32_t first, std::uint32_t last)
{
    if (Status stored = unlock(); !stored)
        return stored;
    if (Status allowed = writable(); !allowed)
        return allowed;
    std::vector<char> kept;
    for (std::uint32_t record = 1; record <= store_.count(); ++record)
        if (record < first || record > last)
            kept.insert(kept.end(), store_.record(record), store_.record(record) + header_.recordLength);
    TableRewrite rewriting(dbfPath_);
    return rewrite(rewriting, kept);
}

Status Data4::memoCompress()
{
    if (Status stored = unlock(); !stored)
        return stored;
    if (Status allowed = writable(); !allowed)
        return allowed;
    // A table without a memo file has nothing to compress, so this succeeds.
    if (!memo_)
        return Status();
    TableRewrite rewriting(dbfPath_);
    // All stored records are copied into one buffer, and that buffer is handed to compactMemos and
    // then published.
    std::vector<char> records = store_.contiguous();
    switch (rewriting.compactMemos(*memo_, header_.fields, records, header_.recordLength)) {
    case r4success:
        return rewrite(rewriting, records);
    case e4memo:
        return fail(e4memo, "a memo cannot be read in");
    default:
        return fail(e4write, "the compacted memo file could not be written for");
    }
}

}  // namespace corvala::xbase
