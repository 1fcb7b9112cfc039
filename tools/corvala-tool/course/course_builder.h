#pragma once

#include "course_description.h"
#include "course_installation.h"
#include "movie_maker.h"

#include <filesystem>
#include <functional>
#include <string>

namespace corvala {
class InstallationLock;
}

namespace corvala::course {

// One line of progress for the person waiting: a movie made, a step done.
using BuildProgress = std::function<void(const std::string& line)>;

// Writes the checked course into the installation, whose installation lock the caller holds:
//  - refuses a course that clashes with an installed one: the same ID in another folder, or
//    another course using its folder or its test ID;
//  - makes every movie (and every simulation with a description) in a temporary folder inside
//    the installation, and stops, leaving nothing behind, when one cannot be made;
//  - removes an installed course of the same ID: its Courses record, its index and glossary
//    tables, Course.ini and the movies its record and index named;
//  - writes the Courses record, the index, the glossary, the registry key with StreamDir, and,
//    unless the medium is missing, Course.ini and the movies into the media folder; the links
//    into Product.Ini beside the index (none without links).
// Empty when done; otherwise what went wrong.
std::string BuildCourse(const CourseDescription& course, const CourseInstallation& installation,
                        const MovieMaker& movies, const BuildProgress& progress);

// Why the installation lock could not be taken; empty when it is held.
std::string InstallationLockProblem(const InstallationLock& lock, const std::filesystem::path& root);

}  // namespace corvala::course
