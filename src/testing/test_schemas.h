#pragma once

#include "store/table_schemas.h"

#include <string>

namespace corvala {

// The global test catalogue "gtest": one record per test.
const TableSchema& GlobalTestSchema();
// The catalogue "ptest" of parent groups of tests.
const TableSchema& ParentTestSchema();
// A test's question table, and its answer table (the question table's name + "X").
TableSchema QuestionTableSchema(const std::string& name);
TableSchema AnswerTableSchema(const std::string& name);
// "TestSess": one record per test attempt or visit to a course's movie pages.
const TableSchema& TestSessionSchema();

}  // namespace corvala
