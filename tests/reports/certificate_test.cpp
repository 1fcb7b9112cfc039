// The certificate with a centre's settings from install.ini, printed to PDF as the tool prints it
// and read back with poppler's tools: its page size, its texts and where they stand, and its
// picture rendered as a reader renders it.
#include "reports/certificate.h"
#include "reports/certificate_settings.h"
#include "reports/report_pdf.h"
#include "temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace corvala::reports {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A fixed print time, so the day printed can be told apart from the day passed.
const QDateTime PrintedAt(QDate(2026, 3, 14), QTime(9, 30));
// A pure blue that neither the seal nor the text has.
const QColor LogoBlue(0, 0, 255);

// Unlike a silent run, a failed tool is recorded as a test failure here, and whatever it wrote is
// returned anyway.
QString Output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void WriteFile(const fs::path& file, const std::string& text)
{
    // Binary mode writes the "\r\n" line ends exactly as given instead of translating them.
    std::ofstream(file, std::ios::binary) << text;
}

// A certificate printed into a PDF file: the file, what pdfinfo says of its page size, and the
// words with their places in points, as pdftotext -bbox gives them.
struct PrintedCertificate {
    // The page count from printing, or 0 when printing failed.
    int pages = 0;
    QString pdf;
    QString pageSize;
    QString text;
    // A word and its box in points, measured from the page's top-left corner as pdftotext -bbox
    // reports it.
    struct Word {
        QString text;
        QRectF box;
    };
    std::vector<Word> words;

    // The page rendered at 96 pixels per inch, one pixel a layout pixel; kept beside the build's
    // test output under the name given, for a person to look at.
    QImage render(const QString& keptAs) const
    {
        // With -singlefile, pdftoppm writes prefix.png with no page number added.
        const QString prefix = QFileInfo(pdf).path() + QStringLiteral("/page");
        Output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, prefix});
        QImage page(prefix + QStringLiteral(".png"));
        // The copy kept for people goes to a directory fixed at build time, made if missing; the
        // image returned is the one in the temporary folder.
        QDir().mkpath(QStringLiteral(CORVALA_TEST_PICTURES_DIR));
        page.save(QStringLiteral(CORVALA_TEST_PICTURES_DIR "/") + keptAs);
        return page;
    }
};

// Prints the certificate's report into certificate.pdf in folder with PrintedAt as the print time,
// then reads the PDF back three ways: page size from pdfinfo, the whole text from pdftotext, and
// each word's box from pdftotext -bbox.
PrintedCertificate Print(TCertificate& certificate, const TempFolder& folder)
{
    PrintedCertificate printed;
    printed.pdf = QString::fromStdString((folder / "certificate.pdf").string());
    const auto pages = PrintPdfFile(certificate.report(), printed.pdf,
                                    {QStringLiteral("Certificate"), QStringLiteral("Corvala"), PrintedAt},
                                    PdfWriting::Qt);
    EXPECT_TRUE(pages.ok()) << pages.status().message();
    printed.pages = pages.ok() ? *pages : 0;
    // mid(10) drops the 10 characters of "Page size:".
    for (const QString& line : Output(QStringLiteral("pdfinfo"), {printed.pdf}).split('\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            printed.pageSize = line.mid(10).trimmed();
    printed.text = Output(QStringLiteral("pdftotext"), {printed.pdf, QStringLiteral("-")}).simplified();
    // Static, so the pattern is compiled once; captures 1 to 4 are the box corners and capture 5
    // is the word.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString boxes = Output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), printed.pdf, QStringLiteral("-")});
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const auto found = match.next();
        printed.words.push_back({found.captured(5), QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                                                           QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()))});
    }
    return printed;
}

