#pragma once

#include "xbase/status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace corvala::reports {

// Compresses data into zlib streams (the PDF's FlateDecode) at zlib's fastest level, one
// compressor kept for every stream.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The data compressed, valid until the next call; nothing when zlib could not compress it
    // (it had no memory for its state).
    std::optional<std::string_view> compress(std::string_view data);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    bool ready_ = false;
    std::string output_;
};

// A PDF file written front to back onto a device: the header, numbered objects in any order, and
// at the end the cross-reference table of where each object starts, and the trailer.
class PdfFile {
public:
    // Writes the header.
    explicit PdfFile(QIODevice& out);

    // A number for an object written now or later; each must be written before finish().
    int newObject();
    // Writes the object: its body, a dictionary say, between "obj" and "endobj".
    void writeObject(int number, std::string_view body);
    // Writes a stream object, its data compressed: the stream dictionary's own entries besides
    // /Length and /Filter, and the data.
    void writeStream(int number, std::string_view entries, std::string_view data);
    // Ends the file with the cross-reference table and the trailer naming the catalogue and the
    // document information; the failure when a write failed or an object was never written.
    xbase::Status finish(int catalog, int info);

private:
    void write(std::string_view bytes);
    void beginObject(int number);

    void fail(std::string why);

    QIODevice& out_;
    std::int64_t written_ = 0;
    // Why the file is of no use, after the first write or compression that failed.
    std::string failure_;
    // Where each object starts, by number from 1; -1 until it is written.
    std::vector<std::int64_t> offsets_;
    Deflater deflater_;
};

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
std::string PdfTextString(std::u16string_view text);

}  // namespace corvala::reports
