#pragma once

// What the tests of corvala-tool's results export and reports share: the tool run as from a
// terminal, its CSV read back, and the sessions two students stored.

#include "status_checks.h"
#include "store/t_assignment.h"
#include "store/t_user.h"
#include "testing/question_answer.h"
#include "testing/scoring.h"
#include "testing/t_test_session.h"
#include "testing/t_testing.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace corvala::testing {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool runs as from a terminal without a display: its reports need no screen. The variables
// given are set for it besides.
inline ToolRun RunTool(const QStringList& arguments, const QProcessEnvironment& variables = {})
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* const name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    environment.insert(variables);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"), arguments);
    ToolRun run;
    if (!tool.waitForFinished(120000))
        return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput().toStdString();
    run.err = tool.readAllStandardError().toStdString();
    return run;
}

// The fields of RFC 4180 text: quoted fields with doubled quotes, CRLF line ends.
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && rows.back().back().empty()) {
            for (++i; i < text.size() && !(text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"')); ++i) {
                rows.back().back() += text[i];
                i += text[i] == '"' ? 1 : 0;
            }
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back().size() == 1 && rows.back().front().empty())
        rows.pop_back();
    return rows;
}

constexpr int Questions = 13;  // the spreadsheet course's test

// One session the script stores: which assignment, which kind, the answers right, finished or
// bookmarked, and the time of day at its start and end.
struct ScriptedSession {
    int assignment;
    int typeFlag;
    int right;
    bool complete;
    double start;
    double end;
};

// Stores, through the store's interfaces, what two students of the demo installation did: Ann
// watched the spreadsheet course's movies, passed its closed-book test and bookmarked an
// open-book attempt; Jo failed the closed-book test and began another that was never saved.
// Users "ann" (Ann Lee) and "lee, \"jo\"" (Jo Lee) come first, then their assignments, then
// sessions 1 to 5, so that a fresh store of either kind given these calls numbers them alike.
inline void StoreScriptedAttempts(TUser& users, TAssignment& assignments, TTestSession& sessions, TTesting& bank)
{
    UserInfoStruct ann;
    ann.USERNAME = "ann";
    ann.FIRSTNAME = "Ann";
    ann.LASTNAME = "Lee";
    UserInfoStruct jo;
    jo.USERNAME = "lee, \"jo\"";
    jo.FIRSTNAME = "Jo";
    jo.LASTNAME = "Lee";
    ASSERT_TRUE(Ok(users.AddUser(ann)));
    ASSERT_TRUE(Ok(users.AddUser(jo)));
    const int annCourse = *assignments.AddAssignment(ann.ID, ProductCourse, 0, "1");
    const int annTest = *assignments.AddAssignment(ann.ID, ProductTest, 0, "WS100");
    const int joTest = *assignments.AddAssignment(jo.ID, ProductTest, 0, "WS100");

    bool original = false;
    ASSERT_EQ(bank.OpenPrePostTest("WS100", false, original), 0);
    auto list = BuildQuestionList(bank, QuestionOrder(bank.OpenInfo().NumTestQ));
    ASSERT_TRUE(Ok(list));
    ASSERT_EQ(list->size(), static_cast<std::size_t>(Questions));

    // The store keeps the clock after the script: it reads the time the script last set.
    const auto now = std::make_shared<double>(0);
    sessions.TimeOfDay = [now] { return *now; };
    const auto store = [&](const ScriptedSession& scripted) {
        *now = scripted.start;
        ASSERT_TRUE(Ok(sessions.AddTestSession(scripted.assignment)));
        const bool visit = scripted.typeFlag == 20;
        ASSERT_TRUE(Ok(sessions.StartTest(scripted.typeFlag, visit ? 0 : Questions)));
        std::vector<QuestionAnswer> answered = *list;
        for (int i = 0; i < scripted.right; ++i)
            answered[i].Answered = answered[i].Correct = true;
        // A finished attempt was put to the student to its end, a bookmarked one up to question 5.
        for (int i = 0; i < (scripted.complete ? Questions : 5); ++i)
            answered[i].Presented = true;
        *now = scripted.end;
        const auto bytes = SaveAnswers(answered, scripted.complete, scripted.complete ? -1 : 4);
        ASSERT_TRUE(Ok(bytes));
        ASSERT_TRUE(Ok(sessions.EndTest(scripted.right, visit ? "" : *bytes, "")));
    };
    const auto percent = [](int right) { return static_cast<int>(std::lround(100.0 * right / Questions)); };
    store({annCourse, 20, 0, true, 0.375, 0.40625});          // 09:00 to 09:45
    store({annTest, 2, 11, true, 0.5, 0.5 + 754.0 / 86400});   // passed in 12 min 34 s
    store({annTest, 1, 3, false, 0.75, 0.75 + 60.0 / 86400});  // bookmarked open-book attempt
    store({joTest, 2, 9, true, 0.99, 0.01});                   // failed, past midnight
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, ann.ID, "WS100", percent(11))));
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, jo.ID, "WS100", percent(9))));
    ASSERT_TRUE(Ok(sessions.AddTestSession(joTest)));  // begun, never saved
    ASSERT_TRUE(Ok(sessions.StartTest(2, Questions)));
}

}  // namespace corvala::testing
