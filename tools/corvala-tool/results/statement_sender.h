#pragma once

#include "lrs_client.h"
#include "sent_journal.h"

#include "xbase/status.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

struct SendPolicy {
    std::size_t batchSize = 200;
    // Tries after the first for a batch the store failed (5xx, no answer, no connection), each
    // after twice the pause before it.
    int retries = 4;
    std::chrono::milliseconds firstPause{500};
};

// Statements given one at a time, sent to a store in batches; each batch the store accepts goes
// into the journal at once. A batch with a statement the store has already (409) is halved until
// that statement stands alone: its id is the hash of its content, so the store holds the very
// same statement and it counts as accepted, while the rest of the batch is sent again.
class StatementSender {
public:
    StatementSender(LrsClient& store, SentJournal& journal, SendPolicy policy);

    // Adds the statement (a JSON object) with its id; a full batch is sent.
    xbase::Status add(std::string_view id, std::string_view statement);
    // Sends what is left.
    xbase::Status finish();

    std::int64_t accepted() const { return accepted_; }

private:
    xbase::Status sendBatch();
    xbase::Status send(std::size_t first, std::size_t end);
    LrsAnswer postWithRetries(std::size_t first, std::size_t end);
    xbase::Status refused(const LrsAnswer& answer, std::size_t count) const;

    LrsClient& store_;
    SentJournal& journal_;
    SendPolicy policy_;
    std::vector<std::string> ids_;
    std::vector<std::string> statements_;
    std::int64_t accepted_ = 0;
};

}  // namespace corvala::tool
