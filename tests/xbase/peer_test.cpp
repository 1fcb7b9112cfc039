// Our tables against other programs that read and write FoxPro tables: Debian's dbfread and
// pgdbf read what the engine writes, and the engine reads what Debian's dbf module writes.
#include "xbase_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::TempFolder;
using corvala::testing::Text;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

// One line per record as dbfread reads it: deleted flag, then each value; bytes as hex.
constexpr const char* DbfreadScript = R"(
import sys
from dbfread import DBF
table = DBF(sys.argv[1], load=True, encoding='cp1252')
for deleted, records in ((0, table.records), (1, table.deleted)):
    for record in records:
        values = [('hex:' + v.hex()) if isinstance(v, bytes) else repr(v) for v in record.values()]
        print(deleted, '|'.join(values))
)";

// Each test gets its own temporary folder and code context; ForeignTableTest inherits this
// fixture, so it also inherits the skip when the peer programs are absent.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test needs both the Python interpreter at Python and pgdbf on the PATH. GTEST_SKIP
        // in SetUp skips the test body, so a machine without them reports the tests as skipped
        // rather than failed.
        if (!fs::exists(Python) || runCommand("command -v pgdbf").empty())
            GTEST_SKIP() << "the peer programs are not installed";
    }

    // The script is written into the folder on every call. The 2>&1 merges stderr into the result,
    // so a Python traceback appears in the compared output instead of being lost.
    std::string dbfread(const std::string& name)
    {
        folder.write("read.py", DbfreadScript);
        return runCommand(std::string(Python) + " " + (folder / "read.py").string() + " " + (folder / name).string() + " 2>&1");
    }

    // Returns the table still open. The rows cover non-ASCII text, CRLF and the euro sign in a
    // memo, binary memo bytes including 0x00 and 0xff, an empty date, empty memos, and negative
    // numbers.
    std::unique_ptr<Data4> sample()
    {
        auto table = ObjectOf(Data4::create(context.code, (folder / "peer").string(), SampleFields, SampleTags));
        // Text is given as UTF-8 and stored in Windows ANSI, which the header names.
        appendRow(*table, {1, "Zo\u00eb caf\u00e9", 12.25, "20240229", "two\r\nlines \u20ac", std::string("\0\x01\xff", 3), 3});
        appendRow(*table, {2, "gone", 0, "", "deleted memo", "", 0});
        // Record 3 has an empty name, date and memos; dbfread reports the empty memos as None.
        appendRow(*table, {3, "", -7.5, "19991231", "", "", -4});
        // Record 2 is marked deleted, not removed, so dbfread lists it among the deleted records
        // and pack later drops it.
        table->go(2);
        EXPECT_TRUE(Ok(table->deleteRecord()));
        EXPECT_TRUE(Ok(table->unlock()));
        return table;
    }

    TempFolder folder;
    QuietContext context;
};

TEST_F(PeerTest, DbfreadReadsOurValuesDeletedRecordsAndBinaryMemos)
{
    // The returned table is destroyed at once, before dbfread opens the files.
    sample();
    // The script prints live records first and deleted ones after, which is why record 2 comes
    // last. hex:0001ff is the binary DATA memo.
    EXPECT_EQ(dbfread("peer.dbf"),
              "0 1|'Zoë café'|12.25|datetime.date(2024, 2, 29)|'two\\r\\nlines €'|hex:0001ff|3\n"
              "0 3|''|-7.5|datetime.date(1999, 12, 31)|None|None|-4\n"
              "1 2|'gone'|0.0|None|'deleted memo'|None|0\n");
}

TEST_F(PeerTest, DbfreadReadsPackedAndCompactedTables)
{
    {
        auto table = sample();
        table->go(3);
        // Record 3's note starts out empty, so this writes a new memo; pack and memoCompress must
        // then carry it over.
        EXPECT_TRUE(Ok(table->field("NOTE")->memoAssign("rewritten")));
        EXPECT_TRUE(Ok(table->unlock()));
        ASSERT_TRUE(Ok(table->pack()));
        // The closing brace destroys the table, so it is closed before dbfread reads it.
        ASSERT_TRUE(Ok(table->memoCompress()));
    }
    EXPECT_EQ(dbfread("peer.dbf"),
              "0 1|'Zoë café'|12.25|datetime.date(2024, 2, 29)|'two\\r\\nlines €'|hex:0001ff|3\n"
              "0 3|''|-7.5|datetime.date(1999, 12, 31)|'rewritten'|None|-4\n");
}

