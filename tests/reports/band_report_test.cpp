// The band report engine printing to real PDF files, read back with poppler's pdftotext and
// pdfinfo as a person's viewer would show them.
#include "reports/band_report.h"
#include "temp_folder.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

namespace corvala::reports {
namespace {

using testing::TempFolder;

// Returns the program's standard output, or "failed: " followed by its standard error when it
// exits non-zero or runs past 30 seconds, so a caller that expects no output can compare the
// result with an empty string.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, in page order.
QStringList PageTexts(const QString& pdf)
{
    // With -layout and - as the output, pdftotext writes to standard output keeping columns and
    // ends each page with a form feed; splitting on that leaves an empty piece after the last
    // page, which is dropped below.
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString PageSize(const QString& pdf)
{
    // Returns pdfinfo's "Page size" line with its spaces collapsed, or an empty string when no
    // such line comes back, for example because pdfinfo failed.
    for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.simplified();
    return {};
}

// A list report: a title, a column header, and per detail a memo in a child band.
struct ListReport {
    BandReport report{QPageLayout::Portrait};
    // Both point into bands owned by report, and OnNeedData fills them before each detail is
    // printed.
    TextElement* name = nullptr;
    MemoElement* note = nullptr;
    std::vector<std::pair<QString, QString>> rows;
    // Index of the next row to hand out; OnBeforePrint resets it, so every print starts again at
    // the first row.
    std::size_t next = 0;
    // Counts print runs, to check that the report prepares exactly once per print.
    int beforePrints = 0;

    ListReport()
    {
        Band& title = report.title(40);
        title.add<TextElement>(QRectF(0, 4, 0, 0), QStringLiteral("Staff List"), TextStyle{QStringLiteral("Times New Roman"), 24})
            .centredOnBand();
        title.add<PrintedAtElement>(QRectF(500, 22, 220, 0), PrintedAtElement::Shows::Date, TextStyle{}, TextAlign::Right);
        Band& header = report.columnHeader(30);
        header.add<TextElement>(QRectF(21, 8, 0, 0), QStringLiteral("Name"), TextStyle{QStringLiteral("Arial"), 13, true});
        header.add<LineElement>(QPointF(12, 26), 695);
        Band& detail = report.detail(22);
        name = &detail.add<TextElement>(QRectF(21, 3, 300, 0), QString());
        // The memo sits in a child band under the detail, so a long note grows that band rather
        // than the fixed 22 of the detail.
        note = &detail.addChild(20).add<MemoElement>(QRectF(44, 2, 300, 0));
        report.OnBeforePrint = [this] {
            ++beforePrints;
            next = 0;
        };
        // Returning false ends the details; each true return fills both elements from one row and
        // advances.
        report.OnNeedData = [this] {
            if (next >= rows.size())
                return false;
            name->setText(rows[next].first);
            note->setText(rows[next].second);
            ++next;
            return true;
        };
    }

    // Prints at 600 per inch and returns what print returns, the page count, which the tests
    // compare with the pages pdftotext finds; the fixed time makes the printed date predictable.
    int printTo(const QString& file)
    {
        QPdfWriter writer(file);
        writer.setResolution(600);
        return report.print(writer, QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    }
};

// Two details, one with a note long enough to wrap, must fit on a single Letter portrait page of
// 612 by 792 points.
TEST(BandReport, PrintsTheBandsInOrderWithMemosThatWrapAndGrow)
{
    TempFolder folder;
    const QString pdf = QString::fromStdString((folder / "list.pdf").string());
    ListReport list;
    list.rows = {{QStringLiteral("Ada Lovelace"), QStringLiteral("Wrote the first program, long before there was a machine "
                                                                 "to run it, and saw that numbers could stand for more.")},
                 {QStringLiteral("Grace Hopper"), QStringLiteral("Compilers.")}};
    EXPECT_EQ(list.printTo(pdf), 1);
    EXPECT_EQ(list.beforePrints, 1);

    const QStringList pages = PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.front().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Staff List"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat))) << text.toStdString();
    // Title, header, then each name with its note under it, the long one on several lines.
    const qsizetype title = text.indexOf(QStringLiteral("Staff List"));
    // Positions in the flattened text show the order of the bands, and the end of the long note
    // lies before the second name.
    const qsizetype header = text.indexOf(QStringLiteral("Name"));
    const qsizetype ada = text.indexOf(QStringLiteral("Ada Lovelace"));
    const qsizetype wrapped = text.indexOf(QStringLiteral("for more."));
    const qsizetype grace = text.indexOf(QStringLiteral("Grace Hopper"));
    const qsizetype compilers = text.indexOf(QStringLiteral("Compilers."));
    EXPECT_TRUE(title < header && header < ada && ada < wrapped && wrapped < grace && grace < compilers)
        << text.toStdString();
    // Line indexes in the laid-out page show the note really wraps: its last words stand on a
    // later line than its first and above the next name.
    const QStringList lines = pages.front().split('\n');
    const auto lineOf = [&lines](const QString& words) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(words))
                return i;
        return qsizetype{-1};
    };
    EXPECT_GT(lineOf(QStringLiteral("more.")), lineOf(QStringLiteral("Wrote the first")));
    EXPECT_LT(lineOf(QStringLiteral("more.")), lineOf(QStringLiteral("Grace Hopper")));
    EXPECT_TRUE(PageSize(pdf).contains(QStringLiteral("612 x 792"))) << PageSize(pdf).toStdString();
}

TEST(BandReport, DetailsRunOverPagesWithTheColumnHeaderOnEach)
{
    TempFolder folder;
    const QString pdf = QString::fromStdString((folder / "long.pdf").string());
    ListReport list;
    for (int n = 1; n <= 60; ++n)
        list.rows.emplace_back(QStringLiteral("Person %1").arg(n), QStringLiteral("Note %1").arg(n));
    // Sixty details overflow one page, so the title must appear only on the first page and the
    // column header on every page.
    const int printed = list.printTo(pdf);
    const QStringList pages = PageTexts(pdf);
    ASSERT_EQ(pages.size(), printed);
    ASSERT_GE(printed, 2);
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Name")));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Staff List")));
    EXPECT_FALSE(pages.back().contains(QStringLiteral("Staff List")));
    // Every detail once, in order, none lost at a page break.
    const QString all = pages.join('\n');
    qsizetype at = 0;
    for (int n = 1; n <= 60; ++n) {
        // Each name must appear at or after the previous one, so none is lost or reordered across
        // a page break.
        const qsizetype found = all.indexOf(QStringLiteral("Person %1 ").arg(n).trimmed(), at);
        ASSERT_GE(found, at) << n;
        at = found;
        // Counting with a following newline or space keeps "Note 1" from also counting inside
        // "Note 10", so each note counts once whether or not it ends its line.
        EXPECT_EQ(all.count(QStringLiteral("Note %1\n").arg(n)) + all.count(QStringLiteral("Note %1 ").arg(n)), 1) << n;
    }
}

