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

// One question of a course's test, as its tables store it.
struct TestQuestionDescription {
    int type = 0;                   // TYPE: 0 true/false, 1 single choice, 3 simulation, 5 multiple choice
    std::string title;              // the question's title; "Question <n>" when the author gives none
    std::string question;
    std::vector<std::string> answers;  // choices, or a simulation's steps
    std::string answer;             // ANSWER: "TRUE"/"FALSE", the right choice, or the bit mask of the right ones
    std::string hint;               // plain or RTF text (an .rtf file named in the description is read in)
    std::string reference;
    std::filesystem::path exhibit;     // a picture file, or empty
    std::filesystem::path simulation;  // simulation questions: a `dqf build` description
    int coachingSeconds = 0;           // simulation questions: the length of their coaching movie, or 0

    // The file embedded in GRAPHICDT, under its GRAPHIC name: the exhibit, or the built simulation.
    std::string graphicName() const;
};

struct TestDescription {
    std::vector<TestQuestionDescription> questions;
    // The open-book variant's questions, when the test has one.
    std::optional<std::vector<TestQuestionDescription>> openBook;

    // The coaching movies of the simulation questions, named by the question's place among them:
    // "d1" for the first simulation question.
    std::vector<MovieContent> coachingMovies() const;
};

struct GlossaryEntry {
    std::string term;
    std::string definition;
};

// The program a course works with beside its movies, which the player brings up when the course
// has no links.
struct CompanionDescription {
    std::string name;         // INTNAME
    std::string windowClass;  // INTCLSNAME; empty: the player only steps aside
    std::string path;         // INTDEFPATH; {media} and {installation} name installed folders
};

// One entry of the course's list of links: a picture of the skin, a line of description and what
// the entry opens (an address or a file; "{media}" stands for the course's installed media folder).
struct LinkDescription {
    std::string picture;
    std::string label;
    std::string link;
};

// A course lists at most this many links.
inline constexpr std::size_t MaxCourseLinks = 15;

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
    std::vector<LinkDescription> links;
    std::vector<PageDescription> pages;
    // The test's questions; without them the test is an empty catalogue entry.
    std::optional<TestDescription> test;
    std::optional<CompanionDescription> companion;

    // Every movie of the course once: the introduction first, then the movie clips in order, then
    // the coaching movies of the test's simulation questions ("d1" for the first of them).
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
