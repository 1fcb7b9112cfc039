/*
 * Plays one seat. run repeats a visit under a fresh user name until the deadline, a visit limit or
 * a journal failure. Each visit registers the user, signs in, opens a course session, takes a test
 * answer by answer, checks the stored answers and signs out. Every store call that changes data
 * goes through change or add, which journal a sent line before the call and, once the store
 * acknowledges it, a done line that is forced to disk and timed. A failed journal write is kept in
 * journalFailure_ and blocks further changes, while a refused store call is only counted and
 * logged.
 */
#include "seat_script.h"

#include "testing/answers_memo.h"

#include <algorithm>
#include <cstdio>

namespace corvala::seats {

namespace {

constexpr const char* CourseId = "1";
constexpr const char* TestId = "T1";
// The test's product ID as the answers keep it: blank-padded to 10 characters.
constexpr const char* StoredTestId = "T1        ";
constexpr int MoviePagesVisit = 20;
constexpr int ClosedBookTest = 2;

template <typename Duration>
std::chrono::microseconds Micros(Duration taken)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(taken);
}

}  // namespace

SeatScript::SeatScript(DataStore& store, Journal& journal, std::string namePrefix, std::uint32_t seed,
                       Clock::time_point deadline)
    : store_(store), journal_(journal), namePrefix_(std::move(namePrefix)), random_(seed), deadline_(deadline)
{
}

xbase::Status SeatScript::run(std::optional<int> visitLimit)
{
    // Visit names join the prefix and a counter from 1; "s3_1_" and 7 give "s3_1_7".
    for (int number = 1; timeLeft() && journalUsable() && (!visitLimit || visits_ < *visitLimit); ++number) {
        visit(namePrefix_ + std::to_string(number));
        ++visits_;
    }
    return journalFailure_.status();
}

bool SeatScript::announce(Change kind, const std::string& key, const std::string& value)
{
    // Once the journal has failed nothing more is written. Returning false keeps the store from
    // being asked for a change that could not be journalled.
    if (journalUsable())
        journalFailure_ += journal_.sending(kind, key, value);
    return journalUsable();
}

void SeatScript::acknowledge(Change kind, const std::string& key, const std::string& value)
{
    const Clock::time_point start = Clock::now();
    // The timing covers the write and its fsync, and it is recorded even when the write fails.
    journalFailure_ += journal_.acknowledged(kind, key, value);
    latencies_.journal.push_back(Micros(Clock::now() - start));
}

void SeatScript::noteRefusal(Change kind, const std::string& key, const xbase::Status& refusal)
{
    ++refused_;
    std::fprintf(stderr, "refused: %s %s: %s\n", std::string(ChangeName(kind)).c_str(), key.c_str(),
                 refusal.message().c_str());
}

template <typename Call>
bool SeatScript::change(Change kind, const std::string& key, const std::string& value, Call&& call)
{
    if (!announce(kind, key, value))
        return false;
    // A refused change leaves its sent line without a done line.
    if (const xbase::Status stored = call(); !stored) {
        noteRefusal(kind, key, stored);
        return false;
    }
    acknowledge(kind, key, value);
    return journalUsable();
}

template <typename Call>
std::optional<std::int32_t> SeatScript::add(Change kind, const std::string& key, Call&& call)
{
    // The new row's ID is not known yet, so the sent line carries "-" and the done line carries
    // the ID.
    if (!announce(kind, key, "-"))
        return std::nullopt;
    const auto added = call();
    if (!added) {
        noteRefusal(kind, key, added.status());
        return std::nullopt;
    }
    // The ID is narrowed to 32 bits before it is journalled and returned.
    const auto id = static_cast<std::int32_t>(*added);
    acknowledge(kind, key, std::to_string(id));
    if (!journalUsable())
        return std::nullopt;
    return id;
}

void SeatScript::visit(const std::string& name)
{
    const std::string password = "pw-" + name;
    const auto userId = registerStudent(name, password);
    if (!userId || !signIn(name, password, *userId))
        return;
    visitMovies(*userId);
    takeTest(*userId);
    // Signing out runs even when the movies or the test stopped early.
    change(Change::Status, UserKey(*userId), StatusValue(StatusSignedOut, 0),
           [&] { return store_.users().SetStatus(*userId, StatusSignedOut, 0); });
}

std::optional<std::int32_t> SeatScript::registerStudent(const std::string& name, const std::string& password)
{
    UserInfoStruct student;
    student.USERNAME = name;
    student.PASSWORD = password;
    student.FIRSTNAME = "Seat";
    student.LASTNAME = namePrefix_;
    student.COMPANY = "Load";
    return add(Change::User, name, [&] { return store_.users().AddUser(student); });
}

bool SeatScript::signIn(const std::string& name, const std::string& password, std::int32_t userId)
{
    const Clock::time_point start = Clock::now();
    const std::int32_t signedIn = store_.users().Authenticate(name, password);
    latencies_.signIn.push_back(Micros(Clock::now() - start));
    // The check is journalled whether or not the returned ID matches. On a mismatch the visit ends
    // before any status change.
    journalFailure_ += journal_.checked(Check::SignIn, UserKey(userId), signedIn == userId);
    if (signedIn != userId)
        return false;
    return change(Change::Status, UserKey(userId), StatusValue(StatusSignedIn, 0),
                  [&] { return store_.users().SetStatus(userId, StatusSignedIn, 0); });
}

