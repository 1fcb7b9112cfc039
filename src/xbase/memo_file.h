#pragma once

#include "file.h"
#include "memo_space.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::xbase {

// The kinds of memo block FoxPro knows: binary data ("picture") and text.
enum class MemoKind : std::uint32_t { Binary = 0, Text = 1 };

// A FoxPro .fpt memo file: a 512-byte header holding the next free block and the block size
// (both big-endian), then blocks that start with their kind and exact length, so every memo
// keeps every byte it was given. Nothing read from the file is believed before it is checked
// against the file: new memos go after the file's real end whatever the header names, and a
// memo whose length reaches past the end is unreadable.
class MemoFile {
public:
    static constexpr std::uint32_t HeaderSize = 512;
    static constexpr std::uint32_t NewBlockSize = 64;
    static constexpr std::uint32_t BlockHeaderSize = 8;

    // Opens an existing memo file; nothing when it is missing or its header is unusable.
    static std::optional<MemoFile> open(const std::filesystem::path& path, bool readOnly = false);
    // Creates an empty memo file with the given block size; nothing when it cannot be written.
    static std::optional<MemoFile> create(const std::filesystem::path& path, std::uint32_t blockSize = NewBlockSize);

    // The bytes of the memo starting at the block; nothing when the block or its length lies
    // outside the file.
    std::optional<std::string> read(std::uint32_t block) const;
    // The length of the memo at the block, read from its block header; nothing when invalid.
    std::optional<std::uint32_t> length(std::uint32_t block) const;
    // The kind of the memo at the block, as its block header says.
    std::optional<MemoKind> kind(std::uint32_t block) const;
    // Writes the bytes into free blocks (see MemoSpace), else new blocks at the end, and returns
    // the first block; the block data reaches the file before the header names new space as used.
    std::optional<std::uint32_t> append(std::string_view bytes, MemoKind kind);

    // Maps the free blocks against every block the table's records name, so that new memos fill
    // the gaps earlier writers left instead of growing the file.
    void mapSpace(const std::vector<std::uint32_t>& namedBlocks);
    bool spaceMapped() const { return space_.mapped(); }
    // Gives the blocks of the memo at the block back for new memos; call once the record that
    // named it has been written to name another.
    void release(std::uint32_t block);
    std::uint64_t freeBlocks() const { return space_.freeBlocks(); }

    std::uint32_t blockSize() const { return blockSize_; }
    bool sync() const { return file_.sync(); }

private:
    MemoFile(File file, std::uint32_t blockSize, MemoSpace space, std::uint64_t size)
        : file_(std::move(file)), blockSize_(blockSize), space_(space), size_(size) {}

    bool writeNextFree() const;
    std::optional<std::uint64_t> dataStart(std::uint32_t block, std::uint32_t& length, std::uint32_t* kind = nullptr) const;
    // The blocks the memo at the block spans, from its length; nothing when it is unreadable.
    std::optional<MemoExtent> extent(std::uint32_t block) const;

    File file_;
    std::uint32_t blockSize_;
    MemoSpace space_;
    std::uint64_t size_;
};

}  // namespace corvala::xbase
