#pragma once

// The table engine of the player: FoxPro 2.x tables (.dbf records, .fpt memos) with tags kept in
// memory and saved beside their tables. The classes follow the operations the table classes use: a context (Code4), tables
// (Data4), their fields (Field4) and tags (Tag4).

#include "code_page.h"
#include "dbf_header.h"
#include "memo_file.h"
#include "record_store.h"
#include "status.h"
#include "tag4.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::xbase {

// Results of positioning: 0 when the wanted record became current.
inline constexpr int r4success = 0;
inline constexpr int r4after = 2;  // seek: no equal key; the next greater key is current
inline constexpr int r4eof = 3;    // past the last record, or an empty order
inline constexpr int r4bof = 4;    // before the first record

// Error codes of failed calls, carried by their Status.
inline constexpr int e4create = -20;     // a table could not be created
inline constexpr int e4open = -60;       // a file exists but cannot be opened
inline constexpr int e4missing = -70;    // the table does not exist
inline constexpr int e4data = -200;      // the .dbf file is not a readable table
inline constexpr int e4memo = -210;      // the .fpt file or a memo in it is unreadable
inline constexpr int e4codePage = -220;  // the table's language byte names no code page we read
inline constexpr int e4write = -310;     // the change could not be written
inline constexpr int e4tagInfo = -330;   // a tag names no field or has an unknown expression
inline constexpr int e4tagSelect = -340; // seek without a selected tag
inline constexpr int e4duplicate = -350; // a key that must be unique exists already
inline constexpr int e4value = -400;     // the value does not fit the field: too long, too wide, or a
                                         // character the code page cannot hold
inline constexpr int e4readOnly = -410;  // a change to a table opened read-only

// A field of a new table: name (up to 10 characters), type C, N, F, D, M or L, width, decimals.
struct Field4Info {
    std::string name;
    char type = 'C';
    int length = 1;
    int decimals = 0;
};

// The text as a field of the type and width in the code page stores it (numbers right-aligned to
// the width); e4value with the reason ("holds at most 20 characters; ...") when the field cannot
// hold it. Memo fields take text of any length.
Result<std::string> EncodeFieldText(const CodePage& codePage, char type, unsigned width, std::string_view text);

// The engine context: its settings and the display of errors. One per run; it must outlive
// every table opened with it. Every call returns its own result; the context keeps none.
class Code4 {
public:
    Code4() = default;
    Code4(const Code4&) = delete;
    Code4& operator=(const Code4&) = delete;

    // True switches off the engine's own error display (OnError).
    void errOff(bool off) { errOff_ = off; }
    // False makes a missing table no error to display: opening it only gives no table.
    void errOpen(bool on) { errOpen_ = on; }
    // False lets create overwrite an existing table.
    void safety(bool on) { safety_ = on; }
    bool safety() const { return safety_; }
    bool errOpen() const { return errOpen_; }

    // The engine's error display: every failure with its description, while errOff is false.
    std::function<void(int code, const std::string& description)> OnError;

    // Shows the failure through OnError (a missing table only while errOpen holds) and gives it back.
    Status report(Status failure) const;

    // Taken around each batch of writes to a table's files (a stored record, a new table, a
    // pack or compaction) and held until the batch is written, so that readers in other
    // processes can wait for whole batches. Given the table's .dbf path; a null result fails the
    // write. Unset: writes take nothing.
    std::function<std::shared_ptr<const void>(const std::filesystem::path& table)> writeGuard;
    // The guard for one batch, held while the result lives; nothing when it could not be taken.
    std::optional<std::shared_ptr<const void>> guardWrites(const std::filesystem::path& table) const;

private:
    bool errOff_ = false;
    bool errOpen_ = true;
    bool safety_ = true;
};

class Data4;
class TableRewrite;

// One field of an open table, read and written through the table's current record. Text comes
// and goes as UTF-8; the table stores it in its code page.
class Field4 {
public:
    const std::string& name() const { return layout_.name; }
    char type() const { return layout_.type; }
    int len() const { return layout_.length; }
    int decimals() const { return layout_.decimals; }

    // The field's text in the current record, blank-padded as stored; a memo field gives its
    // memo text, or empty text when the memo cannot be read (memoStr() says why).
    std::string str() const;
    // The memo's text; an error when it cannot be read. Other fields give str().
    Result<std::string> memoStr() const;
    // The memo's bytes exactly as stored, without conversion (binary memos).
    Result<std::string> memoBytes() const;
    // The memo's length in stored bytes.
    Result<std::size_t> memoLen() const;
    // Whether the memo was stored as text or as binary data; nothing without a memo.
    std::optional<MemoKind> memoKind() const;
    long getLong() const;
    int getInt() const;
    double getDouble() const;

    // Stores text: C fields blank-padded, N and F right-aligned, memo fields as a text memo.
    // Text longer than the field, a number too wide for it, or a character the table's code
    // page has no byte for is refused with e4value and the record keeps its old value.
    Status assign(std::string_view text);
    // A text memo of this text.
    Status memoAssign(std::string_view text);
    // A binary memo of exactly these bytes, zero bytes included.
    Status memoAssignN(const char* bytes, std::size_t length) { return assignMemo({bytes, length}, MemoKind::Binary); }
    Status assignLong(long value);
    Status assignInt(int value) { return assignLong(value); }
    Status assignDouble(double value);

    // Whether assign(text) would be accepted, without changing anything.
    Status check(std::string_view text) const;

