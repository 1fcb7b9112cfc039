#include "report_sources.h"

#include "aids/rtf_reader.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QTextCursor>
#include <QTextDocument>

namespace corvala::reports {

QString ReferenceText(const std::string& reference)
{
    if (!IsRichText(reference))
        return QString::fromStdString(reference);
    QTextDocument document;
    QTextCursor cursor(&document);
    InsertRichText(cursor, reference);
    return document.toPlainText().trimmed();
}

QImage SkinCertificatePicture(const std::string& skinFolder)
{
    const std::string image = IniFile(skinFolder + "scheme.ini").readString("Certificate", "Image");
    if (image.empty())
        return {};
    return QImage(QString::fromStdString(paths::resolve(skinFolder + image).string()));
}

}  // namespace corvala::reports
