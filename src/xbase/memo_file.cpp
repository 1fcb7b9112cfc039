/*
 * `MemoFile` reads and appends memos in a file of fixed-size blocks. The file header stores the
 * next free block as 4 big-endian bytes at offset 0 and the block size as 2 bytes at offset 6.
 * Each memo starts on a block boundary with a header holding its kind and length (4 big-endian
 * bytes each), followed by its data, padded to whole blocks. `size_` tracks the file size and
 * bounds every stored length. Allocation goes through a `MemoSpace`, which `open`, `create` and
 * `mapSpace` set up. `MemoWindow` caches one run of file bytes, so neighbouring memos and headers
 * come in a single read.
 */
#include "memo_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace corvala::xbase {

namespace {

// For example, the bytes 0x01 0x00 with width 2 give 256.
std::uint32_t readBigEndian(const char* bytes, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The low byte goes last, so 256 with width 2 is written as 0x01 0x00.
void writeBigEndian(char* bytes, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
}

std::uint64_t roundUp(std::uint64_t value, std::uint64_t unit)
{
    // For example, roundUp(600, 512) is 1024.
    return (value + unit - 1) / unit * unit;
}

std::uint32_t firstDataBlock(std::uint32_t blockSize)
{
    // This is the first block that starts at or after the end of the file header.
    return static_cast<std::uint32_t>(roundUp(MemoFile::HeaderSize, blockSize) / blockSize);
}

MemoKind kindOf(std::uint32_t storedKind)
{
    // Any stored kind other than Binary reads as Text.
    return storedKind == static_cast<std::uint32_t>(MemoKind::Binary) ? MemoKind::Binary : MemoKind::Text;
}

}  // namespace

std::size_t MemoWindow::spanFrom(std::uint64_t start) const
{
    // A start inside the window, or at most `readAhead_` past its end, looks like reading forward,
    // so the larger span is read. An empty window or a jump back reads only the short span.
    const bool onward = size_ > 0 && start >= start_ && start - start_ <= size_ + readAhead_;
    return onward ? std::max(readAhead_, ShortSpan) : ShortSpan;
}

bool MemoWindow::fill(const File& file, std::uint64_t start, std::size_t count)
{
    if (count > capacity_) {
        // The buffer only grows. Its bytes are left uninitialized because the read overwrites
        // them.
        bytes_ = std::make_unique_for_overwrite<char[]>(count);
        capacity_ = count;
    }
    // The size is cleared first, so a failed read leaves an empty window rather than one
    // describing stale bytes.
    size_ = 0;
    if (!file.readAt(start, {bytes_.get(), count}))
        return false;
    start_ = start;
    size_ = count;
    return true;
}

std::optional<MemoFile> MemoFile::open(const std::filesystem::path& path, bool readOnly)
{
    File file = File::open(path, readOnly ? File::Mode::ReadOnly : File::Mode::ReadWrite);
    const std::int64_t size = file.size();
    std::array<char, 8> header{};
    if (!file.isOpen() || size < HeaderSize || !file.readAt(0, header))
        return std::nullopt;
    const std::uint32_t blockSize = readBigEndian(header.data() + 6, 2);
    // A block size of 0 would divide by zero below.
    if (blockSize == 0)
        return std::nullopt;
    // New blocks go after everything in the file, whatever the header's next free block says:
    // before it, they would overwrite a block that a process killed before it could update the
    // header wrote and a record may already name; past it, a damaged header would make the next
    // memo land gigabytes beyond the data.
    const std::uint32_t first = firstDataBlock(blockSize);
    // For example, a 1000-byte file with 512-byte blocks ends at block 2. The clamp keeps the end
    // at or past the first data block and within 32 bits.
    const std::uint64_t end = roundUp(static_cast<std::uint64_t>(size), blockSize) / blockSize;
    const auto endBlock = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(end, first, UINT32_MAX));
    return MemoFile(std::move(file), blockSize, MemoSpace(first, endBlock), static_cast<std::uint64_t>(size));
}

