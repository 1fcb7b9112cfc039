// Authoring of the test tables: questions, answers, the catalogue record and the parent groups.
// Every operation keeps the question numbers 1..NUMTESTQ and the answer indices 1..NUMANSWER
// without gaps.
#include "answers_memo.h"
#include "store/utilities.h"
#include "t_testing.h"


namespace corvala {

namespace {

// Used when an operation needs an open test, or a catalogue record that can still be found by
// openId_.
xbase::Status noOpenTest()
{
    return xbase::Status(xbase::e4open, "no test is open");
}

// Used when questionRecord cannot make the current question's record current.
xbase::Status noCurrentQuestion()
{
    return xbase::Status(xbase::r4eof, "no question is current");
}

// The records in physical order that are not deleted and pass the filter, with the field's value.
std::vector<std::pair<std::uint32_t, long>> liveRecords(xbase::Data4& table, std::string_view field,
                                                        const std::function<bool()>& wanted)
{
    // Drops the table's tag so that the walk goes in physical order; each caller reselects its
    // order afterwards. wanted() runs while the candidate record is current, so it can read that
    // record's fields. Deleted records are skipped.
    std::vector<std::pair<std::uint32_t, long>> records;
    table.tagSelect(nullptr);
    xbase::Field4& value = *table.field(field);
    for (int result = table.top(); result == xbase::r4success; result = table.skip(1))
        if (!table.deleted() && wanted())
            records.emplace_back(table.recNo(), value.getLong());
    return records;
}

// Each record's new number when the one numbered `from` moves to `to`; unchanged ones left out.
std::vector<std::pair<std::uint32_t, long>> moved(const std::vector<std::pair<std::uint32_t, long>>& records,
                                                  long from, long to)
{
    // Example with numbers 1 to 5, moving 4 to 2: 4 becomes 2, 2 becomes 3 and 3 becomes 4, while
    // 1 and 5 are left out. Moving 2 to 4: 2 becomes 4, 3 becomes 2 and 4 becomes 3.
    std::vector<std::pair<std::uint32_t, long>> changes;
    for (const auto& [record, number] : records) {
        if (number == from)
            changes.emplace_back(record, to);
        else if (to < from && number >= to && number < from)
            changes.emplace_back(record, number + 1);
        else if (to > from && number > from && number <= to)
            changes.emplace_back(record, number - 1);
    }
    return changes;
}

bool hasNumber(const std::vector<std::pair<std::uint32_t, long>>& records, long number)
{
    for (const auto& record : records)
        if (record.second == number)
            return true;
    return false;
}

}  // namespace

// Brings the catalogue cursor back to the open test's record after listings or other seeks have
// moved it; false when no test is open or no record has the ID.
bool TTesting::catalogueAtOpenTest()
{
    return open_ && global_.seekText(global_.tag("PRODID"), TrimTrailingBlanks(openId_));
}

// Works from record numbers collected beforehand. Rewriting a key field while walking that field's
// tag would move records within the order and skip or revisit them. It stops at the first failure,
// and changes already written stay.
xbase::Status TTesting::renumber(xbase::Data4& table, std::string_view field,
                                 const std::vector<std::pair<std::uint32_t, long>>& changes)
{
    xbase::Field4& value = *table.field(field);
    for (const auto& [record, number] : changes) {
        if (table.go(record) != xbase::r4success)
            return xbase::Status(xbase::e4data, "record " + std::to_string(record) + " of " + table.path().string() +
                                                    " has gone");
        if (xbase::Status stored = ChangeRecord(table, {[&value, number = number] { return value.assignLong(number); }}); !stored)
            return stored;
    }
    return xbase::Status();
}

// Numbered one past the current count, so it lands last in NUM order. It goes through
// AddTestQuestion, which also needs the catalogue cursor on the open test.
xbase::Result<int> TTesting::NewTestQuestion()
{
    if (!open_)
        return noOpenTest();
    return AddTestQuestion(info_.NumTestQ + 1, SingleChoiceQuestion, "", "", "", "", 1, "", "");
}

// Every field but ID is rewritten, so the answers keyed by this question's ID stay attached. NUM
// is stored as given and the other questions keep their numbers. On success question_ is reloaded
// and OnQuestion fires.
xbase::Status TTesting::ChangeCurrentTestQuestionInfo(int Num, int Type, const std::string& Graphic,
                                                      const std::string& Ref, const std::string& Hint,
                                                      const std::string& Answer, int NumAnswer,
                                                      const std::string& Question, const std::string& Title)
{
    if (!questionRecord())
        return noCurrentQuestion();
    xbase::Status stored = ChangeRecord(*questions_, {
        [&] { return questionField("NUM").assignLong(Num); },
        [&] { return questionField("TYPE").assignLong(Type); },
        [&] { return questionField("TITLE").memoAssign(Title); },
        [&] { return questionField("QUESTION").memoAssign(Question); },
        [&] { return questionField("NUMANSWER").assignLong(NumAnswer); },
        [&] { return questionField("ANSWER").assign(Answer); },
        [&] { return questionField("Hint").memoAssign(Hint); },
        [&] { return questionField("REF").memoAssign(Ref); },
        [&] { return questionField("GRAPHIC").memoAssign(Graphic); },
    });
    if (stored)
        loadCurrentQuestion();
    return stored;
}

// The file is encoded first, and a refused encoding stops the call before anything is written.
// memoAssignN stores exactly the encoded length.
xbase::Status TTesting::SetQuestionGraphicDT(std::string_view file)
{
    if (!questionRecord())
        return noCurrentQuestion();
    const auto memo = EncodeEmbeddedFile(file);
    if (!memo)
        return memo.status();
    return ChangeRecord(*questions_,
                        {[&] { return questionField("GRAPHICDT").memoAssignN(memo->data(), memo->size()); }});
}

// Written to the open test's catalogue record; info_ holds no GRAPHICDT, so nothing in it is
// refreshed.
xbase::Status TTesting::SetDefaultGraphicDT(std::string_view file)
{
    if (!catalogueAtOpenTest())
        return noOpenTest();
    const auto memo = EncodeEmbeddedFile(file);
    if (!memo)
        return memo.status();
    return global_.change({[&] { return global_.field("GRAPHICDT").memoAssignN(memo->data(), memo->size()); }});
}

// The checks come before any seek. The walk starts at the first answer with this ID in ID order
// and stops when the ID changes. A matching index leaves that record current to be overwritten;
// otherwise a blank record is appended. Example: with indices 1 and 2 stored for ID 7, index 3
// appends a record.
xbase::Status TTesting::SetTestQuestionXtra(int id, int index, const std::string& text)
{
    if (!catalogueAtOpenTest())
        return noOpenTest();
    xbase::FirstFailure fits;
    fits += answerField("ID").check(std::to_string(id));
    fits += answerField("INDEX").check(std::to_string(index));
    fits += answerField("ANSWER").check(text);
    if (!fits.status())
        return fits.status();
    answers_->tagSelect(answers_->tag("ID"));
    bool found = false;
    for (int result = answers_->seekDouble(id); result == xbase::r4success && answerField("ID").getInt() == id;
         result = answers_->skip(1))
        if (answerField("INDEX").getInt() == index) {
            found = true;
            break;
        }
    if (!found) {
        if (xbase::Status appended = answers_->appendBlank(); !appended)
            return appended;
    }
    return ChangeRecord(*answers_, {[&] { return answerField("ID").assignLong(id); },
                                    [&] { return answerField("INDEX").assignLong(index); },
                                    [&] { return answerField("ANSWER").memoAssign(text); }});
}

// Same walk as SetTestQuestionXtra; empty when no test is open or the answer does not exist.
std::string TTesting::GetTestQuestionXtra(int id, int index)
{
    if (!catalogueAtOpenTest())
        return {};
    answers_->tagSelect(answers_->tag("ID"));
    for (int result = answers_->seekDouble(id); result == xbase::r4success && answerField("ID").getInt() == id;
         result = answers_->skip(1))
        if (answerField("INDEX").getInt() == index)
            return answerField("ANSWER").str();
    return {};
}

// Only the answers of this ID that sit at oldIndex get newIndex; the other answers keep theirs,
// unlike ChangeStepNumber. The ID order is reselected whatever the outcome.
xbase::Status TTesting::SetTestQuestionXtraIndex(int id, int oldIndex, int newIndex)
{
    if (!open_)
        return noOpenTest();
    const auto records = liveRecords(*answers_, "INDEX", [&] { return answerField("ID").getInt() == id; });
    std::vector<std::pair<std::uint32_t, long>> changes;
    for (const auto& [record, index] : records)
        if (index == oldIndex)
            changes.emplace_back(record, newIndex);
    xbase::Status stored = renumber(*answers_, "INDEX", changes);
    answers_->tagSelect(answers_->tag("ID"));
    return stored;
}

// Does nothing, and succeeds, when from equals to, when to is outside 1..NumTestQ, or when no live
// question has number from. After the move, seeking to makes the moved question current, and
// OnQuestion fires.
xbase::Status TTesting::ChangeQuestionNumber(int from, int to)
{
    if (!open_)
        return noOpenTest();
    const auto records = liveRecords(*questions_, "NUM", [] { return true; });
    if (from == to || to < 1 || to > info_.NumTestQ || !hasNumber(records, from)) {
        questions_->tagSelect(questions_->tag("NUM"));
        return xbase::Status();
    }
    xbase::Status stored = renumber(*questions_, "NUM", moved(records, from, to));
    questions_->tagSelect(questions_->tag("NUM"));
    if (stored && questions_->seekDouble(to) == xbase::r4success)
        loadCurrentQuestion();
    return stored;
}

// Limited to the current question's answers and to indices 1..NumAnswer. A move that is out of
// range succeeds without changing anything.
xbase::Status TTesting::ChangeStepNumber(int from, int to)
{
    if (!questionRecord())
        return noCurrentQuestion();
    const int id = question_.Id;
    const auto records = liveRecords(*answers_, "INDEX", [&] { return answerField("ID").getInt() == id; });
    xbase::Status stored;
    if (from != to && to >= 1 && to <= question_.NumAnswer && hasNumber(records, from))
        stored = renumber(*answers_, "INDEX", moved(records, from, to));
    answers_->tagSelect(answers_->tag("ID"));
    return stored;
}

// NUMTESTQ is lowered in the catalogue and in info_ before the record is marked deleted; it is
// removed from the file only by PackDatabases. Afterwards the question at the same number becomes
// current, or the new last one. Example: with 5 questions, deleting 3 makes the former 4 current
// as 3; deleting 5 makes 4 current.
xbase::Status TTesting::DeleteTestQuestion(int n)
{
    if (!catalogueAtOpenTest())
        return noOpenTest();
    const auto records = liveRecords(*questions_, "NUM", [] { return true; });
    questions_->tagSelect(questions_->tag("NUM"));
    if (info_.NumTestQ == 1 || records.size() <= 1 || !hasNumber(records, n))
        return xbase::Status();
    const int count = info_.NumTestQ - 1;
    if (xbase::Status stored = global_.change({[&] { return global_.field("NUMTESTQ").assignLong(count); }});
        !stored)
        return stored;
    info_.NumTestQ = count;
    std::vector<std::pair<std::uint32_t, long>> later;
    for (const auto& [record, number] : records) {
        if (number == n) {
            questions_->go(record);
            if (xbase::Status deleted = ChangeRecord(*questions_, {[&] { return questions_->deleteRecord(); }});
                !deleted)
                return deleted;
        } else if (number > n) {
            later.emplace_back(record, number - 1);
        }
    }
    xbase::Status stored = renumber(*questions_, "NUM", later);
    questions_->tagSelect(questions_->tag("NUM"));
    const int current = n > count ? n - 1 : n;
    if (questions_->seekDouble(current) == xbase::r4success)
        loadCurrentQuestion();
    return stored;
}

// Does nothing when the question has one answer or none has index i. Otherwise NUMANSWER is
// lowered, the answer is marked deleted and the later ones close up. Example: with answers 1 to 4,
// deleting 2 renumbers 3 to 2 and 4 to 3, and NUMANSWER becomes 3.
xbase::Status TTesting::DeleteTestQuestionXtra(int i)
{
    if (!questionRecord())
        return noCurrentQuestion();
    if (question_.NumAnswer == 1)
        return xbase::Status();
    const int id = question_.Id;
    const auto records = liveRecords(*answers_, "INDEX", [&] { return answerField("ID").getInt() == id; });
    answers_->tagSelect(answers_->tag("ID"));
    if (!hasNumber(records, i))
        return xbase::Status();
    const int count = question_.NumAnswer - 1;
    if (!questionRecord())
        return noCurrentQuestion();
    if (xbase::Status stored = ChangeRecord(*questions_, {[&] { return questionField("NUMANSWER").assignLong(count); }});
        !stored)
        return stored;
    question_.NumAnswer = count;
    std::vector<std::pair<std::uint32_t, long>> later;
    for (const auto& [record, index] : records) {
        if (index == i) {
            answers_->go(record);
            if (xbase::Status deleted = ChangeRecord(*answers_, {[&] { return answers_->deleteRecord(); }}); !deleted)
                return deleted;
        } else if (index > i) {
            later.emplace_back(record, index - 1);
        }
    }
    xbase::Status stored = renumber(*answers_, "INDEX", later);
    answers_->tagSelect(answers_->tag("ID"));
    return stored;
}

// Memo fields ('M') take memoAssign and the others take assign; in both cases the open test's
// record is found first.
xbase::Status TTesting::changeCatalogue(std::string_view field, const std::string& text)
{
    if (!catalogueAtOpenTest())
        return noOpenTest();
    xbase::Field4& target = global_.field(field);
    return global_.change({[&] { return target.type() == 'M' ? target.memoAssign(text) : target.assign(text); }});
}

// A duplicate is looked for only when the trimmed ID changes. openId_ is updated after the write,
// because changeCatalogue finds the record by the old ID; info_.ProdId is read back in its stored,
// padded form.
xbase::Status TTesting::SetOpenId(const std::string& text)
{
    if (!canOpen_)
        return global_.unusable();
    if (TrimTrailingBlanks(text) != TrimTrailingBlanks(openId_) &&
        global_.seekText(global_.tag("PRODID"), TrimTrailingBlanks(text)))
        return xbase::Status(xbase::e4duplicate, "the test catalogue has a test " + text + " already");
    xbase::Status stored = changeCatalogue("PRODID", text);
    if (stored) {
        openId_ = text;
        info_.ProdId = global_.field("PRODID").str();
    }
    return stored;
}

xbase::Status TTesting::SetOpenTitle(const std::string& text)
{
    xbase::Status stored = changeCatalogue("TITLE", text);
    if (stored)
        info_.Title = text;
    return stored;
}

// The path is kept trimmed in info_, matching how open() reads PATH.
xbase::Status TTesting::SetOpenPath(const std::string& text)
{
    xbase::Status stored = changeCatalogue("PATH", text);
    if (stored)
        info_.Path = TrimTrailingBlanks(text);
    return stored;
}

xbase::Status TTesting::SetDescription(const std::string& text)
{
    xbase::Status stored = changeCatalogue("DESCRIP", text);
    if (stored)
        info_.Descrip = text;
    return stored;
}

xbase::Status TTesting::SetDefaultGraphic(const std::string& text)
{
    xbase::Status stored = changeCatalogue("GRAPHIC", text);
    if (stored)
        info_.Graphic = text;
    return stored;
}

// Both values are stored as given; the next AddTestQuestion takes nextId as its question ID.
xbase::Status TTesting::ChangeGlobalCrap(int count, int nextId)
{
    if (!catalogueAtOpenTest())
        return noOpenTest();
    xbase::Status stored = global_.change({[&] { return global_.field("NUMTESTQ").assignLong(count); },
                                           [&] { return global_.field("NEXTID").assignLong(nextId); }});
    if (stored) {
        info_.NumTestQ = count;
        info_.NextId = nextId;
    }
    return stored;
}

// liveRecords serves here only to collect the record numbers of the group's tests; its filter
// reads PARENT on each record. It stops at the first failed write. Afterwards the PRODID order is
// reselected and the open test's record is made current again, so openMatching holds and
// info_.Parent can be refreshed.
xbase::Status TTesting::ChangeParentIds(const std::string& oldId, const std::string& newId)
{
    if (!canOpen_)
        return global_.unusable();
    if (TrimTrailingBlanks(oldId) == TrimTrailingBlanks(newId))
        return xbase::Status();
    if (xbase::Status fits = global_.field("PARENT").check(newId); !fits)
        return fits;
    xbase::Data4& catalogue = global_.data();
    const auto records = liveRecords(catalogue, "NEXTID", [&] {
        return TrimTrailingBlanks(global_.field("PARENT").str()) == TrimTrailingBlanks(oldId);
    });
    xbase::Status stored;
    for (const auto& record : records) {
        catalogue.go(record.first);
        stored = global_.change({[&] { return global_.field("PARENT").assign(newId); }});
        if (!stored)
            break;
    }
    catalogue.tagSelect(&global_.tag("PRODID"));
    if (open_)
        catalogueAtOpenTest();
    if (stored && open_)
        info_.Parent = global_.field("PARENT").str();
    return stored;
}

// Moves the catalogue cursor, so AddTestQuestion refuses until the open test's record is current
// again.
std::string TTesting::GetTestDescription(const std::string& testId)
{
    if (!canOpen_ || !global_.seekText(global_.tag("PRODID"), TrimTrailingBlanks(testId)))
        return {};
    return global_.field("DESCRIP").str();
}

// IDs compare after trimming trailing blanks; false when the catalogues are unusable.
bool TTesting::seekParent(const std::string& id)
{
    return canOpen_ && parents_.seekText(parents_.tag("ID"), TrimTrailingBlanks(id));
}

std::string TTesting::parentText(const std::string& id, std::string_view field)
{
    return seekParent(id) ? parents_.field(field).str() : std::string();
}

bool TTesting::ParentExists(const std::string& id)
{
    return seekParent(id);
}

std::string TTesting::GetParentTitle(const std::string& id)
{
    return parentText(id, "TITLE");
}

std::string TTesting::GetParentDescription(const std::string& id)
{
    return parentText(id, "DESCRIP");
}

std::string TTesting::GetParent_TestTime(const std::string& id)
{
    return parentText(id, "TIME");
}

int TTesting::GetParentNum(const std::string& id)
{
    return seekParent(id) ? parents_.field("NUM").getInt() : 0;
}

xbase::Status TTesting::SetParentTitle(const std::string& id, const std::string& title)
{
    if (!seekParent(id))
        return xbase::Status(xbase::r4eof, "there is no group " + id);
    return parents_.change({[&] { return parents_.field("TITLE").memoAssign(title); }});
}

// info.Id is both the lookup key and the only output when nothing is found; the other fields are
// then left as they were.
void TTesting::GetParentInfo(TParentInfo& info)
{
    if (!seekParent(info.Id)) {
        info.Id = "bad";
        return;
    }
    info.Title = parents_.field("TITLE").str();
    info.Descrip = parents_.field("DESCRIP").str();
    info.Num = parents_.field("NUM").getInt();
    info.Time = parents_.field("TIME").str();
    info.NumQ = parents_.field("NUMQ").getInt();
}

// The group is found by id, and the ID from info is written last, so this can also rename the
// group; the tests in the catalogue keep their PARENT, which only ChangeParentIds moves.
xbase::Status TTesting::SetParentInfo(TParentInfo& info, const std::string& id)
{
    if (!seekParent(id)) {
        info.Id = "bad";
        return xbase::Status(xbase::r4eof, "there is no group " + id);
    }
    return parents_.change({
        [&] { return parents_.field("TITLE").memoAssign(info.Title); },
        [&] { return parents_.field("DESCRIP").memoAssign(info.Descrip); },
        [&] { return parents_.field("TIME").assign(info.Time); },
        [&] { return parents_.field("NUMQ").assignLong(info.NumQ); },
        [&] { return parents_.field("ID").assign(info.Id); },
    });
}

// first and last are physical record numbers, not question numbers; memoCompress follows zap so
// the memo file is compacted as well.
xbase::Status TTesting::DeleteRecords(std::uint32_t first, std::uint32_t last)
{
    if (!open_)
        return noOpenTest();
    xbase::FirstFailure failure;
    failure += questions_->zap(first, last);
    failure += questions_->memoCompress();
    questions_->tagSelect(questions_->tag("NUM"));
    return failure.status();
}

// Tables that are not open are skipped, and every open one is packed even after a failure; the
// first failure is returned. Packing renumbers records, so the orders are reselected and the
// current question is looked up again, and question_ is cleared when it has gone.
xbase::Status TTesting::PackDatabases()
{
    if (!canOpen_)
        return global_.usable() ? parents_.unusable() : global_.unusable();
    xbase::FirstFailure failure;
    for (xbase::Data4* table : {&global_.data(), &parents_.data(), questions_.get(), answers_.get()}) {
        if (!table)
            continue;
        failure += table->pack();
        failure += table->memoCompress();
    }
    if (open_) {
        questions_->tagSelect(questions_->tag("NUM"));
        answers_->tagSelect(answers_->tag("ID"));
        if (question_.Id != 0 && !questionRecord())
            question_ = TestQuestionInfo{};
    }
    return failure.status();
}

}  // namespace corvala
