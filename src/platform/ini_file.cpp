#include "ini_file.h"

#include "paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    std::ifstream in(paths::resolve(path_), std::ios::binary);
    if (!in)
        return;
    existed_ = true;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    if (content.find("\r\n") == std::string::npos && content.find('\n') != std::string::npos)
        lineEnding_ = "\n";
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(parseLine(std::move(line)));
        start = end + 1;
    }
}

IniFile::Line IniFile::parseLine(std::string text)
{
    Line line;
    const std::string_view content = trimmed(text);
    if (!content.empty() && content.front() == '[') {
        const auto close = content.find(']');
        line.isSection = true;
        line.section = std::string(trimmed(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!content.empty() && content.front() != ';') {
        const auto equals = content.find('=');
        if (equals != std::string_view::npos) {
            line.isKey = true;
            line.key = std::string(trimmed(content.substr(0, equals)));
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

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    const auto sectionLine = findSectionLine(section);
    if (!sectionLine) {
        if (!lines_.empty() && !trimmed(lines_.back().text).empty())
            lines_.push_back(parseLine(""));
        lines_.push_back(parseLine("[" + std::string(section) + "]"));
        lines_.push_back(parseLine(std::string(key) + "=" + std::string(value)));
        return save();
    }
    if (const auto keyLine = findKeyLine(*sectionLine, key)) {
        lines_[*keyLine] = parseLine(lines_[*keyLine].key + "=" + std::string(value));
        return save();
    }
    // A new key goes after the section's last key line, before any blank lines that follow it.
    std::size_t insertAt = *sectionLine + 1;
    for (std::size_t i = *sectionLine + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (!trimmed(lines_[i].text).empty())
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  parseLine(std::string(key) + "=" + std::string(value)));
    return save();
}

bool IniFile::save() const
{
    // Written to a neighbour first and renamed over the file, so a failed write loses nothing.
    const std::filesystem::path target = paths::resolve(path_);
    std::filesystem::path temporary = target;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const Line& line : lines_)
            out << line.text << lineEnding_;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace corvala
