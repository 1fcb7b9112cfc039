/*
 * Keeps one tag's order over a table's records as TagEntries, each holding a record number and,
 * for numeric keys, the key's value. make accepts only a single C, D, N or F field, or the sum of
 * two numeric fields, and only the not-deleted filter. Character entries carry no key: comparisons
 * read the key bytes from the RecordStore each time, so remove must run before a record's bytes
 * change and insert after. Entries are built from the records on first use unless adopt supplied
 * them from the tag's file. checked redoes a lookup on rebuilt entries when that file proves
 * damaged.
 */
#include "tag4.h"

#include "field_text.h"
#include "key_sort.h"

#include <algorithm>
#include <cstring>

namespace corvala::xbase {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

bool isNotDeletedFilter(std::string_view filter)
{
    // Blanks are dropped before the comparison, so ".NOT. DELETED()" and ".NOT.DELETED()" both
    // match.
    std::string compact;
    for (char c : filter)
        if (c != ' ')
            compact += c;
    return SameName(compact, ".NOT.DELETED()");
}

}  // namespace

std::optional<Tag4> Tag4::make(const Tag4Info& info, const std::vector<FieldLayout>& fields, const RecordStore& store)
{
    const std::string_view filter = trimmed(info.filter);
    if (!filter.empty() && !isNotDeletedFilter(filter))
        return std::nullopt;

    std::vector<const FieldLayout*> named;
    std::string_view rest = info.expression;
    // Splits the expression at each '+', so "ID+INDEX" names two fields; every part, blanks
    // trimmed, must match a field name.
    for (;;) {
        const auto plus = rest.find('+');
        const std::string_view name = trimmed(rest.substr(0, plus));
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const FieldLayout& f) { return SameName(f.name, name); });
        if (field == fields.end())
            return std::nullopt;
        named.push_back(&*field);
        if (plus == std::string_view::npos)
            break;
        rest = rest.substr(plus + 1);
    }
    const auto isNumber = [](const FieldLayout* f) { return f->type == 'N' || f->type == 'F'; };
    const bool numeric = isNumber(named.front());
    // Rejects three or more fields, and two fields unless both are numeric.
    if (named.size() > 2 || (named.size() == 2 && !std::all_of(named.begin(), named.end(), isNumber)))
        return std::nullopt;
    if (!numeric && named.front()->type != 'C' && named.front()->type != 'D')
        return std::nullopt;

    std::vector<Term> terms;
    for (const FieldLayout* field : named)
        terms.push_back({field->offset, field->length});
    return Tag4(info, std::move(terms), numeric, !filter.empty(), store);
}

// Numeric keys compare their summed number, so width_ only serves character keys, where it is the
// single field's length.
Tag4::Tag4(Tag4Info info, std::vector<Term> terms, bool numeric, bool notDeleted, const RecordStore& store)
    : info_(std::move(info)), terms_(std::move(terms)), numeric_(numeric), notDeleted_(notDeleted),
      width_(numeric ? 0 : terms_.front().length), store_(&store)
{
}

bool Tag4::admits(std::uint32_t record) const
{
    return !notDeleted_ || !store_->deleted(record);
}

const char* Tag4::keyBytes(std::uint32_t record) const
{
    return store_->record(record) + terms_.front().offset;
}

TagEntry Tag4::entryFor(std::uint32_t record) const
{
    // For numeric tags the terms' values are summed: ID "  12" and INDEX "   3" give 15. Character
    // entries keep number 0.
    TagEntry entry{0, record};
    if (numeric_) {
        for (const Term& term : terms_)
            entry.number += ParseNumber({store_->record(record) + term.offset, term.length});
    }
    return entry;
}

bool Tag4::less(const TagEntry& a, const TagEntry& b) const
{
    if (numeric_) {
        if (a.number != b.number)
            return a.number < b.number;
    } else if (const int order = std::memcmp(keyBytes(a.record), keyBytes(b.record), width_); order != 0) {
        return order < 0;
    }
    // The record number breaks ties, so each entry has its own place, and positionOf can find one
    // record among equal keys.
    return a.record < b.record;
}

void Tag4::rebuild()
{
    built_ = false;
    entries_.assign(std::vector<TagEntry>{});
}

std::string Tag4::description() const
{
    // A numeric filtered tag with terms at offsets 1 and 11, of lengths 10 and 5, gives "number
    // 1:10 11:5 live".
    std::string description = numeric_ ? "number" : "text";
    for (const Term& term : terms_)
        description += " " + std::to_string(term.offset) + ":" + std::to_string(term.length);
    if (notDeleted_)
        description += " live";
    return description;
}

void Tag4::adopt(TagFile file)
{
    entries_.assign(std::move(file));
    built_ = true;
    changed_ = false;
}

bool Tag4::save(const std::filesystem::path& path, const FileStamp& table, bool tableChanged)
{
    // Unbuilt entries were never needed, and unchanged ones match the file unless the table
    // changed.
    if (!built_ || (!changed_ && !tableChanged))
        return true;
    const auto chunks = [this] {
        std::vector<const std::vector<TagEntry>*> chunks;
        for (std::size_t index = 0; index < entries_.chunkCount(); ++index)
            chunks.push_back(&entries_.chunk(index));
        return chunks;
    };
    auto written = chunks();
    // Checked after the chunks are gathered, so damage met while gathering them leads to a rebuild
    // from the records and a second gathering.
    if (entries_.damaged()) {
        build();
        written = chunks();
    }
    if (!TagFile::write(path, description(), numeric_, table, store_->count(), written))
        return false;
    changed_ = false;
    return true;
}

