#include "report_sources.h"

#include "aids/rtf_reader.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "store/t_user.h"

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

QString StudentName(TUser& users, std::int32_t userId)
{
    UserInfoStruct user;
    user.ID = userId;
    if (userId < 0 || !users.GetUser(user).ok())
        return {};
    return QString::fromStdString(user.FIRSTNAME + " " + user.LASTNAME).trimmed();
}

QImage SkinCertificatePicture(const std::string& skinFolder)
{
    const std::string image = IniFile(skinFolder + "scheme.ini").readString("Certificate", "Image");
    if (image.empty())
        return {};
    return QImage(QString::fromStdString(paths::resolve(skinFolder + image).string()));
}

}  // namespace corvala::reports