// The picture's place on the page in pixels at 96 per inch: its place on the title band, moved by
// the margin, and by half the extra width of paper wider than Letter.
QRectF PicturePlace(TCertificate& certificate)
{
    const QSizeF page = certificate.report().printableSize();
    // Paper wider than the 960 of Letter shifts the place right by half the difference, and a
    // printable height under 720 moves it up by the shortfall. For a printable size of 1027 by
    // 698, the place moves 33.5 right and 22 up.
    const double left = (page.width() - 960) / 2;
    const double up = std::max(0.0, 720 - page.height());
    return QRectF(48 + 413 + left, 48 + 155 - up, 136, 143);
}

// The logo as the PDF carries it: its blue, give or take the rounding of the picture's encoding.
bool IsLogoBlue(QColor colour)
{
    return colour.blue() > 235 && colour.red() < 30 && colour.green() < 30;
}

bool IsGold(QColor colour)
{
    return colour.red() > 150 && colour.green() > 110 && colour.green() < 190 && colour.blue() < 110;
}

// A solid 200 by 200 square of LogoBlue, saved in the format the file's extension names.
void WriteLogo(const fs::path& file)
{
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(LogoBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(file.string())));
}

TEST(CertificateSettings, AreReadFromTheCertificateSectionOfInstallIni)
{
    TempFolder folder;
    // Windows line ends, a lower-case section name, a lower-case paper name and a logo path with a
    // backslash and other letter case, all of which the reader must accept.
    WriteFile(folder / "install.ini", "[Main]\r\nProgram Name=Tavrex\\Corvala\r\n\r\n"
                                      "[certificate]\r\n"
                                      "Issuer=Northfield Learning Centre\r\n"
                                      "IssuerDetail=Zentrum für Weiterbildung, Bremen\r\n"
                                      "Presenter=Northfield\r\n"
                                      "Logo=pictures\\Seal.png\r\n"
                                      "Paper=a4\r\n"
                                      "Date=Passed\r\n"
                                      "ShowScore=yes\r\n");
    fs::create_directories(folder / "pictures");
    WriteLogo(folder / "pictures" / "seal.png");
    // The US locale would give Letter, so A4 here can only come from the file.
    const auto reading = ReadCertificateSettings(folder.path(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
    const CertificateSettings& settings = reading.settings;
    EXPECT_EQ(settings.issuer, QStringLiteral("Northfield Learning Centre"));
    EXPECT_EQ(settings.issuerDetail, QStringLiteral("Zentrum für Weiterbildung, Bremen"));
    EXPECT_EQ(settings.presenter, QStringLiteral("Northfield"));
    EXPECT_EQ(settings.logo, folder / "pictures" / "seal.png") << "relative to the installation, found in any case";
    EXPECT_EQ(settings.paper, QPageSize::A4) << "over the locale's Letter";
    EXPECT_EQ(settings.date, CertificateDate::Passed);
    EXPECT_TRUE(settings.showScore);
    // The centre pixel in LogoBlue shows that CertificateLogo loaded the file written above.
    EXPECT_EQ(CertificateLogo(settings)->pixelColor(100, 100), LogoBlue);

    // Values that cannot be used are named and left at their defaults; the others still count.
    WriteFile(folder / "install.ini", "[Certificate]\nIssuer=Northfield\nPaper=B5\nDate=Tomorrow\nShowScore=maybe\n"
                                      "IssuerDetail=\xE9" "cole\nLogo=missing.png\n");
    const auto bad = ReadCertificateSettings(folder.path(), QLocale(QLocale::German, QLocale::Germany));
    // Four problems: the missing logo is not among them, because it only shows when
    // CertificateLogo tries to load it.
    ASSERT_EQ(bad.problems.size(), 4u);
    for (const char* named : {"IssuerDetail", "Paper 'B5'", "Date 'Tomorrow'", "ShowScore 'maybe'"})
        EXPECT_TRUE(std::any_of(bad.problems.begin(), bad.problems.end(),
                                [&](const std::string& problem) { return problem.find(named) != std::string::npos; }))
            << named;
    EXPECT_EQ(bad.settings.issuer, QStringLiteral("Northfield"));
    EXPECT_EQ(bad.settings.issuerDetail, CertificateSettings().issuerDetail);
    // B5 is rejected, so the paper falls back to the German locale's A4.
    EXPECT_EQ(bad.settings.paper, QPageSize::A4) << "the locale's";
    EXPECT_EQ(bad.settings.date, CertificateDate::Printed);
    EXPECT_FALSE(bad.settings.showScore);
    const auto missingLogo = CertificateLogo(bad.settings);
    ASSERT_FALSE(missingLogo.ok());
    EXPECT_NE(missingLogo.status().message().find("missing.png"), std::string::npos) << missingLogo.status().message();

    // Without install.ini every value is the default and the paper is the locale's.
    TempFolder empty;
    // Canada is a Letter country, so without a file the paper is Letter.
    const auto defaults = ReadCertificateSettings(empty.path(), QLocale(QLocale::French, QLocale::Canada));
    EXPECT_TRUE(defaults.problems.empty());
    EXPECT_EQ(defaults.settings.issuer, QStringLiteral("Orvendale Group"));
    EXPECT_EQ(defaults.settings.paper, QPageSize::Letter);
    EXPECT_TRUE(defaults.settings.logo.empty());
    // No logo set gives an ok result holding a null image, not an error.
    EXPECT_TRUE(CertificateLogo(defaults.settings)->isNull());
}

TEST(CertificateSettings, ThePaperOfTheLocalesCountry)
{
    struct Case {
        QLocale locale;
        QPageSize::PageSizeId paper;
    };
    // Several countries that use Letter, a few that use A4, and the C locale, which also yields
    // Letter.
    for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
                          Case{QLocale(QLocale::English, QLocale::Canada), QPageSize::Letter},
                          Case{QLocale(QLocale::Spanish, QLocale::Mexico), QPageSize::Letter},
                          Case{QLocale(QLocale::Filipino, QLocale::Philippines), QPageSize::Letter},
                          Case{QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
                          Case{QLocale(QLocale::German, QLocale::Germany), QPageSize::A4},
                          Case{QLocale(QLocale::English, QLocale::Australia), QPageSize::A4},
                          Case{QLocale::c(), QPageSize::Letter}})
        EXPECT_EQ(LocalePaper(c.locale), c.paper) << c.locale.name().toStdString();
}

TEST(Certificate, ACentresCertificateOnA4WithItsLogoTheDayPassedAndTheScore)
{
    TempFolder folder;
    CertificateSettings settings;
    settings.issuer = QStringLiteral("Northfield Learning Centre");
    settings.issuerDetail = QStringLiteral("Member of the Coastal Training Association");
    settings.presenter = QStringLiteral("Northfield");
    settings.paper = QPageSize::A4;
    settings.date = CertificateDate::Passed;
    settings.showScore = true;
    settings.logo = folder / "logo.png";
    WriteLogo(settings.logo);
    const QDate passedOn(2026, 3, 2);
    // The pair gives the day passed and the score; with the date set to Passed and showScore on,
    // both are printed.
    TCertificate certificate(QStringLiteral("Ann Lee"), QStringLiteral("ORVENDALE: Spreadsheet Basics"), {passedOn, 846},
                             settings);
    // The loaded logo takes the place where the default certificate shows its built-in seal.
    certificate.setPicture(*CertificateLogo(settings));

    const PrintedCertificate printed = Print(certificate, folder);
    ASSERT_EQ(printed.pages, 1);
    // A4 landscape in points.
    EXPECT_TRUE(printed.pageSize.startsWith(QStringLiteral("842 x 595 pts (A4)"))) << printed.pageSize.toStdString();
    for (const QString& expected :
         {QStringLiteral("Northfield Learning Centre"), QStringLiteral("Member of the Coastal Training Association"),
          QStringLiteral("Northfield proudly presents this certificate to:"), QStringLiteral("Ann Lee"),
          QStringLiteral("following Northfield training program"), QStringLiteral("Spreadsheet Basics"),
          QLocale().toString(passedOn, QLocale::ShortFormat), QStringLiteral("846 of 1000"), QStringLiteral("Score")})
        EXPECT_TRUE(printed.text.contains(expected)) << expected.toStdString() << "\nin: " << printed.text.toStdString();
    // Once the settings name an issuer, the default issuer's wording must appear nowhere on the
    // page.
    EXPECT_FALSE(printed.text.contains(QStringLiteral("Orvendale"))) << printed.text.toStdString();
    EXPECT_FALSE(printed.text.contains(QLocale().toString(PrintedAt.date(), QLocale::ShortFormat)))
        << "the day passed, not the day printed";

    const QImage page = printed.render(QStringLiteral("certificate-centre-a4.png"));
    // A4 landscape at 96 per inch rounds to 1123 by 794 pixels.
    ASSERT_EQ(page.size(), QSize(1123, 794)) << "A4 landscape at 96 per inch";
    const QRectF place = PicturePlace(certificate);
    // The place is 136 by 143, so the square logo is 136 by 136 with 3.5 pixels free above and
    // below. Points 3 in from either side and 8 in from top and bottom are therefore blue, while
    // points 6 outside the sides are white paper.
    EXPECT_TRUE(IsLogoBlue(page.pixelColor(place.center().toPoint())));
    // The square logo fills the width of its place and is centred in its height.
    EXPECT_TRUE(IsLogoBlue(page.pixelColor(QPoint(int(place.left()) + 3, int(place.center().y())))));
    EXPECT_TRUE(IsLogoBlue(page.pixelColor(QPoint(int(place.right()) - 3, int(place.center().y())))));
    EXPECT_TRUE(IsLogoBlue(page.pixelColor(QPoint(int(place.center().x()), int(place.top()) + 8))));
    EXPECT_TRUE(IsLogoBlue(page.pixelColor(QPoint(int(place.center().x()), int(place.bottom()) - 8))));
    EXPECT_EQ(page.pixelColor(QPoint(int(place.left()) - 6, int(place.center().y()))), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(QPoint(int(place.right()) + 6, int(place.center().y()))), QColor(Qt::white));
    // The score stands opposite the date, as far from the left edge as the date from the right.
    const auto wordAt = [&](const QString& text) {
        for (const auto& word : printed.words)
            if (word.text == text)
                return word.box;
        ADD_FAILURE() << text.toStdString() << " is not on the page";
        return QRectF();
    };
    // A4's width in points, 297 mm at 72 points per inch.
    const double pageWidth = 841.89;
    // Within 6 points, the centre of the word Score mirrors the centre of the word Date about the
    // middle of the page.
    EXPECT_NEAR(wordAt(QStringLiteral("Score")).center().x(), pageWidth - wordAt(QStringLiteral("Date")).center().x(), 6);
}

TEST(Certificate, TheDefaultsPrintAsTheCertificateAlwaysPrinted)
{
    TempFolder folder;
    CertificateSettings settings;
    // Letter is set explicitly, so the result does not depend on the machine's locale, whose paper
    // would otherwise be the default.
    settings.paper = QPageSize::Letter;
    TCertificate certificate(QStringLiteral("Ann Lee"), QStringLiteral("Spreadsheet Basics"), {QDate(2026, 3, 2), 846},
                             settings);
    const PrintedCertificate printed = Print(certificate, folder);
    ASSERT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.pageSize.startsWith(QStringLiteral("792 x 612"))) << printed.pageSize.toStdString();
    // The whole default wording must come out in this order, and the date shown is the day
    // printed.
    for (const QString& expected :
         {QStringLiteral("Completion Award Orvendale Group A Division of Bellmarsh University Continuing Education "
                         "Center, Inc. Orvendale proudly presents this certificate to: Ann Lee For the successful "
                         "completion of the training and testing requirements for the following Orvendale training "
                         "program Spreadsheet Basics"),
          QLocale().toString(PrintedAt.date(), QLocale::ShortFormat) + QStringLiteral(" Date")})
        EXPECT_TRUE(printed.text.contains(expected)) << expected.toStdString() << "\nin: " << printed.text.toStdString();
    // showScore is off by default, so neither the label nor the score appears.
    EXPECT_FALSE(printed.text.contains(QStringLiteral("Score")));
    EXPECT_FALSE(printed.text.contains(QStringLiteral("846")));

    // Where the texts stood: "Date" at 804, 305 of the detail band (below the title band of 362,
    // inside the half-inch margin), the issuer centred on the page; points are 3/4 of a pixel.
    for (const auto& word : printed.words)
        if (word.text == QStringLiteral("Date")) {
            // At 96 per inch a point is 0.75 pixel: a left edge of 48 + 804 = 852 pixels is 639
            // points, and a top of 48 + 362 + 305 = 715 pixels is 536.25 points.
            EXPECT_NEAR(word.box.left(), (48 + 804) * 0.75, 1.0);
            EXPECT_NEAR(word.box.top(), (48 + 362 + 305) * 0.75, 3.0);
        } else if (word.text == QStringLiteral("Group")) {
            EXPECT_NEAR(word.box.top(), (48 + 308) * 0.75, 3.0);
        }
    const QImage page = printed.render(QStringLiteral("certificate-default-letter.png"));
    // Letter landscape at 96 per inch.
    ASSERT_EQ(page.size(), QSize(1056, 816));
    EXPECT_TRUE(IsGold(page.pixelColor(PicturePlace(certificate).center().toPoint() + QPoint(0, -55))))
        << "the built-in seal's star where the picture always stood";
}

