#pragma once

#include "t_test_session.h"

#include "store/engine_context.h"
#include "store/store_table.h"

#include <functional>
#include <string>
#include <string_view>

namespace corvala {

// The sessions in the "TestSess" table of the data folder.
class TestSessionsTable final : public TTestSession {
public:
    // Opens "TestSess" in the data folder (it ends in a separator), or creates it empty.
    TestSessionsTable(EngineContext& context, const std::string& dataDirectory);

    const xbase::Status& failure() const override { return table_.failure(); }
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
    // In the order of the ASSIGNID tag.
    void ListSessions(int assignmentId) override;
    void ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after) override;

private:
    // Makes the current session's record current again; a failure when there is none.
    xbase::Status seekCurrent();
    int currentNumber(xbase::Field4* field);
    void listSessions(int assignmentId, const std::function<bool()>& wanted);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* assignId_ = nullptr;
    xbase::Field4* typeFlag_ = nullptr;
    xbase::Field4* date_ = nullptr;
    xbase::Field4* timeStart_ = nullptr;
    xbase::Field4* timeEnd_ = nullptr;
    xbase::Field4* taken_ = nullptr;
    xbase::Field4* right_ = nullptr;
    xbase::Field4* answers_ = nullptr;
    xbase::Field4* history_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* assignIdTag_ = nullptr;
    int current_ = 0;  // ID of the current session; 0 while there is none
};

}  // namespace corvala
