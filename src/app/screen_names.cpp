/*
 * Maps a screen kind to the name a screen reader gives the main window, translated in the
 * "ScreenName" context. The movie page, and the kinds with no name of their own, take the course
 * title instead.
 */
#include "screen_names.h"

#include <QCoreApplication>

namespace corvala {

QString ScreenName(TScreenKind kind, const QString& courseTitle)
{
    // Each text is translated when it is asked for, so a language loaded later is used.
    const auto name = [](const char* text) { return QCoreApplication::translate("ScreenName", text); };
    switch (kind) {
    case TScreenKind::skLogin:
        return name("Sign In");
    case TScreenKind::skRegistration:
        return name("Registration");
    case TScreenKind::skCourseSelection:
        return name("Course List");
    case TScreenKind::skGenesis:
        return name("Course Introduction");
    case TScreenKind::skMoviePage:
        return courseTitle;
    case TScreenKind::skTestTypeSelection:
        return name("Choice of Test");
    case TScreenKind::skTest:
        return name("Course Test");
    case TScreenKind::skItemReview:
        return name("Item Review");
    case TScreenKind::skExamAnalysis:
        return name("Exam Analysis");
    case TScreenKind::skBookmark:
        return name("Bookmarked Test");
    case TScreenKind::skChallenge:
        return name("Challenge Questions");
    case TScreenKind::skAdmin:
        return name("Administration");
    // None, exit and switching have no name and fall through to the course title.
    case TScreenKind::skNone:
    case TScreenKind::skExit:
    case TScreenKind::skSwitching:
        break;
    }
    // Also reached by any value that matches none of the cases.
    return courseTitle;
}

}  // namespace corvala
