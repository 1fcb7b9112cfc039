// The demo courses' tests, read back from the demo installation through the question bank as
// the test runner reads them: enough questions of every type, with hints, formatted references,
// exhibits that decode as pictures and simulations that read as simulation files.
#include "simulation/simulation.h"
#include "store/engine_context.h"
#include "temp_folder.h"
#include "testing/question_answer.h"
#include "testing/t_testing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace corvala {
namespace {

namespace fs = std::filesystem;
using corvala::testing::TempFolder;

class DemoCourseTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bank writes embedded files beside the tables: it works on a copy of the data folder.
        fs::copy(fs::path(CORVALA_TEST_DEMO_DIR) / "data", folder / "data", fs::copy_options::recursive);
    }

    std::string dataDir() const { return (folder / "data").string() + "/"; }

    // Checks every question of the open test and gives the types it has.
    static std::set<int> checkQuestions(TTesting& bank)
    {
        std::set<int> types;
        const int count = bank.OpenInfo().NumTestQ;
        for (int number = 1; number <= count; ++number) {
            SCOPED_TRACE("question " + std::to_string(number));
            EXPECT_EQ(bank.GoToTestQuestion(number), 0);
            const TestQuestionInfo& question = bank.QuestionInfo();
            types.insert(question.Type);
            EXPECT_FALSE(question.Question.empty());
            EXPECT_FALSE(question.Hint.empty());
            EXPECT_EQ(question.Ref.rfind("{\\rtf1", 0), 0u) << question.Ref;
            for (int answer = 1; question.Type != TrueFalseQuestion && answer <= question.NumAnswer; ++answer)
                EXPECT_FALSE(bank.GetAnswerText(answer).empty()) << "answer " << answer;
            if (question.Graphic.empty()) {
                EXPECT_NE(question.Type, SimulationQuestion);
                continue;
            }
            const auto written = bank.WriteQuestionGraphic();
            EXPECT_TRUE(written.ok()) << written.status().message();
            if (!written.ok())
                continue;
            if (question.Type == SimulationQuestion) {
                const SimulationReadResult simulation = ReadSimulationFile(written->string());
                EXPECT_TRUE(simulation.ok()) << question.Graphic << ": " << simulation.error;
            } else {
                EXPECT_FALSE(QImage(QString::fromStdString(written->string())).isNull()) << question.Graphic;
            }
        }
        // The runner can take every question: the choices' answers are numbers in range.
        const auto list = BuildQuestionList(bank, QuestionOrder(count));
        EXPECT_TRUE(list.ok()) << list.status().message();
        return types;
    }

    TempFolder folder;
};

TEST_F(DemoCourseTests, EachCourseHasATestOfEveryQuestionType)
{
    const std::set<int> everyType{TrueFalseQuestion, SingleChoiceQuestion, SimulationQuestion, MultipleChoiceQuestion};
    EngineContext context;
    TTesting bank(context, dataDir());
    for (const char* test : {"WS100", "NE200", "DB300"}) {
        SCOPED_TRACE(test);
        ASSERT_EQ(bank.OpenTest(test), 0);
        EXPECT_GE(bank.OpenInfo().NumTestQ, 12);
        EXPECT_EQ(checkQuestions(bank), everyType);
        bank.CloseTest();
    }
}

TEST_F(DemoCourseTests, TheSpreadsheetTestHasAnOpenBookVariant)
{
    EngineContext context;
    TTesting bank(context, dataDir());
    bool original = true;
    ASSERT_EQ(bank.OpenPrePostTest("WS100", true, original), 0);
    EXPECT_FALSE(original);
    EXPECT_GE(bank.OpenInfo().NumTestQ, 4);
    EXPECT_EQ(checkQuestions(bank).size(), 4u);
    bank.CloseTest();
    for (const char* test : {"NE200", "DB300"}) {
        ASSERT_EQ(bank.OpenPrePostTest(test, true, original), 0);
        EXPECT_TRUE(original) << test;
        bank.CloseTest();
    }
}

}  // namespace
}  // namespace corvala
