// The study windows beside the movie pages on real tables: opening the glossary list of a course
// with 2,000 terms (reading the terms in order into the list and showing it), beside the same
// list filled from memory, and showing the challenge list of a 200-question test whose every
// other question is a simulation.
#include "aids/challenges_form.h"
#include "offscreen_widgets.h"
#include "aids/glossary_forms.h"
#include "store/t_glossary.h"
#include "testing/challenges.h"
#include "testing/t_testing.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace corvala;

// Shows the window, lets the platform expose and draw it, and hides it again.
void ShowDrawnAndHide(QWidget& window)
{
    benchmarks::ShowExposed(window);
    window.repaint();
    window.hide();
}

std::string freshFolder(const char* name)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "tests");
    return path.string() + "/";
}

// A course folder whose glossary holds 2,000 terms, written once.
const std::string& glossaryFolder()
{
    static const std::string folder = [] {
        const std::string path = freshFolder("corvala-aids-benchmark-glossary");
        EngineContext context;
        context.code.safety(false);
        TGlossary glossary(context, path);
        for (int n = 2000; n >= 1; --n)
            if (!glossary.AddTerm("Term " + std::to_string(n), "What term " + std::to_string(n) + " means.").ok())
                std::abort();
        return path;
    }();
    return folder;
}

// A data folder with the test "CH" of 200 questions, every other one a simulation, written once.
const std::string& challengeFolder()
{
    static const std::string folder = [] {
        const std::string path = freshFolder("corvala-aids-benchmark-challenges");
        EngineContext context;
        context.code.errOpen(false);
        context.code.safety(false);
        TTesting bank(context, path);
        if (!bank.AddTest("CH", "", "Challenges", "CH", "tests\\").ok() || bank.OpenTest("CH") != 0)
            std::abort();
        for (int n = 1; n <= 200; ++n) {
            const bool simulation = n % 2 == 0;
            if (!bank.AddTestQuestion(n, simulation ? 3 : 1, simulation ? "task.dqf" : "", "", "", simulation ? "" : "2",
                                      simulation ? 2 : 4, "Do this.", "Question " + std::to_string(n)))
                std::abort();
        }
        bank.CloseTest();
        return path;
    }();
    return folder;
}

void BM_GlossaryList2000Terms(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    const std::string& folder = glossaryFolder();
    TGlossaryForm list;
    int terms = 0;
    for (auto _ : state) {
        EngineContext context;
        TGlossary glossary(context, folder);
        list.clear();
        terms = 0;
        glossary.OnGlossaryTerm = [&](const std::string& term) {
            list.addTerm(QString::fromStdString(term));
            ++terms;
        };
        glossary.ListTerms();
        ShowDrawnAndHide(list);
    }
    if (terms != 2000)
        state.SkipWithError("the glossary did not list its 2,000 terms");
}
BENCHMARK(BM_GlossaryList2000Terms)->Unit(benchmark::kMillisecond);

// Beside it: the same list filled from terms already in memory, which is what the window alone
// costs.
void BM_GlossaryList2000TermsFromMemory(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    QStringList terms;
    for (int n = 1; n <= 2000; ++n)
        terms << QStringLiteral("Term %1").arg(n);
    terms.sort();
    TGlossaryForm list;
    for (auto _ : state) {
        list.clear();
        for (const QString& term : terms)
            list.addTerm(term);
        ShowDrawnAndHide(list);
    }
}
BENCHMARK(BM_GlossaryList2000TermsFromMemory)->Unit(benchmark::kMillisecond);

void BM_ChallengeListOf200QuestionTest(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    const std::string& folder = challengeFolder();
    EngineContext context;
    TTesting bank(context, folder);
    if (bank.OpenTest("CH") != 0) {
        state.SkipWithError("the test did not open");
        return;
    }
    TChallenges list;
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<QuestionAnswer> challenges = BuildChallengeList(bank);
        list.clear();
        for (const QuestionAnswer& challenge : challenges)
            list.addLine(QString::fromStdString(challenge.Title), challenge.Num % 4 == 0);
        ShowDrawnAndHide(list);
        count = challenges.size();
    }
    if (count != 100)
        state.SkipWithError("the test did not yield its 100 challenges");
}
BENCHMARK(BM_ChallengeListOf200QuestionTest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
