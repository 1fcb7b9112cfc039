/*
 * Tests TLinks, the window that lists a course's product-file links as a picture, a description
 * and a "Click Here..." label for each entry. The LinksWindow fixture writes a skin picture,
 * builds the window with fake dialogs and a probe that reports no PDF viewer, and records each URL
 * passed to OnOpen. LoadLinks reads the file named in a LinksSource and lays out as many entries
 * as its count. A click reads the link again from the file and then either opens it or shows a
 * message through the dialogs.
 */
#include "aids/links_form.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using corvala::testing::FakeDialogs;
using corvala::testing::TempFolder;

// Answers false, so a PDF link gets a message instead of being opened.
class NoPdfViewer final : public PdfViewerProbe {
public:
    bool pdfViewerRegistered() const override { return false; }
};

class LinksWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture is written as Web.bmp while the product file names web.bmp. Entry 1's
        // non-null icon shows the picture is found whatever its letter case.
        std::filesystem::create_directories(folder / "skin");
        QImage picture(55, 75, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / "skin" / "Web.bmp").string()), "BMP"));
        window.OnOpen = [this](const QUrl& url) { opened.push_back(url); };
    }

    // A product file with n entries; entry 2 names a picture that is not there.
    LinksSource productFile(int count)
    {
        // Fifteen link sections are written whatever the count, so only NumLinks decides how many
        // entries are shown.
        std::string text = "[Main]\r\nNumLinks=" + std::to_string(count) + "\r\n";
        for (int n = 1; n <= 15; ++n)
            text += "[Link" + std::to_string(n) + "]\r\nBmp=" + (n == 2 ? "gone.bmp" : "web.bmp") +
                    "\r\nLabel=Entry " + std::to_string(n) + "\r\nLink=http://example.com/" + std::to_string(n) +
                    "\r\n";
        const auto file = folder.write("course/Product.Ini", text);
        // The skin and media folders are passed with a trailing slash.
        return {file.string(), QString::fromStdString((folder / "skin").string()) + "/",
                QString::fromStdString((folder / "media").string()) + "/"};
    }

    TempFolder folder{};
    FakeDialogs dialogs;
    TLinks window{dialogs, std::make_unique<NoPdfViewer>()};
    std::vector<QUrl> opened;
};

TEST_F(LinksWindow, ThreeEntriesAlternateSidesAndTheRestStayHidden)
{
    // Before any load there is no entry 1 button.
    EXPECT_EQ(window.SpeedButton(1), nullptr);
    EXPECT_EQ(window.LoadLinks(productFile(3)), 3);
    window.show();
    EXPECT_EQ(window.size(), QSize(174, 410));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("INTERACT"));

    struct Expected {
        int n;
        QRect picture, description, link;
        Qt::Alignment side;
    };
    // Entries sit 76 pixels apart, in rows at 1, 77 and 153. Odd entries put the 55 × 75 picture
    // at x 1 with left-aligned text to its right. Even entries put it at x 109 with right-aligned
    // text to its left.
    const std::vector<Expected> cases{
        {1, {1, 1, 55, 75}, {56, 1, 106, 45}, {56, 46, 106, 30}, Qt::AlignLeft},
        {2, {109, 77, 55, 75}, {1, 77, 106, 45}, {1, 122, 106, 30}, Qt::AlignRight},
        {3, {1, 153, 55, 75}, {56, 153, 106, 45}, {56, 198, 106, 30}, Qt::AlignLeft},
    };
    for (const Expected& e : cases) {
        EXPECT_TRUE(window.SpeedButton(e.n)->isVisible()) << e.n;
        EXPECT_EQ(window.SpeedButton(e.n)->geometry(), e.picture) << e.n;
        EXPECT_EQ(window.Descr(e.n)->geometry(), e.description) << e.n;
        EXPECT_EQ(window.Link(e.n)->geometry(), e.link) << e.n;
        EXPECT_EQ(window.Descr(e.n)->alignment() & Qt::AlignHorizontal_Mask, e.side) << e.n;
        EXPECT_EQ(window.Link(e.n)->alignment() & Qt::AlignHorizontal_Mask, e.side) << e.n;
        EXPECT_EQ(window.Descr(e.n)->text(), QStringLiteral("Entry %1").arg(e.n));
        EXPECT_EQ(window.Link(e.n)->text(), QStringLiteral("Click Here..."));
        EXPECT_TRUE(window.Link(e.n)->font().underline());
        EXPECT_EQ(window.Link(e.n)->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(window.Descr(e.n)->font().pointSize(), 8);
    }
    // Entry 2's picture is missing: the entry is shown without one.
    EXPECT_FALSE(window.SpeedButton(1)->icon().isNull());
    EXPECT_TRUE(window.SpeedButton(2)->icon().isNull());
    // Entry 4 exists but stays hidden, and three entries need no scrolling.
    EXPECT_FALSE(window.SpeedButton(4)->isVisible());
    EXPECT_FALSE(window.Link(4)->isVisible());
    EXPECT_EQ(window.scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST_F(LinksWindow, ALaterCourseWithFewerLinksHidesTheEarlierOnesAndManyScroll)
{
    EXPECT_EQ(window.LoadLinks(productFile(15)), 15);
    window.show();
    QCoreApplication::processEvents();
    // Entry 15 is shown, and with that many entries the list scrolls.
    EXPECT_TRUE(window.Descr(15)->isVisibleTo(&window));
    EXPECT_GT(window.scrollArea()->verticalScrollBar()->maximum(), 0);
    // Loading a shorter file hides entries 2 to 15, left over from the longer one, and the scroll
    // range drops back to 0.
    EXPECT_EQ(window.LoadLinks(productFile(1)), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Descr(1)->isVisible());
    EXPECT_FALSE(window.Descr(2)->isVisible());
    EXPECT_FALSE(window.SpeedButton(15)->isVisible());
    EXPECT_EQ(window.scrollArea()->verticalScrollBar()->maximum(), 0);
    // A count of 0 loads nothing.
    EXPECT_EQ(window.LoadLinks(productFile(0)), 0);
}

TEST_F(LinksWindow, PictureAndLabelOpenTheLinkAnInvalidOneIsAnswered)
{
    window.LoadLinks(productFile(3));
    // The links are read at the click: the file may have changed since the window was filled.
    folder.write("course/Product.Ini", "[Main]\r\nNumLinks=3\r\n[Link1]\r\nLink=http://example.com/new\r\n"
                                       "[Link2]\r\nLink=x<OTHER>ab\r\n[Link3]\r\nLink=Docs\\guide.pdf\r\n");
    window.show();
    window.SpeedButton(1)->click();
    // Entry 1's picture button and its link label both open the same address.
    QTest::mouseClick(window.Link(1), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://example.com/new")));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_TRUE(dialogs.shown.empty());

    QTest::mouseClick(window.Link(2), Qt::LeftButton);
    window.SpeedButton(3)->click();
    EXPECT_EQ(opened.size(), 2u);
    // Two refusals, each with a dialog and a beep, and nothing more opened.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("This was an invalid link."));
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(QStringLiteral("Please download and install the Acrobat Reader")));
    EXPECT_EQ(dialogs.beeps, 2);
}

}  // namespace
}  // namespace corvala
