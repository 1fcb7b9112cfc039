#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvala {

// What the main window knows about the run in progress.
struct TShellSession {
    std::optional<int> CurrentUserId;
    std::string SelectedCourseId;
    std::string CourseTestId;
    // The chosen course's media folder, as the registry gives it, and its data folder below the
    // data directory.
    std::string StreamDir;
    std::string CoursePath;
    std::string ProductIniPath;
    std::optional<int> OpenCourseSessionId;
    int CurrentPage = 1;
    int CurrentButton = 1;

    bool StartupFailed = true;
    bool TestInProgress = false;
    // The student's bookmark of the course's test, as the bookmark file holds it: whether there
    // is one, and whether that attempt used the test's plain tables.
    bool HasBookMark = false;
    bool RememberedWasOrigTest = true;
    bool MovieBookmarksChanged = false;
    bool CourseWasListed = false;
    bool StudyGuidePrinting = false;
    bool CertificatePrinting = false;
    bool FirstActivationDone = false;

    std::vector<std::string> CourseIdList;
};

}  // namespace corvala
