// The question bank on real tables: building the runner's question list of a 500-question test
// (in order and shuffled), the same followed by the first question laid out in the test screen's
// question area, opening a test from a catalogue of 20 tests as course selection does, writing one
// student's bookmark into a bookmark file shared by 1000 students, and grading a 500-question
// attempt onto the exam analysis.
#include "offscreen_widgets.h"
#include "testing/answer_capture.h"
#include "testing/bookmark_file.h"
#include "testing/exam_analysis_panel.h"
#include "testing/question_answer.h"
#include "testing/question_area.h"
#include "testing/score_shape.h"
#include "testing/t_testing.h"
#include "testing/test_run.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace corvala;
using benchmarks::ShowExposed;

// A data folder with 20 tests "T01".."T20" of `questions` questions each, written once.
const std::string& bankFolder(int questions)
{
    static const std::string folder = [questions] {
        const auto path = std::filesystem::temp_directory_path() / "corvala-testing-benchmark";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "tests");
        EngineContext context;
        context.code.errOpen(false);
        context.code.safety(false);
        TTesting bank(context, path.string() + "/");
        for (int test = 1; test <= 20; ++test) {
            const std::string id = (test < 10 ? "T0" : "T") + std::to_string(test);
            if (!bank.AddTest(id, "", "Test " + id, id, "tests\\").ok() || bank.OpenTest(id) != 0)
                std::abort();
            for (int n = 1; n <= questions; ++n) {
                const auto added = bank.AddTestQuestion(n, 1, "", "", "", "2", 4, "Which one of these is right?",
                                                        "Question " + std::to_string(n));
                if (!added)
                    std::abort();
                for (int index = 1; index <= 4; ++index)
                    if (!bank.SetTestQuestionXtra(*added, index, "Answer " + std::to_string(index)).ok())
                        std::abort();
            }
            bank.CloseTest();
        }
        return path.string() + "/";
    }();
    return folder;
}

void BuildQuestionList500(benchmark::State& state)
{
    EngineContext context;
    TTesting bank(context, bankFolder(500));
    bool original = true;
    if (bank.OpenPrePostTest("T20", false, original) != 0)
        std::abort();
    const bool shuffled = state.range(0) != 0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        auto list = BuildQuestionList(bank, QuestionOrder(bank.OpenInfo().NumTestQ,
                                                          shuffled ? std::optional<std::uint32_t>(seed++) : std::nullopt));
        if (!list || list->size() != 500)
            std::abort();
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BuildQuestionList500)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What entering the test screen does for a new attempt: the question list, then the first
// question made current and laid out with its answer rows, drawn once.
void BuildListAndPresentFirstQuestion500(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    EngineContext context;
    TTesting bank(context, bankFolder(500));
    bool original = true;
    if (bank.OpenPrePostTest("T20", false, original) != 0)
        std::abort();
    QuestionArea area;
    area.resize(621, 381);
    ShowExposed(area);
    TestRun run;
    bank.OnQuestion = [&](int, int, const std::string&, const std::string&, const std::string&, const std::string&,
                          int NumAnswer, const std::string& Question, const std::string& Title, int Type) {
        QStringList answers;
        for (int i = 1; i <= NumAnswer; ++i)
            answers << QString::fromStdString(bank.GetAnswerText(i));
        area.ShowQuestion(QString::fromStdString(Title), QString::fromStdString(Question), Type, answers,
                          CheckedRows(run.Current(), NumAnswer));
    };
    for (auto _ : state) {
        if (!run.Build(bank, std::nullopt).ok() || bank.GoToTestQuestion(run.Current().Num) < 0)
            std::abort();
        area.repaint();
        benchmark::DoNotOptimize(area.RowsInUse());
    }
    if (area.RowsInUse() != 4)
        std::abort();
}
BENCHMARK(BuildListAndPresentFirstQuestion500)->Unit(benchmark::kMillisecond);

// What entering the exam analysis does after a 500-question attempt, 415 right: the grade, then
// the score report laid out on the main window and drawn once.
void ScoreAndDrawExamAnalysis500(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    std::vector<QuestionAnswer> attempt(500);
    for (std::size_t i = 0; i < attempt.size(); ++i) {
        attempt[i].Presented = attempt[i].Answered = true;
        attempt[i].Correct = i % 100 < 83;
    }
    QWidget mainWindow;
    mainWindow.setFixedSize(640, 480);
    mainWindow.setAutoFillBackground(true);
    ExamAnalysisPanel panel(mainWindow);
    ShowExposed(mainWindow);
    for (auto _ : state) {
        const ExamScore score = ScoreAttempt(attempt);
        panel.Show(score, true);
        mainWindow.repaint();
        benchmark::DoNotOptimize(score);
    }
    if (!panel.certificateOffered() || panel.YourScoreBar->width() != 361)
        std::abort();
}
BENCHMARK(ScoreAndDrawExamAnalysis500)->Unit(benchmark::kMicrosecond);

// Start-up's catalogue open, then the course's test opened for its title.
void OpenCatalogueOf20Tests(benchmark::State& state)
{
    const std::string& folder = bankFolder(500);
    for (auto _ : state) {
        EngineContext context;
        TTesting bank(context, folder);
        bool original = true;
        if (bank.OpenPrePostTest("T13", false, original) != 0)
            std::abort();
        benchmark::DoNotOptimize(bank.GetOpenTitle());
    }
}
BENCHMARK(OpenCatalogueOf20Tests)->Unit(benchmark::kMillisecond);

// A bookmark file holding the sections of 1000 students, written once.
const std::filesystem::path& bookmarkFileOf1000Students()
{
    static const std::filesystem::path file = [] {
        const auto folder = std::filesystem::temp_directory_path() / "corvala-bookmark-benchmark";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto path = folder / "NSTInf.ini";
        std::ofstream out(path, std::ios::binary);
        for (int user = 1; user <= 1000; ++user)
            out << "[" << BookmarkSection(user, "C1") << "]\r\nHasBookMark=" << user % 2 << "\r\nWasOrigTest=1\r\n\r\n";
        if (!out.flush())
            std::abort();
        return path;
    }();
    return file;
}

// After the bookmark question: one student's section rewritten, the file replaced whole.
void WriteBookmarkInto1000Sections(benchmark::State& state)
{
    const std::filesystem::path& file = bookmarkFileOf1000Students();
    bool bookmarked = false;
    for (auto _ : state) {
        bookmarked = !bookmarked;
        if (!WriteBookmarkInfo(file, 500, "C1", {bookmarked, false}).ok())
            std::abort();
    }
    if (ReadBookmarkInfo(file, 500, "C1", nullptr) != BookmarkInfo{bookmarked, false} ||
        ReadBookmarkInfo(file, 999, "C1", nullptr) != BookmarkInfo{true, true})
        std::abort();
}
BENCHMARK(WriteBookmarkInto1000Sections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
