/*
 * Keeps a store's accepted statement ids in an append-only text file and in a set in memory. open
 * reads each line of exactly IdLength characters into the set and passes over the header line and
 * any line cut short. record opens the file on its first call, writing a header if the file is
 * new. It then appends the ids and fsyncs, and only after that adds them to the set. The move
 * operations hand over the descriptor and leave -1 behind, so it is closed once.
 */
#include "sent_journal.h"

#include "sha1.h"
#include "platform/write_all.h"
#include "xbase/xbase.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace corvala::tool {

namespace {

// Only lines of exactly this many characters are read as ids; lines of any other length are passed
// over.
constexpr std::size_t IdLength = 36;

// The journal's file name: the same store, the same file, whatever else is sent elsewhere.
std::string JournalName(const std::string& endpoint)
{
    Sha1 sha1;
    const Sha1::Digest digest = sha1.digest(endpoint);
    constexpr char HexDigits[] = "0123456789abcdef";
    std::string name = "xapi-sent-";
    // Eight digest bytes make sixteen lowercase hex digits. Endpoint texts that differ even by a
    // trailing slash get different files, unless those 64 bits collide.
    for (std::size_t i = 0; i < 8; ++i) {
        name += HexDigits[digest[i] >> 4];
        name += HexDigits[digest[i] & 0x0F];
    }
    return name + ".txt";
}

std::string SystemError(const std::filesystem::path& path, const char* doing)
{
    // errno must still hold the failed call's error, so this is built straight after that call.
    return path.string() + ": could not " + doing + ": " + std::strerror(errno);
}

}  // namespace

xbase::Result<SentJournal> SentJournal::open(const std::filesystem::path& folder, const std::string& endpoint)
{
    std::filesystem::path path = folder / JournalName(endpoint);
    std::unordered_set<std::string> ids;
    std::ifstream file(path, std::ios::binary);
    if (file.is_open()) {
        for (std::string line; std::getline(file, line);)
            if (line.size() == IdLength)
                ids.insert(std::move(line));
        // Reaching the end sets only eof and fail, which end the loop; bad marks a real read
        // error.
        if (file.bad())
            return xbase::Status(xbase::e4open, SystemError(path, "be read"));
    } else if (std::error_code error; std::filesystem::exists(path, error)) {
        return xbase::Status(xbase::e4open, SystemError(path, "be opened"));
    }
    return SentJournal(std::move(path), endpoint, std::move(ids));
}

SentJournal::SentJournal(std::filesystem::path path, std::string endpoint, std::unordered_set<std::string> ids)
    : path_(std::move(path)), endpoint_(std::move(endpoint)), ids_(std::move(ids))
{
}

SentJournal::SentJournal(SentJournal&& other) noexcept
    : path_(std::move(other.path_)),
      endpoint_(std::move(other.endpoint_)),
      ids_(std::move(other.ids_)),
      descriptor_(std::exchange(other.descriptor_, -1))
{
}

SentJournal& SentJournal::operator=(SentJournal&& other) noexcept
{
    // Moving into itself changes nothing. Otherwise the old descriptor is closed before the
    // other's is taken over.
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        path_ = std::move(other.path_);
        endpoint_ = std::move(other.endpoint_);
        ids_ = std::move(other.ids_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SentJournal::~SentJournal()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool SentJournal::contains(std::string_view id) const
{
    return ids_.find(std::string(id)) != ids_.end();
}

xbase::Status SentJournal::record(const std::vector<std::string>& ids)
{
    if (descriptor_ < 0) {
        std::error_code error;
        // Checked before open creates the file, so the header goes only into a fresh file. An
        // error from exists reads as false, which also counts as new.
        const bool isNew = !std::filesystem::exists(path_, error);
        // O_APPEND puts every write at the end, O_CREAT makes the file on first use, and O_CLOEXEC
        // keeps the descriptor out of child processes.
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor_ < 0)
            return {xbase::e4write, SystemError(path_, "be opened for writing")};
        if (isNew && !WriteAll(descriptor_, "# statements accepted by " + endpoint_ + "\n"))
            return {xbase::e4write, SystemError(path_, "be written")};
    }
    // A line cut short before (a crash midway) is ended, so that the ids after it read whole.
    std::string lines = "\n";
    // Each call therefore starts with an empty line, which open passes over by its length. An
    // empty ids list writes only that line.
    for (const std::string& id : ids)
        lines += id + "\n";
    // If the write or fsync fails, the set stays as it was, though the file may already hold some
    // of the ids; open would read those back next time.
    if (!WriteAll(descriptor_, lines) || ::fsync(descriptor_) != 0)
        return {xbase::e4write, SystemError(path_, "be written")};
    for (const std::string& id : ids)
        ids_.insert(id);
    return {};
}

}  // namespace corvala::tool
