/*
 * Tests the test catalogue (TTesting) against tables on disk. A test is a record under a parent
 * group, plus question tables named after its table name in a subfolder. OpenTest opens a test's
 * tables and reports the catalogue's question count. OpenPrePostTest can prefer an open-book
 * variant of the tables and counts only titled questions. AddTestQuestion writes only while the
 * open test is the catalogue's current record. Each failure is returned as a status or -1 and
 * leaves the catalogue unchanged, so a later bank sees the same state.
 */
#include "status_checks.h"
#include "store_folder.h"
#include "temp_folder.h"
#include "testing/t_testing.h"
#include "testing/test_schemas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;

// A data folder with the folder of the test tables.
struct DataFolder : corvala::testing::StoreFolder {
    // The sample test's path is "tests\\", so its tables are written into this subfolder.
    DataFolder() { std::filesystem::create_directories(folder / "tests"); }
};

// Test "AB" in group "P1" with questions titled "one", "two" and one without a title, in
// tables written the Windows way ("tests\T1").
void writeSampleTest(TTesting& bank)
{
    // The group is stored with NUMQ 20 and TIME "01:30", as the parent check in the authoring test
    // reads back.
    ASSERT_TRUE(Ok(bank.AddParent("P1", "Group", 20, "01:30", "All tests")));
    ASSERT_TRUE(Ok(bank.AddTest("AB", "P1", "Course test", "T1", "tests\\")));
    ASSERT_EQ(bank.OpenTest("AB"), 0);
    // Each call returns the new question's ID. The catalogue's next ID ends at 4 after three
    // questions.
    EXPECT_EQ(bank.AddTestQuestion(1, 0, "", "", "", "TRUE", 2, "Is it?", "one").valueOr(-1), 1);
    EXPECT_EQ(bank.AddTestQuestion(2, 1, "pic.gif", "ref", "hint", "2", 3, "Which?", "two").valueOr(-1), 2);
    EXPECT_EQ(bank.AddTestQuestion(3, 1, "", "", "", "1", 2, "Untitled", "").valueOr(-1), 3);
    bank.CloseTest();
}

TEST(TestCatalogue, OpensTheClosedOrOpenBookTablesOfATest)
{
    DataFolder data;
    TTesting bank(data.context, data.dir());
    ASSERT_TRUE(bank.CanOpenTests());
    writeSampleTest(bank);

    bool original = false;
    // Trailing blanks in the ID still match. With no open-book tables yet, original is set to true
    // and the closed-book tables are used.
    ASSERT_EQ(bank.OpenPrePostTest("AB  ", true, original), 0);  // no open-book tables yet
    EXPECT_TRUE(original);
    EXPECT_TRUE(bank.IsOpen());
    EXPECT_EQ(bank.GetOpenTitle(), "Course test");
    // IDs come back blank-padded to ten characters. The table name and path come back as given.
    EXPECT_EQ(bank.OpenInfo().ProdId, "AB        ");
    EXPECT_EQ(bank.OpenInfo().Path, "tests\\");
    EXPECT_EQ(bank.OpenInfo().TableName, "T1");
    EXPECT_EQ(bank.OpenInfo().Parent, "P1        ");
    EXPECT_EQ(bank.OpenInfo().NextId, 4);
    // Opened this way, only the two titled questions count, while OpenTest below reports the
    // catalogue's three.
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 2);  // the titled questions
    bank.CloseTest();
    EXPECT_FALSE(bank.IsOpen());
    ASSERT_EQ(bank.OpenTest("AB"), 0);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 3);  // the catalogue's count
    bank.CloseTest();

    // The open-book variant: one titled question.
    for (const TableSchema& schema :
         {QuestionTableSchema(data.dir() + "tests/T1Q"), AnswerTableSchema(data.dir() + "tests/T1Q")}) {
        auto table = ObjectOf(xbase::Data4::create(data.context.code, schema.name, schema.fields, schema.tags));
        ASSERT_TRUE(table);
        // Only the question table gets a record. The answer table stays empty.
        if (schema.name.ends_with("T1Q")) {
            ASSERT_TRUE(Ok(table->appendBlank()));
            ASSERT_TRUE(Ok(table->field("NUM")->assignLong(1)));
            ASSERT_TRUE(Ok(table->field("TITLE")->memoAssign("open book")));
            ASSERT_TRUE(Ok(table->unlock()));
        }
    }
    // Open-book tables now exist, so asking for open book gives original false and counts the
    // single titled question there.
    ASSERT_EQ(bank.OpenPrePostTest("AB", true, original), 0);
    EXPECT_FALSE(original);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 1);
    EXPECT_EQ(bank.CountTitledQuestions(), 1);
    bank.CloseTest();
    // Asking for closed book ignores the open-book tables and counts the two titled questions of
    // T1.
    ASSERT_EQ(bank.OpenPrePostTest("AB", false, original), 0);
    EXPECT_TRUE(original);
    EXPECT_EQ(bank.CountTitledQuestions(), 2);
    bank.CloseTest();

    // Unknown tests, and tests whose tables are gone, do not open.
    EXPECT_EQ(bank.OpenPrePostTest("ZZ", false, original), -1);
    EXPECT_EQ(bank.OpenPrePostTest("", false, original), -1);
    // Removing one of the test's table files makes opening fail with -1 and leaves no test open.
    std::filesystem::remove(data.folder / "tests" / "T1X.dbf");
    EXPECT_EQ(bank.OpenPrePostTest("AB", false, original), -1);
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_TRUE(data.messages.empty());
}

