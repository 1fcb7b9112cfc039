// The audit of a load run finds what a server lost or stored twice, and takes what a seat sent
// but never heard back about as something the server may hold.
#include "seat_journal.h"
#include "seat_script.h"
#include "store_audit.h"

#include "datastore/data_store.h"
#include "datastore/pg_database.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace corvala::seats {
namespace {

using corvala::testing::Ok;
using corvala::testing::ScratchDatabase;
using corvala::testing::TempFolder;

// What is done to the server's rows, or to the journal, after one student's visit; and the
// faults the audit must then count. In both texts {movies} is the visit's movie-page session, {test}
// its test session and {assignment} the test's assignment.
struct Tampering {
    const char* name;
    std::string sql;
    std::string journalLine;
    long lost = 0;
    long duplicated = 0;
    long wrongReads = 0;
};

void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), value);
    return text;
}

class AuditAfterOneVisit : public ::testing::TestWithParam<Tampering> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(database_.connection().empty()) << database_.error();
        auto opened = DataStore::Open(context_, {database_.connection(), {}, {}});
        ASSERT_TRUE(Ok(opened));
        store_.emplace(std::move(*opened));
        auto journal = Journal::Create(journalFile());
        ASSERT_TRUE(Ok(journal));
        SeatScript script(*store_, *journal, "t_", 7, SeatScript::Clock::now() + std::chrono::minutes(1));
        ASSERT_TRUE(Ok(script.run(1)));
        ASSERT_EQ(script.refused(), 0);
    }

    std::filesystem::path journalFile() const { return SeatFilesIn(folder_.path(), 0, 0).journal; }

    std::string query(const std::string& sql)
    {
        const auto rows = store_->server()->run(sql);
        return rows && !rows->empty() ? rows->text(0, 0) : std::string();
    }

    std::string withIds(std::string text)
    {
        text = Replaced(text, "{movies}", query("SELECT id FROM corvala.sessions WHERE typeflag = 20"));
        text = Replaced(text, "{test}", query("SELECT id FROM corvala.sessions WHERE typeflag = 2"));
        return Replaced(text, "{assignment}", query("SELECT id FROM corvala.assignments WHERE prodid = 'T1'"));
    }

    ScratchDatabase database_;
    TempFolder folder_;
    EngineContext context_;
    std::optional<DataStore> store_;
};

TEST_P(AuditAfterOneVisit, CountsWhatTheServerLostOrStoredTwice)
{
    const Tampering& tampering = GetParam();
    if (!tampering.sql.empty()) {
        ASSERT_TRUE(Ok(store_->server()->run(withIds(tampering.sql))));
    }
    if (!tampering.journalLine.empty()) {
        std::ofstream journal(journalFile(), std::ios::app);
        journal << withIds(tampering.journalLine) << '\n';
    }
    const auto report = AuditRun(*store_->server(), folder_.path());
    ASSERT_TRUE(Ok(report));
    // One visit: a user, two assignments, two sessions and a test of 20 questions.
    EXPECT_GT(report->acknowledged, 30);
    EXPECT_EQ(report->lost, tampering.lost);
    EXPECT_EQ(report->duplicated, tampering.duplicated);
    EXPECT_EQ(report->wrongReads, tampering.wrongReads);
    EXPECT_EQ(report->findings.size(), static_cast<std::size_t>(tampering.lost + tampering.duplicated +
                                                                 tampering.wrongReads));
}

const std::string OtherAnswers = "xyz";

INSTANTIATE_TEST_SUITE_P(
    Tamperings, AuditAfterOneVisit,
    ::testing::Values(
        Tampering{"Untouched", "", "", 0, 0, 0},
        // The session's row and the start written into it.
        Tampering{"SessionGone", "DELETE FROM corvala.sessions WHERE id = {movies}", "", 2, 0, 0},
        Tampering{"SessionTwice", "INSERT INTO corvala.sessions (assignid) VALUES ({assignment})", "", 0, 1, 0},
        Tampering{"UserNoSeatSent", "INSERT INTO corvala.users (username) VALUES ('intruder')", "", 0, 1, 0},
        Tampering{"StatusOverwritten", "UPDATE corvala.users SET status = 9", "", 1, 0, 0},
        Tampering{"BookmarkGone", "DELETE FROM corvala.bookmarks", "", 1, 0, 0},
        Tampering{"BestPostTestLowered", "UPDATE corvala.assignments SET bestpost = -1 WHERE id = {assignment}", "", 1,
                  0, 0},
        Tampering{"AnswersNobodySent", "UPDATE corvala.sessions SET qright = 3, answers = 'xyz' WHERE id = {test}", "",
                  1, 0, 0},
        // A seat killed after the store took the change and before it heard back.
        Tampering{"AnswersSentAfterTheLastAcknowledged",
                  "UPDATE corvala.sessions SET qright = 3, answers = 'xyz' WHERE id = {test}",
                  "sent answers {test} " + AnswersValue(3, OtherAnswers), 0, 0, 0},
        Tampering{"SessionSentUnanswered", "INSERT INTO corvala.sessions (assignid) VALUES ({assignment})",
                  "sent session {assignment} -", 0, 0, 0},
        Tampering{"ResumeGaveOtherAnswers", "", "check resume {test} differs", 0, 0, 1}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

TEST(SeatJournal, ALineCutShortByAKillIsLeftOutAndADamagedOneRefused)
{
    const TempFolder folder;
    const auto cut = folder.write("cut.journal", "sent user s0_0_1 -\ndone user s0_0_1 4\nsent status 4 1:");
    const auto read = ReadJournal(cut);
    ASSERT_TRUE(Ok(read));
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(FormatJournalEntry(read->back()), "done user s0_0_1 4\n");

    for (const char* damaged : {"sent user s0_0_1\n", "done nothing 4 1\n", "check resume 4 maybe\n",
                                "sent status 4 1:0 extra\n", "sent status 4 1:0\n\n"}) {
        const auto refused = ReadJournal(folder.write("damaged.journal", std::string("sent user a -\n") + damaged));
        EXPECT_FALSE(refused.ok()) << damaged;
    }
}

}  // namespace
}  // namespace corvala::seats
