#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvala {

class TIndex;

// The lines of a course's directory: each page followed by its buttons, in course order. The
// directory window shows them, the progress marks keep one byte per line, and the movie pages
// step along them.
class CourseDirectory {
public:
    struct Line {
        int page = 0;
        // 0 for the line of a page.
        int button = 0;
        std::string title;

        bool isPage() const { return button == 0; }
        // The line's value in the directory window: the button in the upper 16 bits, the page in
        // the lower ones.
        std::int32_t value() const { return (button << 16) + page; }
    };

    CourseDirectory() = default;
    static CourseDirectory FromIndex(const TIndex& index);

    const std::vector<Line>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    const Line& operator[](std::size_t line) const { return lines_[line]; }
    // The line of that page and button, of the page itself for button 0; none when the course
    // has no such page or button.
    std::optional<std::size_t> lineOf(int page, int button) const;

    void addPage(std::string title);
    // Adds a button to the page added last.
    void addButton(std::string title);

private:
    std::vector<Line> lines_;
    // For each page, its line.
    std::vector<std::size_t> pageLines_;
};

// A student's progress through a course: one byte per directory line (1 done, 0 not done for a
// button line) followed by one byte per line of the challenge list, as stored in the course
// assignment's bookmarks.
//
// Stored marks are read, not trusted: marks shorter than the course has lines (the course
// gained pages since they were stored) count the missing lines as not done, and every button
// byte other than 1 reads as not done. Stored bytes beyond the lines known are kept as they
// are, so that nothing stored is lost when the marks are written back.
class ProgressMarks {
public:
    // Marks of a course, from the stored marks when there are any.
    ProgressMarks(const CourseDirectory& directory, std::size_t challengeLines,
                  const std::optional<std::string>& stored);

    bool done(std::size_t line) const { return line < bytes_.size() && bytes_[line] == 1; }
    void setDone(std::size_t line, bool done);
    // The byte of a challenge line.
    bool challengeDone(std::size_t challenge) const { return done(directoryLines_ + challenge); }
    void setChallengeDone(std::size_t challenge, bool done) { setDone(directoryLines_ + challenge, done); }
    // What is stored.
    const std::string& bytes() const { return bytes_; }

private:
    std::size_t directoryLines_;
    std::string bytes_;
};

}  // namespace corvala
