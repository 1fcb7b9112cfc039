/*
 * Writes the bytes of a PDF file in one pass: the header, then objects in whatever order the
 * caller writes them, then the cross-reference table and the trailer. PdfFile counts every byte it
 * writes, so beginObject() can record each object's offset in the slot that newObject() reserved.
 * Stream data is compressed by one Deflater, which is reset for each stream. The first failure, of
 * a write or of a compression, is kept and every later write is skipped. finish() then reports
 * that failure.
 */
#include "pdf_file.h"

#include "xbase/xbase.h"

#include <QIODevice>

#include <zlib.h>

#include <array>
#include <charconv>

namespace corvala::reports {

struct Deflater::Stream {
    z_stream z{};
};

Deflater::Deflater() : stream_(std::make_unique<Stream>())
{
    // If initialisation fails, ready_ stays false: every compress() gives nothing, and the
    // destructor does not end a stream that never began.
    ready_ = deflateInit(&stream_->z, Z_BEST_SPEED) == Z_OK;
}

Deflater::~Deflater()
{
    if (ready_)
        deflateEnd(&stream_->z);
}

std::optional<std::string_view> Deflater::compress(std::string_view data)
{
    z_stream& z = stream_->z;
    // Resetting reuses the state from the last stream and starts total_out again from zero.
    if (!ready_ || deflateReset(&z) != Z_OK)
        return std::nullopt;
    // The buffer is sized to zlib's worst case for this input, so output never runs short of room.
    output_.resize(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(output_.data());
    z.avail_out = static_cast<uInt>(output_.size());
    // The bound holds the whole stream, so one call finishes it.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return std::nullopt;
    // The view points into output_, which the next call resizes and overwrites.
    return std::string_view(output_.data(), z.total_out);
}

namespace {

std::string Number(std::int64_t value)
{
    // Twenty-four characters hold any 64-bit value, sign included.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

// A cross-reference entry: the offset in ten digits, generation 0, in use; twenty bytes.
std::string CrossReference(std::int64_t offset)
{
    std::string entry = Number(offset);
    // Offsets are padded with zeros to ten digits: 1234 gives "0000001234 00000 n" with a space
    // and a newline, twenty bytes.
    entry.insert(0, 10 - std::min<std::size_t>(entry.size(), 10), '0');
    return entry + " 00000 n \n";
}

}  // namespace

PdfFile::PdfFile(QIODevice& out) : out_(out)
{
    // A comment of bytes above 127 tells transfer programs that the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::newObject()
{
    // Object numbers start at 1, since object 0 is the free entry at the head of the
    // cross-reference table; -1 marks a number not yet written.
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfFile::fail(std::string why)
{
    if (failure_.empty())
        failure_ = std::move(why);
}

void PdfFile::write(std::string_view bytes)
{
    // After a failure nothing more is written and written_ stops counting.
    if (!failure_.empty())
        return;
    if (out_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        fail(out_.errorString().toStdString());
        return;
    }
    written_ += static_cast<std::int64_t>(bytes.size());
}

void PdfFile::beginObject(int number)
{
    // The offset is taken before the header is written, because the table needs where "N 0 obj"
    // starts.
    offsets_[static_cast<std::size_t>(number - 1)] = written_;
    write(Number(number) + " 0 obj\n");
}

void PdfFile::writeObject(int number, std::string_view body)
{
    beginObject(number);
    write(body);
    write("\nendobj\n");
}

void PdfFile::writeStream(int number, std::string_view entries, std::string_view data)
{
    // Compression comes before beginObject(), so a failure writes no part of the object.
    const std::optional<std::string_view> compressed = deflater_.compress(data);
    if (!compressed) {
        fail("a page could not be compressed");
        return;
    }
    beginObject(number);
    // The caller's entries follow /Length and /Filter in the same dictionary; the length counts
    // the compressed bytes.
    write("<< /Length " + Number(static_cast<std::int64_t>(compressed->size())) + " /Filter /FlateDecode ");
    write(entries);
    write(" >>\nstream\n");
    write(*compressed);
    write("\nendstream\nendobj\n");
}

xbase::Status PdfFile::finish(int catalog, int info)
{
    if (!failure_.empty())
        return xbase::Status(xbase::e4write, failure_);
    // Each number from newObject() must have been written, because a -1 offset cannot go in the
    // table.
    for (std::size_t i = 0; i < offsets_.size(); ++i)
        if (offsets_[i] < 0)
            return xbase::Status(xbase::e4write, "PDF object " + std::to_string(i + 1) + " was never written");
    // startxref must name where the "xref" keyword starts.
    const std::int64_t crossReferences = written_;
    // The size counts object 0 too: three objects give 4.
    const std::string size = Number(static_cast<std::int64_t>(offsets_.size() + 1));
    write("xref\n0 " + size + "\n0000000000 65535 f \n");
    std::string table;
    table.reserve(offsets_.size() * 20);
    for (const std::int64_t offset : offsets_)
        table += CrossReference(offset);
    write(table);
    write("trailer\n<< /Size " + size + " /Root " + Number(catalog) + " 0 R /Info " + Number(info) +
          " 0 R >>\nstartxref\n" + Number(crossReferences) + "\n%%EOF\n");
    // The table and trailer writes can fail as well, so the failure is checked again.
    if (!failure_.empty())
        return xbase::Status(xbase::e4write, failure_);
    return {};
}

std::string PdfTextString(std::u16string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // After the byte order mark each UTF-16 unit becomes four hex digits, high first: "A" gives
    // <FEFF0041>, and empty text gives <FEFF>.
    std::string hex = "<FEFF";
    for (const char16_t unit : text)
        for (const int shift : {12, 8, 4, 0})
            hex += Hex[(unit >> shift) & 0xF];
    return hex + ">";
}

}  // namespace corvala::reports
