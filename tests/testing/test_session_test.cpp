/*
 * Tests the session table through a TestSessionsTable. AddTestSession makes a record current,
 * StartTest stamps it with the clock, OpenTestSession makes an older record current again, and
 * EndTest writes the end time, the right count and the two memos. TimeOfDay is swapped for a local
 * variable, so every stored time is a known value. The stored fields are then read back through
 * the database engine alone, bypassing the session class.
 */
#include "status_checks.h"
#include "store_folder.h"
#include "temp_folder.h"
#include "testing/test_sessions_table.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::Text;

using DataFolder = corvala::testing::StoreFolder;

// The stored record of the session, read through the engine alone.
std::unique_ptr<xbase::Data4> sessionRecord(DataFolder& data, int id)
{
    // Null when the table cannot be opened, which the caller turns into a failed assertion.
    auto table = ObjectOf(xbase::Data4::open(data.context.code, data.dir() + "Testsess"));
    if (!table)
        return nullptr;
    // Scans the records in order from the top until the ID matches. It returns the table
    // positioned on that record, so the caller reads that record's fields.
    for (int result = table->top(); result == xbase::r4success; result = table->skip(1))
        if (table->field("ID")->getInt() == id)
            return table;
    return nullptr;
}

TEST(TestSessions, VisitAndTestSessionsAreStoredAsGiven)
{
    DataFolder data;
    // The length argument is required because the bytes include zeros, which would otherwise end
    // the string early.
    const std::string answers("\x14\0\0\0\x1c\0\0\0\0\0\0\0\xff\0\0\0\xff\xff\xff\xff", 20);
    const std::string history("\0\x01\xfe", 3);
    {
        // The table lives only inside this block, so it is gone before the file is opened again
        // for checking.
        TestSessionsTable sessions(data.context, data.dir());
        EXPECT_TRUE(Ok(sessions.failure()));
        EXPECT_EQ(sessions.GetNextId(), 1);
        EXPECT_FALSE(sessions.StartTest(20, 0).ok());  // no session is current yet
        double clock = 0.5;
        // The clock is captured by reference, so each later assignment to it changes the time that
        // StartTest or EndTest records.
        sessions.TimeOfDay = [&clock] { return clock; };

        EXPECT_EQ(sessions.AddTestSession(7).valueOr(-1), 1);
        // StartTest acts on the session just added: TYPEFLAG 20 and QTAKEN 0 for session 1,
        // stamped at 0.5.
        ASSERT_TRUE(Ok(sessions.StartTest(20, 0)));
        EXPECT_EQ(sessions.AddTestSession(8).valueOr(-1), 2);
        clock = 0.25;
        // Session 2 is now current, so it receives TYPEFLAG 2, QTAKEN 3 and start time 0.25, while
        // session 1 keeps 0.5.
        ASSERT_TRUE(Ok(sessions.StartTest(2, 3)));
        EXPECT_EQ(sessions.GetNextId(), 3);

        // The visit ends at program exit, after the test session was added.
        EXPECT_FALSE(sessions.OpenTestSession(99));
        // Ending session 1 after session 2 exists requires reopening it by ID first.
        ASSERT_TRUE(sessions.OpenTestSession(1));
        clock = 0.999999;
        // EndTest's first argument is stored as QRIGHT, and its two strings become the ANSWERS and
        // HISTORY memos.
        ASSERT_TRUE(Ok(sessions.EndTest(0, "", "")));
        ASSERT_TRUE(sessions.OpenTestSession(2));
        clock = 0.75;
        ASSERT_TRUE(Ok(sessions.EndTest(2, answers, history)));
    }
    // No step reported anything through the store's message channel.
    EXPECT_TRUE(data.messages.empty());

    auto visit = sessionRecord(data, 1);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->field("ASSIGNID")->getInt(), 7);
    EXPECT_EQ(visit->field("TYPEFLAG")->getInt(), 20);
    EXPECT_EQ(visit->field("DATE")->str(), xbase::date4today());
    EXPECT_DOUBLE_EQ(visit->field("TIMESTART")->getDouble(), 0.5);
    EXPECT_DOUBLE_EQ(visit->field("TIMEEND")->getDouble(), 0.999999);
    EXPECT_EQ(visit->field("QTAKEN")->getInt(), 0);
    EXPECT_EQ(visit->field("QRIGHT")->getInt(), 0);
    EXPECT_EQ(Text(visit->field("ANSWERS")->memoBytes()), "");

    auto test = sessionRecord(data, 2);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->field("ASSIGNID")->getInt(), 8);
    EXPECT_EQ(test->field("TYPEFLAG")->getInt(), 2);
    EXPECT_DOUBLE_EQ(test->field("TIMESTART")->getDouble(), 0.25);
    EXPECT_DOUBLE_EQ(test->field("TIMEEND")->getDouble(), 0.75);
    EXPECT_EQ(test->field("QTAKEN")->getInt(), 3);
    EXPECT_EQ(test->field("QRIGHT")->getInt(), 2);
    EXPECT_EQ(Text(test->field("ANSWERS")->memoBytes()), answers);
    // The memo's length is 20, so the zero bytes were stored rather than cut off.
    EXPECT_EQ(test->field("ANSWERS")->memoLen().valueOr(0), 20u);
    EXPECT_EQ(Text(test->field("HISTORY")->memoBytes()), history);

    // A fresh table object finds the next ID from the stored records.
    TestSessionsTable reopened(data.context, data.dir());
    EXPECT_EQ(reopened.GetNextId(), 3);
    EXPECT_TRUE(reopened.OpenTestSession(2));
}

TEST(TestSessions, TheClockGivesTheLocalTimeOfDay)
{
    // The time of day is a fraction of a day, so every reading falls in the range 0 to just under
    // 1.
    const double now = LocalTimeOfDay();
    EXPECT_GE(now, 0.0);
    EXPECT_LT(now, 1.0);
}

}  // namespace
}  // namespace corvala
