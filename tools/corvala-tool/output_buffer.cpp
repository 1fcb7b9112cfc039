#include "output_buffer.h"

namespace corvala::tool {

OutputBuffer::OutputBuffer(std::FILE* stream) : stream_(stream)
{
    // Room for a full piece and the record that overflows it, in the common case.
    text_.reserve(2 * PieceSize);
}

bool OutputBuffer::write()
{
    const bool written = std::fwrite(text_.data(), 1, text_.size(), stream_) == text_.size();
    text_.clear();
    return written;
}

bool OutputBuffer::flush()
{
    return write() && std::fflush(stream_) == 0;
}

}  // namespace corvala::tool
