#pragma once

#include <filesystem>

namespace corvala::testing {

// Writes a real AVI movie (MJPEG pictures, PCM sound) of the given length with ffmpeg; false when
// it could not be written.
bool WriteTestMovie(const std::filesystem::path& file, double seconds, int width = 160, int height = 120);

}  // namespace corvala::testing
