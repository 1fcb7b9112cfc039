// The quick PDF writer of reports, its files read back with poppler's tools (pdfinfo, pdftotext,
// pdftoppm) and held against what Qt's PDF writer makes of the same report.
#include "file_size_limit.h"
#include "pdf_text.h"
#include "reports/printed_reports.h"
#include "reports/report_pdf.h"
#include "reports/win_ansi.h"
#include "temp_folder.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace corvala::reports {
namespace {

using testing::TempFolder;

const QDateTime PrintedAt(QDate(2026, 3, 14), QTime(9, 30));

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A field of pdfinfo's, "Pages" say.
QString Info(const QString& pdf, const QString& field)
{
    for (const QString& line : Output(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith(field + QChar(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

xbase::Result<int> Print(const BandReport& report, const QString& pdf, PdfWriting writing)
{
    return PrintPdfFile(report, pdf, {QStringLiteral("Student Log"), QStringLiteral("Corvala"), PrintedAt}, writing);
}

QString PathOf(const TempFolder& folder, const std::string& name)
{
    return QString::fromStdString((folder / name).string());
}

// The log of 70 students, "u001" and so on, and one of every character that needs care.
std::vector<QStringList> LogRows(const QStringList& special)
{
    std::vector<QStringList> rows;
    for (int n = 1; n <= 70; ++n) {
        const QString number = QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
        rows.push_back({"u" + number, "Student " + number, "pw" + number, "Spreadsheets", "80%", "90%"});
    }
    rows.insert(rows.begin() + 35, special);
    return rows;
}

const QStringList WindowsRow = {QStringLiteral("zoë"), QStringLiteral("Renée Weiß"), QStringLiteral("(p)a\\s"),
                                QStringLiteral("Café “Menu” – €5"), QStringLiteral("85%"), QStringLiteral("N/A")};

TEST(QuickPdf, TheStudentLogReadsBackWithItsPagesRowsAndInformation)
{
    TempFolder folder;
    const QString pdf = PathOf(folder, "log.pdf");
    TStudentLog log;
    log.setRows(LogRows(WindowsRow));
    const auto pages = Print(log.report(), pdf, PdfWriting::QuickWhereItCan);
    ASSERT_TRUE(pages.ok()) << pages.status().message();
    EXPECT_EQ(*pages, 3);

    EXPECT_EQ(Info(pdf, QStringLiteral("Producer")), QStringLiteral("Corvala")) << "written by our own writer";
    EXPECT_EQ(Info(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(Info(pdf, QStringLiteral("Title")), QStringLiteral("Student Log"));
    EXPECT_EQ(Info(pdf, QStringLiteral("Creator")), QStringLiteral("Corvala"));
    EXPECT_TRUE(Info(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")));
    EXPECT_TRUE(Info(pdf, QStringLiteral("CreationDate")).contains(QStringLiteral("Mar 14 09:30:00 2026")))
        << Info(pdf, QStringLiteral("CreationDate")).toStdString();

    const testing::PdfContent read = testing::ReadPdf((folder / "log.pdf"));
    EXPECT_EQ(read.pages, 3);
    EXPECT_EQ(read.text.count(QStringLiteral("Orvendale Student Log")), 1);
    EXPECT_EQ(read.text.count(QStringLiteral("UserName Name Password Course Last PostTest Best PostTest")), 3);
    EXPECT_TRUE(read.text.contains(QLocale().toString(PrintedAt, QLocale::ShortFormat))) << read.text.toStdString();
    for (const QString& row : {QStringLiteral("u001 Student 001 pw001 Spreadsheets 80% 90%"),
                               QStringLiteral("zoë Renée Weiß (p)a\\s Café “Menu” – €5 85% N/A"),
                               QStringLiteral("u070 Student 070 pw070 Spreadsheets 80% 90%")})
        EXPECT_EQ(read.text.count(row), 1) << row.toStdString() << " in " << read.text.toStdString();
}

// The words of the first page and where they stand, as pdftotext finds them.
struct Word {
    QString text;
    QRectF box;
};

std::vector<Word> FirstPageWords(const QString& pdf)
{
    static const QRegularExpression Pattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    const QString page = Output(QStringLiteral("pdftotext"),
                                {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    for (const QRegularExpressionMatch& match : Pattern.globalMatch(page))
        words.push_back({match.captured(5), QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                                   QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    return words;
}

TEST(QuickPdf, EveryWordStandsWhereQtsWriterPutsIt)
{
    TempFolder folder;
    TStudentLog log;
    log.setRows(LogRows(WindowsRow));
    ASSERT_EQ(Print(log.report(), PathOf(folder, "quick.pdf"), PdfWriting::QuickWhereItCan).valueOr(0), 3);
    ASSERT_EQ(Print(log.report(), PathOf(folder, "qt.pdf"), PdfWriting::Qt).valueOr(0), 3);

    const std::vector<Word> quick = FirstPageWords(PathOf(folder, "quick.pdf"));
    const std::vector<Word> qt = FirstPageWords(PathOf(folder, "qt.pdf"));
    ASSERT_EQ(quick.size(), qt.size());
    ASSERT_GT(quick.size(), 150u);
    // Each word against the same word of Qt's nearest it. Left ends and baselines to a tenth of
    // a point; right ends as near as the kerning lets them, which Qt's layout applies and the
    // standard fonts' strings do not (a point in "PostTest"). The words' tops are where the
    // fonts' ascents put them, which differ.
    for (const Word& word : quick) {
        SCOPED_TRACE(word.text.toStdString());
        const Word* nearest = nullptr;
        for (const Word& other : qt)
            if (other.text == word.text &&
                (!nearest || QLineF(other.box.bottomLeft(), word.box.bottomLeft()).length() <
                                 QLineF(nearest->box.bottomLeft(), word.box.bottomLeft()).length()))
                nearest = &other;
        ASSERT_NE(nearest, nullptr);
        EXPECT_NEAR(word.box.left(), nearest->box.left(), 0.1);
        EXPECT_NEAR(word.box.bottom(), nearest->box.bottom(), 0.1);
        EXPECT_NEAR(word.box.right(), nearest->box.right(), 1.5);
    }
}

TEST(QuickPdf, TextOutsideWinAnsiIsPrintedByQtsWriter)
{
    TempFolder folder;
    const QString pdf = PathOf(folder, "log.pdf");
    TStudentLog log;
    log.setRows(LogRows({QStringLiteral("łukasz"), QStringLiteral("Łukasz Żak"), QStringLiteral("Жанна"),
                         QStringLiteral("Spreadsheets"), QStringLiteral("70%"), QStringLiteral("75%")}));
    EXPECT_EQ(Print(log.report(), pdf, PdfWriting::QuickWhereItCan).valueOr(0), 3);

    EXPECT_TRUE(Info(pdf, QStringLiteral("Producer")).startsWith(QStringLiteral("Qt"))) << "written by Qt's writer";
    const testing::PdfContent read = testing::ReadPdf((folder / "log.pdf"));
    EXPECT_EQ(read.pages, 3);
    for (const QString& row : {QStringLiteral("łukasz Łukasz Żak Жанна Spreadsheets 70% 75%"),
                               QStringLiteral("u070 Student 070 pw070 Spreadsheets 80% 90%")})
        EXPECT_EQ(read.text.count(row), 1) << row.toStdString() << " in " << read.text.toStdString();
}

TEST(QuickPdf, NothingPrintedOrAFailedWriteLeavesTheOldFile)
{
    TempFolder folder;
    const auto old = folder.write("log.pdf", "the old log");
    const QString pdf = QString::fromStdString(old.string());
    TStudentLog log;
    log.setRows({});
    const auto nothing = Print(log.report(), pdf, PdfWriting::QuickWhereItCan);
    ASSERT_TRUE(nothing.ok()) << nothing.status().message();
    EXPECT_EQ(*nothing, 0);
    EXPECT_EQ(testing::readFile(old), "the old log");

    log.setRows(LogRows(WindowsRow));
    {
        const testing::FileSizeLimit fullDisk(1024);
        const auto failed = Print(log.report(), pdf, PdfWriting::QuickWhereItCan);
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.status().message().find(old.string()), std::string::npos) << failed.status().message();
    }
    EXPECT_EQ(testing::readFile(old), "the old log");

    const auto unwritable = Print(log.report(), PathOf(folder, "missing/log.pdf"), PdfWriting::QuickWhereItCan);
    EXPECT_FALSE(unwritable.ok());
}

// A page of a report, rendered at 96 dots an inch: a dot a layout pixel.
QImage Rendered(const BandReport& report, const TempFolder& folder, const std::string& name, PdfWriting writing)
{
    const QString pdf = PathOf(folder, name + ".pdf");
    EXPECT_EQ(Print(report, pdf, writing).valueOr(0), 1);
    Output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, PathOf(folder, name)});
    return QImage(PathOf(folder, name + ".png")).convertToFormat(QImage::Format_RGB32);
}

bool Dark(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 128;
}

TEST(QuickPdf, PicturesAndLinesAreDrawnWhereQtsWriterDrawsThem)
{
    BandReport report(QPageLayout::Landscape);
    Band& detail = report.detail(300);
    QImage opaque(40, 80, QImage::Format_RGB32);
    opaque.fill(Qt::darkRed);
    detail.add<PictureElement>(QRectF(400, 20, 136, 143), opaque);
    // Half see-through: a blue square whose left half shows the page under it.
    QImage halfClear(60, 60, QImage::Format_ARGB32);
    halfClear.fill(Qt::blue);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 30; ++x)
            halfClear.setPixel(x, y, qRgba(0, 0, 0, 0));
    detail.add<PictureElement>(QRectF(100, 50, 120, 120), halfClear);
    detail.add<LineElement>(QPointF(50, 250), 800);
    bool given = false;
    report.OnBeforePrint = [&given] { given = false; };
    report.OnNeedData = [&given] { return !std::exchange(given, true); };

    TempFolder folder;
    const QImage quick = Rendered(report, folder, "quick", PdfWriting::QuickWhereItCan);
    const QImage qt = Rendered(report, folder, "qt", PdfWriting::Qt);
    ASSERT_EQ(quick.size(), QSize(1056, 816));
    ASSERT_EQ(qt.size(), quick.size());
    // Half an inch of margin, then the places on the band.
    EXPECT_EQ(quick.pixelColor(48 + 468, 48 + 90), QColor(Qt::darkRed));
    EXPECT_EQ(quick.pixelColor(48 + 190, 48 + 110), QColor(Qt::blue));
    EXPECT_EQ(quick.pixelColor(48 + 130, 48 + 110), QColor(Qt::white));
    // The line, a layout pixel thick, from 50 to 850: Qt's writer fills its outline, which
    // readers shade by how much of a dot it covers, where ours strokes it, which they draw a
    // dot thick at least.
    const int line = 48 + 250;
    for (const QImage* page : {&quick, &qt}) {
        for (const int x : {48 + 52, 48 + 450, 48 + 848})
            EXPECT_TRUE(Dark(*page, x, line) || Dark(*page, x, line - 1)) << x;
        for (const int x : {48 + 47, 48 + 853})
            EXPECT_FALSE(Dark(*page, x, line) || Dark(*page, x, line - 1)) << x;
    }
    // Elsewhere the same, but for the readers' rounding of colours, and the edge of the see-through
    // half, which Qt's writer masks with a bit a pixel and ours with their alpha.
    const int clearEdge = 48 + 160;
    int differing = 0;
    for (int y = 0; y < quick.height(); ++y)
        for (int x = 0; x < quick.width(); ++x) {
            const QRgb a = quick.pixel(x, y), b = qt.pixel(x, y);
            if (std::abs(y - line) > 2 && std::abs(x - clearEdge) > 2 &&
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                ++differing;
        }
    EXPECT_LT(differing, 20);
}

// Whether any dot in the rectangle of the page is dark.
bool Inked(const QImage& page, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(page, x, y))
                return true;
    return false;
}

TEST(QuickPdf, ALineTooLongForItsPlaceIsCutOffAtItsEdgesAsQtCutsIt)
{
    BandReport report(QPageLayout::Portrait);
    Band& detail = report.detail(100);
    const QString tooLong = QStringLiteral("A line of text far too long for the place it has");
    detail.add<TextElement>(QRectF(100, 10, 120, 0), tooLong);
    detail.add<TextElement>(QRectF(300, 50, 60, 0), tooLong, TextStyle{}, TextAlign::Centre);
    bool given = false;
    report.OnBeforePrint = [&given] { given = false; };
    report.OnNeedData = [&given] { return !std::exchange(given, true); };

    TempFolder folder;
    for (const PdfWriting writing : {PdfWriting::QuickWhereItCan, PdfWriting::Qt}) {
        SCOPED_TRACE(writing == PdfWriting::Qt ? "Qt's writer" : "ours");
        const QImage page = Rendered(report, folder, writing == PdfWriting::Qt ? "qt" : "quick", writing);
        // Half an inch of margin, then the places on the band: ink up to their edges, none past.
        EXPECT_TRUE(Inked(page, QRect(48 + 100, 48 + 10, 120, 15)));
        EXPECT_FALSE(Inked(page, QRect(48 + 221, 48 + 10, 300, 15)));
        EXPECT_TRUE(Inked(page, QRect(48 + 300, 48 + 50, 60, 15)));
        EXPECT_FALSE(Inked(page, QRect(48 + 100, 48 + 50, 199, 15)));
        EXPECT_FALSE(Inked(page, QRect(48 + 361, 48 + 50, 300, 15)));
    }
}

TEST(WinAnsi, EncodesWindowsTextAndRefusesWhatItHasNoByteFor)
{
    EXPECT_EQ(WinAnsiBytes(u"Café (€5) “a\\b” – ß"), "Caf\xE9 (\x80" "5) \x93" "a\\b\x94 \x96 \xDF");
    EXPECT_EQ(WinAnsiBytes(u"Š Ÿ ™ \u00A0"), "\x8A \x9F \x99 \xA0");
    struct Refused {
        const char16_t* text;
        char32_t character;
    };
    for (const Refused& refused : {Refused{u"Łukasz", U'Ł'}, Refused{u"a\tb", U'\t'}, Refused{u"soft\u00ADhyphen", 0xAD},
                                   Refused{u"\u0081", 0x81}, Refused{u"smile \U0001F600", 0x1F600}}) {
        char32_t character = 0;
        EXPECT_FALSE(WinAnsiBytes(QStringView(refused.text), &character));
        EXPECT_EQ(character, refused.character);
    }
}

}  // namespace
}  // namespace corvala::reports
