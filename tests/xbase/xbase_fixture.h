#pragma once

#include "status_checks.h"
#include "temp_folder.h"
#include "xbase/xbase.h"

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
