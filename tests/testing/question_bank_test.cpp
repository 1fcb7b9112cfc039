/*
 * Exercises TTesting's question bank as stored in xbase tables inside a temporary store folder.
 * The Bank fixture adds test "AB", whose questions live in tests/T1, and opens it. Tests then move
 * between questions, renumber and delete questions and their answers, and write embedded files
 * under the test folder. They also check shuffled question orders and build question lists from
 * the bank. Answers saved from a list are stored in a test session through TestSessionsTable and
 * resumed against the bank. Two checks read the files directly, one through the xbase layer and
 * one through an outside Python reader.
 */
#include "status_checks.h"
#include "store/utilities.h"
#include "store_folder.h"
#include "testing/question_answer.h"
#include "testing/test_sessions_table.h"
#include "testing/t_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;

struct Bank : corvala::testing::StoreFolder {
    Bank()
    {
        // The folder must exist before AddTest creates the table in it; the catalogue gives it
        // with a backslash, while the file sits at tests/T1.
        std::filesystem::create_directories(folder / "tests");
        bank = std::make_unique<TTesting>(context, dir());
        EXPECT_TRUE(Ok(bank->AddTest("AB", "", "Course test", "T1", "tests\\")));
        // OpenTest reports success with 0.
        EXPECT_EQ(bank->OpenTest("AB"), 0);
    }
    // Questions titled "q1".."qN" of the types in turn: true/false, single, multiple, simulation.
    void addQuestions(int count)
    {
        static const int types[] = {0, 1, 5, 3};
        static const char* answers[] = {"TRUE", "2", "5", ""};
        for (int n = 1; n <= count; ++n) {
            const int kind = (n - 1) % 4;
            // ASSERT inside a helper only leaves the helper; the calling test goes on.
            const auto id = bank->AddTestQuestion(n, types[kind], "", "", "", answers[kind], 3,
                                                  "question " + std::to_string(n), "q" + std::to_string(n));
            ASSERT_TRUE(Ok(id));
            // True/false questions get no answer texts; the others get "answer 1" to "answer 3".
            for (int index = 1; index <= 3 && types[kind] != 0; ++index)
                ASSERT_TRUE(Ok(bank->SetTestQuestionXtra(*id, index, "answer " + std::to_string(index))));
        }
    }
    // NUM, ID and TITLE of the live question records in NUM order, read from the file alone.
    std::vector<std::string> storedQuestions()
    {
        std::vector<std::string> rows;
        // Opened apart from the bank, so the rows come from what is on disk; if the open fails the
        // loop starts at end of file and returns nothing.
        auto table = ObjectOf(xbase::Data4::open(context.code, dir() + "tests/T1"));
        for (int r = table ? table->top() : xbase::r4eof; r == xbase::r4success; r = table->skip(1))
            if (!table->deleted())
                rows.push_back(std::to_string(table->field("NUM")->getInt()) + " " +
                               std::to_string(table->field("ID")->getInt()) + " " + table->field("TITLE")->str());
        // Sorted as text, which is NUM order for the single-digit numbers used here.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::unique_ptr<TTesting> bank;
};

TEST(QuestionBank, QuestionsBecomeCurrentByNumberOrIdAndAnnounceThemselves)
{
    Bank data;
    data.addQuestions(4);
    data.bank->CloseTest();
    bool original = false;
    // Reopened as a pre/post test before navigating.
    ASSERT_EQ(data.bank->OpenPrePostTest("AB", false, original), 0);
    std::vector<int> announced;
    data.bank->OnQuestion = [&](int num, int, const std::string&, const std::string&, const std::string&,
                                const std::string&, int, const std::string&, const std::string&, int) {
        announced.push_back(num);
    };
    // Four questions exist, so number 5 fails and announces nothing.
    EXPECT_EQ(data.bank->GoToTestQuestion(5), -1);
    ASSERT_EQ(data.bank->GoToTestQuestion(1), 0);
    EXPECT_EQ(data.bank->GetAnswerText(1), "TRUE");
    EXPECT_EQ(data.bank->GetAnswerText(7), "FALSE");
    EXPECT_EQ(data.bank->GetCorrectAnswer(), "TRUE");
    ASSERT_EQ(data.bank->GoToTestQuestionId(3), 0);
    EXPECT_EQ(data.bank->QuestionInfo().Type, 5);
    // The stored answer is padded with spaces to its field's width.
    EXPECT_EQ(data.bank->QuestionInfo().Answer, "5    ");
    EXPECT_EQ(data.bank->GetAnswerText(3), "answer 3");
    EXPECT_EQ(data.bank->GetAnswerText(4), "");
    EXPECT_EQ(data.bank->GoToTestQuestionId(99), -1);
    // Only the two moves that succeeded announce their question, each by its number.
    EXPECT_EQ(announced, (std::vector<int>{1, 3}));
}

TEST(QuestionBank, RenumberingAndDeletingKeepNumbersWithoutGaps)
{
    Bank data;
    data.addQuestions(4);
    TTesting& bank = *data.bank;
    // Moving 4 to 1 shifts questions 1–3 down one place and makes the moved question current.
    ASSERT_TRUE(Ok(bank.ChangeQuestionNumber(4, 1)));
    EXPECT_EQ(bank.QuestionInfo().Id, 4);
    EXPECT_EQ(data.storedQuestions(), (std::vector<std::string>{"1 4 q4", "2 1 q1", "3 2 q2", "4 3 q3"}));
    // Question 2 goes to 3, and the question at 3 moves up to 2.
    ASSERT_TRUE(Ok(bank.ChangeQuestionNumber(2, 3)));
    EXPECT_EQ(data.storedQuestions(), (std::vector<std::string>{"1 4 q4", "2 2 q2", "3 1 q1", "4 3 q3"}));
    ASSERT_TRUE(Ok(bank.ChangeQuestionNumber(1, 9)));  // past the end: nothing
    // After this, 1 q4, 2 q2, 3 q1 remain; deleting 1 leaves 1 q2, 2 q1.
    ASSERT_TRUE(Ok(bank.DeleteTestQuestion(4)));      // the last: question 3 becomes current
    EXPECT_EQ(bank.QuestionInfo().Num, 3);
    EXPECT_EQ(bank.OpenInfo().NumTestQ, 3);
    ASSERT_TRUE(Ok(bank.DeleteTestQuestion(1)));
    EXPECT_EQ(data.storedQuestions(), (std::vector<std::string>{"1 2 q2", "2 1 q1"}));
    ASSERT_TRUE(Ok(bank.DeleteTestQuestion(2)));
    ASSERT_TRUE(Ok(bank.DeleteTestQuestion(1)));  // one question left: nothing
    EXPECT_EQ(data.storedQuestions(), (std::vector<std::string>{"1 2 q2"}));
    const auto id = bank.NewTestQuestion();
    ASSERT_TRUE(Ok(id));
    // IDs are not reused: the highest so far was 4, so the new question gets 5 and the catalogue's
    // next ID becomes 6.
    EXPECT_EQ(*id, 5);
    EXPECT_EQ(bank.QuestionInfo().Num, 2);
    EXPECT_EQ(bank.QuestionInfo().Type, 1);

    // Answers of question ID 2 (single choice, answers 1..3): move, then delete.
    ASSERT_EQ(bank.GoToTestQuestionId(2), 0);
    // Answer 3 moves to 1 and the others shift up: "answer 3", "answer 1", "answer 2"; deleting
    // answer 1 then leaves the other two renumbered 1 and 2.
    ASSERT_TRUE(Ok(bank.ChangeStepNumber(3, 1)));
    EXPECT_EQ(bank.GetAnswerText(1), "answer 3");
    EXPECT_EQ(bank.GetAnswerText(2), "answer 1");
    ASSERT_TRUE(Ok(bank.DeleteTestQuestionXtra(1)));
    EXPECT_EQ(bank.QuestionInfo().NumAnswer, 2);
    EXPECT_EQ(bank.GetAnswerText(1), "answer 1");
    EXPECT_EQ(bank.GetAnswerText(2), "answer 2");
    EXPECT_EQ(bank.GetAnswerText(3), "");
    // Packing drops the records marked deleted before the files are closed for the outside reader.
    ASSERT_TRUE(Ok(bank.PackDatabases()));
    bank.CloseTest();

    // Catalogue and tables agree when read by another program.
    const std::string script = "import sys\nfrom dbfread import DBF\n"
                               "g=[r for r in DBF(sys.argv[1]+'gtest.dbf')][0]\n"
                               "q=sorted((r['NUM'],r['ID'],r['TITLE']) for r in DBF(sys.argv[1]+'tests/T1.dbf'))\n"
                               "x=sorted((r['ID'],r['INDEX'],r['ANSWER']) for r in DBF(sys.argv[1]+'tests/T1X.dbf') if r['ID']==2)\n"
                               "print(g['NUMTESTQ'],g['NEXTID'],q,x)\n";
    // stderr is merged into the pipe, so a Python failure shows up as unexpected output.
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" " + data.dir() + " 2>&1";
    // pclose is the deleter, so the pipe is closed on every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    // Catalogue counts, then the live questions, the new one with an empty title, then the two
    // remaining answers of ID 2.
    EXPECT_EQ(output, "2 6 [(1, 2, 'q2'), (2, 5, None)] [(2, 1, 'answer 1'), (2, 2, 'answer 2')]\n");
}

TEST(QuestionBank, EmbeddedFilesAreWrittenInsideTheTestFolderOnly)
{
    Bank data;
    TTesting& bank = *data.bank;
    ASSERT_TRUE(Ok(bank.AddTestQuestion(1, 3, "sims\\Lesson.dqf", "", "", "", 2, "Do it", "sim")));
    // The explicit length keeps the embedded zero byte, which a plain literal would end at.
    const std::string file("DQF\0\x01\x02", 6);
    std::filesystem::create_directories(data.folder / "tests" / "sims");
    EXPECT_EQ(bank.WriteQuestionGraphic().status().code(), xbase::e4missing);  // nothing embedded yet
    ASSERT_TRUE(Ok(bank.SetQuestionGraphicDT(file)));
    const auto written = bank.WriteQuestionGraphic();
    ASSERT_TRUE(Ok(written));
    // The stored backslash path is resolved inside the test's own folder.
    EXPECT_EQ(*written, data.folder / "tests" / "sims" / "Lesson.dqf");
    std::ifstream in(*written, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
    ASSERT_TRUE(Ok(bank.SetDefaultGraphicDT("GIF89a")));
    EXPECT_EQ(*bank.GetDefaultGraphicDT(), "GIF89a");

    // A parent-directory path, an absolute path, a drive path and a folder with no file name are
    // each refused with e4value.
    for (const char* unsafe : {"..\\..\\escape.dqf", "/tmp/escape.dqf", "C:\\escape.dqf", "sims\\"}) {
        ASSERT_TRUE(Ok(bank.ChangeCurrentTestQuestionInfo(1, 3, unsafe, "", "", "", 2, "Do it", "sim")));
        EXPECT_EQ(bank.WriteQuestionGraphic().status().code(), xbase::e4value) << unsafe;
    }
    EXPECT_FALSE(std::filesystem::exists(data.folder.path().parent_path() / "escape.dqf"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.dqf"));
}

TEST(QuestionList, ShuffledOrdersHoldEveryQuestionOnceAndRepeatForASeed)
{
    // Without a seed the order is simply 1 to n.
    EXPECT_EQ(QuestionOrder(4), (std::vector<int>{1, 2, 3, 4}));
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        std::vector<int> order = QuestionOrder(50, seed);
        // The same seed gives the same order, sorting it gives back 1 to n, and twenty seeds give
        // twenty different orders.
        EXPECT_EQ(order, QuestionOrder(50, seed));
        orders.insert(order);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, QuestionOrder(50));
    }
    EXPECT_EQ(orders.size(), 20u);
    EXPECT_TRUE(QuestionOrder(0, 1).empty());
}

TEST(QuestionList, AnAttemptIsStoredInItsSessionAndResumed)
{
    Bank data;
    data.addQuestions(4);
    const auto list = BuildQuestionList(*data.bank, QuestionOrder(4, 7));
    ASSERT_TRUE(Ok(list));
    std::vector<QuestionAnswer> questions = *list;
    for (QuestionAnswer& entry : questions) {
        entry.Presented = entry.Answered = true;
        // Response 5 for multiple choice, 0 for the rest; Correct compares it with the answer the
        // list derived.
        entry.Response = entry.QuestionType == 5 ? 5 : 0;  // right for multiple choice and simulation
        entry.Correct = entry.Response == entry.CorrectAnswer;
    }
    questions[2].Marked = true;
    EXPECT_EQ(RightCount(questions), 3);  // all but the single choice, whose answer is 2
    // The false and the 2 come back after resuming as Complete and Position.
    const auto bytes = SaveAnswers(questions, false, 2);
    ASSERT_TRUE(Ok(bytes));

    TestSessionsTable sessions(data.context, data.dir());
    ASSERT_TRUE(Ok(sessions.AddTestSession(3)));
    ASSERT_TRUE(Ok(sessions.StartTest(2, 4)));
    ASSERT_TRUE(Ok(sessions.EndTest(RightCount(questions), *bytes, "")));
    // The session added above is number 1.
    ASSERT_TRUE(sessions.OpenTestSession(1));
    const auto stored = sessions.GetAnswers();
    ASSERT_TRUE(Ok(stored));
    const auto resumed = ResumeAnswers(*data.bank, *stored);
    ASSERT_TRUE(Ok(resumed));
    EXPECT_FALSE(resumed->Complete);
    EXPECT_EQ(resumed->Position, 2);
    ASSERT_EQ(resumed->Questions.size(), 4u);
    // Resuming restores each entry in the saved order, with its number, title, result, mark and
    // correct answer.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(resumed->Questions[i].Num, questions[i].Num);
        EXPECT_EQ(resumed->Questions[i].Title, questions[i].Title);
        EXPECT_EQ(resumed->Questions[i].Correct, questions[i].Correct);
        EXPECT_EQ(resumed->Questions[i].Marked, questions[i].Marked);
        EXPECT_EQ(resumed->Questions[i].CorrectAnswer, questions[i].CorrectAnswer);
    }

    // A garbled memo in the table is refused, and a visit without answers gives none.
    ASSERT_TRUE(Ok(sessions.EndTest(0, bytes->substr(0, 30), "")));
    EXPECT_EQ(sessions.GetAnswers().status().code(), -210);
    ASSERT_TRUE(Ok(sessions.AddTestSession(3)));
    // A session started but never ended holds no answers.
    ASSERT_TRUE(Ok(sessions.StartTest(20, 0)));
    EXPECT_EQ(*sessions.GetAnswers(), "");
    EXPECT_EQ(sessions.GetDate(), DbfDateToDate(xbase::date4today()));
}

TEST(QuestionList, ChoiceQuestionsWithoutANumericAnswerAreRefused)
{
    Bank data;
    ASSERT_TRUE(Ok(data.bank->AddTestQuestion(1, 1, "", "", "", "B", 3, "Which?", "q1")));
    const auto list = BuildQuestionList(*data.bank, QuestionOrder(1));
    // The refusal names the question and the stored answer.
    EXPECT_NE(list.status().message().find("question 1: the answer \"B\""), std::string::npos);
}

}  // namespace
}  // namespace corvala
