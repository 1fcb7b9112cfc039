/*
 * Describes the dBASE-style tables of the test store: field names, types, widths and decimals, and
 * their tags. The catalogue, parent and session layouts are built once in function-local statics
 * and returned by reference. Question and answer layouts depend on a test's table name and are
 * built on each call. Each tag is keyed on the field of the same name and filters out deleted
 * records.
 */
#include "test_schemas.h"

namespace corvala {

namespace {

using xbase::Field4Info;
using xbase::NotDeletedFilter;

// Memo fields are declared 10 wide with no decimals, the width dBASE gives a memo field in the
// record.
Field4Info memo(const char* name)
{
    return {name, 'M', 10, 0};
}

}  // namespace

const TableSchema& GlobalTestSchema()
{
    // Built once, on the first call; later calls share the same object.
    static const TableSchema schema{
        "gtest",
        {{"PRODID", 'C', 10, 0}, memo("PATH"), {"TABLENAME", 'C', 10, 0}, memo("TITLE"), {"NUMTESTQ", 'N', 4, 0},
         {"NEXTID", 'N', 4, 0}, memo("GRAPHIC"), memo("GRAPHICDT"), memo("DESCRIP"), {"PARENT", 'C', 10, 0}},
        {{"PRODID", "PRODID", NotDeletedFilter}, {"PARENT", "PARENT", NotDeletedFilter}}};
    return schema;
}

const TableSchema& ParentTestSchema()
{
    static const TableSchema schema{"ptest",
                                    {{"ID", 'C', 10, 0}, memo("TITLE"), memo("DESCRIP"), {"NUM", 'N', 4, 0},
                                     {"TIME", 'C', 5, 0}, {"NUMQ", 'N', 4, 0}},
                                    {{"ID", "ID", NotDeletedFilter}}};
    return schema;
}

TableSchema QuestionTableSchema(const std::string& name)
{
    return {name,
            {{"NUM", 'N', 4, 0}, {"ID", 'N', 4, 0}, {"TYPE", 'N', 2, 0}, memo("TITLE"), memo("QUESTION"),
             {"NUMANSWER", 'N', 2, 0}, {"ANSWER", 'C', 5, 0}, memo("Hint"), memo("REF"), memo("GRAPHIC"),
             memo("GRAPHICDT")},
            {{"NUM", "NUM", NotDeletedFilter}, {"ID", "ID", NotDeletedFilter}}};
}

TableSchema AnswerTableSchema(const std::string& name)
{
    // The answer table takes the question table's name with "X" added, e.g. "BIO101" becomes
    // "BIO101X".
    return {name + "X",
            {{"ID", 'N', 4, 0}, {"INDEX", 'N', 4, 0}, memo("ANSWER")},
            {{"ID", "ID", NotDeletedFilter}}};
}

// The times of day are fractions of a day; six decimals place them within a tenth of a second.
const TableSchema& TestSessionSchema()
{
    // An 'F' width of 8 with 6 decimals leaves room for the form "0.500000", one digit before the
    // point.
    static const TableSchema schema{
        "TestSess",
        {{"ID", 'N', 9, 0}, {"ASSIGNID", 'N', 9, 0}, {"TYPEFLAG", 'N', 4, 0}, {"DATE", 'D', 8, 0},
         {"TIMESTART", 'F', 8, 6}, {"TIMEEND", 'F', 8, 6}, {"QTAKEN", 'N', 4, 0}, {"QRIGHT", 'N', 4, 0},
         memo("ANSWERS"), memo("HISTORY")},
        {{"ID", "ID", NotDeletedFilter}, {"ASSIGNID", "ASSIGNID", NotDeletedFilter}}};
    return schema;
}

}  // namespace corvala
