#pragma once

#include "reports/band_report.h"
#include "testing/question_answer.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
class TTesting;
}

namespace corvala::reports {

// The correct answer of the bank's current question as the study guide prints it, a line per
// part: "TRUE" or "FALSE"; "B: " and the right choice; every step of a simulation; each right
// choice of a multiple choice, by letter. Nothing for another type.
QString CorrectAnswerLines(TTesting& bank);

// The study guide: the questions of a graded attempt that were not answered right, each with its
// correct answer and references.
class TStudyMaterial {
public:
    // `questions` is the attempt's question list in the order it was taken; `referenceText` turns
    // a question's stored reference into the text to print.
    TStudyMaterial(TTesting& bank, std::vector<QuestionAnswer> questions, QString candidate,
                   std::function<QString(const std::string&)> referenceText);

    BandReport& report() { return report_; }

private:
    bool nextDetail();

    TTesting& bank_;
    std::vector<QuestionAnswer> questions_;
    QString candidateName_;
    std::function<QString(const std::string&)> referenceText_;
    std::size_t position_ = 0;
    BandReport report_{QPageLayout::Portrait};
    TextElement* candidate_ = nullptr;
    TextElement* testTitle_ = nullptr;
    MemoElement* question_ = nullptr;
    MemoElement* answer_ = nullptr;
    MemoElement* references_ = nullptr;
};

// Where the student log's rows come from, one at a time: each is the user name followed by its
// columns.
class StudentLogRows {
public:
    virtual ~StudentLogRows() = default;
    // Goes back before the first row: every printing reads the rows from the start.
    virtual void restart() = 0;
    // The next row; nothing past the last.
    virtual std::optional<QStringList> next() = 0;
};

// Whether the student log and the administration screen's list show each user's password.
enum class Passwords { Shown, Hidden };

// The student log: a line per row of the administration screen's list (user name, then name,
// password, course, last and best post-test result). With the passwords hidden the rows carry
// no password, and the log prints no password column: the name takes its room.
class TStudentLog {
public:
    explicit TStudentLog(Passwords passwords = Passwords::Shown);

    // The rows printed next, held by the log.
    void setRows(std::vector<QStringList> rows);
    // The rows printed next, read from the source as the pages are printed so that no more than
    // a row is held; the source must outlive the printing.
    void setSource(StudentLogRows& rows);
    BandReport& report() { return report_; }

private:
    bool nextDetail();

    std::unique_ptr<StudentLogRows> heldRows_;
    StudentLogRows* rows_ = nullptr;
    BandReport report_{QPageLayout::Portrait};
    std::vector<TextElement*> columns_;
    // The columns of a row that belong to the user, before the course.
    qsizetype userColumns_;
};

}  // namespace corvala::reports