// Memos taller than the room left on the page, or than a whole page: what does not fit goes on
// over the next pages, below the column header, each line printed once and whole.
TEST(BandReport, AMemoTallerThanThePageRunsOnOverTheNextPages)
{
    struct Case {
        const char* label;
        int rowsBefore;  // short details printed before the one with the long memo
        int memoLines;
    };
    // A long memo starting at the top, the same memo starting 40 details down a page, and a much
    // longer one after a single detail.
    for (const Case& c : {Case{"a memo of 120 lines", 0, 120}, Case{"the same memo starting low on a page", 40, 120},
                          Case{"a memo of 300 lines", 1, 300}}) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const QString pdf = QString::fromStdString((folder / "memo.pdf").string());
        ListReport list;
        for (int n = 1; n <= c.rowsBefore; ++n)
            list.rows.emplace_back(QStringLiteral("Person %1").arg(n), QStringLiteral("Note %1.").arg(n));
        QStringList memo;
        for (int n = 1; n <= c.memoLines; ++n)
            memo << QStringLiteral("Memo line %1.").arg(n);
        // Joined with newlines, the memo is one note of memoLines lines, followed by one more
        // detail that must come after all of it.
        list.rows.emplace_back(QStringLiteral("Long Memo"), memo.join('\n'));
        list.rows.emplace_back(QStringLiteral("After The Memo"), QStringLiteral("Last note."));

        const int printed = list.printTo(pdf);
        const QStringList pages = PageTexts(pdf);
        ASSERT_EQ(pages.size(), printed);
        // At 60 lines a page at most, 120 lines need at least 3 pages and 300 lines at least 6.
        EXPECT_GE(printed, 1 + c.memoLines / 60);
        for (const QString& page : pages)
            EXPECT_TRUE(page.contains(QStringLiteral("Name"))) << page.toStdString();
        // Every line once, in order, after its name and before the next detail.
        const QString all = pages.join('\n');
        qsizetype at = all.indexOf(QStringLiteral("Long Memo"));
        ASSERT_GE(at, 0);
        for (int n = 1; n <= c.memoLines; ++n) {
            const QString line = QStringLiteral("Memo line %1.").arg(n);
            EXPECT_EQ(all.count(line), 1) << line.toStdString();
            const qsizetype found = all.indexOf(line, at);
            // Strictly after, because at holds the previous line's position.
            ASSERT_GT(found, at) << line.toStdString();
            at = found;
        }
        EXPECT_GT(all.indexOf(QStringLiteral("After The Memo")), at);
        EXPECT_EQ(all.count(QStringLiteral("Last note.")), 1);
        for (int n = 1; n <= c.rowsBefore; ++n)
            EXPECT_EQ(all.count(QStringLiteral("Note %1.").arg(n)), 1) << n;
    }
}

