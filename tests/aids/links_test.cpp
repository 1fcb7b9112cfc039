/*
 * Tests the pieces behind the links window. ProductLinks reads the count and entries of a product
 * file. LinkResolver turns an entry's link into a URL to open or a refusal message.
 * XdgPdfViewerProbe asks the desktop's xdg-mime whether a PDF viewer is set, and MountedVolumeRoot
 * finds the mounted volume above a media folder. The resolver takes the course's media folder, a
 * PDF viewer probe and a function giving the disc root; the tests pass a probe with a fixed answer
 * and a fixed disc root.
 */
#include "aids/links.h"
#include "temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// Answers as a test sets it and counts the questions.
class FakePdfViewer final : public PdfViewerProbe {
public:
    // Holds the answer to give and counts the questions.
    explicit FakePdfViewer(bool registered) : registered_(registered) {}
    bool pdfViewerRegistered() const override
    {
        ++asked;
        return registered_;
    }
    // Mutable because the probe's query is const. Each call adds one.
    mutable int asked = 0;

private:
    bool registered_;
};

// Gives every media folder the same disc root, so the expected URLs can name it.
QString DiscRoot(const QString&)
{
    return QStringLiteral("/media/cdrom");
}

TEST(ProductLinks, TheCountIsClampedAndAnythingElseReadsAsNone)
{
    // The count is clamped to 15. A value that overflows, is negative, carries other text or is
    // empty reads as 0, while spaces around a number are allowed.
    const std::vector<std::pair<std::string, int>> cases{
        {"3", 3}, {" 7 ", 7}, {"15", 15}, {"16", 15}, {"99999999999999999999", 0}, {"-2", 0},
        {"abc", 0}, {"3 links", 0}, {"", 0},
    };
    TempFolder folder;
    for (const auto& [written, count] : cases) {
        // The section and key are written in lower case and are still read.
        const auto file = folder.write("Product.Ini", "[main]\r\nnumlinks=" + written + "\r\n");
        EXPECT_EQ(ProductLinks(file.string()).count(), count) << written;
    }
    // A file that does not exist gives 0.
    EXPECT_EQ(ProductLinks((folder / "none" / "Product.Ini").string()).count(), 0);
}

TEST(ProductLinks, EntriesAreReadFromTheirSectionsWhateverTheCase)
{
    TempFolder folder;
    // The file is written in upper case and opened as Product.Ini, so the file name matches
    // whatever its case. Section and key names also match whatever their case.
    folder.write("course/PRODUCT.INI",
                 "[Main]\r\nNumLinks=2\r\n[link2]\r\nbmp=web.bmp\r\nLABEL=The maker's site\r\nLink=http://x.example/\r\n"
                 "[Link12]\r\nLabel=Twelve\r\n");
    const ProductLinks links((folder / "course" / "Product.Ini").string());
    EXPECT_EQ(links.count(), 2);
    const LinkEntry second = links.entry(2);
    EXPECT_EQ(second.picture, QStringLiteral("web.bmp"));
    EXPECT_EQ(second.label, QStringLiteral("The maker's site"));
    EXPECT_EQ(second.target, QStringLiteral("http://x.example/"));
    // Entries are read up to 15 whatever the count: entry 12 has a label though the count is 2,
    // while 0, 16 and -1 give empty entries.
    EXPECT_EQ(links.entry(12).label, QStringLiteral("Twelve"));
    for (const int outside : {0, 16, -1})
        EXPECT_TRUE(links.entry(outside).label.isEmpty()) << outside;
    // Entry 1 has no section, so its fields are empty.
    EXPECT_TRUE(links.entry(1).target.isEmpty());
}

struct ResolveCase {
    const char* link;
    const char* mediaFolder;
    LinkResolution::Outcome outcome;
    const char* opened;  // the URL handed to the desktop, or the message shown
};

