#pragma once

#include "file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace corvala::xbase {

// One record in a tag: its numeric key (unused for character keys, which are read from the
// record itself) and its record number.
struct TagEntry {
    double number = 0;
    std::uint32_t record = 0;
};

// A tag's entries kept on disk beside its table, so that opening a large table does not sort its
// keys again. The file names the table file it was made from, as it was (its stamp), and the
// tag's description; it is believed only while the table file is still in exactly that state,
// and was written after the table file last changed, so a table changed by any program since is
// never read through an old tag. The entries stand in chunks, each with its own checksum, read
// when first needed; the directory of chunks (their sizes and last entries) is read at open.
class TagFile {
public:
    struct Chunk {
        std::uint32_t count = 0;
        std::uint64_t checksum = 0;
        TagEntry last;
        std::uint64_t offset = 0;
    };

    // The tag file of the tag of that name beside the table file.
    static std::filesystem::path pathFor(const std::filesystem::path& dbfPath, std::string_view tagName);

    // The tag file at the path when it was written for a tag of this description from the table
    // file in this state, holding entries for records 1..records, and its directory is whole;
    // nothing otherwise.
    static std::optional<TagFile> open(const std::filesystem::path& path, std::string_view description, bool numeric,
                                       const FileStamp& table, std::uint32_t records);

    // Writes the entries, chunk by chunk, into a new file that then replaces the one at the path.
    // False when it cannot be written; an old file is then left as it was.
    static bool write(const std::filesystem::path& path, std::string_view description, bool numeric,
                      const FileStamp& table, std::uint32_t records, const std::vector<const std::vector<TagEntry>*>& chunks);

    const std::vector<Chunk>& chunks() const { return chunks_; }
    // The chunk's entries; nothing when they cannot be read, do not match the checksum or name a
    // record the table does not hold.
    std::optional<std::vector<TagEntry>> read(const Chunk& chunk) const;

private:
    TagFile(File file, bool numeric, std::uint32_t records, std::vector<Chunk> chunks)
        : file_(std::move(file)), numeric_(numeric), records_(records), chunks_(std::move(chunks))
    {
    }

    File file_;
    bool numeric_;
    std::uint32_t records_;
    std::vector<Chunk> chunks_;
};

}  // namespace corvala::xbase