// With no rows, OnNeedData refuses at once: print reports 0 pages, OnBeforePrint still runs once,
// and the file is either absent or holds no text.
TEST(BandReport, AReportWithoutDetailIsNotPrinted)
{
    TempFolder folder;
    const QString pdf = QString::fromStdString((folder / "empty.pdf").string());
    ListReport list;
    EXPECT_EQ(list.printTo(pdf), 0);
    EXPECT_EQ(list.beforePrints, 1);
    EXPECT_TRUE(PageTexts(pdf).join(QString()).trimmed().isEmpty() || !QFileInfo::exists(pdf));
}

TEST(BandReport, ALandscapePageAndAPictureKeepingItsProportions)
{
    TempFolder folder;
    const QString pdf = QString::fromStdString((folder / "award.pdf").string());
    BandReport report(QPageLayout::Landscape);
    // Landscape Letter at 96 per inch is 1056 by 816; less a half-inch margin of 48 on each side,
    // that leaves 960 by 720.
    EXPECT_EQ(report.printableSize(), QSizeF(960, 720));
    Band& detail = report.detail(300);
    QImage seal(40, 80, QImage::Format_RGB32);
    seal.fill(Qt::darkRed);
    // The 40 by 80 image goes into a 136 by 143 place, keeping its 1:2 proportion.
    detail.add<PictureElement>(QRectF(400, 20, 136, 143), seal);
    detail.add<TextElement>(QRectF(0, 200, 0, 0), QStringLiteral("Awarded"), TextStyle{QStringLiteral("Times New Roman"), 37, true, true})
        .centredOnBand();
    bool given = false;
    // True on the first call and false after, giving exactly one detail.
    report.OnNeedData = [&given] { return !std::exchange(given, true); };
    QPdfWriter writer(pdf);
    // At 96 per inch one layout unit is one pixel, matching the pdftoppm -r 96 rendering below.
    writer.setResolution(96);
    EXPECT_EQ(report.print(writer), 1);
    EXPECT_TRUE(PageSize(pdf).contains(QStringLiteral("792 x 612"))) << PageSize(pdf).toStdString();

    const QString png = QString::fromStdString((folder / "award").string());
    // With -singlefile, pdftoppm writes award.png with no page number added; an empty result means
    // it succeeded.
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, png}),
              QString());
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // The picture, 2:1 tall, is scaled to 143 high and 71.5 wide, centred in its place: half an
    // inch of margin plus its place on the band.
    const QPoint centre(48 + 468, 48 + 20 + 71);
    EXPECT_EQ(page.pixelColor(centre), QColor(Qt::darkRed));
    EXPECT_NE(page.pixelColor(centre + QPoint(50, 0)), QColor(Qt::darkRed));
    EXPECT_EQ(page.pixelColor(centre + QPoint(30, 0)), QColor(Qt::darkRed));
}

}  // namespace
}  // namespace corvala::reports