TEST(LinkResolver, LinksBecomeAddressesOrMessages)
{
    using Outcome = LinkResolution::Outcome;
    const QString invalid = InvalidLinkMessage;
    const std::vector<ResolveCase> cases{
        {"", "/srv/course/", Outcome::Nothing, ""},
        // The disc of a course whose media lie on drive E:.
        {"<CD-ROM>:\\Docs\\guide.htm", "E:\\Course\\", Outcome::Open, "file:///Docs/guide.htm"},
        {"<cd-rom>:\\Docs\\guide.htm", "E:\\Course\\", Outcome::Open, "file:///Docs/guide.htm"},
        // On a mounted disc the tag and what stands before it name the disc's root.
        {"<CD-ROM>:\\Docs\\guide.htm", "/srv/course/", Outcome::Open, "file:///media/cdrom/Docs/guide.htm"},
        {"file:<CD-ROM>\\Docs\\guide.htm", "/srv/course/", Outcome::Open, "file:///media/cdrom/Docs/guide.htm"},
        // Any other tag leaves the text after it.
        {"x<OTHER>page.htm", "/srv/course/", Outcome::Open, "file:///srv/course/page.htm"},
        {"x<OTHER>http://a.example/b", "/srv/course/", Outcome::Open, "http://a.example/b"},
        // A tag that never closes leaves nothing.
        {"go <CD-ROM", "/srv/course/", Outcome::Refused, "invalid"},
        {"ab", "/srv/course/", Outcome::Refused, "invalid"},
        {"<X>ab", "/srv/course/", Outcome::Refused, "invalid"},
        {"abc", "/srv/course/", Outcome::Open, "file:///srv/course/abc"},
        {"http://www.example.com/a b?q=1", "/srv/course/", Outcome::Open, "http://www.example.com/a%20b?q=1"},
        {"mailto:help@example.com", "/srv/course/", Outcome::Open, "mailto:help@example.com"},
        {"www.example.com", "/srv/course/", Outcome::Open, "http://www.example.com"},
        {"Docs\\More\\notes.txt", "/srv/course/", Outcome::Open, "file:///srv/course/Docs/More/notes.txt"},
        {"/usr/share/doc/x.html", "/srv/course/", Outcome::Open, "file:///usr/share/doc/x.html"},
        {"C:\\Setup\\run.htm", "/srv/course/", Outcome::Open, "file:///Setup/run.htm"},
        // Shell text stays a file name: nothing in it is run.
        {"a.htm; rm -rf ~", "/srv/course/", Outcome::Open, "file:///srv/course/a.htm;%20rm%20-rf%20~"},
    };
    const FakePdfViewer viewer(true);
    for (const ResolveCase& c : cases) {
        // A new resolver for each case, because the media folder differs between cases.
        const LinkResolver resolver(QString::fromUtf8(c.mediaFolder), viewer, DiscRoot);
        const LinkResolution resolution = resolver.resolve(QString::fromUtf8(c.link));
        EXPECT_EQ(resolution.outcome, c.outcome) << c.link;
        if (c.outcome == Outcome::Open) {
            // Compared in fully encoded form, so the percent-encoding is part of what is checked.
            EXPECT_EQ(resolution.url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened)) << c.link;
        } else if (c.outcome == Outcome::Refused) {
            // Each refusal here carries the shared invalid-link message.
            EXPECT_EQ(resolution.error, invalid) << c.link;
        }
    }
}

TEST(LinkResolver, OnlyALowerCasePdfEndingAsksForTheViewer)
{
    using Outcome = LinkResolution::Outcome;
    // asked is the number of questions the probe must receive for that one link.
    struct Case {
        const char* link;
        bool registered;
        Outcome outcome;
        int asked;
    };
    // Only a lower-case "pdf" ending asks the probe, even with no dot, as in the query-string
    // case. "PDF" and "Pdf" open without asking, and "df" is refused as too short before the
    // viewer is considered.
    const std::vector<Case> cases{
        {"<CD-ROM>:\\Docs\\guide.pdf", true, Outcome::Open, 1},
        {"<CD-ROM>:\\Docs\\guide.pdf", false, Outcome::Refused, 1},
        {"guide.PDF", false, Outcome::Open, 0},
        {"guide.Pdf", false, Outcome::Open, 0},
        {"http://a.example/get?file=pdf", false, Outcome::Refused, 1},
        {"guide.htm", false, Outcome::Open, 0},
        // Too short to be a link: the viewer is not asked.
        {"df", false, Outcome::Refused, 0},
    };
    for (const Case& c : cases) {
        const FakePdfViewer viewer(c.registered);
        const LinkResolution resolution =
            LinkResolver(QStringLiteral("E:\\Course\\"), viewer, DiscRoot).resolve(QString::fromUtf8(c.link));
        EXPECT_EQ(resolution.outcome, c.outcome) << c.link;
        EXPECT_EQ(viewer.asked, c.asked) << c.link;
        // A refusal that follows a question to the probe carries the install message instead of
        // the invalid-link one.
        if (c.outcome == Outcome::Refused && c.asked == 1) {
            EXPECT_EQ(resolution.error, QStringLiteral("Please download and install the Acrobat Reader from "
                                                       "https://get.adobe.com/reader/ and try this option again."));
        }
    }
    // With a viewer registered, the disc PDF opens as a local file from the root, with the drive
    // dropped.
    const FakePdfViewer viewer(true);
    EXPECT_EQ(LinkResolver(QStringLiteral("E:\\Course\\"), viewer, DiscRoot)
                  .resolve(QStringLiteral("<CD-ROM>:\\Docs\\guide.pdf"))
                  .url,
              QUrl::fromLocalFile(QStringLiteral("/Docs/guide.pdf")));
}

