#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala {

// A profile file with the semantics Windows gives INI files: section and key names are
// compared without regard to case, the first matching section and key win, a missing file or
// key gives the caller's default, values are taken as written (backslashes and quotes kept,
// only the blanks around them dropped), and a write changes one line and keeps every other byte
// of the file as it was, line ends included, so no other key reads differently after it.
class IniFile {
public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    bool fileExisted() const { return existed_; }
    // The file is there but could not be read (no permission, a folder, a read error): it reads
    // as empty, and writes are refused so that they cannot replace what it holds.
    bool readFailed() const { return !readError_.empty(); }
    // Why it could not be read; empty when it was read or is missing.
    const std::string& readError() const { return readError_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    std::vector<std::string> sectionNames() const;
    // Keys of the first section of that name, in file order.
    std::vector<std::string> keyNames(std::string_view section) const;

    // Sets the value and writes the whole file back at once: a new file beside it, forced to the
    // disk and renamed over it, so that a crash leaves the old file or the new one, whole. False
    // when it cannot be written, or when the names or the value would not read back as written
    // (a line break anywhere, "]" in the section, "=" in the key).
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // Sets several keys of one section and writes the file once, so that they change together
    // or not at all. False as writeString is, when any of them could not be written as given.
    bool writeStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keysAndValues);

    // Keys of one section to be written together.
    struct SectionValues {
        std::string section;
        std::vector<std::pair<std::string, std::string>> keysAndValues;
    };
    // Sets the keys of several sections and writes the file once, so that all of them change or
    // none. False as writeStrings is, when any of them could not be written as given.
    bool writeSections(const std::vector<SectionValues>& sections);

private:
    struct Line {
        std::string text;
        // The bytes that ended the line in the file: "\r\n", "\n", "\r", or nothing for a last
        // line without one.
        std::string ending;
        std::string section;  // set for section headers
        std::string key;      // set for key lines
        std::string value;
        bool isSection = false;
        bool isKey = false;
    };

    static Line parseLine(std::string text, std::string ending = {});
    std::optional<std::size_t> findSectionLine(std::string_view section) const;
    std::optional<std::size_t> findKeyLine(std::size_t sectionLine, std::string_view key) const;
    // Puts a new line before the given index, with the file's line end.
    void insertLine(std::size_t at, std::string text);
    // Sets the value in the lines without writing the file.
    void setString(std::string_view section, std::string_view key, std::string_view value);
    bool save() const;

    std::string path_;
    std::vector<Line> lines_;
    // The line end of new lines: the file's own, CR LF for a new file.
    std::string lineEnding_ = "\r\n";
    bool existed_ = false;
    std::string readError_;
};

}  // namespace corvala
