/*
 * Builds the directory lines from the index's 1-based pages and buttons and records each page's
 * line. A page and button then resolve to a line by adding the button to that page's line. The
 * progress marks are sized and cleaned against those lines.
 */
#include "course_directory.h"

#include "t_index.h"

#include <algorithm>

namespace corvala {

CourseDirectory CourseDirectory::FromIndex(const TIndex& index)
{
    CourseDirectory directory;
    for (int page = 1; page <= index.PageCount(); ++page) {
        directory.addPage(index.GetPage(page));
        for (int button = 1; button <= index.ButtonCount(page); ++button)
            directory.addButton(index.GetButton(page, button));
    }
    return directory;
}

void CourseDirectory::addPage(std::string title)
{
    pageLines_.push_back(lines_.size());
    // Pages are numbered by the order they are added, starting at 1.
    lines_.push_back({static_cast<int>(pageLines_.size()), 0, std::move(title)});
}

void CourseDirectory::addButton(std::string title)
{
    // A button added before any page is dropped.
    if (lines_.empty())
        return;
    const Line& last = lines_.back();
    // It follows the line added last, so a page's first button gets 0 + 1 = 1.
    lines_.push_back({last.page, last.button + 1, std::move(title)});
}

std::optional<std::size_t> CourseDirectory::lineOf(int page, int button) const
{
    if (page < 1 || page > static_cast<int>(pageLines_.size()) || button < 0)
        return std::nullopt;
    const std::size_t line = pageLines_[page - 1] + button;
    if (line >= lines_.size() || lines_[line].page != page)
        return std::nullopt;
    return line;
}

ProgressMarks::ProgressMarks(const CourseDirectory& directory, std::size_t challengeLines,
                             const std::optional<std::string>& stored)
    : directoryLines_(directory.size()), bytes_(stored.value_or(std::string()))
{
    // Never shrinks the stored bytes; page-line bytes keep their stored values.
    bytes_.resize(std::max(bytes_.size(), directoryLines_ + challengeLines), '\0');
    for (std::size_t line = 0; line < directoryLines_; ++line)
        if (!directory[line].isPage())
            bytes_[line] = bytes_[line] == 1 ? 1 : 0;
}

void ProgressMarks::setDone(std::size_t line, bool done)
{
    // A line past the end grows the marks with zeros.
    if (line >= bytes_.size())
        bytes_.resize(line + 1, '\0');
    bytes_[line] = done ? 1 : 0;
}

}  // namespace corvala