TEST(TestCatalogue, AuthoringKeepsCatalogueAndTablesConsistent)
{
    DataFolder data;
    {
        TTesting bank(data.context, data.dir());
        writeSampleTest(bank);
        // A second test of the same ID, or one over existing tables, would lose questions.
        EXPECT_EQ(bank.AddTest("AB", "P1", "Again", "T2", "tests\\").code(), xbase::e4duplicate);
        EXPECT_EQ(bank.AddTest("CD", "P1", "Same tables", "T1", "tests\\").code(), xbase::e4create);
        EXPECT_EQ(bank.AddTest("EF", "P1", "Long table name", "TABLENAME11", "").field(), "TABLENAME");
        // Questions go only to the open test while it is the catalogue's current record.
        EXPECT_FALSE(bank.AddTestQuestion(4, 1, "", "", "", "1", 2, "Q", "T").ok());
        ASSERT_EQ(bank.OpenTest("AB"), 0);
        // Adding CD moves the catalogue's current record away from AB, so AB, though still open,
        // takes no more questions.
        ASSERT_TRUE(Ok(bank.AddTest("CD", "P1", "Second", "T2", "tests\\")));
        EXPECT_FALSE(bank.AddTestQuestion(4, 1, "", "", "", "1", 2, "Q", "T").ok());
    }
    auto parents = ObjectOf(xbase::Data4::open(data.context.code, data.dir() + "ptest"));
    ASSERT_TRUE(parents);
    ASSERT_EQ(parents->top(), xbase::r4success);
    // NUM 2 counts AB and the second CD. The refused adds left no trace.
    EXPECT_EQ(parents->field("NUM")->getInt(), 2);
    EXPECT_EQ(parents->field("TIME")->str(), "01:30");
    EXPECT_EQ(parents->field("NUMQ")->getInt(), 20);

    TTesting bank(data.context, data.dir());
    ASSERT_EQ(bank.OpenTest("AB"), 0);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 3);
    EXPECT_EQ(bank.OpenInfo().NextId, 4);
    // "123456" is wider than the ANSWER field (the stored "2    " shows five characters), so the
    // failure names that field and the next ID stays 4.
    EXPECT_EQ(bank.AddTestQuestion(4, 1, "", "", "", "123456", 2, "Q", "T").status().field(), "ANSWER");
    EXPECT_EQ(bank.OpenInfo().NextId, 4);
    auto questions = ObjectOf(xbase::Data4::open(data.context.code, data.dir() + "tests/T1"));
    ASSERT_TRUE(questions);
    EXPECT_EQ(questions->recCount(), 3u);
    ASSERT_EQ(questions->go(2), xbase::r4success);
    // Values shorter than the field come back padded with blanks to its width.
    EXPECT_EQ(questions->field("ANSWER")->str(), "2    ");
    EXPECT_EQ(questions->field("Hint")->str(), "hint");
    EXPECT_EQ(questions->field("GRAPHIC")->str(), "pic.gif");
}

TEST(TestCatalogue, ParentCatalogueOfTheOldFormatIsAnnounced)
{
    DataFolder data;
    // A parent table lacking TIME and NUMQ is the old layout, which the bank detects when
    // constructed.
    ASSERT_TRUE(ObjectOf(xbase::Data4::create(data.context.code, data.dir() + "ptest",
                                              {{"ID", 'C', 10, 0}, {"TITLE", 'M', 10, 0}, {"DESCRIP", 'M', 10, 0},
                                               {"NUM", 'N', 4, 0}},
                                              {})));
    TTesting bank(data.context, data.dir());
    EXPECT_FALSE(bank.CanOpenTests());
    // The warning is reported exactly once, through the store's message list.
    EXPECT_EQ(data.messages, (std::vector<std::string>{"this is an old database file that doesn't have time and "
                                                       "NumQ, please Close this application and contact Tavrex!"}));
    bool original = false;
    // While the catalogue is unusable, both opening and adding are refused.
    EXPECT_EQ(bank.OpenPrePostTest("AB", false, original), -1);
    EXPECT_FALSE(bank.AddTest("AB", "", "t", "T1", "").ok());
}

}  // namespace
}  // namespace corvala
