#pragma once

#include "dbf_header.h"
#include "record_store.h"
#include "tag_entries.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::xbase {

// How a new tag is described: its name, its key expression (one field, or the sum of two
// numeric fields such as "ID+INDEX") and its filter (".NOT. DELETED()" or none).
struct Tag4Info {
    std::string name;
    std::string expression;
    std::string filter;
};

inline constexpr const char* NotDeletedFilter = ".NOT. DELETED()";

// One order over a table's records, kept in memory: read from the tag's file beside the table
// when that file matches the table, else built the first time the order is used, and updated
// with every stored change after that, so opening a table never pays for orders its caller does
// not use. Character keys order by the bytes of the blank-padded value, numeric keys by value,
// equal keys by record number.
class Tag4 {
public:
    // The tag over the store's records; nothing when the expression names no field of the
    // layout, sums fields that are not numeric, or the filter is not understood.
    static std::optional<Tag4> make(const Tag4Info& info, const std::vector<FieldLayout>& fields,
                                    const RecordStore& store);

    const std::string& name() const { return info_.name; }
    const std::string& expression() const { return info_.expression; }
    const std::string& filter() const { return info_.filter; }
    bool numeric() const { return numeric_; }
    std::size_t keyWidth() const { return width_; }

    // Forgets the entries; the next use builds them from the stored records the filter lets through.
    void rebuild();
    // What the tag's file records of the tag, to be matched when it is read: the key's bytes and
    // kind and the filter.
    std::string description() const;
    // Takes the entries from the tag's file, read as they are needed.
    void adopt(TagFile file);
    // Writes the entries into the tag's file when they were built or changed since they were
    // read from it, or when the table file changed: `table` is its stamp now. Nothing when the
    // entries were never needed. False when the file could not be written.
    bool save(const std::filesystem::path& path, const FileStamp& table, bool tableChanged);
    // Takes a stored record out of the order (before its bytes change) or puts it in (after).
    void remove(std::uint32_t record);
    void insert(std::uint32_t record);

    // The first record whose key is not less than the text (blank-padded to the key width) or
    // the number; `exact` tells whether its key equals the one sought. Nothing past the end.
    struct Found {
        std::uint32_t record;
        bool exact;
    };
    std::optional<Found> seek(std::string_view text) const;
    std::optional<Found> seek(double number) const;

    std::optional<std::uint32_t> first() const;
    std::optional<std::uint32_t> last() const;
    // The record that follows the given one in this order (the given one need not be in it).
    std::optional<std::uint32_t> after(std::uint32_t record) const;
    // The record that comes before the given one in this order.
    std::optional<std::uint32_t> before(std::uint32_t record) const;
    std::size_t size() const { return entries().size(); }

private:
    struct Term {
        std::uint32_t offset;
        std::uint8_t length;
    };

    Tag4(Tag4Info info, std::vector<Term> terms, bool numeric, bool notDeleted, const RecordStore& store);

    bool admits(std::uint32_t record) const;
    TagEntry entryFor(std::uint32_t record) const;
    const char* keyBytes(std::uint32_t record) const;
    // Order of two entries: key first, then record number.
    bool less(const TagEntry& a, const TagEntry& b) const;
    TagEntries::Position positionOf(const TagEntry& entry) const;
    std::optional<std::uint32_t> recordAt(TagEntries::Position position) const;
    std::optional<Found> seekText(std::string_view text) const;
    std::optional<std::uint32_t> following(std::uint32_t record) const;
    std::optional<std::uint32_t> preceding(std::uint32_t record) const;
    const TagEntries& entries() const;
    void build() const;
    // The lookup's result, looked up again in entries built from the records when it came upon a
    // damaged part of the tag's file.
    template <typename Lookup>
    auto checked(Lookup lookup) const;

    Tag4Info info_;
    std::vector<Term> terms_;
    bool numeric_;
    bool notDeleted_;
    std::size_t width_;
    const RecordStore* store_;
    // Built on first use; until then changes to the records need no bookkeeping.
    mutable TagEntries entries_;
    mutable bool built_ = false;
    // The entries are not those of the tag's file.
    mutable bool changed_ = false;
};

}  // namespace corvala::xbase
