#pragma once

#include "store/engine_context.h"
#include "store/store_table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The current question of the open test.
struct TestQuestionInfo {
    std::int32_t Num = 0;
    std::int32_t Id = 0;
    std::int32_t Type = 0;
    std::string Title;
    std::string Question;
    std::int32_t NumAnswer = 0;
    std::string Answer;  // the ANSWER field as stored, blank-padded to 5 characters
    std::string Hint;
    std::string Ref;
    std::string Graphic;
};

// A group of tests in the parent catalogue.
struct TParentInfo {
    std::string Id;
    std::string Title;
    std::string Descrip;
    std::int32_t Num = 0;
    std::string Time;
    std::int32_t NumQ = 0;
};

// Question types.
inline constexpr int TrueFalseQuestion = 0;
inline constexpr int SingleChoiceQuestion = 1;
inline constexpr int SimulationQuestion = 3;
inline constexpr int MultipleChoiceQuestion = 5;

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

    // The current question. Each operation that makes a question current fires OnQuestion.
    // -1 when the number exceeds the question count or no question has it.
    int GoToTestQuestion(int number);
    // -1 when no question has the ID.
    int GoToTestQuestionId(int id);
    int GetCurrentId() const { return question_.Id; }
    const TestQuestionInfo& QuestionInfo() const { return question_; }
    std::string GetTestQuestionTitle() const { return question_.Title; }
    // Text of answer i (from 1) of the current question: "TRUE" for 1 and "FALSE" otherwise on
    // a true/false question; empty when the question has no such answer.
    std::string GetAnswerText(int i);
    std::string GetCorrectAnswer() const;
    // The file embedded in the current question, or in the open test's catalogue record; empty
    // when none is embedded, a failure when the stored bytes are damaged.
    xbase::Result<std::string> GetQuestionGraphicDT();
    xbase::Result<std::string> GetDefaultGraphicDT();
    std::string GetDescription() const { return info_.Descrip; }
    std::string GetDefaultGraphic() const { return info_.Graphic; }
    // Writes the current question's embedded file as its GRAPHIC file in the test's folder when
    // that file is missing; the result is the file's path. A name that would lead out of the
    // base folder, or a question without an embedded file, is refused.
    xbase::Result<std::filesystem::path> WriteQuestionGraphic();

    // Called with Num, Id, Graphic, Ref, Hint, Answer, NumAnswer, Question, Title and Type
    // whenever a question becomes current.
    std::function<void(int, int, const std::string&, const std::string&, const std::string&, const std::string&,
                       int, const std::string&, const std::string&, int)>
        OnQuestion;

    // Listings: OnListStart, one item event per record, OnListEnd.
    std::function<void()> OnListStart;
    std::function<void()> OnListEnd;
    std::function<void(const std::string& title, const std::string& prodId)> OnTestTitle;
    std::function<void(const std::string& title, const std::string& prodId, const std::string& parent)>
        OnTestTitleWParent;
    std::function<void(const std::string& title, const std::string& id)> OnParentTitle;
    std::function<void(const std::string& title, int num)> OnQuestionTitle;
    std::function<void(const std::string& title, int num, int position, const std::string& question)> OnRawRecord;

    void ListGlobalTestTitles();
    void ListTestTitlesWParent();
    void ListParentTestTitles();
    void ListTestTitles();
    // Each question record in physical order, without start or end event.
    void RawRecordDump();

    // Authoring of the open test's questions and answers.
    // Appends a question numbered after the last one: single choice, one answer.
    xbase::Result<int> NewTestQuestion();
    xbase::Status ChangeCurrentTestQuestionInfo(int Num, int Type, const std::string& Graphic, const std::string& Ref,
                                                const std::string& Hint, const std::string& Answer, int NumAnswer,
                                                const std::string& Question, const std::string& Title);
    // Stores a file in the current question's GRAPHICDT, or in the catalogue record's.
    xbase::Status SetQuestionGraphicDT(std::string_view file);
    xbase::Status SetDefaultGraphicDT(std::string_view file);
    // Replaces the text of answer (id, index), or appends it.
    xbase::Status SetTestQuestionXtra(int id, int index, const std::string& text);
    std::string GetTestQuestionXtra(int id, int index);
    xbase::Status SetTestQuestionXtraIndex(int id, int oldIndex, int newIndex);
    // Moves question `from` to position `to`, the ones between closing up.
    xbase::Status ChangeQuestionNumber(int from, int to);
    // Moves answer `from` of the current question to index `to`.
    xbase::Status ChangeStepNumber(int from, int to);
    // Deletes question n, the later ones moving up; nothing for a test of one question.
    xbase::Status DeleteTestQuestion(int n);
    // Deletes answer i of the current question; nothing when it has one answer.
    xbase::Status DeleteTestQuestionXtra(int i);

    // The open test's catalogue record.
    xbase::Status SetOpenId(const std::string& text);
    xbase::Status SetOpenTitle(const std::string& text);
    xbase::Status SetOpenPath(const std::string& text);
    xbase::Status SetDescription(const std::string& text);
    xbase::Status SetDefaultGraphic(const std::string& text);
    // NUMTESTQ and NEXTID.
    xbase::Status ChangeGlobalCrap(int count, int nextId);
    // Moves every test of group oldId to group newId.
    xbase::Status ChangeParentIds(const std::string& oldId, const std::string& newId);
    std::string GetTestDescription(const std::string& testId);

    // Parent groups.
    bool ParentExists(const std::string& id);
    std::string GetParentTitle(const std::string& id);
    std::string GetParentDescription(const std::string& id);
    std::string GetParent_TestTime(const std::string& id);
    int GetParentNum(const std::string& id);
    xbase::Status SetParentTitle(const std::string& id, const std::string& title);
    // Fills the group whose ID is in info.Id; info.Id becomes "bad" when there is none.
    void GetParentInfo(TParentInfo& info);
    // Writes the record (its ID included) into the group found by id; info.Id becomes "bad"
    // when there is none.
    xbase::Status SetParentInfo(TParentInfo& info, const std::string& id);

    // Removes question records first..last physically.
    xbase::Status DeleteRecords(std::uint32_t first, std::uint32_t last);
    // Removes deleted records from both catalogues and the open test's tables.
    xbase::Status PackDatabases();

private:
    int open(const std::string& testId, bool openBook, bool& wasOrigTest, bool countTitled);
    // A listing: OnListStart, `each` for every record of the table that is not deleted, in the
    // order given (the physical order for none), OnListEnd. No table lists nothing.
    void listRecords(xbase::Data4* table, xbase::Tag4* order, const std::function<void()>& each);
    std::unique_ptr<xbase::Data4> openTestTable(const TableSchema& schema);
    bool openMatching();
    // Makes the open test's catalogue record current.
    bool catalogueAtOpenTest();
    // Makes the current question's record current (the NUM order stays selected).
    bool questionRecord();
    void loadCurrentQuestion();
    xbase::Field4& questionField(std::string_view name) { return *questions_->field(name); }
    xbase::Field4& answerField(std::string_view name) { return *answers_->field(name); }
    bool seekParent(const std::string& id);
    std::string parentText(const std::string& id, std::string_view field);
    xbase::Status changeCatalogue(std::string_view field, const std::string& text);
    // Gives the listed records new numbers: each record number with its new value of the field.
    xbase::Status renumber(xbase::Data4& table, std::string_view field,
                           const std::vector<std::pair<std::uint32_t, long>>& changes);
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
    TestQuestionInfo question_;
};

}  // namespace corvala
