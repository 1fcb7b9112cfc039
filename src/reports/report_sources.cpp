/*
 * Gathers what the reports print from the program's stores: a reference as plain text, a user's
 * name, the certificate's picture and a test session's attempt. Each function reads its sources
 * when called and returns a value, keeping no state between calls.
 */
#include "report_sources.h"

#include "aids/rtf_reader.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "store/t_user.h"
#include "testing/scoring.h"
#include "testing/t_test_session.h"

#include <QTextCursor>
#include <QTextDocument>

namespace corvala::reports {

QString ReferenceText(const std::string& reference)
{
    // Plain text is returned untrimmed; only rich text is trimmed after conversion.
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
    // Negative IDs are not looked up and give an empty name.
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

xbase::Result<QImage> CertificatePicture(const CertificateSettings& settings, const std::string& skinFolder)
{
    auto logo = CertificateLogo(settings);
    // A read failure, or a logo that is not null, is returned as is; only a null logo with no
    // error falls back to the skin's picture.
    if (!logo || !logo->isNull())
        return logo;
    return SkinCertificatePicture(skinFolder);
}

PassedAttempt SessionAttempt(TTestSession& sessions)
{
    const std::chrono::year_month_day day = sessions.GetDate();
    // The chrono year, month and day are converted to the ints QDate takes.
    return {QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                  static_cast<int>(static_cast<unsigned>(day.day()))),
            ScoreCounts(sessions.GetTaken(), sessions.GetRight()).studentPoints};
}

}  // namespace corvala::reports