    Field4(Data4& table, FieldLayout layout) : table_(&table), layout_(std::move(layout)) {}

private:
    friend class Data4;

    std::string_view stored() const;
    Status storeText(std::string_view bytes);
    // The text in the table's code page, checked against the field's type and width.
    Result<std::string> encodeFor(std::string_view text) const;
    Status assignMemo(std::string_view bytes, MemoKind kind);
    Result<std::optional<std::uint32_t>> memoBlock() const;
    Status refuse(const std::string& why) const;

    Data4* table_;
    FieldLayout layout_;
    std::optional<std::string> pendingMemo_;
    MemoKind pendingKind_ = MemoKind::Text;
};

// An open table. Destroying it stores the pending change and closes its files.
class Data4 {
public:
    // The table of the path (".dbf" is added when the name has no extension; letter case of
    // the name does not matter) with the given tags; e4missing when it does not exist, another
    // error when it cannot be read. A table whose files may not be written opens read-only.
    static Result<std::unique_ptr<Data4>> open(Code4& code, std::string_view path,
                                               const std::vector<Tag4Info>& tags = {});
    // A new, empty Windows-1252 table (and its memo file when it has memo fields) with the given tags.
    static Result<std::unique_ptr<Data4>> create(Code4& code, std::string_view path,
                                                 const std::vector<Field4Info>& fields,
                                                 const std::vector<Tag4Info>& tags);
    ~Data4();
    Data4(const Data4&) = delete;
    Data4& operator=(const Data4&) = delete;

    Field4* field(std::string_view name);
    Tag4* tag(std::string_view name);
    std::size_t numFields() const { return fields_.size(); }
    Field4& fieldAt(std::size_t index) { return *fields_[index]; }
    std::size_t numTags() const { return tags_.size(); }
    const Tag4& tagAt(std::size_t index) const { return *tags_[index]; }

    // The order of seek, top, bottom and skip; none for physical order, deleted records included.
    void tagSelect(Tag4* tag);
    Tag4* tagSelected() const { return selected_; }

    // 0 when a record with the key exists: it becomes current, the first of equal keys.
    int seek(std::string_view key);
    int seekDouble(double key);
    // 0 when the first (last) record became current; r4eof when the order holds none.
    int top();
    int bottom();
    // 0 while the record that many places on became current; r4eof past the end, r4bof before
    // the start.
    int skip(long count = 1);
    // Makes the record with that number current; r4eof when there is none.
    int go(std::uint32_t record);

    Status appendBlank();
    Status deleteRecord();
    Status recall();
    bool deleted() const;
    // Forgets the current record's changes that unlock has not stored; an appended record that
    // was never stored goes away.
    void discard();
    // Removes the deleted records.
    Status pack();
    // Rewrites the memo file with only the memos that records name.
    Status memoCompress();
    // Removes the records first..last.
    Status zap(std::uint32_t first, std::uint32_t last);
    // Stores the current record's changes: memo blocks, then the record, then the header.
    Status unlock();

    std::uint32_t recCount() const;
    // The current record's number; 0 before the first, recCount() + 1 past the last.
    std::uint32_t recNo() const { return current_; }
    bool eof() const { return current_ > recCount(); }

    const std::filesystem::path& path() const { return dbfPath_; }
    bool readOnly() const { return readOnly_; }
    const CodePage& codePage() const { return codePage_; }

private:
    friend class Field4;

    Data4(Code4& code, std::filesystem::path dbfPath, File dbf, DbfHeader header, CodePage codePage,
          std::optional<MemoFile> memo, bool readOnly);

    Status attachTags(const std::vector<Tag4Info>& tags);
    // e4readOnly when the table may not be changed.
    Status writable() const;
    template <typename Key>
    int seekKey(Key key);
    Status markChanged();
    void load(std::uint32_t record);
    int moveTo(std::optional<std::uint32_t> record, int otherwise);
    std::optional<std::uint32_t> neighbour(std::uint32_t record, bool forward) const;
    bool writeHeaderPrefix();
    bool storeMemos(std::vector<std::uint32_t>& replaced);
    Status rewrite(TableRewrite& rewriting, const std::vector<char>& records);
    void removeStructuralIndex();
    Status fail(int code, const std::string& what);
    // Forgets the table file's stamp when the file changed since this table last saw it, so that
    // no tag built from this table's records is ever saved as matching it.
    void checkStamp();
    // Writes the tags built or changed while the table was open into their files.
    void saveTags();

    Code4& code_;
    std::filesystem::path dbfPath_;
    File dbf_;
    DbfHeader header_;
    CodePage codePage_;
    RecordStore store_;
    std::optional<MemoFile> memo_;
    std::vector<std::unique_ptr<Field4>> fields_;
    std::vector<std::unique_ptr<Tag4>> tags_;
    Tag4* selected_ = nullptr;
    std::string record_;
    // The table file as this table last wrote or read it; nothing once another writer changed it.
    std::optional<FileStamp> stamp_;
    bool tableChanged_ = false;
    std::uint32_t current_ = 0;
    bool changed_ = false;
    bool appended_ = false;
    bool readOnly_ = false;
};

// Today's date as eight digits: year, month, day.
std::string date4today();

// A table's companion file: the path with its extension replaced, matched without regard to
// letter case when such a file exists.
std::filesystem::path CompanionFile(const std::filesystem::path& dbfPath, std::string_view extension);

}  // namespace corvala::xbase
