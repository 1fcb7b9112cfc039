// The open test's questions and answers as the player reads them, and the listings.
#include "answers_memo.h"
#include "embedded_file.h"
#include "store/utilities.h"
#include "t_testing.h"

namespace corvala {

// Copies every field of whatever question record is current into question_, then announces it
// through OnQuestion when a handler is set. Callers must position the question table first.
void TTesting::loadCurrentQuestion()
{
    question_ = TestQuestionInfo{questionField("NUM").getInt(),    questionField("ID").getInt(),
                                 questionField("TYPE").getInt(),   questionField("TITLE").str(),
                                 questionField("QUESTION").str(),  questionField("NUMANSWER").getInt(),
                                 questionField("ANSWER").str(),    questionField("Hint").str(),
                                 questionField("REF").str(),       questionField("GRAPHIC").str()};
    if (OnQuestion)
        OnQuestion(question_.Num, question_.Id, question_.Graphic, question_.Ref, question_.Hint, question_.Answer,
                   question_.NumAnswer, question_.Question, question_.Title, question_.Type);
}

int TTesting::GoToTestQuestion(int number)
{
    // Numbers above the catalogue's NUMTESTQ are refused before any seek; with NumTestQ 20, asking
    // for 21 returns -1 without moving the table. Zero or negative numbers still reach the seek.
    if (!open_ || number > info_.NumTestQ)
        return -1;
    // NUM order makes the seek match on the question number rather than the ID.
    questions_->tagSelect(questions_->tag("NUM"));
    if (questions_->seekDouble(number) != xbase::r4success)
        return -1;
    loadCurrentQuestion();
    return 0;
}

int TTesting::GoToTestQuestionId(int id)
{
    if (!open_)
        return -1;
    // The ID tag is selected only for this seek. NUM order is restored before the result is
    // checked, so the table ends in number order whether or not the ID was found.
    questions_->tagSelect(questions_->tag("ID"));
    const int found = questions_->seekDouble(id);
    questions_->tagSelect(questions_->tag("NUM"));
    if (found != xbase::r4success)
        return -1;
    loadCurrentQuestion();
    return 0;
}

// Re-seeks the loaded question by its Id, because listings and the raw dump move the question
// table after loading. Memo fields read next then come from the right question, and NUM order is
// left selected.
bool TTesting::questionRecord()
{
    // An Id of 0 means no question has been loaded yet.
    if (!open_ || question_.Id == 0)
        return false;
    questions_->tagSelect(questions_->tag("ID"));
    const int found = questions_->seekDouble(question_.Id);
    questions_->tagSelect(questions_->tag("NUM"));
    return found == xbase::r4success;
}

std::string TTesting::GetAnswerText(int i)
{
    // True/false questions have no answer records. Index 1 reads "TRUE" and any other index
    // "FALSE", even while no test is open.
    if (question_.Type == TrueFalseQuestion)
        return i == 1 ? "TRUE" : "FALSE";
    if (!open_)
        return {};
    answers_->tagSelect(answers_->tag("ID"));
    // A question's answer records share its ID and sit together in ID order. The walk starts at
    // the first match and stops at the first record with another ID; the record whose INDEX equals
    // i is returned, and no match gives an empty string.
    for (int result = answers_->seekDouble(question_.Id);
         result == xbase::r4success && answerField("ID").getInt() == question_.Id; result = answers_->skip(1))
        if (answerField("INDEX").getInt() == i)
            return answerField("ANSWER").str();
    return {};
}

std::string TTesting::GetCorrectAnswer() const
{
    // ANSWER is a five-character field, so its stored value comes back padded with blanks.
    return TrimTrailingBlanks(question_.Answer);
}

xbase::Result<std::string> TTesting::GetQuestionGraphicDT()
{
    if (!questionRecord())
        return xbase::Status(xbase::r4eof, "no question is current");
    const auto memo = questionField("GRAPHICDT").memoBytes();
    if (!memo)
        return memo.status();
    return DecodeEmbeddedFile(*memo);
}

xbase::Result<std::string> TTesting::GetDefaultGraphicDT()
{
    // The global catalogue must sit on the open test's record, whose GRAPHICDT memo serves as the
    // test-wide graphic.
    if (!catalogueAtOpenTest())
        return xbase::Status(xbase::e4open, "no test is open");
    const auto memo = global_.field("GRAPHICDT").memoBytes();
    if (!memo)
        return memo.status();
    return DecodeEmbeddedFile(*memo);
}

xbase::Result<std::filesystem::path> TTesting::WriteQuestionGraphic()
{
    if (!questionRecord())
        return xbase::Status(xbase::r4eof, "no question is current");
    // The graphic's blank-trimmed name is placed inside the test's folder under base_, and a
    // failing join is passed on.
    auto file = FileInsideFolder(base_, info_.Path, TrimBlanks(question_.Graphic));
    if (!file)
        return file.status();
    // An existing file is returned as is, without being compared with the embedded copy.
    if (std::filesystem::exists(*file))
        return file;
    const auto data = GetQuestionGraphicDT();
    if (!data)
        return data.status();
    // An empty decode means the record carries no embedded graphic; the refusal names the question
    // number and the graphic.
    if (data->empty())
        return xbase::Status(xbase::e4missing, "question " + std::to_string(question_.Num) + " has no embedded " +
                                                   question_.Graphic);
    if (xbase::Status written = WriteFileWhenMissing(*file, *data); !written)
        return written;
    return file;
}

// Start and end are announced even when table is null, so a listener sees an empty list. Deleted
// records are skipped, and each runs with the table positioned on the record.
void TTesting::listRecords(xbase::Data4* table, xbase::Tag4* order, const std::function<void()>& each)
{
    if (OnListStart)
        OnListStart();
    if (table) {
        table->tagSelect(order);
        for (int result = table->top(); result == xbase::r4success; result = table->skip(1))
            if (!table->deleted())
                each();
    }
    if (OnListEnd)
        OnListEnd();
}

void TTesting::ListGlobalTestTitles()
{
    // Without canOpen_ a null table is passed and the list comes out empty. The null order lists
    // the catalogue in record order.
    listRecords(canOpen_ ? &global_.data() : nullptr, nullptr, [this] {
        if (OnTestTitle)
            OnTestTitle(global_.field("TITLE").str(), global_.field("PRODID").str());
    });
}

void TTesting::ListTestTitlesWParent()
{
    listRecords(canOpen_ ? &global_.data() : nullptr, nullptr, [this] {
        if (OnTestTitleWParent)
            OnTestTitleWParent(global_.field("TITLE").str(), global_.field("PRODID").str(), global_.field("PARENT").str());
    });
}

void TTesting::ListParentTestTitles()
{
    listRecords(canOpen_ ? &parents_.data() : nullptr, nullptr, [this] {
        if (OnParentTitle)
            OnParentTitle(parents_.field("TITLE").str(), parents_.field("ID").str());
    });
}

void TTesting::ListTestTitles()
{
    // questions_ is dereferenced for its NUM tag only while a test is open.
    listRecords(open_ ? questions_.get() : nullptr, open_ ? questions_->tag("NUM") : nullptr, [this] {
        if (OnQuestionTitle)
            OnQuestionTitle(questionField("TITLE").str(), questionField("NUM").getInt());
    });
}

void TTesting::RawRecordDump()
{
    if (!open_)
        return;
    // With no tag the walk follows record order and does not skip deleted records; position counts
    // from 1.
    questions_->tagSelect(nullptr);
    int position = 0;
    for (int result = questions_->top(); result == xbase::r4success; result = questions_->skip(1))
        if (OnRawRecord)
            OnRawRecord(questionField("TITLE").str(), questionField("NUM").getInt(), ++position,
                        questionField("QUESTION").str());
    // NUM order is restored, as the seeks above expect.
    questions_->tagSelect(questions_->tag("NUM"));
}

}  // namespace corvala
