#pragma once

#include "pg_database.h"
#include "testing/t_test_session.h"

#include <memory>
#include <optional>
#include <string>

namespace corvala {

// The test sessions on the database server, shared by every seat. The current session is the
// row last read, kept here and read again after each change.
class PgTestSessions final : public TTestSession {
public:
    explicit PgTestSessions(std::shared_ptr<PgDatabase> database) : database_(std::move(database)) {}

    const xbase::Status& failure() const override { return failure_; }
    int GetNextId() override;
    xbase::Result<int> AddTestSession(int assignmentId) override;
    bool OpenTestSession(int id) override;
    xbase::Status StartTest(int typeFlag, int questionCount) override;
    xbase::Status EndTest(int rightCount, std::string_view answers, std::string_view history) override;
    xbase::Status SetHistory(std::string_view history) override;
    int GetId() override;
    int GetAssignId() override;
    int GetTestType() override;
    int GetRight() override;
    int GetTaken() override;
    std::chrono::year_month_day GetDate() override;
    xbase::Result<std::string> GetAnswers() override;
    xbase::Result<std::string> GetHistory() override;
    void ListSessions(int assignmentId) override;
    void ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after) override;

private:
    struct Row {
        int id = 0;
        int assignId = 0;
        int typeFlag = 0;
        std::string date;  // YYYYMMDD, empty when blank
        int taken = 0;
        int right = 0;
        std::string answers;
        std::string history;
    };

    bool read(int id);
    // Runs the update of the current session, which names its ID as $1, and applies what it
    // stored to the kept row (the answers are not read back from the server after every store).
    xbase::Status update(std::string_view sql, std::initializer_list<PgParam> params,
                         const std::function<void(Row&)>& stored);
    int current(int Row::*member) const { return current_ ? (*current_).*member : 0; }
    void listSessions(int assignmentId, const std::function<bool(const std::string& date)>& wanted);

    std::shared_ptr<PgDatabase> database_;
    xbase::Status failure_;
    std::optional<Row> current_;
};

}  // namespace corvala
