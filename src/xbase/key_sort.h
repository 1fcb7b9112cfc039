#pragma once

#include "record_store.h"

#include <cstdint>
#include <vector>

namespace corvala::xbase {

// Puts record numbers, given in ascending order, in the order of their character keys: the
// `width` bytes at `offset` in each record, compared as unsigned bytes; equal keys keep record
// order. Builds a tag of a million records in a small fraction of a second: keys are compared
// eight bytes at a time as integers, sorted by radix, and only records whose first bytes tie are
// looked at again further on.
void SortByKey(std::vector<std::uint32_t>& records, const RecordStore& store, std::uint32_t offset, std::size_t width);

}  // namespace corvala::xbase