std::optional<MemoFile> MemoFile::create(const std::filesystem::path& path, std::uint32_t blockSize)
{
    File file = File::open(path, File::Mode::Create);
    if (!file.isOpen() || blockSize == 0)
        return std::nullopt;
    std::vector<char> header(HeaderSize, '\0');
    const std::uint32_t first = firstDataBlock(blockSize);
    // A new file's next free block is its first data block.
    writeBigEndian(header.data(), first, 4);
    writeBigEndian(header.data() + 6, blockSize, 2);
    if (!file.writeAt(0, header))
        return std::nullopt;
    MemoSpace space(first, first);
    space.map({});
    return MemoFile(std::move(file), blockSize, space, HeaderSize);
}

std::optional<std::uint64_t> MemoFile::dataStart(std::uint32_t block, std::uint32_t& length, std::uint32_t* kind) const
{
    // Reads only the block header, directly from the file without a window. The length is then
    // checked against the file size.
    const std::uint64_t start = offsetOf(block);
    std::array<char, BlockHeaderSize> header{};
    if (!holdsBlockHeader(start) || !file_.readAt(start, header))
        return std::nullopt;
    const auto stored = lengthFrom(start, header.data());
    if (!stored)
        return std::nullopt;
    length = *stored;
    if (kind)
        *kind = readBigEndian(header.data(), 4);
    return start + BlockHeaderSize;
}

std::optional<MemoView> MemoFile::view(std::uint32_t block, MemoWindow& window) const
{
    const std::uint64_t start = static_cast<std::uint64_t>(block) * blockSize_;
    // Blocks inside the file header, or whose block header would run past the end of the file,
    // have no memo.
    if (start < HeaderSize || start > size_ || size_ - start < BlockHeaderSize)
        return std::nullopt;
    const std::uint64_t rest = size_ - start;
    if (!window.holds(start, BlockHeaderSize) &&
        !window.fill(file_, start, static_cast<std::size_t>(std::min<std::uint64_t>(window.spanFrom(start), rest))))
        return std::nullopt;
    const std::uint32_t kind = readBigEndian(window.at(start), 4);
    const std::uint32_t length = readBigEndian(window.at(start) + 4, 4);
    // A stored length larger than the bytes left in the file marks a damaged block.
    if (length > rest - BlockHeaderSize)
        return std::nullopt;
    // The second fill covers at least the whole memo, even when it is longer than the read-ahead
    // span.
    if (!window.holds(start, BlockHeaderSize + length) &&
        !window.fill(file_, start, static_cast<std::size_t>(std::max<std::uint64_t>(
                                       BlockHeaderSize + length, std::min<std::uint64_t>(window.spanFrom(start), rest)))))
        return std::nullopt;
    // The view points into the window's bytes, so the next fill of that window replaces what it
    // shows.
    return MemoView{kindOf(kind), {window.at(start) + BlockHeaderSize, length}};
}

std::optional<std::string> MemoFile::read(std::uint32_t block) const
{
    // A fresh window is used and the bytes are copied out, so nothing refers to the window after
    // return.
    MemoWindow window(MemoWindow::ShortSpan);
    const auto memo = view(block, window);
    if (!memo)
        return std::nullopt;
    return std::string(memo->bytes);
}

std::optional<std::uint32_t> MemoFile::length(std::uint32_t block) const
{
    std::uint32_t length = 0;
    if (!dataStart(block, length))
        return std::nullopt;
    return length;
}

std::optional<std::uint32_t> MemoFile::append(std::string_view bytes, MemoKind kind)
{
    // The header and data must fit the 32-bit length, so larger memos are refused.
    if (bytes.size() > UINT32_MAX - BlockHeaderSize)
        return std::nullopt;
    // For example, 100 bytes with an 8-byte block header in 64-byte blocks take 108 bytes, which
    // is 2 blocks.
    const std::uint64_t blocks = roundUp(BlockHeaderSize + bytes.size(), blockSize_) / blockSize_;
    const std::uint32_t endBefore = space_.end();
    const auto block = blocks <= UINT32_MAX ? space_.take(static_cast<std::uint32_t>(blocks)) : std::nullopt;
    if (!block)
        return std::nullopt;
    // The block is padded to its full size so that the file always ends on a block boundary.
    std::vector<char> data(blocks * blockSize_, '\0');
    writeBigEndian(data.data(), static_cast<std::uint32_t>(kind), 4);
    writeBigEndian(data.data() + 4, static_cast<std::uint32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), data.begin() + BlockHeaderSize);
    const std::uint64_t start = static_cast<std::uint64_t>(*block) * blockSize_;
    // The data is written before the header's next free block, so a stop between the two leaves
    // data past that number, which `open` ignores.
    if (!file_.writeAt(start, data))
        return std::nullopt;
    size_ = std::max(size_, start + data.size());
    // The header is rewritten only when `take` moved the end of the space. A block reused inside
    // it leaves the header as it is.
    if (space_.end() != endBefore && !writeNextFree())
        return std::nullopt;
    return block;
}

