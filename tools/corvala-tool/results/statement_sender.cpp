/*
 * Buffers statements with their ids until a batch is full, then posts the batch to the store as
 * one JSON array. The ids of every part the store accepts, or reports as a conflict on a lone
 * statement, are recorded in the journal and counted. ids_ and statements_ are filled in step by
 * add, so index i names the same statement in both. sendBatch clears them whatever the outcome, so
 * a refused batch is dropped from the buffer and its failure returned.
 */
#include "statement_sender.h"

#include "xbase/xbase.h"

#include <QThread>

#include <algorithm>

namespace corvala::tool {

StatementSender::StatementSender(LrsClient& store, SentJournal& journal, SendPolicy policy)
    : store_(store), journal_(journal), policy_(policy)
{
    // A batch size of zero is taken as one.
    policy_.batchSize = std::max<std::size_t>(policy_.batchSize, 1);
}

xbase::Status StatementSender::add(std::string_view id, std::string_view statement)
{
    ids_.emplace_back(id);
    statements_.emplace_back(statement);
    if (ids_.size() < policy_.batchSize)
        return {};
    return sendBatch();
}

xbase::Status StatementSender::finish()
{
    return ids_.empty() ? xbase::Status() : sendBatch();
}

xbase::Status StatementSender::sendBatch()
{
    xbase::Status sent = send(0, ids_.size());
    ids_.clear();
    statements_.clear();
    return sent;
}

xbase::Status StatementSender::send(std::size_t first, std::size_t end)
{
    const LrsAnswer answer = postWithRetries(first, end);
    switch (answer.kind) {
    case LrsAnswer::Kind::Conflict:
        // Example: a conflict in five statements sends [0,2) and [2,5) again, each halved further
        // until the conflicting statement is sent alone.
        if (end - first > 1) {
            const std::size_t middle = first + (end - first) / 2;
            // A failure in the first half stops the second half from being sent.
            if (xbase::Status half = send(first, middle); !half)
                return half;
            return send(middle, end);
        }
        // A lone conflicting statement is recorded and counted like an accepted one.
        [[fallthrough]];
    case LrsAnswer::Kind::Accepted: {
        const std::vector<std::string> ids(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                           ids_.begin() + static_cast<std::ptrdiff_t>(end));
        if (xbase::Status recorded = journal_.record(ids); !recorded)
            return recorded;
        accepted_ += static_cast<std::int64_t>(ids.size());
        return {};
    }
    case LrsAnswer::Kind::Refused:
    case LrsAnswer::Kind::Failed:
        break;
    }
    return refused(answer, end - first);
}

LrsAnswer StatementSender::postWithRetries(std::size_t first, std::size_t end)
{
    std::string batch = "[";
    for (std::size_t i = first; i < end; ++i) {
        if (i > first)
            batch += ',';
        batch += statements_[i];
    }
    batch += ']';
    auto pause = policy_.firstPause;
    // Only a failed post is tried again: with four retries a batch is posted up to five times,
    // after pauses of 500, 1000, 2000 and 4000 ms.
    for (int tries = 0;; ++tries) {
        LrsAnswer answer = store_.post(batch);
        if (answer.kind != LrsAnswer::Kind::Failed || tries >= policy_.retries)
            return answer;
        QThread::msleep(static_cast<unsigned long>(pause.count()));
        pause *= 2;
    }
}

xbase::Status StatementSender::refused(const LrsAnswer& answer, std::size_t count) const
{
    const std::string what = std::to_string(count) + (count == 1 ? " statement" : " statements");
    // User info is removed so that credentials in the store's URL never reach the message.
    const std::string url = store_.url().toString(QUrl::RemoveUserInfo).toStdString();
    if (answer.kind == LrsAnswer::Kind::Failed)
        return {xbase::e4write, "the store at " + url + " did not take " + what + " after " +
                                    std::to_string(policy_.retries + 1) + " tries: " + answer.message};
    return {xbase::e4write, "the store at " + url + " refused " + what + ": " + answer.message};
}

}  // namespace corvala::tool
