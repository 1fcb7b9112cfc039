#include "ini_file.h"

#include "paths.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvala {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// An open file descriptor, closed when the object goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }
    // Closes it now; false when the last writes could not be completed.
    bool close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    int descriptor_;
};

// What reading a whole file gave: nothing for a missing file, its bytes, or why a file that is
// there could not be read.
struct WholeFile {
    bool exists = false;
    std::string content;
    std::string error;
};

WholeFile readWholeFile(const std::filesystem::path& file)
{
    WholeFile result;
    Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        result.exists = true;
        result.error = std::strerror(errno);
        return result;
    }
    result.exists = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t read = ::read(descriptor.get(), buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            result.error = std::strerror(errno);
            result.content.clear();
            return result;
        }
        if (read == 0)
            return result;
        result.content.append(buffer, static_cast<std::size_t>(read));
    }
}

// Forces the folder's entries, a rename among them, to the disk. File systems that cannot sync
// a folder say so with EINVAL; their renames are as durable as they get.
bool syncFolder(const std::filesystem::path& folder)
{
    const Descriptor descriptor(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor.isOpen() && (::fsync(descriptor.get()) == 0 || errno == EINVAL);
}

// Names and values that a line of the file gives back exactly: a line break would end the line
// early and turn the rest into other lines, "]" would end a section name, "=" a key name.
bool readsBackAsWritten(std::string_view section, std::string_view key, std::string_view value)
{
    const auto breaksLine = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    const std::string_view keyName = trimmed(key);
    return !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           !keyName.empty() && keyName.front() != '[' && keyName.front() != ';';
}

// The line end that new lines of the file get: CR LF when the file has one or has no line end at
// all, else its line feeds, else its carriage returns.
std::string lineEndingOf(std::string_view content)
{
    if (content.find("\r\n") != std::string_view::npos)
        return "\r\n";
    if (content.find('\n') != std::string_view::npos)
        return "\n";
    if (content.find('\r') != std::string_view::npos)
        return "\r";
    return "\r\n";
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    WholeFile file = readWholeFile(paths::resolve(path_));
    existed_ = file.exists;
    readError_ = std::move(file.error);
    const std::string content = std::move(file.content);
    lineEnding_ = lineEndingOf(content);
    // A line ends at a carriage return and line feed, a lone line feed or a lone carriage return
    // (the line end of files written on older systems): none of them is ever part of a name or a
    // value, as none can be written into one. Each line keeps its own end, so that a write gives
    // back the same bytes.
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = content.size();
        std::size_t next = std::min(end + 1, content.size());
        if (content.compare(end, 2, "\r\n") == 0)
            ++next;
        lines_.push_back(parseLine(content.substr(start, end - start), content.substr(end, next - end)));
        start = next;
    }
}

IniFile::Line IniFile::parseLine(std::string text, std::string ending)
{
    Line line;
    line.ending = std::move(ending);
    const std::string_view content = trimmed(text);
    if (!content.empty() && content.front() == '[') {
        const auto close = content.find(']');
        line.isSection = true;
        line.section = std::string(trimmed(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!content.empty() && content.front() != ';') {
        // A line without a name before its "=" names no key: no key without a name can be written.
        const auto equals = content.find('=');
        const std::string_view key = trimmed(content.substr(0, equals));
        if (equals != std::string_view::npos && !key.empty()) {
            line.isKey = true;
            line.key = std::string(key);
            line.value = std::string(trimmed(content.substr(equals + 1)));
        }
    }
    line.text = std::move(text);
    return line;
}

std::optional<std::size_t> IniFile::findSectionLine(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && paths::equalsIgnoreCase(lines_[i].section, section))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKeyLine(std::size_t sectionLine, std::string_view key) const
{
    for (std::size_t i = sectionLine + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (lines_[i].isKey && paths::equalsIgnoreCase(lines_[i].key, key))
            return i;
    return std::nullopt;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    const auto sectionLine = findSectionLine(section);
    if (!sectionLine)
        return std::nullopt;
    const auto keyLine = findKeyLine(*sectionLine, key);
    if (!keyLine)
        return std::nullopt;
    return lines_[*keyLine].value;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    return find(section, key).value_or(std::string(defaultValue));
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSectionLine(section).has_value();
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.isSection)
            names.push_back(line.section);
    return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const auto sectionLine = findSectionLine(section);
    if (!sectionLine)
        return names;
    for (std::size_t i = *sectionLine + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (lines_[i].isKey)
            names.push_back(lines_[i].key);
    return names;
}

void IniFile::insertLine(std::size_t at, std::string text)
{
    // The line before it may be the file's last, without a line end of its own: it gets one.
    if (at > 0 && lines_[at - 1].ending.empty())
        lines_[at - 1].ending = lineEnding_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), parseLine(std::move(text), lineEnding_));
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    return writeStrings(section, {{std::string(key), std::string(value)}});
}

bool IniFile::writeStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& keysAndValues)
{
    return writeSections({{std::string(section), keysAndValues}});
}

bool IniFile::writeSections(const std::vector<SectionValues>& sections)
{
    // A file that is there but was not read would be replaced by what little this object holds.
    if (readFailed())
        return false;
    for (const SectionValues& values : sections)
        for (const auto& [key, value] : values.keysAndValues)
            if (!readsBackAsWritten(values.section, key, value))
                return false;
    for (const SectionValues& values : sections)
        for (const auto& [key, value] : values.keysAndValues)
            setString(values.section, key, value);
    return save();
}

void IniFile::setString(std::string_view section, std::string_view key, std::string_view value)
{
    const auto sectionLine = findSectionLine(section);
    if (!sectionLine) {
        if (!lines_.empty() && !trimmed(lines_.back().text).empty())
            insertLine(lines_.size(), "");
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), std::string(key) + "=" + std::string(value));
        return;
    }
    if (const auto keyLine = findKeyLine(*sectionLine, key)) {
        Line& line = lines_[*keyLine];
        line = parseLine(line.key + "=" + std::string(value), std::move(line.ending));
        return;
    }
    // A new key goes after the section's last key line, before any blank lines that follow it.
    std::size_t insertAt = *sectionLine + 1;
    for (std::size_t i = *sectionLine + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (!trimmed(lines_[i].text).empty())
            insertAt = i + 1;
    insertLine(insertAt, std::string(key) + "=" + std::string(value));
}

bool IniFile::save() const
{
    // Written to a neighbour, forced to the disk and renamed over the file, then the rename
    // forced to the disk too: a failed write, a killed process or a power cut leaves either the
    // old file or the new one, whole.
    const std::filesystem::path target = paths::resolve(path_);
    std::filesystem::path temporary = target;
    temporary += ".new";
    std::string content;
    for (const Line& line : lines_)
        content += line.text + line.ending;
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    std::error_code error;
    if (!file.isOpen())
        return false;
    // The file keeps the permissions it had: one shared by several accounts stays shared.
    struct stat existing {};
    const bool keepsMode = ::stat(target.c_str(), &existing) != 0 || ::fchmod(file.get(), existing.st_mode & 07777) == 0;
    if (!keepsMode || !WriteAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return syncFolder(target.parent_path());
}

}  // namespace corvala
