// corvala-tool results send to a learning-record store of the tests' own (lrs/test_lrs.js), which
// checks every statement with Learning Locker's validator and answers 409 for an id it holds with
// other content, on a demo installation in which two students have taken the spreadsheet course's
// test: sending again sends nothing twice, attempts finished or abandoned since get statements of
// their own, a batch part of which the store holds already is sent in parts, a failing store loses
// nothing, and a refused name or password is told and kept out of the journal.
#include "../app/demo_installation.h"
#include "status_checks.h"
#include "student_records_support.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "testing/question_answer.h"
#include "testing/test_sessions_table.h"
#include "testing/t_testing.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace corvala {
namespace {

using corvala::testing::DemoFolder;
using corvala::testing::Ok;
using corvala::testing::Questions;
using corvala::testing::ReadCsv;
using corvala::testing::RunTool;
using corvala::testing::StoreScriptedAttempts;
using corvala::testing::ToolRun;
namespace fs = std::filesystem;

// What the store holds and was sent, as its state file tells.
struct StoreState {
    QJsonObject statements;  // by id
    int received = 0;        // statements sent to it, accepted or not
    int resent = 0;          // statements sent again that it held already
};

// The tests' store, listening until it goes out of scope on the port given, or a free one. A store
// started again on its port has the same endpoint, as a centre's store would.
class TestStore {
public:
    TestStore(const fs::path& state, QStringList options, int port = 0)
    {
        options << "--port" << QString::number(port);
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return;
        process_.start(node, QStringList{QStringLiteral(CORVALA_TEST_LRS), "--validator", CORVALA_NPM_MODULES,
                                         "--state", QString::fromStdString(state.string())} +
                                 options);
        while (process_.waitForReadyRead(10000)) {
            const QByteArray line = process_.readLine();
            if (line.startsWith("listening ")) {
                port_ = line.mid(10).trimmed().toInt();
                return;
            }
        }
        ADD_FAILURE() << "the store did not start: " << process_.readAllStandardError().toStdString();
    }

    ~TestStore()
    {
        process_.kill();
        process_.waitForFinished();
    }

