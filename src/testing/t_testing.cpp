/*
 * Opens the test catalogue and the parent-group catalogue once, at construction, then opens the
 * question and answer tables of one test at a time and appends tests, groups and questions. open()
 * finds the catalogue record by trimmed PRODID, builds the table name from PATH and TABLENAME, and
 * opens both tables against their schemas. It replaces the open test's state only when both tables
 * open, so a failed open keeps the previous tables. canOpen_ gates every catalogue operation.
 * info_ and openId_ mirror the catalogue record of the open test, and AddTestQuestion needs the
 * catalogue cursor to still rest on that record.
 */
#include "t_testing.h"

#include "platform/paths.h"
#include "store/utilities.h"
#include "test_schemas.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace corvala {

namespace {

// Shown at most once, from the constructor, when the parent catalogue is of the old format; the
// text is user-facing and is passed on as it stands.
constexpr const char* OldFormatMessage = "this is an old database file that doesn't have time and NumQ, please Close "
                                         "this application and contact Tavrex!";

// Returned by AddTestQuestion when openMatching fails: either no test is open or the catalogue
// cursor has been moved to another record since the open.
xbase::Status noMatchingTest()
{
    return xbase::Status(xbase::e4open, "no test is open, or the catalogue has moved to another test");
}

}  // namespace

// Both catalogues are opened with the Silent failure notice; their state is read afterwards
// through usable() and unusable().
TTesting::TTesting(EngineContext& context, const std::string& baseDirectory)
    : context_(context),
      base_(baseDirectory),
      global_(context, baseDirectory, GlobalTestSchema(), StoreTable::FailureNotice::Silent),
      parents_(context, baseDirectory, ParentTestSchema(), StoreTable::FailureNotice::Silent)
{
    // An unusable parent catalogue is examined further only to tell the user about the old format;
    // any other cause is left to unusable().
    if (!parents_.usable())
        announceOldFormat(context);
    // Both catalogues must be usable; every later operation that opens or changes a test checks
    // this flag first.
    canOpen_ = global_.usable() && parents_.usable();
}

// Reopens the parent table directly, without its schema, so that a file the schema rejects can
// still be inspected. A file that will not open, or one with a Time field, produces no message,
// and neither does a context without a ShowMessage callback.
void TTesting::announceOldFormat(EngineContext& context)
{
    auto table = xbase::Data4::open(context.code, base_ + ParentTestSchema().name);
    if (table && !(*table)->field("Time") && context.ShowMessage)
        context.ShowMessage(OldFormatMessage);
}

// Null when the file will not open or FitsSchema rejects its layout; in the second case the opened
// table is released here and closed.
std::unique_ptr<xbase::Data4> TTesting::openTestTable(const TableSchema& schema)
{
    auto opened = xbase::Data4::open(context_.code, base_ + schema.name, schema.tags);
    if (!opened)
        return nullptr;
    std::unique_ptr<xbase::Data4> table = std::move(*opened);
    return FitsSchema(*table, schema) ? std::move(table) : nullptr;
}

// wasOrigTest is set first, so a -1 result always leaves it true. The catalogue lookup trims
// trailing blanks from testId. Example: PATH "tests/" and TABLENAME "alg" give "tests/alg"; with
// openBook, if base + "tests/algQ.dbf" exists, the name becomes "tests/algQ" and wasOrigTest
// becomes false.
int TTesting::open(const std::string& testId, bool openBook, bool& wasOrigTest, bool countTitled)
{
    wasOrigTest = true;
    if (!canOpen_ || !global_.seekText(global_.tag("PRODID"), TrimTrailingBlanks(testId)))
        return -1;
    const std::string path = TrimTrailingBlanks(global_.field("PATH").str());
    const std::string tableName = TrimTrailingBlanks(global_.field("TABLENAME").str());
    std::string name = path + tableName;
    if (openBook && paths::exists(base_ + name + "Q.dbf")) {
        name += "Q";
        wasOrigTest = false;
    }
    // The answer table is opened only when the question table opened. On either failure the locals
    // are dropped before any member is touched, so an open test stays open with its old info_.
    auto questions = openTestTable(QuestionTableSchema(name));
    auto answers = questions ? openTestTable(AnswerTableSchema(name)) : nullptr;
    if (!answers)
        return -1;
    questions_ = std::move(questions);
    answers_ = std::move(answers);
    // openId_ keeps the ID exactly as the caller gave it; every comparison against it trims
    // trailing blanks.
    openId_ = testId;
    open_ = true;
    // Read from the catalogue record the seek made current. Path and TableName are trimmed, and
    // the other text fields keep their stored padding.
    info_ = OpenTestInfo{global_.field("PRODID").str(),
                         path,
                         tableName,
                         global_.field("TITLE").str(),
                         global_.field("NUMTESTQ").getInt(),
                         global_.field("NEXTID").getInt(),
                         global_.field("GRAPHIC").str(),
                         global_.field("DESCRIP").str(),
                         global_.field("PARENT").str()};
    // open_ is already true at this point, so CountTitledQuestions can run. Its count replaces the
    // catalogue's NUMTESTQ in info_ only; the stored field is not changed.
    if (countTitled)
        info_.NumTestQ = CountTitledQuestions();
    // Sets the orders that the rest of the class expects: questions by NUM and answers by ID.
    questions_->tagSelect(questions_->tag("NUM"));
    answers_->tagSelect(answers_->tag("ID"));
    return 0;
}

