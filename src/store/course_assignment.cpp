/*
 * Collects catalogue courses and user IDs by hooking the listing callbacks of TCourses and TUser
 * for one listing, and writes a user's course and test assignments together through TAssignment.
 */
#include "course_assignment.h"

namespace corvala {

std::vector<CatalogueCourse> CatalogueCourses(TCourses& courses)
{
    std::vector<CatalogueCourse> listed;
    // The callback holds the local vector by reference, so it is cleared right after the listing,
    // before the vector goes out of scope.
    courses.OnCourseTitle = [&listed](const std::string& title, const std::string& id, const std::string&) {
        listed.push_back({id, title});
    };
    courses.ListCourseTitles();
    courses.OnCourseTitle = nullptr;
    return listed;
}

std::vector<std::string> CatalogueCourseIds(TCourses& courses)
{
    std::vector<std::string> ids;
    for (CatalogueCourse& course : CatalogueCourses(courses))
        ids.push_back(std::move(course.id));
    return ids;
}

std::vector<std::int32_t> EveryUserId(TUser& users)
{
    std::vector<std::int32_t> ids;
    users.OnListUser = [&ids](std::int32_t id) { ids.push_back(id); };
    users.ListUsers(ListUsersById);
    users.OnListUser = nullptr;
    return ids;
}

xbase::Result<CourseAssignment> AssignCourse(TAssignment& assignments, std::int32_t userId,
                                             const std::string& courseId, const std::string& testId)
{
    // A found assignment for the course ID ends the call with nothing written.
    if (assignments.GoToAssignment(userId, courseId))
        return CourseAssignment::AssignedBefore;
    if (auto course = assignments.AddAssignment(userId, ProductCourse, 0, courseId); !course)
        return course.status();
    // Runs only once the course's assignment is stored; if this one fails, the course's stays.
    if (auto test = assignments.AddAssignment(userId, ProductTest, 0, testId); !test)
        return test.status();
    return CourseAssignment::Added;
}

}  // namespace corvala
