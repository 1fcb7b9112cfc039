/*
 * Builds two printed reports on BandReport: the study guide, whose details are an attempt's missed
 * questions looked up again in the bank, and the student log, whose details are rows pulled one at
 * a time from a StudentLogRows source. Each constructor lays out its bands once and keeps pointers
 * to the elements whose text changes. OnBeforePrint resets the state of a printing, and OnNeedData
 * fills those elements for the next detail, returning false when there is none.
 */
#include "printed_reports.h"

#include "testing/t_testing.h"

namespace corvala::reports {

namespace {

const TextStyle Bold{QStringLiteral("Arial"), 13, true};

QString FromStored(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Trimmed(const std::string& text)
{
    return FromStored(text).trimmed();
}

QString ChoiceLine(TTesting& bank, int answer)
{
    // Answers are numbered from 1, so answer 1 gives "A", 2 gives "B" and so on.
    return QChar(64 + answer) + QStringLiteral(": ") + FromStored(bank.GetAnswerText(answer));
}

// Rows the log holds, for a list already read whole.
class HeldRows final : public StudentLogRows {
public:
    explicit HeldRows(std::vector<QStringList> rows) : rows_(std::move(rows)) {}

    // Going back to 0 lets the same held rows print again on a later printing.
    void restart() override { position_ = 0; }
    std::optional<QStringList> next() override
    {
        if (position_ >= rows_.size())
            return std::nullopt;
        // The row is copied out, not moved, so the held rows stay whole for the next printing.
        return rows_[position_++];
    }

private:
    std::vector<QStringList> rows_;
    std::size_t position_ = 0;
};

}  // namespace

QString CorrectAnswerLines(TTesting& bank)
{
    const TestQuestionInfo& question = bank.QuestionInfo();
    const QString answer = Trimmed(question.Answer);
    QStringList lines;
    switch (question.Type) {
    case TrueFalseQuestion:
        // Any trimmed answer other than exactly "TRUE" prints as FALSE, since the comparison is
        // case-sensitive.
        lines << (answer == QStringLiteral("TRUE") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        break;
    case SingleChoiceQuestion:
        // A number outside 1..NumAnswer, or text toInt cannot read (giving 0), prints no line.
        if (const int right = answer.toInt(); right >= 1 && right <= question.NumAnswer)
            lines << ChoiceLine(bank, right);
        break;
    case SimulationQuestion:
        for (int step = 1; step <= question.NumAnswer; ++step)
            lines << FromStored(bank.GetAnswerText(step));
        break;
    case MultipleChoiceQuestion: {
        const int rights = answer.toInt();
        // The answer is a bit mask with bit 0 for choice 1, so 5 (binary 101) prints choices A and
        // C; choice < 31 reads at most 30 choices.
        for (int choice = 1; choice <= question.NumAnswer && choice < 31; ++choice)
            if (rights & (1 << (choice - 1)))
                lines << ChoiceLine(bank, choice);
        break;
    }
    default:
        break;
    }
    // Parts are joined by newlines; no parts gives an empty string.
    return lines.join('\n');
}

TStudyMaterial::TStudyMaterial(TTesting& bank, std::vector<QuestionAnswer> questions, QString candidate,
                               std::function<QString(const std::string&)> referenceText)
    : bank_(bank), questions_(std::move(questions)), candidateName_(std::move(candidate)),
      referenceText_(std::move(referenceText))
{
    Band& title = report_.title(207);
    title.add<TextElement>(QRectF(0, 30, 0, 0), QStringLiteral("Orvendale"), Times(56)).centredOnBand();
    title.add<TextElement>(QRectF(26, 122, 0, 0), QStringLiteral("Study Material for:"), Bold);
    // Left empty here: OnBeforePrint sets the candidate's name and the test's title before each
    // printing.
    candidate_ = &title.add<TextElement>(QRectF(154, 122, 300, 0), QString());
    title.add<PrintedAtElement>(QRectF(460, 122, 214, 0), PrintedAtElement::Shows::DateAndTime, TextStyle{},
                                TextAlign::Right);
    testTitle_ = &title.add<MemoElement>(QRectF(26, 146, 647, 49));

    Band& detail = report_.detail(63);
    detail.add<TextElement>(QRectF(26, 11, 0, 0), QStringLiteral("Question:"), Bold);
    question_ = &detail.add<MemoElement>(QRectF(44, 35, 629, 0));
    Band& answer = detail.addChild(63);
    answer.add<TextElement>(QRectF(26, 11, 0, 0), QStringLiteral("Correct Answer:"), Bold);
    answer_ = &answer.add<MemoElement>(QRectF(44, 38, 629, 0));
    Band& references = detail.addChild(61);
    references.add<TextElement>(QRectF(26, 9, 0, 0), QStringLiteral("References:"), Bold);
    references_ = &references.add<MemoElement>(QRectF(44, 38, 629, 0));
    detail.addChild(14).add<LineElement>(QPointF(16, 2), 679);

    // position_ goes back to 0 so that each printing walks the questions from the first.
    report_.OnBeforePrint = [this] {
        candidate_->setText(candidateName_);
        testTitle_->setText(FromStored(bank_.GetOpenTitle()));
        position_ = 0;
    };
    report_.OnNeedData = [this] { return nextDetail(); };
}

bool TStudyMaterial::nextDetail()
{
    // Questions answered right are passed over; only missed ones become details.
    while (position_ < questions_.size() && questions_[position_].Correct)
        ++position_;
    if (position_ >= questions_.size())
        return false;
    const QuestionAnswer& missed = questions_[position_++];
    if (bank_.GoToTestQuestion(missed.Num) != 0) {
        // The question is gone from the bank since the attempt: what the attempt knew of it.
        question_->setText(FromStored(missed.QuestionText));
        answer_->setText(QString());
        references_->setText(QString());
        return true;
    }
    const TestQuestionInfo& question = bank_.QuestionInfo();
    question_->setText(FromStored(question.Question));
    answer_->setText(CorrectAnswerLines(bank_));
    // Without a referenceText function, the stored reference prints as it stands.
    references_->setText(referenceText_ ? referenceText_(question.Ref) : FromStored(question.Ref));
    return true;
}

// Three columns belong to the user with passwords shown (user name, name, password); two without.
TStudentLog::TStudentLog(Passwords passwords) : userColumns_(passwords == Passwords::Shown ? 3 : 2)
{
    Band& title = report_.title(40);
    title.add<TextElement>(QRectF(0, 4, 0, 0), QStringLiteral("Orvendale Student Log"), Times(24)).centredOnBand();
    title.add<PrintedAtElement>(QRectF(440, 22, 200, 0), PrintedAtElement::Shows::DateAndTime, TextStyle{},
                                TextAlign::Right);
    Band& header = report_.columnHeader(40);
    Band& detail = report_.detail(29);
    // User name, name, password, course, last and best result; the results centred on 550 and 646.
    // Without the password the name reaches to the course.
    struct Column {
        double headingLeft;
        const char* heading;
        QRectF place;
        TextAlign align;
    };
    const bool withPasswords = passwords == Passwords::Shown;
    const Column columns[] = {{21, "UserName", {21, 3, 80, 0}, TextAlign::Left},
                              {103, "Name", {103, 3, withPasswords ? 112.0 : 197.0, 0}, TextAlign::Left},
                              {220, "Password", {220, 3, 80, 0}, TextAlign::Left},
                              {303, "Course", {303, 3, 210, 0}, TextAlign::Left},
                              {520, "Last PostTest", {510, 3, 80, 0}, TextAlign::Centre},
                              {614, "Best PostTest", {606, 3, 80, 0}, TextAlign::Centre}};
    // Skipping this entry leaves five columns, and the name's 197-wide box then runs from 103 to
    // 300, just before the course at 303.
    constexpr std::size_t PasswordColumn = 2;
    for (std::size_t column = 0; column < std::size(columns); ++column) {
        if (column == PasswordColumn && !withPasswords)
            continue;
        const Column& shown = columns[column];
        header.add<TextElement>(QRectF(shown.headingLeft, 16, 0, 0), QString::fromLatin1(shown.heading));
        // columns_ keeps the order of a row's fields, so the index of a column is the index of its
        // field in the row.
        columns_.push_back(&detail.add<TextElement>(shown.place, QString(), TextStyle{}, shown.align));
    }
    header.add<LineElement>(QPointF(12, 34), 695);
    // With no rows set, nothing is restarted and nextDetail ends the report at once.
    report_.OnBeforePrint = [this] {
        if (rows_)
            rows_->restart();
    };
    report_.OnNeedData = [this] { return nextDetail(); };
}

void TStudentLog::setRows(std::vector<QStringList> rows)
{
    heldRows_ = std::make_unique<HeldRows>(std::move(rows));
    // rows_ points at the held rows; any earlier source is no longer read.
    rows_ = heldRows_.get();
}

void TStudentLog::setSource(StudentLogRows& rows)
{
    // The held rows are dropped, and rows_ then points only at the caller's source.
    heldRows_.reset();
    rows_ = &rows;
}

bool TStudentLog::nextDetail()
{
    std::optional<QStringList> row = rows_ ? rows_->next() : std::nullopt;
    if (!row)
        return false;
    // A user without a course has only the user's own columns.
    const bool withCourse = row->size() != userColumns_;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const auto at = static_cast<qsizetype>(column);
        // With passwords hidden, a row of 5 fills all five columns, while a row of 2 fills the
        // user name and name and clears the rest; fields a shorter row lacks print empty. Fields
        // are moved out, as the row is discarded after this.
        columns_[column]->setText((at < userColumns_ || withCourse) && at < row->size() ? std::move((*row)[at])
                                                                                         : QString());
    }
    return true;
}

}  // namespace corvala::reports