TEST(LinkResolver, RelativeLinksFindTheMediaFilesWhateverTheirLetterCase)
{
    TempFolder folder;
    const auto guide = folder.write("media/course/Docs/Guide.htm", "<html></html>");
    const FakePdfViewer viewer(true);
    const QString media = QString::fromStdString((folder / "media" / "course").string()) + "/";
    // The link's upper-case folder and extension still find Docs/Guide.htm on disk.
    const LinkResolution resolution = LinkResolver(media, viewer, DiscRoot).resolve(QStringLiteral("DOCS\\guide.HTM"));
    ASSERT_EQ(resolution.outcome, LinkResolution::Outcome::Open);
    EXPECT_EQ(resolution.url.toLocalFile(), QString::fromStdString(guide.string()));
}

// Puts a stand-in for the desktop's xdg-mime first on PATH for the life of the object.
class XdgMimeOnPath {
public:
    // The script is written as an executable sh file named xdg-mime in a temporary folder placed
    // first on PATH. With an empty script, no program is written and PATH holds only the empty
    // folder, so no xdg-mime can be found.
    explicit XdgMimeOnPath(const std::string& script) : oldPath_(qgetenv("PATH"))
    {
        if (!script.empty()) {
            const auto program = folder_.write("xdg-mime", "#!/bin/sh\n" + script + "\n");
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        qputenv("PATH", QByteArray::fromStdString(folder_.path().string()) + (script.empty() ? "" : ":" + oldPath_));
    }
    // Restores PATH. Copying is deleted, so it is restored only once.
    ~XdgMimeOnPath() { qputenv("PATH", oldPath_); }
    XdgMimeOnPath(const XdgMimeOnPath&) = delete;
    XdgMimeOnPath& operator=(const XdgMimeOnPath&) = delete;

private:
    TempFolder folder_;
    QByteArray oldPath_;
};

TEST(XdgPdfViewerProbe, AViewerIsRegisteredOnlyWhenTheDesktopNamesOne)
{
    // Only a named application on standard output with exit status 0 counts; empty or blank output
    // and a non-zero exit all give false. The first script answers only the exact query for
    // application/pdf.
    const std::vector<std::pair<std::string, bool>> cases{
        {R"(test "$*" = "query default application/pdf" && echo org.gnome.Evince.desktop)", true},
        {"echo", false},
        {"echo '   '", false},
        {"echo evince.desktop; exit 3", false},
        {"", false},  // no xdg-mime at all
    };
    for (const auto& [script, registered] : cases) {
        // Scoped to one iteration, so each case's PATH is restored before the next case runs.
        const XdgMimeOnPath desktop(script);
        EXPECT_EQ(XdgPdfViewerProbe().pdfViewerRegistered(), registered) << script;
    }
}

TEST(MountedVolumeRoot, IsAFolderAboveTheMediaEvenWhenTheMediaAreGone)
{
    TempFolder folder;
    const QString existing = QString::fromStdString(folder.path().string());
    // The root is an existing folder that the media folder's canonical path starts with.
    const QString root = MountedVolumeRoot(existing);
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    EXPECT_TRUE(canonical.startsWith(QDir(root).absolutePath())) << root.toStdString();
    // A path that does not exist below the folder gives the same root.
    EXPECT_EQ(MountedVolumeRoot(existing + QStringLiteral("/no/such/disc/")), root);
}

}  // namespace
}  // namespace corvala
