/*
 * Defines the layout of each store table as a static schema built on first use, and finds a schema
 * by table name. Every memo field shares one descriptor. Every tag except the glossary's is a
 * single-field tag named after its field, and each tag shows only records not deleted.
 * FindTableSchema strips a ".dbf" ending and then compares names without regard to letter case, so
 * "USERS.DBF" and "users" find the same schema.
 */
#include "table_schemas.h"

#include "platform/paths.h"

#include <array>

namespace corvala {

namespace {

using xbase::Field4Info;
using xbase::NotDeletedFilter;
using xbase::Tag4Info;

// Every memo field below uses this one descriptor: type 'M', width 10, no decimals. Only the name
// varies.
Field4Info memo(const char* name)
{
    return {name, 'M', 10, 0};
}

// Tags on single fields named after them, each showing only records not deleted.
std::vector<Tag4Info> tagsOn(std::initializer_list<const char*> fields)
{
    std::vector<Tag4Info> tags;
    for (const char* field : fields)
        tags.push_back({field, field, NotDeletedFilter});
    return tags;
}

}  // namespace

const TableSchema& UsersSchema()
{
    // A function-local static is built once, on the first call, and the same reference is returned
    // afterwards. The language makes that first construction thread-safe.
    static const TableSchema schema{
        "Users",
        {{"ID", 'N', 9, 0}, {"USERNAME", 'C', 20, 0}, memo("FIRSTNAME"), memo("LASTNAME"), memo("PASSWORD"),
         {"SSN", 'C', 11, 0}, {"COMPANY", 'C', 60, 0}, {"DATE", 'D', 8, 0}, memo("EMAIL"), memo("PHONE"),
         memo("FAX"), memo("ADLINE1"), memo("ADLINE2"), memo("CITY"), memo("STATE"), memo("POSTALCD"),
         memo("COUNTRY"), memo("RIGHTS"), {"EMPID", 'N', 9, 0}, {"STATUS", 'N', 4, 0}, {"CURSESID", 'N', 9, 0},
         {"LASTIP", 'C', 15, 0}},
        tagsOn({"ID", "EMPID", "USERNAME", "STATUS"})};
    return schema;
}

const TableSchema& CoursesSchema()
{
    static const TableSchema schema{
        "Courses",
        {{"ID", 'C', 10, 0}, {"PARENTID", 'C', 10, 0}, {"TESTID", 'C', 10, 0}, memo("TITLE"), memo("DESCRIPT"),
         {"NUMCERT", 'N', 4, 0}, {"NUMPAGES", 'N', 4, 0}, memo("PATH"), {"GENFILE", 'C', 40, 0},
         {"MOVIETYPE", 'N', 4, 0}, {"LOGONREQ", 'N', 1, 0}, memo("INTNAME"), memo("INTCLSNAME"), memo("INTDEFPATH")},
        tagsOn({"ID", "PARENTID", "TESTID"})};
    return schema;
}

// LASTACTIVE holds a session ID, as wide as every other ID; tables written with the narrower
// field of earlier releases are read as they are.
const TableSchema& AssignSchema()
{
    static const TableSchema schema{
        "Assign",
        {{"ID", 'N', 9, 0}, {"USERID", 'N', 9, 0}, {"PRODID", 'C', 10, 0}, {"PRODTYPE", 'N', 4, 0},
         {"LASTACTIVE", 'N', 9, 0}, {"LASTPOST", 'N', 4, 0}, {"BESTPOST", 'N', 4, 0}, memo("RIGHTS"),
         memo("EXCEPTIONS"), {"DATE", 'D', 8, 0}},
        tagsOn({"ID", "USERID", "PRODID"})};
    return schema;
}

const TableSchema& GlossarySchema()
{
    static const TableSchema schema{"Glossary",
                                    {{"TERM", 'C', 50, 0}, memo("DEFINITION")},
                                    {{"TERM_TAG", "TERM", NotDeletedFilter}}};
    return schema;
}

const TableSchema* FindTableSchema(std::string_view tableName)
{
    // A copy is taken because the ending may have to be cut off, and a string_view cannot be
    // resized that way.
    std::string name(tableName);
    // Only a name longer than four characters loses its ending, so "x.DBF" becomes "x", while
    // ".dbf" alone is kept and then matches no schema.
    if (name.size() > 4 && paths::equalsIgnoreCase(name.substr(name.size() - 4), ".dbf"))
        name.resize(name.size() - 4);
    // Each accessor builds its schema on first use, so a lookup can construct schemas that were
    // not used before.
    for (const TableSchema* schema : {&UsersSchema(), &CoursesSchema(), &AssignSchema(), &GlossarySchema()})
        if (paths::equalsIgnoreCase(schema->name, name))
            return schema;
    return nullptr;
}

}  // namespace corvala
