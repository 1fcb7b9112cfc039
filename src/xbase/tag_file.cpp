/*
 * Reads and writes a tag file laid out as a fixed header, the tag's description, a directory with
 * one entry per chunk, a checksum over all of these, and then the packed entries of every chunk in
 * order. write builds header and directory in one buffer and the entries in another, hashing each
 * chunk's bytes as it goes, and renames the result into place. open checks the header against the
 * table's stamp, record count, key kind and description. It then walks the directory to derive
 * each chunk's offset and requires the file to end exactly after the last chunk. read later
 * fetches one chunk by that offset and checks its checksum, record numbers and last entry.
 */
#include "tag_file.h"

#include <array>
#include <cstring>
#include <string>
#include <system_error>

namespace corvala::xbase {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> Magic{'C', 'V', 'T', 'A', 'G', '\1', '\r', '\n'};
// The magic, the table's stamp, its record count, the key kind, the lengths of the description
// and of the directory.
constexpr std::size_t FixedBytes = 8 + 5 * 8 + 4 + 4 + 4 + 4;
// Each directory entry holds chunk count, checksum, last key number and last record number, in the
// order write puts them; with a 64-byte fixed part, a 10-byte description and 2 chunks, the
// entries start at 64 + 10 + 48 + 8 = 130.
constexpr std::size_t DirectoryEntryBytes = 4 + 8 + 8 + 4;
constexpr std::size_t ChecksumBytes = 8;
constexpr std::uint32_t LargestChunk = 1024;
constexpr std::size_t LargestDescription = 4096;

// A numeric entry is its double key and its record number; a character entry is the record number
// alone.
std::size_t entryBytes(bool numeric) { return numeric ? 12 : 4; }

// FNV-1a, 64 bits: enough to tell a torn or damaged chunk from a whole one.
std::uint64_t checksumOf(const char* bytes, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t at = 0; at < size; ++at) {
        hash ^= static_cast<unsigned char>(bytes[at]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

class Writer {
public:
    template <typename Value>
    void put(Value value)
    {
        // Values go out as their in-memory bytes, matching how Reader::get copies them back.
        const auto* bytes = reinterpret_cast<const char*>(&value);
        bytes_.append(bytes, sizeof value);
    }
    void put(std::string_view text) { bytes_.append(text); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads values in order from bytes whose size was checked beforehand.
class Reader {
public:
    explicit Reader(const char* bytes) : at_(bytes) {}
    template <typename Value>
    Value get()
    {
        Value value;
        // memcpy instead of a cast, because the read position in the buffer need not be aligned
        // for Value.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    std::string_view text(std::size_t size)
    {
        const std::string_view text(at_, size);
        at_ += size;
        return text;
    }

private:
    const char* at_;
};

void putEntry(Writer& writer, const TagEntry& entry, bool numeric)
{
    if (numeric)
        writer.put(entry.number);
    writer.put(entry.record);
}

TagEntry getEntry(Reader& reader, bool numeric)
{
    TagEntry entry;
    if (numeric)
        entry.number = reader.get<double>();
    entry.record = reader.get<std::uint32_t>();
    return entry;
}

void putStamp(Writer& writer, const FileStamp& stamp)
{
    writer.put(stamp.device);
    writer.put(stamp.inode);
    writer.put(stamp.size);
    writer.put(stamp.changedSeconds);
    writer.put(stamp.changedNanoseconds);
}

FileStamp getStamp(Reader& reader)
{
    FileStamp stamp;
    stamp.device = reader.get<std::uint64_t>();
    stamp.inode = reader.get<std::uint64_t>();
    stamp.size = reader.get<std::uint64_t>();
    stamp.changedSeconds = reader.get<std::int64_t>();
    stamp.changedNanoseconds = reader.get<std::int64_t>();
    return stamp;
}

}  // namespace

fs::path TagFile::pathFor(const fs::path& dbfPath, std::string_view tagName)
{
    fs::path path = dbfPath;
    // The tag name goes between the table's name and ".tag": orders.dbf with tag BYDATE gives
    // orders.BYDATE.tag in the same directory.
    path.replace_extension("." + std::string(tagName) + ".tag");
    return path;
}

std::optional<TagFile> TagFile::open(const fs::path& path, std::string_view description, bool numeric,
                                     const FileStamp& table, std::uint32_t records)
{
    File file = File::open(path, File::Mode::ReadOnly);
    const auto own = file.stamp();
    // A tag file written in the same instant as the table's last change might predate that change.
    if (!file.isOpen() || !own || !table.changedBefore(*own))
        return std::nullopt;

    std::array<char, FixedBytes> fixed{};
    // Only the fixed part is read first, so the description length and chunk count are known and
    // checked before the rest is sized.
    if (!file.readAt(0, fixed) || !std::equal(Magic.begin(), Magic.end(), fixed.begin()))
        return std::nullopt;
    Reader header(fixed.data() + Magic.size());
    const FileStamp madeFrom = getStamp(header);
    const auto madeForRecords = header.get<std::uint32_t>();
    const auto madeNumeric = header.get<std::uint32_t>();
    const auto descriptionBytes = header.get<std::uint32_t>();
    const auto chunkCount = header.get<std::uint32_t>();
    // chunkCount cannot exceed records because every chunk holds at least one entry; this also
    // bounds the buffer allocated next.
    if (madeFrom != table || madeForRecords != records || madeNumeric != (numeric ? 1U : 0U) ||
        descriptionBytes != description.size() || descriptionBytes > LargestDescription || chunkCount > records)
        return std::nullopt;

    // One buffer holds everything the final checksum covers plus the checksum itself, fixed part
    // copied in, so the hash runs over one contiguous span.
    std::vector<char> bytes(FixedBytes + descriptionBytes + chunkCount * DirectoryEntryBytes + ChecksumBytes);
    std::memcpy(bytes.data(), fixed.data(), FixedBytes);
    const std::span<char> rest(bytes.data() + FixedBytes, bytes.size() - FixedBytes);
    if (!file.readAt(FixedBytes, rest))
        return std::nullopt;
    const std::size_t checked = bytes.size() - ChecksumBytes;
    Reader body(bytes.data() + FixedBytes);
    if (body.text(descriptionBytes) != description)
        return std::nullopt;
    std::vector<Chunk> chunks(chunkCount);
    // The first chunk's entries begin right after the stored checksum; each later chunk follows
    // the one before.
    std::uint64_t offset = bytes.size();
    std::uint64_t entries = 0;
    for (Chunk& chunk : chunks) {
        chunk.count = body.get<std::uint32_t>();
        chunk.checksum = body.get<std::uint64_t>();
        chunk.last.number = body.get<double>();
        chunk.last.record = body.get<std::uint32_t>();
        chunk.offset = offset;
        // Zero-count chunks are refused so TagEntries never receives an empty chunk, and record
        // numbers count from 1.
        if (chunk.count == 0 || chunk.count > LargestChunk || chunk.last.record == 0 || chunk.last.record > records)
            return std::nullopt;
        // Widened to 64 bits before multiplying; 1024 numeric entries take 12288 bytes.
        offset += static_cast<std::uint64_t>(chunk.count) * entryBytes(numeric);
        entries += chunk.count;
    }
    // The file size must equal the end of the last chunk, so a file cut short or grown past its
    // data is refused before any chunk is read.
    if (body.get<std::uint64_t>() != checksumOf(bytes.data(), checked) || entries > records ||
        file.size() != static_cast<std::int64_t>(offset))
        return std::nullopt;
    return TagFile(std::move(file), numeric, records, std::move(chunks));
}

std::optional<std::vector<TagEntry>> TagFile::read(const Chunk& chunk) const
{
    // The chunk's size in bytes follows from its count and the key kind, and its place from the
    // offset open derived.
    std::vector<char> bytes(static_cast<std::size_t>(chunk.count) * entryBytes(numeric_));
    if (!file_.readAt(chunk.offset, bytes) || checksumOf(bytes.data(), bytes.size()) != chunk.checksum)
        return std::nullopt;
    std::vector<TagEntry> entries;
    entries.reserve(chunk.count);
    Reader reader(bytes.data());
    for (std::uint32_t index = 0; index < chunk.count; ++index) {
        entries.push_back(getEntry(reader, numeric_));
        if (entries.back().record == 0 || entries.back().record > records_)
            return std::nullopt;
    }
    // The last entry must match the directory, since TagEntries positioned and searched by that
    // entry before reading the chunk.
    if (entries.back().record != chunk.last.record || entries.back().number != chunk.last.number)
        return std::nullopt;
    return entries;
}

bool TagFile::write(const fs::path& path, std::string_view description, bool numeric, const FileStamp& table,
                    std::uint32_t records, const std::vector<const std::vector<TagEntry>*>& chunks)
{
    Writer head;
    head.bytes().append(Magic.data(), Magic.size());
    putStamp(head, table);
    head.put(records);
    // The key kind is stored as 1 or 0 so that open can compare it with the caller's numeric flag.
    head.put<std::uint32_t>(numeric ? 1 : 0);
    head.put(static_cast<std::uint32_t>(description.size()));
    head.put(static_cast<std::uint32_t>(chunks.size()));
    head.put(description);

    Writer data;
    for (const std::vector<TagEntry>* chunk : chunks) {
        // Each chunk's checksum covers only its own bytes, from start to the current end of data.
        const std::size_t start = data.bytes().size();
        for (const TagEntry& entry : *chunk)
            putEntry(data, entry, numeric);
        head.put(static_cast<std::uint32_t>(chunk->size()));
        head.put(checksumOf(data.bytes().data() + start, data.bytes().size() - start));
        // back() needs every chunk to be non-empty; the number is written for character keys too,
        // so each directory entry keeps DirectoryEntryBytes.
        head.put(chunk->back().number);
        head.put(chunk->back().record);
    }
    // The final checksum covers magic, header, description and directory, the same bytes open
    // hashes before comparing.
    head.put(checksumOf(head.bytes().data(), head.bytes().size()));

    // Written aside and then put in place, so that a reader finds the old file or the new one,
    // whole; a file torn by a crash fails its checksums and is made again.
    fs::path written = path;
    written += ".new";
    const File file = File::open(written, File::Mode::Create);
    std::error_code error;
    // Entries go right after the head, where open computes the first chunk's offset.
    if (file.isOpen() && file.writeAt(0, head.bytes()) && file.writeAt(head.bytes().size(), data.bytes())) {
        fs::rename(written, path, error);
        if (!error)
            return true;
    }
    // On any failure the .new file is removed, leaving whatever stood at the path untouched.
    fs::remove(written, error);
    return false;
}

}  // namespace corvala::xbase