template <typename Lookup>
auto Tag4::checked(Lookup lookup) const
{
    auto result = lookup();
    if (entries_.damaged()) {
        // build replaces the damaged entries with entries built from the records, and the lookup
        // is run a second time on them.
        build();
        result = lookup();
    }
    return result;
}

const TagEntries& Tag4::entries() const
{
    if (!built_)
        build();
    return entries_;
}

void Tag4::build() const
{
    std::vector<TagEntry> entries;
    entries.reserve(store_->count());
    if (numeric_) {
        for (std::uint32_t record = 1; record <= store_->count(); ++record)
            if (admits(record))
                entries.push_back(entryFor(record));
        const auto order = [](const TagEntry& a, const TagEntry& b) {
            return a.number < b.number || (a.number == b.number && a.record < b.record);
        };
        // Same order as less for numeric keys; the sort is skipped when the records already come
        // in key order.
        if (!std::is_sorted(entries.begin(), entries.end(), order))
            std::sort(entries.begin(), entries.end(), order);
    } else {
        std::vector<std::uint32_t> records;
        records.reserve(store_->count());
        for (std::uint32_t record = 1; record <= store_->count(); ++record)
            if (admits(record))
                records.push_back(record);
        // Character keys are sorted as record numbers by their key bytes, and the entries then
        // carry number 0.
        SortByKey(records, *store_, terms_.front().offset, width_);
        for (const std::uint32_t record : records)
            entries.push_back({0, record});
    }
    entries_.assign(entries);
    built_ = true;
    // changed_ is set because built entries differ from whatever the tag's file holds.
    changed_ = true;
}

TagEntries::Position Tag4::positionOf(const TagEntry& entry) const
{
    return entries().lowerBound([&](const TagEntry& e) { return less(e, entry); });
}

void Tag4::remove(std::uint32_t record)
{
    // Unbuilt entries are built later from the records anyway, and a record the filter leaves out
    // has no entry.
    if (!built_ || !admits(record))
        return;
    const auto position = checked([&] { return positionOf(entryFor(record)); });
    // Erases only when the entry found is this record's, so a record missing from the order leaves
    // the entries unchanged.
    if (position != entries_.end() && entries_.at(position).record == record) {
        entries_.erase(position);
        changed_ = true;
    }
}

void Tag4::insert(std::uint32_t record)
{
    if (!built_ || !admits(record))
        return;
    const TagEntry entry = entryFor(record);
    entries_.insert(checked([&] { return positionOf(entry); }), entry);
    changed_ = true;
}

std::optional<std::uint32_t> Tag4::recordAt(TagEntries::Position position) const
{
    if (position == entries().end())
        return std::nullopt;
    return entries().at(position).record;
}

std::optional<Tag4::Found> Tag4::seek(std::string_view text) const
{
    if (numeric_)
        return seek(ParseNumber(text));
    return checked([&] { return seekText(text); });
}

std::optional<Tag4::Found> Tag4::seekText(std::string_view text) const
{
    const std::string_view wanted = WithoutTrailingBlanks(text);
    // Text "AB" in a 5-byte key gives the probe "AB   "; only the first width_ bytes of the probe
    // are ever compared.
    const std::string probe = PadRight(wanted, width_);
    // A text longer than the key never matches: it sorts after every key it begins with.
    const bool longer = wanted.size() > width_;
    const auto position = entries().lowerBound([&](const TagEntry& e) {
        const int order = std::memcmp(keyBytes(e.record), probe.data(), width_);
        return order < 0 || (longer && order == 0);
    });
    const auto record = recordAt(position);
    if (!record)
        return std::nullopt;
    const bool exact = !longer && std::memcmp(keyBytes(*record), probe.data(), width_) == 0;
    return Found{*record, exact};
}

std::optional<Tag4::Found> Tag4::seek(double number) const
{
    // A text tag seeks the number as the text FormatNumber gives, or an empty text when it gives
    // none.
    if (!numeric_)
        return seek(FormatNumber(number, 0, 0).value_or(std::string()));
    return checked([&]() -> std::optional<Found> {
    // First entry whose number is not below the one sought; exact only when they are equal.
    const auto position = entries().lowerBound([&](const TagEntry& e) { return e.number < number; });
    const auto record = recordAt(position);
    if (!record)
        return std::nullopt;
    return Found{*record, entries().at(position).number == number};
    });
}

std::optional<std::uint32_t> Tag4::first() const
{
    return checked([&] { return recordAt(entries().begin()); });
}

std::optional<std::uint32_t> Tag4::last() const
{
    return checked([&] { return recordAt(entries().last()); });
}

std::optional<std::uint32_t> Tag4::after(std::uint32_t record) const
{
    return checked([&] { return following(record); });
}

std::optional<std::uint32_t> Tag4::before(std::uint32_t record) const
{
    return checked([&] { return preceding(record); });
}

std::optional<std::uint32_t> Tag4::following(std::uint32_t record) const
{
    // Finds where the record's current key puts it; if the record is there, the next entry follows
    // it, otherwise the position found already does.
    auto position = positionOf(entryFor(record));
    if (position != entries().end() && entries().at(position).record == record)
        position = entries().next(position);
    return recordAt(position);
}

std::optional<std::uint32_t> Tag4::preceding(std::uint32_t record) const
{
    const auto position = positionOf(entryFor(record));
    if (position == entries().begin())
        return std::nullopt;
    // A position at the end means every entry sorts before the record, so the last entry precedes
    // it.
    return recordAt(position == entries().end() ? entries().last() : entries().previous(position));
}

}  // namespace corvala::xbase