    bool listening() const { return port_ > 0; }
    int port() const { return port_; }
    QString endpoint() const { return QStringLiteral("http://127.0.0.1:%1/xapi").arg(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

StoreState ReadStoreState(const fs::path& file)
{
    QFile stored(QString::fromStdString(file.string()));
    if (!stored.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject state = QJsonDocument::fromJson(stored.readAll()).object();
    return {state["statements"].toObject(), state["received"].toInt(), state["resent"].toInt()};
}

class SendToStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            GTEST_SKIP() << "no node program to run the test store";
        ASSERT_TRUE(fs::exists(fs::path(CORVALA_NPM_MODULES) / "xapi-validation"))
            << "xapi-validation is missing from " CORVALA_NPM_MODULES "; scripts/bootstrap.sh installs it";
        EngineContext context;
        UsersTable users(context, data());
        AssignmentsTable assignments(context, data());
        TestSessionsTable sessions(context, data());
        TTesting bank(context, data());
        ASSERT_NO_FATAL_FAILURE(StoreScriptedAttempts(users, assignments, sessions, bank));
    }

    std::string data() const { return (demo / "data").string() + "/"; }
    fs::path state() const { return demo / "store.json"; }

    // Stores the attempt's answers again, as the player does when it is finished or given up:
    // stored complete, the first `presented` questions put to the student, the first `right` right.
    void storeAttempt(int sessionId, int presented, int right) const
    {
        EngineContext context;
        TestSessionsTable sessions(context, data());
        TTesting bank(context, data());
        bool original = false;
        ASSERT_EQ(bank.OpenPrePostTest("WS100", false, original), 0);
        auto list = BuildQuestionList(bank, QuestionOrder(bank.OpenInfo().NumTestQ));
        ASSERT_TRUE(Ok(list));
        for (int i = 0; i < Questions; ++i) {
            (*list)[i].Presented = i < presented;
            (*list)[i].Answered = (*list)[i].Correct = i < right;
        }
        const auto bytes = SaveAnswers(*list, true, -1);
        ASSERT_TRUE(Ok(bytes));
        ASSERT_TRUE(sessions.OpenTestSession(sessionId));
        ASSERT_TRUE(Ok(sessions.EndTest(right, *bytes, "")));
    }

    ToolRun send(const TestStore& store, const QStringList& options, const QProcessEnvironment& variables = {}) const
    {
        EXPECT_TRUE(store.listening());
        return RunTool(QStringList{"results", "send", QString::fromStdString(demo.path().string()), "--lrs",
                                   store.endpoint()} +
                           options,
                       variables);
    }

    QJsonArray exported() const
    {
        const ToolRun run = RunTool({"results", "export", QString::fromStdString(demo.path().string()), "--format", "xapi"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    }

    std::size_t csvSessions() const
    {
        const ToolRun run = RunTool({"results", "export", QString::fromStdString(demo.path().string())});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadCsv(run.out).size() - 1;
    }

    // The verbs of the exported statements the store holds, in export order; "missing" for one it lacks.
    std::vector<QString> storedVerbs(const QJsonArray& statements) const
    {
        const StoreState held = ReadStoreState(state());
        std::vector<QString> verbs;
        for (const auto& statement : statements) {
            const QJsonValue stored = held.statements[statement.toObject()["id"].toString()];
            verbs.push_back(stored.isObject() ? stored["verb"]["id"].toString().section('/', -1) : "missing");
        }
        return verbs;
    }

    std::size_t journalFiles() const
    {
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(demo / "data"))
            files += entry.path().filename().string().starts_with("xapi-sent-") ? 1 : 0;
        return files;
    }

    DemoFolder demo;
};

TEST_F(SendToStore, SendsEachStatementOnceAndChangedSessionsAnew)
{
    int port = 0;
    {
        const TestStore store(state(), {});
        port = store.port();
        const ToolRun first = send(store, {"--batch", "3"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_NE(first.err.find("4 statements accepted"), std::string::npos) << first.err;
        const ToolRun again = send(store, {});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_NE(again.err.find("0 statements accepted"), std::string::npos) << again.err;
    }
    StoreState held = ReadStoreState(state());
    EXPECT_EQ(held.statements.size(), 4);
    EXPECT_EQ(held.received, 4);
    const QJsonArray before = exported();
    EXPECT_EQ(storedVerbs(before), (std::vector<QString>{"experienced", "passed", "suspended", "failed"}));
    EXPECT_EQ(csvSessions(), 4u);

    // Ann finishes her bookmarked attempt; Jo's failed one turns out given up after question 5;
    // Ann opens the movie pages and has not left them yet.
    ASSERT_NO_FATAL_FAILURE(storeAttempt(3, Questions, 8));
    ASSERT_NO_FATAL_FAILURE(storeAttempt(4, 5, 2));
    {
        EngineContext context;
        TestSessionsTable sessions(context, data());
        ASSERT_TRUE(Ok(sessions.AddTestSession(1)));
        ASSERT_TRUE(Ok(sessions.StartTest(20, 0)));
    }
    const QJsonArray after = exported();
    // The CSV has a line for the open visit; xAPI waits for its end.
    EXPECT_EQ(csvSessions(), 5u);
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[0].toObject()["id"], before[0].toObject()["id"]);
    EXPECT_EQ(after[1].toObject()["id"], before[1].toObject()["id"]);
    EXPECT_NE(after[2].toObject()["id"], before[2].toObject()["id"]);
    EXPECT_NE(after[3].toObject()["id"], before[3].toObject()["id"]);
    {
        const TestStore store(state(), {}, port);
        const ToolRun changed = send(store, {});
        ASSERT_EQ(changed.exitCode, 0) << changed.err;
        EXPECT_NE(changed.err.find("2 statements accepted"), std::string::npos) << changed.err;
    }
    held = ReadStoreState(state());
    EXPECT_EQ(held.statements.size(), 6);
    EXPECT_EQ(held.received, 6);
    EXPECT_EQ(storedVerbs(after), (std::vector<QString>{"experienced", "passed", "completed", "abandoned"}));
    const QJsonObject abandoned = held.statements[after[3].toObject()["id"].toString()].toObject();
    EXPECT_FALSE(abandoned["result"].toObject().contains("score"));
    EXPECT_EQ(abandoned["actor"]["name"].toString(), "Jo Lee");
}

TEST_F(SendToStore, AStoreThatHoldsSomeOfABatchGetsTheRest)
{
    int port = 0;
    {
        const TestStore store(state(), {});
        port = store.port();
        ASSERT_EQ(send(store, {}).exitCode, 0);
    }
    // The journal is lost, and Ann has finished her bookmarked attempt since: of the batch the
    // store holds three statements already, and answers 409 for each.
    for (const auto& entry : fs::directory_iterator(demo / "data"))
        if (entry.path().filename().string().starts_with("xapi-sent-"))
            fs::remove(entry.path());
    ASSERT_NO_FATAL_FAILURE(storeAttempt(3, Questions, 8));
    {
        const TestStore store(state(), {"--conflict-on-held", "yes"}, port);
        const ToolRun resent = send(store, {"--batch", "4"});
        EXPECT_EQ(resent.exitCode, 0) << resent.err;
        EXPECT_NE(resent.err.find("4 statements accepted"), std::string::npos) << resent.err;
        // Everything counts as sent now.
        const ToolRun again = send(store, {});
        EXPECT_NE(again.err.find("0 statements accepted by"), std::string::npos) << again.err;
    }
    EXPECT_EQ(ReadStoreState(state()).statements.size(), 5);
    EXPECT_EQ(storedVerbs(exported()), (std::vector<QString>{"experienced", "passed", "completed", "failed"}));
}

TEST_F(SendToStore, AFailingStoreLosesNothingAndTheNextSendGoesOn)
{
    int port = 0;
    {
        // Two requests go through, then the store fails every one.
        const TestStore store(state(), {"--accept", "2"});
        port = store.port();
        const ToolRun failed = send(store, {"--batch", "1", "--retries", "1"});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_NE(failed.err.find("did not take 1 statement after 2 tries: HTTP 500"), std::string::npos) << failed.err;
        EXPECT_NE(failed.err.find("the store is failing"), std::string::npos) << failed.err;
    }
    EXPECT_EQ(ReadStoreState(state()).statements.size(), 2);
    {
        // The first request is never answered: it is tried again after the timeout, which leaves
        // a busy machine's store time enough for the others.
        const TestStore store(state(), {"--hang", "1"}, port);
        const ToolRun resumed = send(store, {"--batch", "1", "--timeout", "3", "--retries", "2"});
        EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
        EXPECT_NE(resumed.err.find("2 statements accepted"), std::string::npos) << resumed.err;
        EXPECT_NE(resumed.err.find("2 accepted before left out"), std::string::npos) << resumed.err;
    }
    const StoreState held = ReadStoreState(state());
    EXPECT_EQ(held.statements.size(), 4);
    EXPECT_EQ(held.resent, 0);
    EXPECT_EQ(storedVerbs(exported()), (std::vector<QString>{"experienced", "passed", "suspended", "failed"}));
}

TEST_F(SendToStore, ARefusedPasswordIsToldAndNothingCountsAsSent)
{
    const TestStore store(state(), {"--user", "centre:s3cret"});
    const ToolRun refused = send(store, {"--user", "centre:guess"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("refused 4 statements: HTTP 401"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("the name or password is not right"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadStoreState(state()).statements.size(), 0);
    EXPECT_EQ(journalFiles(), 0u);

    // The password from the environment, off the command line.
    QProcessEnvironment password;
    password.insert("CORVALA_LRS_PASSWORD", "s3cret");
    const ToolRun accepted = send(store, {"--user", "centre"}, password);
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_EQ(ReadStoreState(state()).statements.size(), 4);
    EXPECT_EQ(journalFiles(), 1u);
}

}  // namespace
}  // namespace corvala
