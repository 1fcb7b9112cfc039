#pragma once

#include <cstdio>
#include <string>

namespace corvala::tool {

// Output gathered in memory and written to a stream in large pieces, so that a long listing
// costs few writes and never more memory than one piece.
class OutputBuffer {
public:
    static constexpr std::size_t PieceSize = 64 * 1024;

    explicit OutputBuffer(std::FILE* stream);

    // Where formatters append their text.
    std::string& text() { return text_; }
    // Drops what was appended after the mark (a size of text() taken earlier).
    void truncate(std::size_t mark) { text_.resize(mark); }
    // Writes the gathered text once it fills a piece; false when the stream refused it.
    bool writeWhenFull() { return text_.size() < PieceSize || write(); }
    // Writes everything gathered and flushes the stream; false when the stream refused it.
    bool flush();

private:
    bool write();

    std::FILE* stream_;
    std::string text_;
};

}  // namespace corvala::tool
