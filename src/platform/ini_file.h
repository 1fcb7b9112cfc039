#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {

// A profile file with the semantics Windows gives INI files: section and key names are
// compared without regard to case, the first matching section and key win, a missing file or
// key gives the caller's default, values are taken as written (backslashes and quotes kept,
// only the blanks around them dropped), and a write changes one line and keeps the rest of
// the file as it was.
class IniFile {
public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    bool fileExisted() const { return existed_; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    std::vector<std::string> sectionNames() const;
    // Keys of the first section of that name, in file order.
    std::vector<std::string> keyNames(std::string_view section) const;

    // Sets the value and writes the whole file back at once; false when it cannot be written.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;
        std::string section;  // set for section headers
        std::string key;      // set for key lines
        std::string value;
        bool isSection = false;
        bool isKey = false;
    };

    static Line parseLine(std::string text);
    std::optional<std::size_t> findSectionLine(std::string_view section) const;
    std::optional<std::size_t> findKeyLine(std::size_t sectionLine, std::string_view key) const;
    bool save() const;

    std::string path_;
    std::vector<Line> lines_;
    std::string lineEnding_ = "\r\n";
    bool existed_ = false;
};

}  // namespace corvala