TEST(Certificate, TextTooLongForThePageIsSetSmallerOnIt)
{
    const QString longName = QStringLiteral("Northfield Regional Centre for Vocational Education and Continuing Professional "
                                            "Development of the Greater Coastal Metropolitan Area");
    // Both papers, since their room differs: A4 landscape is wider but lower than Letter
    // landscape.
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        TempFolder folder;
        CertificateSettings settings;
        settings.paper = paper;
        settings.issuer = longName;
        settings.issuerDetail = QStringLiteral("A Division of ") + longName + QStringLiteral(", Inc., and of ") + longName;
        settings.presenter = longName;
        settings.showScore = true;
        TCertificate certificate(QStringLiteral("Maximiliane Alexandra Konstantinopoulou-Wittgenstein von Hohenberg"),
                                 QStringLiteral("Advanced Spreadsheet Modelling, Pivot Tables and Financial Functions "
                                                "for Accountants"),
                                 {QDate(2026, 3, 2), 846}, settings);
        const PrintedCertificate printed = Print(certificate, folder);
        ASSERT_EQ(printed.pages, 1) << "paper " << paper;
        // The landscape page in points, from the portrait size transposed.
        const QSizeF page = QPageSize(paper).size(QPageSize::Point).transposed();
        ASSERT_FALSE(printed.words.empty());
        // Every word's box must lie at least 35 points inside each edge, a point within the
        // half-inch margin of 36 points, so the shrunken text still fits the page.
        for (const auto& word : printed.words)
            EXPECT_TRUE(QRectF(QPointF(35, 35), page - QSizeF(70, 70)).contains(word.box))
                << word.text.toStdString() << " at " << word.box.left() << ", " << word.box.top() << " - "
                << word.box.right() << ", " << word.box.bottom() << " on paper " << paper;
        // Long texts are set smaller, not cut: the whole issuer name still stands directly before
        // the sentence.
        EXPECT_TRUE(printed.text.contains(longName + QStringLiteral(" proudly presents")))
            << printed.text.toStdString();
        EXPECT_TRUE(printed.text.contains(QStringLiteral("Konstantinopoulou-Wittgenstein von Hohenberg")));
        // Only the A4 rendering is kept for a person to look at.
        if (paper == QPageSize::A4)
            printed.render(QStringLiteral("certificate-long-texts-a4.png"));
    }
}

}  // namespace
}  // namespace corvala::reports
