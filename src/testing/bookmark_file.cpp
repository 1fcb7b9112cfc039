#include "bookmark_file.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "xbase/xbase.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace corvala {

namespace {

constexpr const char* HasBookMarkKey = "HasBookMark";
constexpr const char* WasOrigTestKey = "WasOrigTest";

// Far beyond the few dozen bytes a student and course take; a file this large is no bookmark
// file, and is not read into memory.
constexpr std::uintmax_t LargestBookmarkFile = 16u << 20;

// How much of a bad value a notice quotes.
constexpr std::size_t QuotedValueLength = 40;

std::string_view withoutBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number in decimal with an optional sign, as the profile functions read integers;
// nothing for anything else, an empty value included.
std::optional<long long> wholeNumber(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Why the bytes of the file cannot be a bookmark file: it is far too large or holds control
// characters no text file has. Empty when it may be one, or when it is missing or unreadable
// (which reading it as a profile file tells).
std::string damage(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    if (size > LargestBookmarkFile)
        return "it is larger than any bookmark file (" + std::to_string(size) + " bytes)";
    std::ifstream in(file, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t offset = 0; offset < content.size(); ++offset) {
        const auto byte = static_cast<unsigned char>(content[offset]);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return "it holds binary data (byte " + std::string(hex) + " at offset " + std::to_string(offset) + ")";
        }
    }
    return {};
}

// A section name that a line of the file gives back exactly.
bool namesASection(std::string_view section)
{
    return section.find_first_of("]\r\n") == std::string_view::npos;
}

struct SectionRead {
    BookmarkInfo info;
    std::string problem;
};

SectionRead readSection(const std::filesystem::path& file, const std::string& section)
{
    const IniFile ini(file.string());
    if (ini.readFailed())
        return {{}, "cannot be read (" + ini.readError() + ")"};
    if (!ini.fileExisted())
        return {};
    if (std::string reason = damage(paths::resolve(file.string())); !reason.empty())
        return {{}, "is damaged: " + reason};
    if (!ini.hasSection(section))
        return {};
    long long values[2] = {};
    const char* keys[2] = {HasBookMarkKey, WasOrigTestKey};
    for (int i = 0; i < 2; ++i) {
        const auto text = ini.find(section, keys[i]);
        if (!text)
            return {{}, "is damaged: section [" + section + "] has no " + keys[i]};
        const auto value = wholeNumber(withoutBlanks(*text));
        if (!value) {
            const std::string quoted = text->size() > QuotedValueLength ? text->substr(0, QuotedValueLength) + "..." : *text;
            return {{}, "is damaged: " + std::string(keys[i]) + " in section [" + section + "] is not a whole number (\"" +
                            quoted + "\")"};
        }
        values[i] = *value;
    }
    return {BookmarkInfo{values[0] != 0, values[1] != 0}, {}};
}

}  // namespace

std::string BookmarkSection(int userId, const std::string& courseId)
{
    std::string user = std::to_string(userId);
    if (user.size() < 6)
        user.insert(0, 6 - user.size(), '0');
    return user + std::string(withoutBlanks(courseId));
}

BookmarkInfo ReadBookmarkInfo(const std::filesystem::path& file, int userId, const std::string& courseId,
                              std::string* problem)
{
    const SectionRead read = readSection(file, BookmarkSection(userId, courseId));
    if (problem)
        *problem = read.problem.empty() ? std::string()
                                        : "The bookmark file " + file.string() + " " + read.problem +
                                              ". No bookmark is taken from it: the test starts afresh.";
    return read.info;
}

xbase::Status WriteBookmarkInfo(const std::filesystem::path& file, int userId, const std::string& courseId,
                                const BookmarkInfo& info)
{
    const std::string section = BookmarkSection(userId, courseId);
    const std::string name = file.string();
    if (!namesASection(section))
        return {xbase::e4value, "The course ID \"" + courseId + "\" cannot name a section of the bookmark file " + name};
    IniFile ini(name);
    if (ini.readFailed())
        return {xbase::e4open, "The bookmark file " + name + " cannot be read (" + ini.readError() +
                                   "); it was left as it is and the bookmark was not saved"};
    if (const std::string reason = damage(paths::resolve(name)); !reason.empty())
        return {xbase::e4data, "The bookmark file " + name + " is damaged: " + reason +
                                   "; it was left as it is and the bookmark was not saved"};
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    if (!ini.writeStrings(section, {{HasBookMarkKey, flag(info.HasBookMark)}, {WasOrigTestKey, flag(info.WasOrigTest)}}))
        return {xbase::e4write, "The bookmark file " + name + " could not be written; it was left as it was"};
    return {};
}

}  // namespace corvala
