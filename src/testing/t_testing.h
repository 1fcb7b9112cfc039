#pragma once

#include "store/engine_context.h"
#include "store/store_table.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvala {

// The open test as its catalogue record describes it.
struct OpenTestInfo {
    std::string ProdId;  // as stored, blank-padded to 10 characters
    std::string Path;
    std::string TableName;
    std::string Title;
    std::int32_t NumTestQ = 0;  // the question count in force
    std::int32_t NextId = 0;
    std::string Graphic;
    std::string Descrip;
    std::string Parent;  // as stored
};

// The question bank: the test catalogue "gtest", the catalogue of parent groups "ptest" in the
// base folder, and the question and answer tables of the one test open at a time.
class TTesting {
public:
    // Opens both catalogues in the base folder (it ends in a separator), creating missing ones.
    // A parent catalogue of the old format, without TIME and NUMQ, is announced and leaves an
    // object that opens no test.
    TTesting(EngineContext& context, const std::string& baseDirectory);
    TTesting(const TTesting&) = delete;
    TTesting& operator=(const TTesting&) = delete;

    // False when the catalogues cannot be used; no test can be opened then.
    bool CanOpenTests() const { return canOpen_; }

    // Opens the test with that ID; with openBook, its open-book tables (name + "Q", + "QX")
    // when they exist, and WasOrigTest tells which were taken. 0 on success, -1 when the test
    // is not in the catalogue or its tables cannot be opened. The question count is the number
    // of titled questions.
    int OpenPrePostTest(const std::string& testId, bool openBook, bool& WasOrigTest);
    // Opens the test's own tables; the question count is the catalogue's NUMTESTQ.
    int OpenTest(const std::string& testId);
    // Closes the open test's tables; nothing when none is open.
    void CloseTest();
    bool IsOpen() const { return open_; }
    const OpenTestInfo& OpenInfo() const { return info_; }
    std::string GetOpenTitle() const { return info_.Title; }
    // Titled questions of the open test in NUM order; afterwards the first question is current.
    int CountTitledQuestions();

    // Authoring. AddTest writes the catalogue record and creates the test's empty question and
    // answer tables (refusing tables that exist already) and counts it in its parent group.
    xbase::Status AddTest(const std::string& ProdId, const std::string& Parent, const std::string& Title,
                          const std::string& TableName, const std::string& Path);
    xbase::Status AddParent(const std::string& Id, const std::string& Title, int NumQ, const std::string& Time,
                            const std::string& Descrip);
    // Appends a question to the open test, which must still be the catalogue's current record;
    // the result is its new ID.
    xbase::Result<int> AddTestQuestion(int Num, int Type, const std::string& Graphic, const std::string& Ref,
                                       const std::string& Hint, const std::string& Answer, int NumAnswer,
                                       const std::string& Question, const std::string& Title);

private:
    int open(const std::string& testId, bool openBook, bool& wasOrigTest, bool countTitled);
    std::unique_ptr<xbase::Data4> openTestTable(const TableSchema& schema);
    bool openMatching();
    void announceOldFormat(EngineContext& context);

    EngineContext& context_;
    std::string base_;
    StoreTable global_;
    StoreTable parents_;
    bool canOpen_ = false;

    bool open_ = false;
    std::string openId_;
    std::unique_ptr<xbase::Data4> questions_;
    std::unique_ptr<xbase::Data4> answers_;
    OpenTestInfo info_;
};

}  // namespace corvala