TEST_F(PeerTest, PgdbfReadsOurRecords)
{
    {
        auto table = sample();
        ASSERT_TRUE(Ok(table->pack()));
    }
    const std::string output = runCommand("cd " + folder.path().string() + " && pgdbf -P -s cp1252 -m peer.fpt peer.dbf 2>&1");
    // The output is searched for substrings rather than compared whole; pgdbf prints numbers with
    // two decimals, hence -7.50.
    EXPECT_NE(output.find("1\tZoë café\t12.25\t2024-02-29\ttwo\\r\\nlines €"), std::string::npos) << output;
    EXPECT_NE(output.find("3\t\t-7.50\t1999-12-31\t"), std::string::npos) << output;
    // After pack, the deleted record 2 must not appear at all.
    EXPECT_EQ(output.find("gone"), std::string::npos) << output;
}

// Tables of other programs in the code page their header names: Windows ANSI and DOS Latin-1.
class ForeignTableTest : public PeerTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the code page the dbf module writes into the header. table[1] is zero-based, so
// the deleted record is id 2.
TEST_P(ForeignTableTest, WeReadFoxProTablesWrittenByTheDbfModule)
{
    folder.write("write.py", R"(
import sys, datetime, dbf
table = dbf.Table(sys.argv[1], 'id N(6,0); name C(12); price N(9,2); since D; notes M', dbf_type='fp', codepage=sys.argv[2])
table.open(dbf.READ_WRITE)
table.append((1, 'Caf\u00e9 M\u00fcller', 9.99, datetime.date(2001, 2, 3), 'cr\u00e8me br\u00fbl\u00e9e \u00bd'))
table.append((2, 'Gadget', -0.5, None, 'x' * 300))
table.append((3, 'Gizmo', 0, datetime.date(2020, 1, 1), ''))
dbf.delete(table[1])
table.close()
)");
    const std::string output = runCommand(std::string(Python) + " " + (folder / "write.py").string() + " " +
                                   (folder / "foreign").string() + " " + GetParam() + " 2>&1");
    // Any output from the writer script, such as a traceback, fails the test here.
    ASSERT_EQ(output, "");
    auto opened = Data4::open(context.code, (folder / "FOREIGN").string(), {{"NAME", "NAME", NotDeletedFilter}});
    ASSERT_TRUE(Ok(opened));
    const auto table = std::move(opened).value();
    // The count includes the deleted record.
    EXPECT_EQ(table->recCount(), 3u);
    std::vector<std::string> rows;
    // No tag is selected, so records come in physical order, with a leading * marking a deleted
    // one.
    for (int result = table->top(); result == r4success; result = table->skip(1))
        rows.push_back(std::string(table->deleted() ? "*" : " ") + table->field("ID")->str() + "|" +
                       table->field("NAME")->str() + "|" + std::to_string(table->field("PRICE")->getDouble()) + "|" +
                       table->field("SINCE")->str() + "|" + Text(table->field("NOTES")->memoStr()));
    EXPECT_EQ(rows, (std::vector<std::string>{"      1|Caf\u00e9 M\u00fcller |9.990000|20010203|cr\u00e8me br\u00fbl\u00e9e \u00bd",
                                              "*     2|Gadget      |-0.500000|        |" + std::string(300, 'x'),
                                              "      3|Gizmo       |0.000000|20200101|"}));
    table->tagSelect(table->tag("NAME"));
    EXPECT_EQ(table->seek("Caf\u00e9 M\u00fcller"), r4success);
    EXPECT_EQ(table->seek("Gizmo"), r4success);
    // Gadget sorts before Gizmo, so the seek lands on Gizmo (record 3), and the assignment below
    // changes that record.
    EXPECT_EQ(table->seek("Gadget"), r4after);  // deleted: not in the filtered tag

    // What we write back is in the table's own code page, as the other program reads it.
    EXPECT_TRUE(Ok(table->field("NAME")->assign("\u00c5ngstr\u00f6m")));
    // Without the unlock, the change might not be written to the file before the Python reader
    // runs.
    EXPECT_TRUE(Ok(table->unlock()));
    // t[2] is the third record, the one the failed seek left current.
    folder.write("name.py", "import sys, dbf\nt = dbf.Table(sys.argv[1]); t.open()\nprint(t[2].name.strip())\n");
    EXPECT_EQ(runCommand(std::string(Python) + " " + (folder / "name.py").string() + " " + (folder / "foreign").string()),
              "\u00c5ngstr\u00f6m\n");
}

// The whole foreign-table test runs once for each code page.
INSTANTIATE_TEST_SUITE_P(CodePages, ForeignTableTest, ::testing::Values("cp1252", "cp850"));

}  // namespace
}  // namespace corvala::xbase
