#pragma once

#include "demo_installation.h"
#include "skin_theme.h"

#include "course/course_description.h"

#include <filesystem>

namespace corvala::demo {

// The pictures of the demo courses' links (55 × 75 bitmaps), drawn in the skin's colours into
// its folder, where the links window looks for them.
DemoResult WriteLinkPictures(const std::filesystem::path& skinFolder, const SkinTheme& theme);

// The course's guide that its links open: a PDF page with the course's title and the titles of
// its pages and buttons, written as guide.pdf into its media folder.
DemoResult WriteCourseGuide(const course::CourseDescription& course, const std::filesystem::path& mediaFolder);

}  // namespace corvala::demo
