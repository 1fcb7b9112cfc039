#pragma once

#include "platform/ini_file.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace corvala {

// A course lists at most this many links.
inline constexpr int MaxLinks = 15;

// One entry of the course's list of links, as its product file ("Product.Ini") gives it.
struct LinkEntry {
    QString picture;  // file name below the skin's picture folder
    QString label;    // the description beside the picture
    QString target;   // what to open: an address, a document or a path, perhaps with a tag
};

// The course's list of links, read from its product file when made (the file is read again for
// every new list, so a link opened later is the one the file holds then). A missing file or key
// reads as an empty list or an empty text.
class ProductLinks {
public:
    explicit ProductLinks(const std::string& productIniPath);

    // How many entries the course shows: "NumLinks" of [Main], 0 to 15 (0 when not a number).
    int count() const { return count_; }
    // Entry n, counted from 1 up to MaxLinks; empty outside that range.
    LinkEntry entry(int n) const;

private:
    IniFile file_;
    int count_ = 0;
};

// Whether the desktop has a program for PDF documents.
class PdfViewerProbe {
public:
    virtual ~PdfViewerProbe() = default;
    virtual bool pdfViewerRegistered() const = 0;
};

// Asks xdg-mime for the desktop's default application of PDF documents; a program is registered
// when it names one. No answer (xdg-mime missing, failing or slow) counts as none.
class XdgPdfViewerProbe final : public PdfViewerProbe {
public:
    bool pdfViewerRegistered() const override;
};

// The folder at the root of the volume (the mounted disc or disk) that holds the given folder.
using VolumeRootLookup = std::function<QString(const QString& folder)>;
// The real lookup, through the mounted file systems.
QString MountedVolumeRoot(const QString& folder);

// A link with its tag replaced. "<CD-ROM>" (any letter case) names the course's disc: with a
// media folder that starts with a drive letter, that letter takes the tag's place; otherwise the
// text before the tag and the tag give way to the root of the volume holding the media folder,
// and a ":" after the tag (the drive's colon) goes with them. Any other tag leaves only the text
// after it. A text without "<" stays as it is.
QString ExpandLinkTag(const QString& link, const QString& mediaFolder, const VolumeRootLookup& volumeRoot);

// What to hand to the desktop for an expanded link: an address with a scheme as it is ("www."
// addresses as web addresses), anything else as a local file. A relative path is taken below the
// course's media folder, where the course's documents lie beside its movies; backslashes and
// letter case are matched as for every other path of a course. A file that is not there is
// still handed over: the desktop says so.
QUrl LinkUrl(const QString& link, const QString& mediaFolder);

// What the student gets for choosing a link.
struct LinkResolution {
    enum class Outcome {
        Nothing,  // the entry has no link
        Open,     // open the address
        Refused,  // show the error message, open nothing
    };
    Outcome outcome = Outcome::Nothing;
    QUrl url;
    QString error;
};

// Turns the text of a link into what to open, or the reason not to.
class LinkResolver {
public:
    LinkResolver(QString mediaFolder, const PdfViewerProbe& pdfViewer,
                 VolumeRootLookup volumeRoot = MountedVolumeRoot);

    LinkResolution resolve(const QString& link) const;

private:
    QString mediaFolder_;
    const PdfViewerProbe& pdfViewer_;
    VolumeRootLookup volumeRoot_;
};

inline const QString InvalidLinkMessage = QStringLiteral("This was an invalid link.");
// Where the student is sent for a PDF reader.
inline constexpr char PdfReaderAddress[] = "https://get.adobe.com/reader/";
QString NoPdfViewerMessage();

}  // namespace corvala
