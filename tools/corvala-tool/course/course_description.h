#pragma once

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvala::course {

// Clip types the player plays: a framed movie, motion movies, simulations.
inline constexpr int FirstClipType = 257;
inline constexpr int LastClipType = 263;
bool IsSimulationClip(int clipType);

// Picture sizes of the movies the builder makes.
enum class MovieLayout { Framed, Motion };
// The picture size of a movie clip of that type.
MovieLayout MovieLayoutOf(int clipType);

// What a movie shows: its file name (without ".avi") is its identity within a course.
struct MovieContent {
    std::string file;
    std::string title;
    MovieLayout layout = MovieLayout::Framed;
    int seconds = 0;

    bool operator==(const MovieContent&) const = default;
};

struct ClipDescription {
    std::string title;
    int type = 0;
    std::string file;
    int seconds = 0;                      // movie clips
    std::filesystem::path simulation;     // simulation clips: a `dqf build` description, or empty
    int reel = 0;
    std::string timeIn;
    std::string timeOut;
    std::string wordsIn;
    std::string wordsOut;
};

struct ButtonDescription {
    std::string title;
    std::vector<ClipDescription> clips;
};

struct PageDescription {
    std::string title;
    std::vector<ButtonDescription> buttons;
};

struct GlossaryEntry {
    std::string term;
    std::string definition;
};

// One course as an author describes it (see the README for the JSON form).
struct CourseDescription {
    std::string id;
    std::string title;
    std::string testId;
    std::string testTitle;
    std::string folder;
    MovieContent introduction;
    bool mediumMissing = false;
    std::vector<GlossaryEntry> glossary;
    std::vector<PageDescription> pages;

    // Every movie of the course once: the introduction first, then the movie clips in order.
    std::vector<MovieContent> movies() const;
};

struct CourseDescriptionResult {
    std::optional<CourseDescription> course;
    // Empty when read; otherwise what is wrong, naming the entry and the field.
    std::string error;
};

// Reads and checks a whole description: JSON syntax, required fields and their types, unknown
// fields, widths of the table fields in the tables' code page, clip types, file names. Paths of
// simulation descriptions are taken relative to baseFolder.
CourseDescriptionResult ReadCourseDescription(const QByteArray& json, const std::filesystem::path& baseFolder);
CourseDescriptionResult ReadCourseDescriptionFile(const std::filesystem::path& file);

}  // namespace corvala::course
