#pragma once

#include "course_description.h"

#include <filesystem>
#include <string>

namespace corvala::course {

// Makes a course's movies with the ffmpeg program: MJPEG pictures and 16-bit mono PCM sound in
// an AVI file, which the player plays with the GStreamer plug-ins Debian ships. A movie shows
// its title over slowly moving colours with a box crossing the picture, and sounds a tone that
// beeps once a second; colours and tone follow from the file name, so equal movies come out equal.
class MovieMaker {
public:
    // Looks for ffmpeg on the PATH and for a font to write titles in.
    MovieMaker();

    // Empty when movies can be made; otherwise why not.
    const std::string& problem() const { return problem_; }

    // Writes folder/<file>.avi (and a title text file beside it, which the caller's folder holds
    // until it is removed); empty when made, otherwise what went wrong.
    std::string make(const MovieContent& movie, const std::filesystem::path& folder) const;

private:
    std::string ffmpeg_;
    std::string font_;
    std::string problem_;
};

// The picture size of a movie of that layout: 320 × 240 framed, 640 × 336 for the motion area.
struct MovieSize {
    int width;
    int height;
};
MovieSize SizeOf(MovieLayout layout);

}  // namespace corvala::course
