#pragma once

#include "xbase/xbase.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace corvala::benchmarks {

// A people table of 1M records shaped like the Users table: a character key, numbers, a date, a
// text and a binary memo per record.
inline constexpr long PeopleRecords = 1000000;
extern const std::vector<xbase::Field4Info> PeopleFields;
extern const std::vector<xbase::Tag4Info> PeopleTags;

// Stops the program with the reason when setting up a benchmark failed: nothing past it would
// measure anything.
void RequireOk(const xbase::Status& status);

// A user name of five to ten small letters.
std::string RandomPeopleName(std::mt19937& random);

// The people table's path without extension, written by the engine into the temporary folder the
// first time it is needed and kept there for later runs.
std::filesystem::path PeopleTable();

}  // namespace corvala::benchmarks
