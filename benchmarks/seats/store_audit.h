#pragma once

#include "seat_journal.h"

#include "xbase/status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvala {
class PgDatabase;
}

namespace corvala::seats {

// What the journals of a run say against what the server holds.
struct AuditReport {
    // Changes the seats were told were stored.
    long acknowledged = 0;
    // Changes sent that were never acknowledged: the seat was killed before it heard back, or the
    // store refused them in the end. Each may or may not have been stored.
    long unacknowledged = 0;
    // Acknowledged changes the server does not hold: a row missing, or a value that is neither
    // the one last acknowledged nor one sent after it.
    long lost = 0;
    // Rows the server holds beyond those the seats added: more rows for a key than were
    // acknowledged and left unanswered together, or rows no seat ever sent.
    long duplicated = 0;
    // Sign-ins and resumed attempts that did not give the seat what it had stored.
    long wrongReads = 0;
    // The first faults, described.
    std::vector<std::string> findings;

    bool clean() const { return lost == 0 && duplicated == 0 && wrongReads == 0; }
};

// What the journals (*.journal) of the folder say by themselves: the changes acknowledged and
// left unanswered, and the reads that did not give what was stored. For a store the audit cannot
// read (the tables of a data folder).
xbase::Result<AuditReport> CheckJournals(const std::filesystem::path& folder);
// Every journal of the folder against the store's rows on the server.
xbase::Result<AuditReport> AuditRun(PgDatabase& server, const std::filesystem::path& folder);

}  // namespace corvala::seats
