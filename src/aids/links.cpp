/*
 * Reads the product's link list from its ini file and turns a link into something to open.
 * ProductLinks gives the count and each numbered entry. LinkResolver expands a <CD-ROM> tag
 * against the media folder's drive or volume, and refuses links too short to mean anything and pdf
 * links when no desktop viewer is registered. Otherwise it builds a URL: web addresses and schemes
 * as they are, paths resolved against the media folder.
 */
#include "links.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "skins/skin_values.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

namespace corvala {

namespace {

constexpr char MainSection[] = "Main";
constexpr char CountKey[] = "NumLinks";
const QString DiscTag = QStringLiteral("<CD-ROM>");
// Links this short cannot name anything.
constexpr qsizetype LongestInvalidLink = 2;
// How long the desktop may take to name its PDF program.
constexpr int ProbeTimeoutMs = 5000;

std::string SectionOf(int n)
{
    return "Link" + std::to_string(n);
}

bool StartsWithDriveLetter(const QString& path)
{
    // Only an ASCII letter followed by a colon counts, as in "C:".
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 0x80 && path[1] == u':';
}

// "http:", "mailto:", "file:" ... but not a drive letter.
bool HasScheme(const QString& link)
{
    // Two or more characters come before the colon, so "C:" is taken for a drive letter and not a
    // scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(link).hasMatch();
}

}  // namespace

ProductLinks::ProductLinks(const std::string& productIniPath) : file_(paths::resolve(productIniPath).string())
{
    const auto number = ParseSkinInteger(file_.readString(MainSection, CountKey));
    // A missing or unreadable count gives no links, and a count is held to 0..MaxLinks, so -3
    // gives 0.
    count_ = number ? static_cast<int>(std::clamp<long long>(*number, 0, MaxLinks)) : 0;
}

LinkEntry ProductLinks::entry(int n) const
{
    // Links are numbered from 1; a number outside 1..MaxLinks reads nothing and gives an empty
    // entry.
    if (n < 1 || n > MaxLinks)
        return {};
    // Entry n lives in section Link<n>, under the keys Bmp, Label and Link.
    const std::string section = SectionOf(n);
    return {FromFileText(file_.readString(section, "Bmp")), FromFileText(file_.readString(section, "Label")),
            FromFileText(file_.readString(section, "Link"))};
}

bool XdgPdfViewerProbe::pdfViewerRegistered() const
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    // A program that does not start or takes longer than five seconds counts as no viewer; the
    // killed process is waited for before the query goes out of scope.
    if (!query.waitForFinished(ProbeTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A registered viewer means a normal exit with code 0 that printed a non-blank answer.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

QString MountedVolumeRoot(const QString& folder)
{
    // The folder itself may be gone (the disc taken out); its nearest existing parent is on the
    // same volume as far as anyone can tell.
    QFileInfo existing(QString::fromStdString(paths::resolve(folder.toStdString()).string()));
    // Walks up one folder at a time until it reaches something that exists or the root.
    while (!existing.exists() && !existing.isRoot() && existing.absolutePath() != existing.absoluteFilePath())
        existing.setFile(existing.absolutePath());
    const QStorageInfo volume(existing.absoluteFilePath());
    // When no volume can be found, "/" is the answer.
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QString ExpandLinkTag(const QString& link, const QString& mediaFolder, const VolumeRootLookup& volumeRoot)
{
    const qsizetype open = link.indexOf(u'<');
    if (open < 0)
        return link;
    const qsizetype close = link.indexOf(u'>', open);
    // Without ">" the tag runs to the end, leaving nothing after it.
    const QString tag = close < 0 ? link.mid(open) : link.mid(open, close - open + 1);
    QString rest = close < 0 ? QString() : link.mid(close + 1);
    // Any other tag is dropped and only the text after it is kept: "<X>a.txt" gives "a.txt", and
    // text before the tag goes too.
    if (tag.compare(DiscTag, Qt::CaseInsensitive) != 0)
        return rest;
    if (StartsWithDriveLetter(mediaFolder))
        return link.left(open) + mediaFolder[0] + rest;
    // Otherwise the colon after the tag is dropped and the rest hung below the media folder's
    // volume root: ":/docs/a.pdf" on the volume "/media/disc" gives "/media/disc/docs/a.pdf".
    if (rest.startsWith(u':'))
        rest.remove(0, 1);
    QString root = volumeRoot ? volumeRoot(mediaFolder) : QString();
    // A slash is added only when the root lacks a trailing one and the rest lacks a leading one.
    if (!root.endsWith(u'/') && !(rest.startsWith(u'/') || rest.startsWith(u'\\')))
        root += u'/';
    return root + rest;
}

QUrl LinkUrl(const QString& link, const QString& mediaFolder)
{
    if (link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + link);
    if (HasScheme(link))
        return QUrl(link);
    const std::string path = link.toStdString();
    const bool absolute = StartsWithDriveLetter(link) || link.startsWith(u'/') || link.startsWith(u'\\');
    // A relative link is taken inside the media folder: "docs/a.pdf" with "/media/course" becomes
    // "/media/course/docs/a.pdf" before resolving.
    const std::string full = absolute ? path : mediaFolder.toStdString() + "/" + path;
    // cleanPath folds "." and ".." steps and doubled separators before the path becomes a file
    // URL.
    return QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(paths::resolve(full).string())));
}

QString NoPdfViewerMessage()
{
    return QStringLiteral("Please download and install the Acrobat Reader from ") +
           QString::fromLatin1(PdfReaderAddress) + QStringLiteral(" and try this option again.");
}

LinkResolver::LinkResolver(QString mediaFolder, const PdfViewerProbe& pdfViewer, VolumeRootLookup volumeRoot)
    : mediaFolder_(std::move(mediaFolder)), pdfViewer_(pdfViewer), volumeRoot_(std::move(volumeRoot))
{
}

LinkResolution LinkResolver::resolve(const QString& link) const
{
    using Outcome = LinkResolution::Outcome;
    // An empty link gives a default-built resolution without expansion or probing.
    if (link.isEmpty())
        return {};
    const QString expanded = ExpandLinkTag(link, mediaFolder_, volumeRoot_);
    // Length is checked after expansion, so a tag that expands to "ab" is refused.
    if (expanded.size() <= LongestInvalidLink)
        return {Outcome::Refused, {}, InvalidLinkMessage};
    // Only a lower-case "pdf" ending asks for the viewer, as it always has.
    if (expanded.endsWith(QStringLiteral("pdf"), Qt::CaseSensitive) && !pdfViewer_.pdfViewerRegistered())
        return {Outcome::Refused, {}, NoPdfViewerMessage()};
    // The viewer probe runs only for a pdf ending, and anew for each such link, since its answer
    // is not kept.
    return {Outcome::Open, LinkUrl(expanded, mediaFolder_), {}};
}

}  // namespace corvala
