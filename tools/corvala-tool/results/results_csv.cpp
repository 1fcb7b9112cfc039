/*
 * Writes session records as CSV text into the caller's string, first a fixed header and then one
 * row per session. Each row's score, pass and duration come from OutcomeOf, and its mode and
 * status come from ModeName and StatusName. Only the five free-text fields go through
 * AppendCsvField for quoting.
 */
#include "results_csv.h"

#include "dump_text.h"
#include "session_outcome.h"

namespace corvala::tool {

void AppendResultsCsvHeader(std::string& out)
{
    out += "session,user,course,course_title,test,test_title,mode,status,score,percent,passed,duration,date,time\r\n";
}

void AppendResultsCsvRow(std::string& out, const SessionRecord& session)
{
    const SessionOutcome outcome = OutcomeOf(session);
    out += std::to_string(session.id);
    for (const std::string* text : {&session.user, &session.courseId, &session.courseTitle, &session.testId,
                                    &session.testTitle}) {
        out += ',';
        AppendCsvField(out, *text);
    }
    out += ',';
    out += ModeName(session.mode);
    out += ',';
    out += StatusName(session);
    out += ',';
    // Without a score, the one comma here still leaves both score and percent empty, so every row
    // keeps the header's fourteen columns.
    if (outcome.score) {
        out += std::to_string(outcome.score->points);
        out += ',';
        out += std::to_string(outcome.score->percent);
    } else {
        out += ',';
    }
    out += ',';
    if (outcome.passed)
        out += *outcome.passed ? "yes" : "no";
    out += ',';
    if (outcome.seconds)
        out += std::to_string(*outcome.seconds);
    out += ',';
    AppendIsoDate(out, session.date);
    out += ',';
    AppendClockTime(out, outcome.startSecond);
    out += "\r\n";
}

}  // namespace corvala::tool
