// Printing a student log of 1,000 rows into a PDF file, as the report command writes it.
#include "offscreen_widgets.h"
#include "reports/printed_reports.h"

#include <QBuffer>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

using namespace corvala;

constexpr int Rows = 1000;

// Every tenth row (10, 20, …) has three columns, a student with no test. The others have six: row
// 7 scores 57% ending in 85%, and row 3 scores 53% ending in N/A.
std::vector<QStringList> studentRows()
{
    std::vector<QStringList> rows;
    for (int i = 1; i <= Rows; ++i) {
        const QString number = QString::number(i);
        if (i % 10 == 0)
            rows.push_back({"user" + number, "Student " + number, "pass" + number});
        else
            rows.push_back({"user" + number, "Student " + number, "pass" + number, "Working with Spreadsheets Test",
                            QString::number(50 + i % 50) + "%", i % 3 == 0 ? QStringLiteral("N/A") : QStringLiteral("85%")});
    }
    return rows;
}

void BM_StudentLogPdf(benchmark::State& state)
{
    benchmarks::EnsureOffscreenApplication();
    // The rows are built once, outside the timed loop.
    const std::vector<QStringList> rows = studentRows();
    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        reports::TStudentLog log;
        log.setRows(rows);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            pages = log.report().print(writer);
        }
        // Sizes add up over all iterations, so SetBytesProcessed reports a rate.
        bytes += pdf.size();
        if (pages == 0)
            state.SkipWithError("the log printed no page");
    }
    // Only the last iteration's page count is shown.
    state.counters["pages"] = pages;
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_StudentLogPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
