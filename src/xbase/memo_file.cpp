#include "memo_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace corvala::xbase {

namespace {

std::uint32_t readBigEndian(const char* bytes, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

void writeBigEndian(char* bytes, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
}

std::uint64_t roundUp(std::uint64_t value, std::uint64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

std::optional<MemoFile> MemoFile::open(const std::filesystem::path& path, bool readOnly)
{
    File file = File::open(path, readOnly ? File::Mode::ReadOnly : File::Mode::ReadWrite);
    const std::int64_t size = file.size();
    std::array<char, 8> header{};
    if (!file.isOpen() || size < HeaderSize || !file.readAt(0, header))
        return std::nullopt;
    const std::uint32_t blockSize = readBigEndian(header.data() + 6, 2);
    if (blockSize == 0)
        return std::nullopt;
    // New blocks go after everything in the file, whatever the header says, so that a block
    // written by a process killed before it could update the header is never overwritten by a
    // block that a record may already name.
    const std::uint64_t firstFree = std::max<std::uint64_t>(roundUp(static_cast<std::uint64_t>(size), blockSize),
                                                            roundUp(HeaderSize, blockSize));
    const std::uint32_t nextFree =
        std::max(readBigEndian(header.data(), 4), static_cast<std::uint32_t>(firstFree / blockSize));
    return MemoFile(std::move(file), blockSize, nextFree, static_cast<std::uint64_t>(size));
}

std::optional<MemoFile> MemoFile::create(const std::filesystem::path& path, std::uint32_t blockSize)
{
    File file = File::open(path, File::Mode::Create);
    if (!file.isOpen() || blockSize == 0)
        return std::nullopt;
    std::vector<char> header(HeaderSize, '\0');
    const auto nextFree = static_cast<std::uint32_t>(roundUp(HeaderSize, blockSize) / blockSize);
    writeBigEndian(header.data(), nextFree, 4);
    writeBigEndian(header.data() + 6, blockSize, 2);
    if (!file.writeAt(0, header))
        return std::nullopt;
    return MemoFile(std::move(file), blockSize, nextFree, HeaderSize);
}

std::optional<std::uint64_t> MemoFile::dataStart(std::uint32_t block, std::uint32_t& length, std::uint32_t* kind) const
{
    const std::uint64_t start = static_cast<std::uint64_t>(block) * blockSize_;
    std::array<char, BlockHeaderSize> header{};
    if (start < HeaderSize || start + BlockHeaderSize > size_ || !file_.readAt(start, header))
        return std::nullopt;
    length = readBigEndian(header.data() + 4, 4);
    if (kind)
        *kind = readBigEndian(header.data(), 4);
    if (length > size_ - start - BlockHeaderSize)
        return std::nullopt;
    return start + BlockHeaderSize;
}

std::optional<std::string> MemoFile::read(std::uint32_t block) const
{
    std::uint32_t length = 0;
    const auto start = dataStart(block, length);
    if (!start)
        return std::nullopt;
    std::string bytes(length, '\0');
    if (!file_.readAt(*start, bytes))
        return std::nullopt;
    return bytes;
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
    const std::uint64_t start = static_cast<std::uint64_t>(nextFree_) * blockSize_;
    const std::uint64_t blocks = roundUp(BlockHeaderSize + bytes.size(), blockSize_) / blockSize_;
    if (bytes.size() > UINT32_MAX - BlockHeaderSize || nextFree_ + blocks > UINT32_MAX)
        return std::nullopt;
    // The block is padded to its full size so that the file always ends on a block boundary.
    std::vector<char> data(blocks * blockSize_, '\0');
    writeBigEndian(data.data(), static_cast<std::uint32_t>(kind), 4);
    writeBigEndian(data.data() + 4, static_cast<std::uint32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), data.begin() + BlockHeaderSize);
    if (!file_.writeAt(start, data))
        return std::nullopt;
    const std::uint32_t block = nextFree_;
    nextFree_ = static_cast<std::uint32_t>(nextFree_ + blocks);
    size_ = std::max(size_, start + data.size());
    if (!writeNextFree())
        return std::nullopt;
    return block;
}

std::optional<MemoKind> MemoFile::kind(std::uint32_t block) const
{
    std::uint32_t length = 0;
    std::uint32_t kind = 0;
    if (!dataStart(block, length, &kind))
        return std::nullopt;
    return kind == static_cast<std::uint32_t>(MemoKind::Binary) ? MemoKind::Binary : MemoKind::Text;
}

bool MemoFile::writeNextFree() const
{
    std::array<char, 4> bytes{};
    writeBigEndian(bytes.data(), nextFree_, 4);
    return file_.writeAt(0, bytes);
}

}  // namespace corvala::xbase
