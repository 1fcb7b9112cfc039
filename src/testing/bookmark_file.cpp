#include "bookmark_file.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "xbase/xbase.h"

#include <algorithm>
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

// Why the file read cannot be taken for bookmarks ("cannot be read (...)", "is damaged: ...");
// empty when it can, or when it is missing.
std::string fileProblem(const IniFile& ini, const std::filesystem::path& file)
{
    if (ini.readFailed())
        return "cannot be read (" + ini.readError() + ")";
    if (!ini.fileExisted())
        return {};
    if (std::string reason = damage(paths::resolve(file.string())); !reason.empty())
        return "is damaged: " + reason;
    return {};
}

// The bookmark of a section the file holds.
SectionRead readKeys(const IniFile& ini, const std::string& section)
{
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

SectionRead readSection(const std::filesystem::path& file, const std::string& section)
{
    const IniFile ini(file.string());
    if (std::string problem = fileProblem(ini, file); !problem.empty())
        return {{}, std::move(problem)};
    if (!ini.hasSection(section))
        return {};
    return readKeys(ini, section);
}

}  // namespace

std::string BookmarkSection(int userId, const std::string& courseId)
{
    std::string user = std::to_string(userId);
    if (user.size() < 6)
        user.insert(0, 6 - user.size(), '0');
    return user + std::string(withoutBlanks(courseId));
}

std::vector<std::pair<int, std::string>> BookmarkSectionOwners(std::string_view section)
{
    std::vector<std::pair<int, std::string>> owners;
    const std::size_t digits = std::min(section.find_first_not_of("0123456789"), section.size());
    for (std::size_t length = 6; length <= digits; ++length) {
        // A user ID is padded to six digits; a longer one has no leading zero.
        if (length > 6 && section.front() == '0')
            break;
        int userId = 0;
        const auto [end, error] = std::from_chars(section.data(), section.data() + length, userId);
        if (error != std::errc())
            break;
        const std::string courseId(section.substr(length));
        if (BookmarkSection(userId, courseId) == section)
            owners.emplace_back(userId, courseId);
    }
    return owners;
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
    return WriteBookmarks(file, {StudentBookmark{userId, courseId, info}});
}

xbase::Result<std::vector<BookmarkSectionEntry>> ReadBookmarkSections(const std::filesystem::path& file)
{
    const IniFile ini(file.string());
    if (const std::string problem = fileProblem(ini, file); !problem.empty())
        return xbase::Status(xbase::e4data, "The bookmark file " + file.string() + " " + problem);
    std::vector<BookmarkSectionEntry> entries;
    for (const std::string& section : ini.sectionNames()) {
        // Of sections named alike the first counts, as for the player.
        const bool seen = std::any_of(entries.begin(), entries.end(), [&](const BookmarkSectionEntry& entry) {
            return paths::equalsIgnoreCase(entry.section, section);
        });
        if (seen)
            continue;
        SectionRead read = readKeys(ini, section);
        if (!read.problem.empty())
            return xbase::Status(xbase::e4data, "The bookmark file " + file.string() + " " + read.problem);
        entries.push_back({section, read.info});
    }
    return entries;
}

xbase::Status WriteBookmarks(const std::filesystem::path& file, const std::vector<StudentBookmark>& bookmarks)
{
    const std::string name = file.string();
    std::vector<IniFile::SectionValues> sections;
    sections.reserve(bookmarks.size());
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    for (const StudentBookmark& bookmark : bookmarks) {
        std::string section = BookmarkSection(bookmark.userId, bookmark.courseId);
        if (!namesASection(section))
            return {xbase::e4value,
                    "The course ID \"" + bookmark.courseId + "\" cannot name a section of the bookmark file " + name};
        sections.push_back({std::move(section),
                            {{HasBookMarkKey, flag(bookmark.info.HasBookMark)},
                             {WasOrigTestKey, flag(bookmark.info.WasOrigTest)}}});
    }
    IniFile ini(name);
    if (const std::string problem = fileProblem(ini, file); !problem.empty())
        return {ini.readFailed() ? xbase::e4open : xbase::e4data,
                "The bookmark file " + name + " " + problem + "; it was left as it is and the bookmark was not saved"};
    if (!ini.writeSections(sections))
        return {xbase::e4write, "The bookmark file " + name + " could not be written; it was left as it was"};
    return {};
}

}  // namespace corvala
