/*
 * Sends a JSON array of statements to a learning-record store in one blocking POST and sorts the
 * reply into accepted, conflict, refused or failed. LrsClient builds the request from its
 * LrsConnection, runs a local event loop until the reply is finished, then classifies the HTTP
 * status. For a status other than success, StoreMessage turns the reply into a short text.
 * StatementsUrl checks a user-given endpoint and appends the statements path. BasicAuthorization
 * builds a value for LrsConnection's authorization field.
 */
#include "lrs_client.h"

#include "xbase/xbase.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <utility>

namespace corvala::tool {

namespace {

// So much of a store's answer goes into a message.
constexpr qsizetype MessageLength = 400;

// Lets the owning unique_ptr hand the reply to Qt's deferred deletion when post returns, on every
// return path.
struct LaterDeletion {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

std::string StoreMessage(QNetworkReply& reply, int status)
{
    std::string message = "HTTP " + std::to_string(status);
    if (const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        !reason.isEmpty())
        message += " " + reason.toStdString();
    // One byte more than is kept is read, so a longer body can be cut and marked with an ellipsis.
    // simplified collapses line breaks and runs of whitespace. Example: a 1000-byte body reads 401
    // bytes, which is cut to 400 plus the ellipsis unless simplifying shrank it first.
    QByteArray body = reply.read(MessageLength + 1).simplified();
    if (body.size() > MessageLength)
        body = body.left(MessageLength) + "…";
    if (!body.isEmpty())
        message += ": " + body.toStdString();
    return message;
}

}  // namespace

LrsClient::LrsClient(LrsConnection connection) : connection_(std::move(connection)) {}

LrsAnswer LrsClient::post(std::string_view statements)
{
    QNetworkRequest request(connection_.statementsUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-Experience-API-Version", "1.0.3");
    if (!connection_.authorization.empty())
        request.setRawHeader("Authorization", QByteArray::fromStdString(connection_.authorization));
    // When no data moves for this many milliseconds, the transfer is aborted and the reply ends
    // without a status, which is handled below as a timeout.
    request.setTransferTimeout(static_cast<int>(connection_.timeout.count()));
    // A redirect could carry the credentials elsewhere; the store's own address is the one to give.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const std::unique_ptr<QNetworkReply, LaterDeletion> reply(network_.post(
        request, QByteArray(statements.data(), static_cast<qsizetype>(statements.size()))));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit finished again, so exec is entered only
    // while it is still running.
    if (!reply->isFinished())
        loop.exec();

    // No status means no HTTP answer came at all, so the case is Failed, with its own text for a
    // timeout.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                              reply->error() == QNetworkReply::TimeoutError;
        return {LrsAnswer::Kind::Failed,
                timedOut ? "no answer within " + std::to_string(connection_.timeout.count()) + " ms"
                         : reply->errorString().toStdString()};
    }
    const int code = status.toInt();
    if (code == 200 || code == 204)
        return {LrsAnswer::Kind::Accepted, {}};
    // Every status other than 200 or 204 carries the store's message, whichever Kind it ends up
    // as.
    std::string message = StoreMessage(*reply, code);
    if (code == 409)
        return {LrsAnswer::Kind::Conflict, std::move(message)};
    // A store busy or failing may take the same statements later; one that asks for a pause too.
    if (code >= 500 || code == 429 || code == 408)
        return {LrsAnswer::Kind::Failed, std::move(message)};
    return {LrsAnswer::Kind::Refused, std::move(message)};
}

xbase::Result<QUrl> StatementsUrl(const std::string& endpoint)
{
    // StrictMode rejects malformed text instead of repairing it. A user name or password in the
    // URL is refused so that credentials travel only in the Authorization header.
    QUrl url(QString::fromStdString(endpoint), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        return xbase::Status(xbase::e4value, "--lrs takes the store's http or https endpoint, not '" + endpoint + "'");
    if (!url.userInfo().isEmpty())
        return xbase::Status(xbase::e4value, "--lrs takes the endpoint without a name or password; give them with --user");
    // Example: the path /xapi becomes /xapi/statements, /xapi/ gets no second slash, and an empty
    // path gives /statements.
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + "statements");
    return url;
}

std::string BasicAuthorization(const std::string& name, const std::string& password)
{
    // Example: name a and password b give Basic YTpi, the Base64 of a:b.
    return "Basic " + QByteArray::fromStdString(name + ":" + password).toBase64().toStdString();
}

}  // namespace corvala::tool