// Pre/post tests take their question count from the titled questions, not from NUMTESTQ.
int TTesting::OpenPrePostTest(const std::string& testId, bool openBook, bool& WasOrigTest)
{
    return open(testId, openBook, WasOrigTest, true);
}

// Never open-book, so the caller needs no WasOrigTest flag.
int TTesting::OpenTest(const std::string& testId)
{
    bool original = true;
    return open(testId, false, original, false);
}

// Also clears question_ and drops the catalogue's tag, which leaves the catalogue in physical
// order until the next seek selects one.
void TTesting::CloseTest()
{
    if (!open_)
        return;
    questions_.reset();
    answers_.reset();
    open_ = false;
    openId_.clear();
    question_ = TestQuestionInfo{};
    global_.data().tagSelect(nullptr);
}

// Walks the questions in NUM order and counts each one whose TITLE text is not empty; an empty
// table gives 0. The final top() makes the first question the current record.
int TTesting::CountTitledQuestions()
{
    if (!open_)
        return 0;
    questions_->tagSelect(questions_->tag("NUM"));
    const xbase::Field4& title = *questions_->field("TITLE");
    int count = 0;
    for (int result = questions_->top(); result == xbase::r4success; result = questions_->skip(1))
        count += title.str().empty() ? 0 : 1;
    questions_->top();
    return count;
}

// The cursor must be on a real record (not at eof, record number above 0) whose trimmed PRODID
// equals the trimmed openId_. Any call that seeks the catalogue elsewhere, such as
// GetTestDescription or AddTest, breaks this until the test is reopened.
bool TTesting::openMatching()
{
    return open_ && !global_.data().eof() && global_.data().recNo() > 0 &&
           TrimTrailingBlanks(openId_) == TrimTrailingBlanks(global_.field("PRODID").str());
}

// When the catalogues are unusable, the reason returned is the test catalogue's if it is unusable,
// and otherwise the parent catalogue's.
xbase::Status TTesting::AddTest(const std::string& ProdId, const std::string& Parent, const std::string& Title,
                                const std::string& TableName, const std::string& Path)
{
    if (!canOpen_)
        return global_.usable() ? parents_.unusable() : global_.unusable();
    // Every value is checked against its field before anything is created or written; FirstFailure
    // keeps the first refusal.
    xbase::FirstFailure fits;
    fits += global_.field("PRODID").check(ProdId);
    fits += global_.field("PARENT").check(Parent);
    fits += global_.field("TABLENAME").check(TableName);
    fits += global_.field("TITLE").check(Title);
    fits += global_.field("PATH").check(Path);
    if (!fits.status())
        return fits.status();
    // PRODIDs compare after trimming trailing blanks, so "MATH1" and "MATH1   " count as the same
    // test.
    if (global_.seekText(global_.tag("PRODID"), TrimTrailingBlanks(ProdId)))
        return xbase::Status(xbase::e4duplicate, "the test catalogue has a test " + ProdId + " already");
    const std::string name = Path + TableName;
    const TableSchema questionSchema = QuestionTableSchema(name);
    const TableSchema answerSchema = AnswerTableSchema(name);
    // Both file names are checked before either table is created, so an existing question or
    // answer table is never overwritten.
    for (const TableSchema* schema : {&questionSchema, &answerSchema})
        if (paths::exists(base_ + schema->name + ".dbf"))
            return xbase::Status(xbase::e4create, "the table " + base_ + schema->name + " exists already");
    // Each table is created with its schema's fields and index tags; the catalogue record is added
    // only after both exist.
    for (const TableSchema* schema : {&questionSchema, &answerSchema})
        if (auto created = xbase::Data4::create(context_.code, base_ + schema->name, schema->fields, schema->tags);
            !created)
            return created.status();

    xbase::Data4& catalogue = global_.data();
    // appendBlank makes the new record current, and change() then fills it. NEXTID starts at 1, so
    // the test's first question gets ID 1, and NUMTESTQ starts at 0.
    if (xbase::Status appended = catalogue.appendBlank(); !appended)
        return appended;
    xbase::Status stored = global_.change({
        [&] { return global_.field("PRODID").assign(ProdId); },
        [&] { return global_.field("PATH").memoAssign(Path); },
        [&] { return global_.field("TABLENAME").assign(TableName); },
        [&] { return global_.field("TITLE").memoAssign(Title); },
        [&] { return global_.field("NUMTESTQ").assignLong(0); },
        [&] { return global_.field("NEXTID").assignLong(1); },
        [&] { return global_.field("PARENT").assign(Parent); },
    });
    // A group is counted only when Parent names an existing one; with an unknown parent the test
    // is still added and the call succeeds. Example: a group with NUM 3 goes to 4.
    if (!stored || !parents_.seekText(parents_.tag("ID"), TrimTrailingBlanks(Parent)))
        return stored;
    xbase::Field4& count = parents_.field("NUM");
    return parents_.change({[&] { return count.assignLong(count.getLong() + 1); }});
}

