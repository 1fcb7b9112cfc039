#pragma once

#include "seat_journal.h"
#include "seat_latencies.h"

#include "datastore/data_store.h"
#include "xbase/status.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace corvala::seats {

// What a student does at one seat, over and over until the seat's time is up: registers as a
// new user, signs in, visits a course's movie pages, takes a 20-question test storing the
// attempt after every answer, leaves it with a bookmark, comes back to it and finishes it. Every
// call goes through the store's interfaces, as the player makes them. Each change is journalled
// before it is sent and again once acknowledged; a change the store refuses in the end is not
// acknowledged and the student goes on (a visit that lost the row it was adding starts over
// with a new student). Sign-ins, answer stores and journalled acknowledgements are timed.
class SeatScript {
public:
    using Clock = std::chrono::steady_clock;

    // The students are named namePrefix followed by their number.
    SeatScript(DataStore& store, Journal& journal, std::string namePrefix, std::uint32_t seed, Clock::time_point deadline);

    // Visits until the deadline, or until the limit's count of visits. A failure only when the
    // journal could not be written: what the seat did is then no longer known.
    xbase::Status run(std::optional<int> visitLimit = std::nullopt);

    const SeatLatencies& latencies() const { return latencies_; }
    int visits() const { return visits_; }
    // Changes the store refused in the end (after its own tries).
    int refused() const { return refused_; }

    // The questions of the test.
    static constexpr int QuestionCount = 20;

private:
    void visit(const std::string& name);
    std::optional<std::int32_t> registerStudent(const std::string& name, const std::string& password);
    bool signIn(const std::string& name, const std::string& password, std::int32_t userId);
    void visitMovies(std::int32_t userId);
    void takeTest(std::int32_t userId);
    // Whether the attempt read back from the session is the one last stored (or one sent since).
    void resume(int sessionId, const AcknowledgedValue& attempt);

    // Sends the change and journals it around the call; whether the store acknowledged it.
    template <typename Call>
    bool change(Change kind, const std::string& key, const std::string& value, Call&& call);
    // Adds a row; its ID when the store acknowledged it.
    template <typename Call>
    std::optional<std::int32_t> add(Change kind, const std::string& key, Call&& call);
    // Journals what is about to be sent; false when the journal cannot be written.
    bool announce(Change kind, const std::string& key, const std::string& value);
    void noteRefusal(Change kind, const std::string& key, const xbase::Status& refusal);
    // Journals the acknowledgement, timed.
    void acknowledge(Change kind, const std::string& key, const std::string& value);
    bool journalUsable() const { return journalFailure_.status().ok(); }
    bool timeLeft() const { return Clock::now() < deadline_; }

    DataStore& store_;
    Journal& journal_;
    std::string namePrefix_;
    std::mt19937 random_;
    Clock::time_point deadline_;
    xbase::FirstFailure journalFailure_;
    SeatLatencies latencies_;
    int visits_ = 0;
    int refused_ = 0;
};

}  // namespace corvala::seats
