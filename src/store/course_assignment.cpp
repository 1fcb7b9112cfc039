#include "course_assignment.h"

namespace corvala {

std::vector<std::string> CatalogueCourseIds(TCourses& courses)
{
    std::vector<std::string> ids;
    courses.OnCourseTitle = [&ids](const std::string&, const std::string& id, const std::string&) {
        ids.push_back(id);
    };
    courses.ListCourseTitles();
    courses.OnCourseTitle = nullptr;
    return ids;
}

xbase::Result<CourseAssignment> AssignCourse(TAssignment& assignments, std::int32_t userId,
                                             const std::string& courseId, const std::string& testId)
{
    if (assignments.GoToAssignment(userId, courseId))
        return CourseAssignment::AssignedBefore;
    if (auto course = assignments.AddAssignment(userId, ProductCourse, 0, courseId); !course)
        return course.status();
    if (auto test = assignments.AddAssignment(userId, ProductTest, 0, testId); !test)
        return test.status();
    return CourseAssignment::Added;
}

}  // namespace corvala