// The new group's NUM starts at 0; AddTest raises it for each test placed in the group.
xbase::Status TTesting::AddParent(const std::string& Id, const std::string& Title, int NumQ, const std::string& Time,
                                  const std::string& Descrip)
{
    if (!canOpen_)
        return parents_.unusable();
    xbase::FirstFailure fits;
    fits += parents_.field("ID").check(Id);
    fits += parents_.field("TITLE").check(Title);
    fits += parents_.field("NUMQ").check(std::to_string(NumQ));
    fits += parents_.field("TIME").check(Time);
    fits += parents_.field("DESCRIP").check(Descrip);
    if (!fits.status())
        return fits.status();
    if (xbase::Status appended = parents_.data().appendBlank(); !appended)
        return appended;
    return parents_.change({
        [&] { return parents_.field("ID").assign(Id); },
        [&] { return parents_.field("TITLE").memoAssign(Title); },
        [&] { return parents_.field("DESCRIP").memoAssign(Descrip); },
        [&] { return parents_.field("NUM").assignLong(0); },
        [&] { return parents_.field("TIME").assign(Time); },
        [&] { return parents_.field("NUMQ").assignLong(NumQ); },
    });
}

// The question ID comes from info_.NextId, not from a fresh read of the catalogue. Example: NextId
// 7 with NumTestQ 12 stores ID 7 and then writes NEXTID 8 and NUMTESTQ 13.
xbase::Result<int> TTesting::AddTestQuestion(int Num, int Type, const std::string& Graphic, const std::string& Ref,
                                             const std::string& Hint, const std::string& Answer, int NumAnswer,
                                             const std::string& Question, const std::string& Title)
{
    if (!openMatching())
        return noMatchingTest();
    xbase::Data4& questions = *questions_;
    const auto field = [&](const char* name) -> xbase::Field4& { return *questions.field(name); };
    const int id = info_.NextId;
    xbase::FirstFailure fits;
    // The checks also cover the next NEXTID and NUMTESTQ, so a value too large for its catalogue
    // field is refused before the question is appended.
    fits += field("NUM").check(std::to_string(Num));
    fits += field("ID").check(std::to_string(id));
    fits += field("TYPE").check(std::to_string(Type));
    fits += field("NUMANSWER").check(std::to_string(NumAnswer));
    fits += field("ANSWER").check(Answer);
    for (const auto& [name, text] : {std::pair{"TITLE", &Title}, {"QUESTION", &Question}, {"Hint", &Hint},
                                     {"REF", &Ref}, {"GRAPHIC", &Graphic}})
        fits += field(name).check(*text);
    fits += global_.field("NEXTID").check(std::to_string(id + 1));
    fits += global_.field("NUMTESTQ").check(std::to_string(info_.NumTestQ + 1));
    if (!fits.status())
        return fits.status();

    // The question record is written before the catalogue; the catalogue cursor is still on the
    // open test's record because openMatching checked it.
    if (xbase::Status appended = questions.appendBlank(); !appended)
        return appended;
    xbase::Status stored = ChangeRecord(questions, {
        [&] { return field("NUM").assignLong(Num); },
        [&] { return field("ID").assignLong(id); },
        [&] { return field("TYPE").assignLong(Type); },
        [&] { return field("TITLE").memoAssign(Title); },
        [&] { return field("QUESTION").memoAssign(Question); },
        [&] { return field("NUMANSWER").assignLong(NumAnswer); },
        [&] { return field("ANSWER").assign(Answer); },
        [&] { return field("Hint").memoAssign(Hint); },
        [&] { return field("REF").memoAssign(Ref); },
        [&] { return field("GRAPHIC").memoAssign(Graphic); },
    });
    if (!stored)
        return stored;
    stored = global_.change({
        [&] { return global_.field("NEXTID").assignLong(id + 1); },
        [&] { return global_.field("NUMTESTQ").assignLong(info_.NumTestQ + 1); },
    });
    if (!stored)
        return stored;
    // info_ is advanced only after the catalogue write succeeds, so it keeps matching what is
    // stored.
    info_.NextId = id + 1;
    info_.NumTestQ += 1;
    // The appended record's number is kept because selecting the NUM order repositions the table;
    // go() then makes the new question current, and loadCurrentQuestion fires OnQuestion.
    const std::uint32_t added = questions.recNo();
    questions.tagSelect(questions.tag("NUM"));
    questions.go(added);
    loadCurrentQuestion();
    return id;
}

}  // namespace corvala
