#pragma once

#include "xbase/status.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <string>
#include <string_view>

namespace corvala::tool {

// How a learning-record store answered a POST of statements.
struct LrsAnswer {
    enum class Kind {
        Accepted,  // 200 or 204: the store holds them
        Conflict,  // 409: the store holds a statement of one of the ids already
        Refused,   // any other answer of the store: the statements are not right for it
        Failed     // 5xx, no answer in time, no connection: the same may go through later
    };
    Kind kind = Kind::Failed;
    // What went wrong: the HTTP status with the store's own message, or the network's error.
    std::string message;
};

struct LrsConnection {
    QUrl statementsUrl;         // the store's endpoint with "statements" after it
    std::string authorization;  // the Authorization header's value; empty for none
    std::chrono::milliseconds timeout{60000};
};

// A learning-record store's statements resource (xAPI 1.0.3), asked one request at a time and
// waited for. A Qt application object must exist.
class LrsClient {
public:
    explicit LrsClient(LrsConnection connection);

    const QUrl& url() const { return connection_.statementsUrl; }

    // POSTs the JSON array of statements once.
    LrsAnswer post(std::string_view statements);

private:
    LrsConnection connection_;
    QNetworkAccessManager network_;
};

// The endpoint's statements resource, or why the text is no http(s) URL.
xbase::Result<QUrl> StatementsUrl(const std::string& endpoint);

// The Authorization value of HTTP Basic for the name and password.
std::string BasicAuthorization(const std::string& name, const std::string& password);

}  // namespace corvala::tool
