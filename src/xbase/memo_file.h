#pragma once

#include "file.h"
#include "memo_space.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::xbase {

// The kinds of memo block FoxPro knows: binary data ("picture") and text.
enum class MemoKind : std::uint32_t { Binary = 0, Text = 1 };

// A memo as stored: its kind and its bytes, viewed where they were read.
struct MemoView {
    MemoKind kind;
    std::string_view bytes;
};

// A stretch of a memo file held in memory for one reader. A reader that goes through many memos
// in file order (a dump) reads the file in long stretches, one read for many memos; a reader
// that jumps about reads short ones. A view into the window lasts until the window is used again.
class MemoWindow {
public:
    static constexpr std::size_t ShortSpan = 1024;
    static constexpr std::size_t LongSpan = 256 * 1024;

    // readAhead: how much to read when the reader moves on through the file.
    explicit MemoWindow(std::size_t readAhead = LongSpan) : readAhead_(readAhead) {}

private:
    friend class MemoFile;

    bool holds(std::uint64_t start, std::uint64_t count) const
    {
        return start >= start_ && start - start_ <= size_ && count <= size_ - (start - start_);
    }
    const char* at(std::uint64_t start) const { return bytes_.get() + (start - start_); }
    // How much to read from the start: a long stretch when the reader moves on from the window.
    std::size_t spanFrom(std::uint64_t start) const;
    // Holds the count bytes of the file from the start; false when they cannot be read.
    bool fill(const File& file, std::uint64_t start, std::size_t count);

    std::size_t readAhead_;
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::uint64_t start_ = 0;
    std::size_t size_ = 0;
};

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

    // The bytes of the memo starting at the block, in one read of the file for all but long memos;
    // nothing when the block or its length lies outside the file.
    std::optional<std::string> read(std::uint32_t block) const;
    // The kind and bytes of the memo starting at the block, read through the reader's window;
    // nothing when the block or its length lies outside the file.
    std::optional<MemoView> view(std::uint32_t block, MemoWindow& window) const;
    // The length of the memo at the block, read from its block header; nothing when invalid.
    std::optional<std::uint32_t> length(std::uint32_t block) const;
    // The kind of the memo at the block, as its block header says.
    std::optional<MemoKind> kind(std::uint32_t block) const;
    // Writes the bytes into free blocks (see MemoSpace), else new blocks at the end, and returns
    // the first block; the block data reaches the file before the header names new space as used.
    std::optional<std::uint32_t> append(std::string_view bytes, MemoKind kind);

    // Maps the free blocks against every block the table's records name, so that new memos fill
    // the gaps earlier writers left instead of growing the file. The memos' headers are read in
    // file order, many to a read.
    void mapSpace(std::vector<std::uint32_t> namedBlocks);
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

    // How much mapSpace reads at a time.
    static constexpr std::size_t MapSpan = 1024 * 1024;

    bool writeNextFree() const;
    std::uint64_t offsetOf(std::uint32_t block) const { return std::uint64_t{block} * blockSize_; }
    // Whether a block header starting at the offset lies inside the file, after its header.
    bool holdsBlockHeader(std::uint64_t start) const
    {
        return start >= HeaderSize && start <= size_ && size_ - start >= BlockHeaderSize;
    }
    std::optional<std::uint64_t> dataStart(std::uint32_t block, std::uint32_t& length, std::uint32_t* kind = nullptr) const;
    // The length in the block header read from the start; nothing when it passes the file's end.
    std::optional<std::uint32_t> lengthFrom(std::uint64_t start, const char* blockHeader) const;
    // The blocks the memo at the block spans, from its length; nothing when it is unreadable.
    std::optional<MemoExtent> extent(std::uint32_t block) const;
    MemoExtent extentOf(std::uint32_t block, std::uint32_t length) const;
    // The bytes to read from the header of the memo at the first of the sorted blocks so as to
    // hold the headers of as many of the following memos as fit in one read of MapSpan.
    std::size_t headersSpan(std::vector<std::uint32_t>::const_iterator first,
                            std::vector<std::uint32_t>::const_iterator end) const;

    File file_;
    std::uint32_t blockSize_;
    MemoSpace space_;
    std::uint64_t size_;
};

}  // namespace corvala::xbase
