#pragma once

#include "status_checks.h"
#include "temp_folder.h"
#include "xbase/xbase.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace corvala::xbase::testing {

// A table with every field type the player uses, and tags of each kind of key.
inline const std::vector<Field4Info> SampleFields{
    {"ID", 'N', 9, 0},   {"NAME", 'C', 10, 0}, {"SCORE", 'F', 8, 2}, {"DAY", 'D', 8, 0},
    {"NOTE", 'M', 10, 0}, {"DATA", 'M', 10, 0}, {"PART", 'N', 4, 0}};

inline const std::vector<Tag4Info> SampleTags{
    {"ID", "ID", NotDeletedFilter}, {"NAME", "NAME", NotDeletedFilter}, {"IDPART", "ID+PART", ""}};

struct SampleRow {
    long id;
    std::string name;
    double score;
    std::string day;
    std::string note;
    std::string data;
    long part;
};

inline void appendRow(Data4& table, const SampleRow& row)
{
    using corvala::testing::Ok;
    EXPECT_TRUE(Ok(table.appendBlank()));
    EXPECT_TRUE(Ok(table.field("ID")->assignLong(row.id)));
    EXPECT_TRUE(Ok(table.field("NAME")->assign(row.name)));
    EXPECT_TRUE(Ok(table.field("SCORE")->assignDouble(row.score)));
    EXPECT_TRUE(Ok(table.field("DAY")->assign(row.day)));
    if (!row.note.empty()) {
        EXPECT_TRUE(Ok(table.field("NOTE")->memoAssign(row.note)));
    }
    if (!row.data.empty()) {
        EXPECT_TRUE(Ok(table.field("DATA")->memoAssignN(row.data.data(), row.data.size())));
    }
    EXPECT_TRUE(Ok(table.field("PART")->assignLong(row.part)));
    EXPECT_TRUE(Ok(table.unlock()));
}

// Every record in physical order as one line: the deletion flag, then the text of each field,
// memo fields with their memo.
inline std::vector<std::string> recordLines(Data4& table)
{
    std::vector<std::string> lines;
    for (std::uint32_t record = 1; table.go(record) == r4success; ++record) {
        std::string line = table.deleted() ? "*" : " ";
        for (std::size_t i = 0; i < table.numFields(); ++i)
            line += "|" + (table.fieldAt(i).type() == 'M' ? corvala::testing::Text(table.fieldAt(i).memoStr())
                                                           : table.fieldAt(i).str());
        lines.push_back(line);
    }
    return lines;
}

// Debian's Python, which has the dbfread and dbf modules.
inline constexpr const char* Python = "/usr/bin/python3";

// Runs the command and gives its standard output.
inline std::string runCommand(const std::string& command)
{
    std::string output;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), count);
    return output;
}

// A context that shows no errors and lets a missing file pass silently, as the player sets it.
struct QuietContext {
    Code4 code;
    QuietContext()
    {
        code.errOff(true);
        code.errOpen(false);
        code.safety(false);
    }
};

}  // namespace corvala::xbase::testing
