#pragma once

#include "t_assignment.h"
#include "t_courses.h"
#include "t_user.h"
#include "xbase/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvala {

// A course of the catalogue: its ID and title.
struct CatalogueCourse {
    std::string id;
    std::string title;
};

// The catalogue's courses, in the order it lists them.
std::vector<CatalogueCourse> CatalogueCourses(TCourses& courses);
// The IDs of the catalogue's courses, in the order it lists them.
std::vector<std::string> CatalogueCourseIds(TCourses& courses);
// The IDs of every user, ascending.
std::vector<std::int32_t> EveryUserId(TUser& users);

// Whether AssignCourse wrote the course's assignments or found the user assigned already.
enum class CourseAssignment { Added, AssignedBefore };

// Gives the user the course as the course list does on a user's first visit: unless the user has
// an assignment for the course ID, a course assignment (258, the course ID) and one for the
// course's test (257, its TESTID), neither begun. The test's is not written when the course's
// cannot be; the failure says why.
xbase::Result<CourseAssignment> AssignCourse(TAssignment& assignments, std::int32_t userId,
                                             const std::string& courseId, const std::string& testId);

}  // namespace corvala