void SeatScript::visitMovies(std::int32_t userId)
{
    TAssignment& assignments = store_.assignments();
    std::optional<std::int32_t> course;
    // When Exists reports nothing for the user, the course assignment is added and journalled.
    // Otherwise GoToAssignment looks it up, and its ID is used without a journal line.
    if (!assignments.Exists(userId))
        course = add(Change::Assignment, AssignmentKey(userId, CourseId),
                     [&] { return assignments.AddAssignment(userId, ProductCourse, 0, CourseId); });
    else if (assignments.GoToAssignment(userId, CourseId))
        course = assignments.GetAssignmentId();
    if (!course)
        return;
    TTestSession& sessions = store_.sessions();
    // The session is journalled under its assignment's ID.
    const auto session = add(Change::Session, std::to_string(*course), [&] { return sessions.AddTestSession(*course); });
    if (!session)
        return;
    change(Change::Start, std::to_string(*session), StartValue(MoviePagesVisit, 0),
           [&] { return sessions.StartTest(MoviePagesVisit, 0); });
    change(Change::Status, UserKey(userId), StatusValue(StatusInMovies, *session),
           [&] { return store_.users().SetStatus(userId, StatusInMovies, *session); });
}

void SeatScript::takeTest(std::int32_t userId)
{
    TAssignment& assignments = store_.assignments();
    TTestSession& sessions = store_.sessions();
    const auto test = add(Change::Assignment, AssignmentKey(userId, TestId),
                          [&] { return assignments.AddAssignment(userId, ProductTest, 0, TestId); });
    if (!test)
        return;
    const auto session = add(Change::Session, std::to_string(*test), [&] { return sessions.AddTestSession(*test); });
    if (!session)
        return;
    const std::string sessionKey = std::to_string(*session);
    change(Change::Start, sessionKey, StartValue(ClosedBookTest, QuestionCount),
           [&] { return sessions.StartTest(ClosedBookTest, QuestionCount); });
    change(Change::Status, UserKey(userId), StatusValue(StatusInTest, *session),
           [&] { return store_.users().SetStatus(userId, StatusInTest, *session); });

    StoredAttempt attempt;
    for (int question = 1; question <= QuestionCount; ++question)
        attempt.Answers.push_back({question, StoredTestId, false, question == 1, false, false, 0});
    int right = 0;
    AcknowledgedValue stored;
    // Stores the attempt as it stands; whether the store acknowledged it.
    const auto store = [&] {
        const auto bytes = WriteAnswers(attempt);
        if (!bytes) {
            std::fprintf(stderr, "the attempt cannot be written: %s\n", bytes.status().message().c_str());
            return false;
        }
        const std::string value = AnswersValue(right, *bytes);
        // The value is recorded as sent before the call, so the resume check accepts it even if
        // the acknowledgement never comes.
        stored.sent(value);
        const bool acknowledged = change(Change::Answers, sessionKey, value, [&] {
            const Clock::time_point start = Clock::now();
            const xbase::Status ended = sessions.EndTest(right, *bytes, {});
            latencies_.answer.push_back(Micros(Clock::now() - start));
            return ended;
        });
        if (acknowledged)
            stored.acknowledged(value);
        return acknowledged;
    };

    for (int answered = 1; answered <= QuestionCount; ++answered) {
        if (!timeLeft() || !journalUsable())
            return;
        StoredAnswer& answer = attempt.Answers[static_cast<std::size_t>(answered - 1)];
        answer.Presented = answer.Answered = true;
        // Three of the four residues count as right; the response is 1 to 4.
        answer.Correct = random_() % 4 != 0;
        answer.Response = static_cast<std::int32_t>(random_() % 4) + 1;
        right += answer.Correct ? 1 : 0;
        if (answered < QuestionCount)
            attempt.Answers[static_cast<std::size_t>(answered)].Presented = true;
        // The question the attempt goes on with: the next one, the last once all are answered.
        attempt.Position = std::min(answered, QuestionCount - 1);
        // A failed store is not fatal here, because the next answer stores the whole attempt
        // again.
        store();
    }

    change(Change::Bookmark, BookmarkKey(userId, TestId), BookmarkValue(true, true),
           [&] { return store_.bookmarks().Write(userId, TestId, {true, true}); });
    // The read-back check runs while the attempt is still incomplete, against the answers
    // acknowledged or sent so far.
    resume(*session, stored);

    attempt.Complete = true;
    attempt.Position = -1;
    if (!store())
        return;
    // RecordPostTest takes no ID, so the test's assignment record is selected first.
    if (!assignments.GoToRecord(*test))
        return;
    // The first result of the assignment is its best too.
    const int score = right * 100 / QuestionCount;
    change(Change::PostTest, std::to_string(*test), PostTestValue(score, score),
           [&] { return assignments.RecordPostTest(score); });
    change(Change::Bookmark, BookmarkKey(userId, TestId), BookmarkValue(false, true),
           [&] { return store_.bookmarks().Write(userId, TestId, {false, true}); });
}

void SeatScript::resume(int sessionId, const AcknowledgedValue& attempt)
{
    TTestSession& sessions = store_.sessions();
    bool same = false;
    // A session that cannot be opened, or answers that cannot be read, are journalled as differs.
    if (sessions.OpenTestSession(sessionId)) {
        const auto answers = sessions.GetAnswers();
        same = answers && attempt.allows(AnswersValue(sessions.GetRight(), *answers));
    }
    journalFailure_ += journal_.checked(Check::Resume, std::to_string(sessionId), same);
}

}  // namespace corvala::seats