void MemoFile::mapSpace(std::vector<std::uint32_t> namedBlocks)
{
    // In file order the headers of neighbouring memos come in one read: a table of a million
    // memos is mapped in a few hundred reads instead of a million.
    if (!std::is_sorted(namedBlocks.begin(), namedBlocks.end()))
        std::sort(namedBlocks.begin(), namedBlocks.end());
    std::vector<MemoExtent> used;
    used.reserve(namedBlocks.size());
    MemoWindow headers(MapSpan);
    for (auto named = namedBlocks.cbegin(); named != namedBlocks.cend(); ++named) {
        const std::uint64_t start = offsetOf(*named);
        std::optional<std::uint32_t> length;
        // The window is filled from this block onward, covering the headers of the blocks that
        // follow (see `headersSpan`).
        if (holdsBlockHeader(start) && (headers.holds(start, BlockHeaderSize) ||
                                        headers.fill(file_, start, headersSpan(named, namedBlocks.cend()))))
            length = lengthFrom(start, headers.at(start));
        if (length) {
            used.push_back(extentOf(*named, *length));
        } else {
            // A record names a block whose memo cannot be read: its block stays as it is, so
            // that the record never shows another record's memo written there.
            used.push_back({*named, 1});
            space_.keep(*named);
        }
    }
    // Every named block goes to `map`, including the unreadable ones kept as single blocks.
    space_.map(std::move(used));
}

std::size_t MemoFile::headersSpan(std::vector<std::uint32_t>::const_iterator first,
                                  std::vector<std::uint32_t>::const_iterator end) const
{
    // The span grows to cover the header of each following named block, while the total from the
    // first stays within MapSpan. It stops at the first block whose header lies past the file. For
    // example, with 64-byte blocks, blocks 10 and 12 need 128 bytes plus one block header.
    const std::uint64_t start = offsetOf(*first);
    std::uint64_t span = BlockHeaderSize;
    for (auto next = first; next != end; ++next) {
        const std::uint64_t nextStart = offsetOf(*next);
        if (!holdsBlockHeader(nextStart) || nextStart + BlockHeaderSize - start > MapSpan)
            break;
        span = nextStart + BlockHeaderSize - start;
    }
    return static_cast<std::size_t>(span);
}

void MemoFile::release(std::uint32_t block)
{
    // A block whose header cannot be read is not released, so its space is never reused.
    if (const auto memo = extent(block))
        space_.release(*memo);
}

std::optional<std::uint32_t> MemoFile::lengthFrom(std::uint64_t start, const char* blockHeader) const
{
    const std::uint32_t length = readBigEndian(blockHeader + 4, 4);
    // Both callers check `holdsBlockHeader(start)` first, so this subtraction stays within the
    // file.
    if (length > size_ - start - BlockHeaderSize)
        return std::nullopt;
    return length;
}

std::optional<MemoExtent> MemoFile::extent(std::uint32_t block) const
{
    std::uint32_t length = 0;
    if (!dataStart(block, length))
        return std::nullopt;
    return extentOf(block, length);
}

MemoExtent MemoFile::extentOf(std::uint32_t block, std::uint32_t length) const
{
    // The header and data are rounded up to whole blocks, and the count is capped at 32 bits.
    const std::uint64_t blocks = roundUp(BlockHeaderSize + std::uint64_t{length}, blockSize_) / blockSize_;
    return MemoExtent{block, static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks, UINT32_MAX))};
}

std::optional<MemoKind> MemoFile::kind(std::uint32_t block) const
{
    std::uint32_t length = 0;
    std::uint32_t kind = 0;
    if (!dataStart(block, length, &kind))
        return std::nullopt;
    return kindOf(kind);
}

bool MemoFile::writeNextFree() const
{
    std::array<char, 4> bytes{};
    // The next free block is the current end of the space, written into the first 4 bytes of the
    // file header.
    writeBigEndian(bytes.data(), space_.end(), 4);
    return file_.writeAt(0, bytes);
}

}  // namespace corvala::xbase
