#pragma once

#include "xbase/status.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvala::tool {

// The ids of the statements one learning-record store has accepted, kept in a file of the
// installation, one id a line, so that the next send leaves them out. Ids are added and forced to
// the disk as soon as the store has accepted them: a send that stops midway loses nothing and
// sends nothing twice. A line cut short by a crash is passed over.
class SentJournal {
public:
    // The journal of the store at the endpoint, in the folder; made on the first record().
    static xbase::Result<SentJournal> open(const std::filesystem::path& folder, const std::string& endpoint);

    SentJournal(SentJournal&&) noexcept;
    SentJournal& operator=(SentJournal&&) noexcept;
    ~SentJournal();

    const std::filesystem::path& path() const { return path_; }
    bool contains(std::string_view id) const;
    std::size_t size() const { return ids_.size(); }

    // Adds the ids and forces them to the disk.
    xbase::Status record(const std::vector<std::string>& ids);

private:
    SentJournal(std::filesystem::path path, std::string endpoint, std::unordered_set<std::string> ids);

    std::filesystem::path path_;
    std::string endpoint_;
    std::unordered_set<std::string> ids_;
    int descriptor_ = -1;  // open for appending once something was recorded
};

}  // namespace corvala::tool
