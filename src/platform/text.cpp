/*
 * Decodes text from files as UTF-8 with a Latin-1 fallback, and words the message for something
 * that cannot be played.
 */
#include "text.h"

#include <QStringDecoder>

namespace corvala {

QString FromFileText(std::string_view text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError())
        return decoded;
    // Latin-1 maps every byte to a character, so this fallback cannot fail.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString CannotBePlayed(const QString& what, QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return QStringLiteral("%1 cannot be played: %2.").arg(what, reason);
}

}  // namespace corvala
